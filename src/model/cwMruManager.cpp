/*
 * Holds a bounded, case-insensitive recent list in a QStringList with the newest entry at index 0.
 * The list is read from and written to a CR LF text file; LoadEntries remembers the file name for
 * a later SaveEntries called with no name.
 */
#include "cwMruManager.h"

#include "gwCommonFunc.h"
#include "gwSafeFiles.h"

#include <QFile>

namespace {
qsizetype indexIgnoringCase(const QStringList &list, const QString &text)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
} // namespace

TMRUManager::TMRUManager(int capacity)
    : m_capacity(qMax(capacity, 1))
{
}

void TMRUManager::AddEntry(const QString &text)
{
    const qsizetype at = indexIgnoringCase(m_entries, text);
    if (at >= 0) {
        // The existing spelling wins: adding "a.qmk" to ["b", "A.qmk"] gives ["A.qmk", "b"].
        m_entries.move(at, 0);
        return;
    }
    m_entries.prepend(text);
    while (m_entries.size() > m_capacity)
        m_entries.removeLast();
}

void TMRUManager::RemoveEntry(const QString &text)
{
    const qsizetype at = indexIgnoringCase(m_entries, text);
    if (at >= 0)
        m_entries.removeAt(at);
}

bool TMRUManager::LoadEntries(const QString &fileName)
{
    m_fileName = fileName;
    QFile file(fileName);
    // A missing file keeps the current entries and still returns true.
    if (!file.exists())
        return true;
    m_entries.clear();
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const QString text = DecodeText(bytes);
    for (QString line : text.split(u'\n')) {
        // Splitting on LF and dropping a trailing CR reads both LF and CR LF files.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (m_entries.size() >= m_capacity)
            break;
        m_entries.append(line);
    }
    return true;
}

bool TMRUManager::SaveEntries(const QString &fileName)
{
    const QString target = fileName.isEmpty() ? m_fileName : fileName;
    if (target.isEmpty())
        return false;
    QByteArray bytes;
    for (const QString &entry : std::as_const(m_entries))
        bytes += entry.toUtf8() + "\r\n";
    return WriteFileAtomic(target, bytes, wmDurable);
}
