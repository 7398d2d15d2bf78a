// Whole-file reads and writes for tests.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>
#include <QtTest>

// The file's bytes; "<missing>" when it cannot be read, so that a comparison shows why.
inline QByteArray ReadTestFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void WriteTestFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every file under folder with its bytes, by path relative to folder; extra adds kinds of
// entry to list (QDir::Hidden for dot files).
inline QMap<QString, QByteArray> ReadTestTree(const QString &folder, QDir::Filters extra = {})
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | extra, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), ReadTestFile(path));
    }
    return files;
}
