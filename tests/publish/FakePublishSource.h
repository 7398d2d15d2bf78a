/*
 * Builds six files in its own temporary folder on construction and lists them as the files a
 * publish run copies, plus one for the backup. writePages counts the call, runs onWrite, writes
 * small pages named by pageNames, then returns the preset files; saveBackup writes a small project
 * file and returns backupFiles. The folder is removed with the object.
 */
#pragma once

#include "cwPublishSource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

// A site stand-in for the publish run: two pages and the files they need, made on disk.
class FakePublishSource : public TPublishSource
{
public:
    FakePublishSource()
    {
        // A 40000-byte buffer from (i * 7) % 256. The other files take prefixes of 3000, 5000 and
        // 777 bytes, and empty.png has none.
        m_binary.reserve(40000);
        for (int i = 0; i < 40000; ++i)
            m_binary.append(char((i * 7) % 256));
        write("logo.gif", m_binary);
        write("photo.jpg", m_binary.left(3000));
        write("empty.png", "");
        write("doc.pdf", m_binary.left(5000));
        write("robots.txt", "User-agent: *\r\n");
        write("bg.png", m_binary.left(777));
        // photo.jpg is listed twice, the second time under the name photo.zip, so two entries
        // share one source file.
        files = {{path("logo.gif"), "logo.gif", 0},   {path("doc.pdf"), "doc.pdf", 1},
                 {path("photo.jpg"), "photo.jpg", 0}, {path("robots.txt"), "robots.txt", 2},
                 {path("empty.png"), "empty.png", 3}, {path("photo.jpg"), "photo.zip", 4}};
        backupFiles = {{path("bg.png"), "bg.png", 0}};
    }

    TWrittenPages writePages(const QString &folder, bool allPages, const QString &,
                             const QString &) override
    {
        ++writeCalls;
        if (onWrite)
            onWrite();
        TWrittenPages written;
        // Without allPages, only the first name is written.
        const QStringList names = allPages ? pageNames : pageNames.mid(0, 1);
        for (const QString &name : names) {
            // folder and name are joined with no separator, so folder must end with one.
            QFile page(folder + name);
            page.open(QIODevice::WriteOnly);
            page.write("<html>\r\n<body>" + name.toUtf8() + "</body>\r\n</html>\r\n");
            written.pages.append({folder + name, name});
        }
        written.files = files;
        written.activeContent = activeContent;
        return written;
    }

    QList<TPublishFile> saveBackup(const QString &path, const QString &, bool,
                                   const QList<TPublishFile> &) override
    {
        QFile project(path);
        project.open(QIODevice::WriteOnly);
        project.write("<site sitename=\"Demo\"><css/></site>");
        return backupFiles;
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QByteArray binary() const { return m_binary; }

    QStringList pageNames {"index.html", "page2.html"};
    QList<TPublishFile> files;
    QList<TPublishFile> backupFiles;
    bool activeContent = false;
    int writeCalls = 0; // how often the pages were written
    std::function<void()> onWrite; // called as the pages are written

private:
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    QTemporaryDir m_dir;
    QByteArray m_binary;
};
