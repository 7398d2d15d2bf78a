#pragma once

#include <QString>
#include <QStringList>

// A recent list (recent project files, recent addresses): at most Capacity() entries, most
// recent first, entries compared ignoring case. Kept in a plain text file, one entry a line
// with CR LF line ends; the main window loads it at start and saves it at exit.
class TMRUManager
{
public:
    explicit TMRUManager(int capacity = 20);

    // Moves an entry equal to text (ignoring case, kept as it was written) to the front, or
    // inserts text at the front and drops the last entry when the list was full.
    void AddEntry(const QString &text);
    // Removes the entry equal to text ignoring case, if any.
    void RemoveEntry(const QString &text);
    // Replaces the list by the file's lines (empty lines skipped, those beyond the capacity
    // dropped) when the file exists; remembers the file name either way. False only when the
    // file exists but cannot be read (the list is then left empty).
    bool LoadEntries(const QString &fileName);
    // Writes the list atomically (to the remembered file when fileName is empty). False when
    // it cannot be written; the old file then stays.
    bool SaveEntries(const QString &fileName = QString());

    int EntryCount() const { return int(m_entries.size()); }
    // The entry at position, the empty string outside 0 .. count - 1.
    QString Entry(int position) const { return m_entries.value(position); }
    const QStringList &Entries() const { return m_entries; }
    int Capacity() const { return m_capacity; }
    const QString &FileName() const { return m_fileName; }

private:
    int m_capacity;
    QStringList m_entries;
    QString m_fileName;
};
