#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A small INI file as the settings files keep it: sections and keys in their order, values
// as text (comma texts untouched, booleans as 0/1), comments and unknown lines kept as they
// are. Section and key names compare ignoring case. Reading accepts CR LF or LF and UTF-8 or
// 8-bit text; writing uses UTF-8 and CR LF.
//
// Save() writes atomically and merges: it reads the file as it is on disk at that moment and
// applies only the keys written or deleted through this object since it was loaded, so keys
// another program or another running copy wrote meanwhile survive.
class TIniFile
{
public:
    TIniFile() = default;
    explicit TIniFile(const QString &fileName);

    // Replaces the contents with the file's; a missing file gives an empty file and true.
    bool Load(const QString &fileName);
    // Writes to fileName (the loaded file's name when empty). False when it cannot be written;
    // the file on disk is then unchanged.
    bool Save(const QString &fileName = QString());
    const QString &FileName() const { return m_fileName; }

    // The whole file as text (CR LF line ends), and parsing from text.
    QString ToText() const;
    void FromText(const QString &text);

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    // Decimal, or hexadecimal with "$" or "0x"; def when absent or malformed.
    int ReadInteger(const QString &section, const QString &key, int def) const;
    // An integer not 0 is true; def when absent or malformed.
    bool ReadBool(const QString &section, const QString &key, bool def) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value); // "1" or "0"

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    QStringList Sections() const;
    QStringList Keys(const QString &section) const;
    void DeleteKey(const QString &section, const QString &key);
    void EraseSection(const QString &section);

private:
    struct Line
    {
        QString key; // empty for a comment, blank or unknown line
        QString value;
        QString raw; // the line as read, for lines that are not key=value
    };
    struct Section
    {
        QString name; // empty for lines before the first section
        QList<Line> lines;
    };
    struct Change
    {
        enum Kind { Write, Delete, Erase } kind;
        QString section;
        QString key;
        QString value;
    };

    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;
    const Line *findKey(const QString &section, const QString &key) const;
    void apply(const Change &change);

    QList<Section> m_sections;
    QList<Change> m_changes;
    QString m_fileName;
};
