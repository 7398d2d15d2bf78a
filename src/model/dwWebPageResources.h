#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The unique target rule of a project saved with its resources, over a file list of pairs
// (source path, target file name). A target is made unique against the targets already
// known (compared ignoring case): a listed target whose source is the same file (same path,
// or same bytes) is reused; otherwise the next numbered name is tried. A new pair is appended
// to fileList and to known. Lookups are indexed, and each file is checked and compared once.
class TResourceTargets
{
public:
    TResourceTargets(QStringList &fileList, QStringList &known);

    QString Target(const QString &source, const QString &fileName);
    // A file already in the resource folder under name: the name is taken (by that file) and
    // nothing is copied for it.
    void Reserve(const QString &path, const QString &name);
    // FileExists, remembered for the run.
    bool Exists(const QString &path);

private:
    bool SameFile(const QString &listed, const QString &source);

    QStringList &m_fileList;
    QStringList &m_known;
    QHash<QString, int> m_byTarget; // case-folded target -> index of its entry in known
    QHash<QString, QString> m_bySource; // source -> the target it was given
    QHash<QString, bool> m_exists;
    QHash<QString, bool> m_same; // listed + '\n' + source -> same bytes
};

// Compatibility form for one lookup without an index.
QString UniqueResourceTarget(const QString &source, const QString &fileName, QStringList &fileList,
                             QStringList &known);

// Whether the two files hold the same bytes.
bool SameFileContent(const QString &a, const QString &b);
