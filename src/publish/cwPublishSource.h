#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One file a written site needs: where it is, its name in the site and the destination code
// that picks its folder (0 and 3 resource folder, 1 and 4 download folder, 2 the root).
struct TPublishFile
{
    QString source;
    QString target;
    int destination = 0;
    bool operator==(const TPublishFile &other) const = default;
};

// The pages written for one publication and the files they need.
struct TWrittenPages
{
    struct Page
    {
        QString localPath;
        QString fileName;
    };
    QList<Page> pages;
    QList<TPublishFile> files; // in the order the writer listed them, not copied yet
    bool activeContent = false; // a page needs the active content script
    // "page: element: reason" for pictures the pages refer to that could not be made; a
    // placeholder stands in their place and everything else is written.
    QStringList unmade;
};

// What the publish run needs from the open site: its pages written into a folder, and a copy of
// the project saved with its resources. Failures throw EQuillError with the message to show.
class TPublishSource
{
public:
    virtual ~TPublishSource() = default;
    // Writes every page (allPages) or the current one into `folder` (with its trailing '/').
    virtual TWrittenPages writePages(const QString &folder, bool allPages,
                                     const QString &resourceDir, const QString &downloadDir)
        = 0;
    // Saves a copy of the project at `path` whose resources refer to `resourceDir` beside it;
    // copies them there when copyFiles. Files of `known` keep their names and are not listed
    // again. Returns the files the copy needs besides those. The copy carries no FullPath.
    virtual QList<TPublishFile> saveBackup(const QString &path, const QString &resourceDir,
                                           bool copyFiles, const QList<TPublishFile> &known)
        = 0;
};
