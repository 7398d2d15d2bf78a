#pragma once

#include "cwPublishManifest.h"
#include "cwPublishSource.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// Publishing into a folder on this machine: the pages are written straight into the folder and
// the files they need are copied beside them by destination code; nothing already in the
// folder is deleted. Failures throw EQuillError with the message to show.
class TLocalPublish
{
public:
    QString Folder;
    bool AllPages = true;
    bool AllFiles = true;
    bool Backup = true;
    QString ResourceDir;
    QString DownloadDir;
    QString SiteFileName;
    QString ActiveContentScript; // the component folder's ac_activex.js
    bool EnableIEAcFix = true;
    TPublishSource *Source = nullptr;
    // After run(): pictures the written pages refer to that could not be made.
    QStringList UnmadePictures;

    // As for an FTP run: the folder's manifest (in the user folder) records every file written.
    // ChangedOnly leaves alone a file whose copy in the folder has the same bytes already;
    // DeleteOrphans deletes the files the last manifest listed that the site no longer has
    // (whole site only; listed first, ConfirmOrphans may refuse); Verify compares the sizes in
    // the folder with the manifest.
    bool ChangedOnly = false;
    bool DeleteOrphans = false;
    bool Verify = false;
    std::function<bool(const QStringList &)> ConfirmOrphans;
    // After run(), paths relative to the folder.
    QStringList Copied, Unchanged, Orphans, DeletedOrphans, VerifyDifferences;
    // Files the site check names private (hidden or system folders): copied with the mode of
    // their source, never wider, and listed after run() in PrivateCopied.
    QStringList PrivateFiles;
    QStringList PrivateCopied;
    // After run(): sources that do not exist (their copies in the folder are kept), and lines
    // about orphans that were kept, gone already or changed since they were written.
    QStringList Missing, Notes;

    // False when the folder is missing and the user declines to create it.
    bool run();

private:
    void finish(TPublishManifest &manifest, const QMap<QString, TManifestEntry> &before,
                const QSet<QString> &kept);
    void deleteOrphans(TPublishManifest &manifest, const QMap<QString, TManifestEntry> &before);
};

// Copies `source` over `target` through a temporary file (CopyFileAtomic), so a failed copy
// leaves the old target intact. False when the copy failed.
bool CopyFileReplacing(const QString &source, const QString &target);
// A subfolder name typed in the Publish dialog as the folder it names, locally and on the
// server: one trailing separator dropped, then one clean component (so "../x" can never climb
// out of the publish folder); empty for the folder itself.
QString PublishFolderName(const QString &typed);

// The files a backup saved beside a publication may refer to by the names the pages gave them:
// those the publication puts into its resource folder. The rest the backup lists and delivers
// itself.
QList<TPublishFile> BackupKnownFiles(const QList<TPublishFile> &files, bool allFiles,
                                     const QString &resourceDir);
