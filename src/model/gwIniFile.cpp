/*
 * Keeps an INI file in memory as ordered sections of ordered lines, so comments and unknown lines
 * are written back as they were read. FromText and Load rebuild the lists and empty the change
 * log. WriteString, DeleteKey and EraseSection each edit the lists through apply and append the
 * same Change to m_changes. Save reads the target again, replays only that log onto the disk
 * contents, writes the result with WriteFileAtomic and then adopts it as the in-memory contents.
 */
#include "gwIniFile.h"

#include "gwCommonFunc.h"
#include "gwSafeFiles.h"

#include <QFile>

namespace {
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A missing file gives true, empty text and exists false; a file that exists but cannot be opened
// gives false. Load and Save can therefore treat a first run as an empty file.
bool readFile(const QString &fileName, QString &text, bool &exists)
{
    QFile file(fileName);
    exists = file.exists();
    if (!exists) {
        text.clear();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = DecodeText(file.readAll());
    return true;
}
} // namespace

TIniFile::TIniFile(const QString &fileName)
{
    Load(fileName);
}

bool TIniFile::Load(const QString &fileName)
{
    m_fileName = fileName;
    m_changes.clear();
    QString text;
    bool exists = false;
    // The name and contents are replaced even when reading fails; the object is then empty under
    // the new name.
    const bool ok = readFile(fileName, text, exists);
    FromText(text);
    m_changes.clear();
    return ok;
}

bool TIniFile::Save(const QString &fileName)
{
    const QString target = fileName.isEmpty() ? m_fileName : fileName;
    if (target.isEmpty())
        return false;
    // Start from the file as it is now, so that keys written by others meanwhile stay.
    TIniFile merged;
    QString text;
    bool exists = false;
    // A read failure stops before writing, leaving both the disk and memory as they were.
    if (!readFile(target, text, exists))
        return false;
    // Saving under another name onto an existing file gives that file's contents plus the logged
    // changes, not a copy of these sections. Only a missing target receives the in-memory sections
    // whole.
    if (exists) {
        merged.FromText(text);
        for (const Change &change : std::as_const(m_changes))
            merged.apply(change);
    } else {
        merged.m_sections = m_sections;
    }

    if (!WriteFileAtomic(target, merged.ToText().toUtf8(), wmDurable))
        return false;
    // Adopting the merged sections lets later reads see keys other writers added. Clearing the log
    // keeps the next Save from replaying these changes again.
    m_sections = merged.m_sections;
    m_changes.clear();
    m_fileName = target;
    return true;
}

QString TIniFile::ToText() const
{
    QString out;
    for (const Section &section : m_sections) {
        // Only a nameless first section, the lines before any header, is written without a header;
        // a nameless section elsewhere (read from "[]") gets "[]".
        if (!section.name.isEmpty() || &section != &m_sections.first())
            out += u'[' + section.name + QStringLiteral("]\r\n");
        for (const Line &line : section.lines)
            out += (line.key.isEmpty() ? line.raw : line.key + u'=' + line.value)
                + QStringLiteral("\r\n");
    }
    return out;
}

void TIniFile::FromText(const QString &text)
{
    m_sections.clear();
    m_changes.clear();
    // This nameless section collects the lines before the first header. It is dropped at the end
    // if it stayed empty and a real section follows.
    m_sections.append(Section {});
    QStringList lines = text.split(u'\n');
    // A final line break leaves an empty last piece, which would otherwise come back as an extra
    // blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            // "[ Main ]" gives the name "Main". A header starts a new section even when it repeats
            // an earlier name.
            m_sections.append(Section {trimmed.mid(1, trimmed.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        Line entry;
        // A key line needs an '=' after a non-blank name and must not start with ';'. "=x", " =x"
        // and "; a=b" therefore stay raw lines.
        if (eq > 0 && !trimmed.startsWith(u';') && !line.left(eq).trimmed().isEmpty()) {
            entry.key = line.left(eq).trimmed();
            entry.value = line.mid(eq + 1).trimmed();
        } else {
            entry.raw = line;
        }
        m_sections.last().lines.append(entry);
    }
    if (m_sections.first().lines.isEmpty() && m_sections.size() > 1)
        m_sections.removeFirst();
}

TIniFile::Section *TIniFile::findSection(const QString &name)
{
    // With duplicate sections only the first is found. An empty name finds the nameless leading
    // section.
    for (Section &section : m_sections)
        if (sameName(section.name, name))
            return &section;
    return nullptr;
}

const TIniFile::Section *TIniFile::findSection(const QString &name) const
{
    return const_cast<TIniFile *>(this)->findSection(name);
}

const TIniFile::Line *TIniFile::findKey(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (!s)
        return nullptr;
    for (const Line &line : s->lines)
        if (!line.key.isEmpty() && sameName(line.key, key))
            return &line;
    return nullptr;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const Line *line = findKey(section, key);
    return line ? line->value : def;
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const Line *line = findKey(section, key);
    if (!line)
        return def;
    const QString v = line->value;
    bool ok = false;
    int result;
    // "$1F" and "0x1f" both give 31 and "12" gives 12; "12a" or an empty value fails and gives
    // def.
    if (v.startsWith(u'$'))
        result = int(v.mid(1).toUInt(&ok, 16));
    else if (v.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        result = int(v.mid(2).toUInt(&ok, 16));
    else
        result = v.toInt(&ok, 10);
    return ok ? result : def;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    // "2" is true, "0" is false, and "yes" is malformed and gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    // The change is applied now so reads see it at once, and logged so Save can replay it on the
    // file as it is on disk then.
    const Change change {Change::Write, section, key, value};
    apply(change);
    m_changes.append(change);
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    return findKey(section, key) != nullptr;
}

QStringList TIniFile::Sections() const
{
    QStringList names;
    for (const Section &section : m_sections)
        if (!section.name.isEmpty())
            names.append(section.name);
    return names;
}

QStringList TIniFile::Keys(const QString &section) const
{
    QStringList keys;
    if (const Section *s = findSection(section))
        for (const Line &line : s->lines)
            if (!line.key.isEmpty())
                keys.append(line.key);
    return keys;
}

void TIniFile::DeleteKey(const QString &section, const QString &key)
{
    const Change change {Change::Delete, section, key, QString()};
    apply(change);
    m_changes.append(change);
}

void TIniFile::EraseSection(const QString &section)
{
    const Change change {Change::Erase, section, QString(), QString()};
    apply(change);
    m_changes.append(change);
}

void TIniFile::apply(const Change &change)
{
    // Keys and sections never have line breaks; a value with one would start a new line.
    const auto oneLine = [](QString text) {
        text.replace(u'\r', u' ').replace(u'\n', u' ');
        return text.trimmed();
    };
    Section *s = findSection(change.section);
    switch (change.kind) {
    case Change::Write: {
        if (!s) {
            m_sections.append(Section {oneLine(change.section), {}});
            s = &m_sections.last();
        }
        for (Line &line : s->lines)
            if (!line.key.isEmpty() && sameName(line.key, change.key)) {
                // Only the first key of that name is updated; a later duplicate keeps its value.
                line.value = oneLine(change.value);
                return;
            }
        // New keys go after the section's last key, before trailing blank lines.
        qsizetype at = s->lines.size();
        // Lines [a=1, blank, blank] give at = 1, so the new key follows a=1. A trailing comment is
        // not blank and stays before the new key.
        while (at > 0 && s->lines[at - 1].key.isEmpty() && s->lines[at - 1].raw.trimmed().isEmpty())
            --at;
        s->lines.insert(at, Line {oneLine(change.key), oneLine(change.value), QString()});
        return;
    }
    case Change::Delete:
        if (s)
            s->lines.removeIf([&](const Line &line) {
                return !line.key.isEmpty() && sameName(line.key, change.key);
            });
        return;
    case Change::Erase:
        // Removes every section of that name, duplicates included. The nameless leading section is
        // never erased.
        m_sections.removeIf([&](const Section &section) {
            return !section.name.isEmpty() && sameName(section.name, change.section);
        });
        return;
    }
}
