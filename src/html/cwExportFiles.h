#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class TXMLWebPage;

// Where a listed file is copied in the written site.
enum TExportDestination {
    edResources = 0, // the resource folder (SubDir, "images")
    edDownloads = 1, // the download folder (DlSubDir, "files")
    edRoot = 2, // beside the pages (published files, "(Root Folder)")
    edFileResources = 3, // resource folder (published files, "Folder for images")
    edFileDownloads = 4, // download folder (published files, "Folder for files")
};

// The folder a destination code copies into: 0 the resource folder (codes 0 and 3), 1 the
// download folder (1 and 4), 2 the root.
int ExportFolderOf(int destination);

struct TExportFile
{
    QString source; // absolute local path
    QString target; // one clean file name
    int destination = edResources;
};

// The files a written site needs, in the order the pages asked for them. Consumed by the export,
// by publishing (upload) and by the project copy publishing saves (AsPairs).
class TExportFileList
{
public:
    const QList<TExportFile> &Files() const { return m_files; }
    int Count() const { return int(m_files.size()); }
    bool IsEmpty() const { return m_files.isEmpty(); }
    void Clear();
    void Add(const QString &source, const QString &target, int destination);
    // Index of the first entry whose target equals name ignoring case; -1 when none.
    int FindTarget(const QString &name) const;
    bool HasSource(const QString &source) const;
    // Whether source is listed under target (ignoring case) for the folder of destination
    // (resource folder, download folder or root: ExportFolderOf).
    bool Lists(const QString &source, const QString &target, int destination) const;
    // source, target, source, target ...: the pair form the project copy is saved with.
    QStringList AsPairs() const;

private:
    static QString ListKey(const QString &source, const QString &target, int destination);

    QList<TExportFile> m_files;
    QSet<QString> m_listed; // ListKey of every entry
    QHash<QString, int> m_byTarget; // lower-case target -> first index
    QHash<QString, int> m_bySource;
};

// Chooses the name every local file of the page gets in the written site, writes those names
// into the page's and elements' export attributes (exportfilename, imgsrcN, dllinkN ...) and
// appends the files to fileList. resourceFolder and downloadFolder are subfolder names.
void CollectExportFiles(TXMLWebPage &page, const QString &rootFolder, const QString &resourceFolder,
                        const QString &downloadFolder, TExportFileList &fileList);
