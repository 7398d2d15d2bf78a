#include "cwLocalPublish.h"

#include "gwCommonFunc.h"
#include "gwErrors.h"
#include "gwMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool CopyFileReplacing(const QString &source, const QString &target)
{
    return CopyFileAtomic(source, target, wmDurable);
}

QString PublishFolderName(const QString &typed)
{
    QString name = typed.trimmed();
    while (name.endsWith(QLatin1Char('\\')) || name.endsWith(QLatin1Char('/')))
        name.chop(1);
    return name.isEmpty() ? QString() : CleanFileName(name);
}

QList<TPublishFile> BackupKnownFiles(const QList<TPublishFile> &files, bool allFiles,
                                     const QString &resourceDir)
{
    QList<TPublishFile> known;
    if (!allFiles || resourceDir.isEmpty())
        return known;
    for (const TPublishFile &file : files)
        if (file.destination == 0 || file.destination == 3)
            known.append(file);
    return known;
}

namespace {

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Copies a listed file into folder under its target name (one clean component there); a
// source that is gone is skipped, as the FTP run skips it.
void copyInto(const QString &source, const QString &folder, const QString &name)
{
    if (!QFileInfo::exists(source))
        return;
    const QString target = ConfinedPath(folder, name);
    QString reason;
    if (!CopyFileAtomic(source, target, wmDurable, &reason))
        throw EQuillError(QStringLiteral("Cannot copy %1 to %2: %3").arg(source, target, reason));
}

void makeFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw EQuillError(QStringLiteral("Cannot create the folder %1").arg(folder));
}

} // namespace

bool TLocalPublish::run()
{
    QuillAssert(Source != nullptr, "Publish source is NULL.");
    if (!QFileInfo(Folder).isDir()) {
        const int answer
            = AskMessageBox(QStringLiteral("The following directory does not exist:\r\n%1"
                                           "\r\n\r\nWould you like to create it now?")
                                .arg(Folder),
                            {TMessageService::Yes, TMessageService::No}, TMessageService::Question);
        if (answer != TMessageService::Yes)
            return false;
        makeFolder(Folder);
    }
    const QString folder = withSlash(Folder);
    const QString siteName = ExtractFileName(SiteFileName);
    const QString backupPath
        = ConfinedPath(folder, siteName.isEmpty() ? QStringLiteral("untitled.wss") : siteName);
    // The typed subfolder names become one folder each inside the publish folder.
    const QString resourceDir = PublishFolderName(ResourceDir);
    const QString downloadDir = PublishFolderName(DownloadDir);

    TWrittenPages written = Source->writePages(folder, AllPages, resourceDir, downloadDir);
    UnmadePictures = written.unmade;
    if (EnableIEAcFix && written.activeContent && QFileInfo::exists(ActiveContentScript))
        copyInto(ActiveContentScript, folder, QStringLiteral("ac_activex.js"));

    if (AllFiles && !written.files.isEmpty()) {
        QString resources, downloads;
        for (const TPublishFile &file : written.files) {
            QString target = folder;
            if (file.destination == 1 || file.destination == 4) {
                if (downloads.isEmpty())
                    downloads
                        = downloadDir.isEmpty() ? folder : ConfinedSubFolder(folder, downloadDir);
                target = downloads;
            } else if (file.destination != 2) {
                if (resources.isEmpty())
                    resources
                        = resourceDir.isEmpty() ? folder : ConfinedSubFolder(folder, resourceDir);
                target = resources;
            }
            copyInto(file.source, target, file.target);
        }
    }
    // The backup names its files as the pages do (the same list, as the FTP run passes it), so
    // that a page background and an element picture of the same name keep their own files.
    if (Backup)
        Source->saveBackup(backupPath, resourceDir, true,
                           BackupKnownFiles(written.files, AllFiles, resourceDir));
    return true;
}
