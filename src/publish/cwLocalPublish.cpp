#include "cwLocalPublish.h"

#include "cwPublishManifest.h"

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

// Whether target holds the bytes of source already.
bool sameContent(const QString &source, const QString &target)
{
    const QFileInfo there(target);
    if (!there.isFile() || there.size() != QFileInfo(source).size())
        return false;
    return DigestFile(source, false).sha256 == DigestFile(target, false).sha256;
}

// Copies a listed file into folder under its target name (one clean component there); a
// source that is gone is skipped, as the FTP run skips it. With changedOnly a target with the
// same bytes is left alone. Returns the target written or left, empty when skipped.
QString copyInto(const QString &source, const QString &folder, const QString &name,
                 bool changedOnly = false, bool *copied = nullptr)
{
    if (copied)
        *copied = false;
    if (!QFileInfo::exists(source))
        return {};
    const QString target = ConfinedPath(folder, name);
    if (changedOnly && sameContent(source, target))
        return target;
    if (copied)
        *copied = true;
    QString reason;
    if (!CopyFileAtomic(source, target, wmDurable, &reason))
        throw EQuillError(QStringLiteral("Cannot copy %1 to %2: %3").arg(source, target, reason));
    return target;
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

    TPublishManifest manifest;
    manifest.load(ManifestPathFor(FolderDestination(Folder)));
    const QMap<QString, TManifestEntry> before = manifest.Files;
    Copied.clear();
    Unchanged.clear();
    Orphans.clear();
    DeletedOrphans.clear();
    VerifyDifferences.clear();
    auto record = [&](const QString &sub, const QString &path, bool copied) {
        if (path.isEmpty())
            return;
        const QString key
            = (sub.isEmpty() ? QString() : sub + QLatin1Char('/')) + QFileInfo(path).fileName();
        (copied ? Copied : Unchanged).append(key);
        manifest.Files.insert(key, DigestFile(path, false));
    };
    auto copyRecorded = [&](const QString &source, const QString &target, const QString &sub,
                            const QString &name) {
        bool copied = false;
        const QString path = copyInto(source, target, name, ChangedOnly, &copied);
        record(sub, path, copied);
    };

    TWrittenPages written = Source->writePages(folder, AllPages, resourceDir, downloadDir);
    UnmadePictures = written.unmade;
    for (const TWrittenPages::Page &page : written.pages)
        record({}, ConfinedPath(folder, page.fileName), true);
    if (EnableIEAcFix && written.activeContent && QFileInfo::exists(ActiveContentScript))
        copyRecorded(ActiveContentScript, folder, {}, QStringLiteral("ac_activex.js"));

    if (AllFiles && !written.files.isEmpty()) {
        QString resources, downloads;
        for (const TPublishFile &file : written.files) {
            QString target = folder;
            QString sub;
            if (file.destination == 1 || file.destination == 4) {
                sub = downloadDir;
                if (downloads.isEmpty())
                    downloads
                        = downloadDir.isEmpty() ? folder : ConfinedSubFolder(folder, downloadDir);
                target = downloads;
            } else if (file.destination != 2) {
                sub = resourceDir;
                if (resources.isEmpty())
                    resources
                        = resourceDir.isEmpty() ? folder : ConfinedSubFolder(folder, resourceDir);
                target = resources;
            }
            copyRecorded(file.source, target, sub, file.target);
        }
    }
    // The backup names its files as the pages do (the same list, as the FTP run passes it), so
    // that a page background and an element picture of the same name keep their own files.
    if (Backup) {
        const QList<TPublishFile> extra = Source->saveBackup(
            backupPath, resourceDir, true, BackupKnownFiles(written.files, AllFiles, resourceDir));
        record({}, backupPath, true);
        const QString resources = resourceDir.isEmpty() ? folder : folder + resourceDir + '/';
        for (const TPublishFile &file : extra) {
            if (QFileInfo::exists(resources + file.target))
                record(resourceDir, resources + file.target, true);
        }
    }
    finish(manifest, before);
    return true;
}

void TLocalPublish::finish(TPublishManifest &manifest, const QMap<QString, TManifestEntry> &before)
{
    const QString folder = withSlash(Folder);
    // A manifest path as the file it names, each part one clean component inside the folder.
    auto pathOf = [&](const QString &key) {
        const int cut = key.lastIndexOf(QLatin1Char('/'));
        const QString sub = cut < 0 ? folder : ConfinedPath(folder, key.left(cut)) + '/';
        return ConfinedPath(sub, key.mid(cut + 1));
    };
    if (DeleteOrphans && AllPages && AllFiles && manifest.Existed) {
        const QStringList sent = Copied + Unchanged;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (!sent.contains(it.key()))
                Orphans.append(it.key());
        }
        if (!Orphans.isEmpty() && (!ConfirmOrphans || ConfirmOrphans(Orphans))) {
            for (const QString &key : std::as_const(Orphans)) {
                const QString path = pathOf(key);
                if (!QFileInfo::exists(path) || QFile::remove(path)) {
                    DeletedOrphans.append(key);
                    manifest.Files.remove(key);
                }
            }
        }
    }
    if (Verify) {
        for (auto it = manifest.Files.cbegin(); it != manifest.Files.cend(); ++it) {
            const QFileInfo info(pathOf(it.key()));
            if (!info.isFile())
                VerifyDifferences.append(it.key() + QStringLiteral(": missing in the folder"));
            else if (!it->sizeMatches(info.size()))
                VerifyDifferences.append(QStringLiteral("%1: %2 bytes in the folder, %3 written")
                                             .arg(it.key())
                                             .arg(info.size())
                                             .arg(it->size));
        }
    }
    // The publication is in the folder either way; a manifest that cannot be written only
    // makes the next changed-only run copy more.
    manifest.save(wmDurable);
}
