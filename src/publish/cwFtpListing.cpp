/*
 * Turns the bytes of a folder listing into entries one line at a time: each line goes to the MLSD
 * or the Unix LIST reader, and the entries they accept are filtered once more so that only plain
 * names of the listed folder remain.
 */
#include "cwFtpListing.h"

#include <QRegularExpression>
#include <QString>

namespace {

bool parseMlsdLine(const QString &line, TFtpListEntry &entry)
{
    // The facts end at the first space and the name is all that follows, spaces included; a line
    // without facts or without a space is dropped.
    const int space = line.indexOf(QLatin1Char(' '));
    if (space <= 0)
        return false;
    entry.name = line.mid(space + 1);
    // Only a line with a type fact is kept, so "size=12; a.gif" gives nothing; a size that does
    // not parse stays -1.
    bool typed = false;
    for (const QString &fact : line.left(space).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int equals = fact.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = fact.left(equals).toLower();
        const QString value = fact.mid(equals + 1).toLower();
        if (key == QLatin1String("type")) {
            typed = true;
            if (value == QLatin1String("cdir") || value == QLatin1String("pdir"))
                return false;
            entry.folder = value == QLatin1String("dir");
        } else if (key == QLatin1String("size")) {
            bool ok = false;
            const qint64 size = value.toLongLong(&ok);
            entry.size = ok ? size : -1;
        }
    }
    return typed;
}

bool parseListLine(const QString &line, TFtpListEntry &entry)
{
    // permissions, links, owner, group, size, three date fields, then the name (which may hold
    // spaces of its own).
    static const QRegularExpression unixLine(QStringLiteral(
        "^([-dlbcps])\\S*\\s+\\d+\\s+\\S+\\s+\\S+\\s+(\\d+)\\s+\\S+\\s+\\S+\\s+\\S+\\s(.+)$"));
    const QRegularExpressionMatch match = unixLine.match(line);
    if (!match.hasMatch())
        return false;
    entry.folder = match.captured(1) == QLatin1String("d");
    entry.size = match.captured(2).toLongLong();
    entry.name = match.captured(3);
    // Links keep only the part before the arrow, so "x -> y" becomes "x"; they count as files, not
    // folders.
    if (match.captured(1) == QLatin1String("l")) {
        const int arrow = entry.name.indexOf(QLatin1String(" -> "));
        if (arrow > 0)
            entry.name.truncate(arrow);
    }
    return true;
}

} // namespace

QList<TFtpListEntry> ParseFtpListing(const QByteArray &text, bool mlsd)
{
    QList<TFtpListEntry> entries;
    // Splitting on LF and then chopping one CR reads both CRLF and LF listings.
    for (QString line : QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        TFtpListEntry entry;
        if (!(mlsd ? parseMlsdLine(line, entry) : parseListLine(line, entry)))
            continue;
        // A name is one component of the folder listed; anything else is not a file there.
        if (entry.name.isEmpty() || entry.name == QLatin1String(".")
            || entry.name == QLatin1String("..") || entry.name.contains(QLatin1Char('/')))
            continue;
        entries.append(entry);
    }
    return entries;
}
