/*
 * Publishes a site into a folder on this machine. run() asks to create a missing folder, locks the
 * output folders, loads the folder's manifest and keeps a copy of it, has the source write the
 * pages, copies the listed files into the resource or download subfolder, and can save a backup
 * beside them. finish() then compares the new entries with the old manifest to find orphans,
 * deletes them through deleteOrphans() when allowed, checks sizes when Verify is set, and saves
 * the manifest. Orphans are reached through directory descriptors without following links, so the
 * entry that was checked is the one that gets unlinked.
 */
#include "cwLocalPublish.h"

#include "cwPublishManifest.h"

#include "gwCommonFunc.h"
#include "gwErrors.h"
#include "gwFolders.h"
#include "gwMessages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Uses the durable write mode and passes no reason pointer, so callers only learn whether the copy
// succeeded.
bool CopyFileReplacing(const QString &source, const QString &target)
{
    return CopyFileAtomic(source, target, wmDurable);
}

QString PublishFolderName(const QString &typed)
{
    QString name = typed.trimmed();
    // Every trailing separator is chopped, not just one: "res//" becomes "res". A name made only
    // of spaces and separators ends up empty, which means the publish folder itself.
    while (name.endsWith(QLatin1Char('\\')) || name.endsWith(QLatin1Char('/')))
        name.chop(1);
    return name.isEmpty() ? QString() : CleanFileName(name);
}

QList<TPublishFile> BackupKnownFiles(const QList<TPublishFile> &files, bool allFiles,
                                     const QString &resourceDir)
{
    QList<TPublishFile> known;
    // Without AllFiles nothing goes into the resource folder, and without a resource folder name
    // there is none, so the list stays empty.
    if (!allFiles || resourceDir.isEmpty())
        return known;
    // Keeps destinations 0 and 3 only. run() sends these to the resource folder, together with
    // every other code except 1, 2 and 4.
    for (const TPublishFile &file : files)
        if (file.destination == 0 || file.destination == 3)
            known.append(file);
    return known;
}

namespace {

QString withSlash(const QString &folder)
{
    // Lets callers append a name directly, as in folder + resourceDir.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Whether target holds the bytes of source already.
bool sameContent(const QString &source, const QString &target)
{
    const QFileInfo there(target);
    // The size check comes first, so files of different size are never hashed.
    if (!there.isFile() || there.size() != QFileInfo(source).size())
        return false;
    return DigestFile(source, false).sha256 == DigestFile(target, false).sha256;
}

// Copies a listed source into folder under its target name (one clean component there). With
// changedOnly a target with the same bytes is left alone; permissions, when given, are those
// of the copy. Returns the target written or left.
QString copyInto(const QString &source, const QString &folder, const QString &name,
                 bool changedOnly, bool *copied, QFileDevice::Permissions permissions = {})
{
    *copied = false;
    const QString target = ConfinedPath(folder, name);
    // With changedOnly, an identical target is still returned, so the caller records it under
    // Unchanged.
    if (changedOnly && sameContent(source, target))
        return target;
    *copied = true;
    QString reason;
    if (!CopyFileAtomic(source, target, wmDurable, &reason, permissions))
        throw EQuillError(QStringLiteral("Cannot copy %1 to %2: %3").arg(source, target, reason));
    return target;
}

void makeFolder(const QString &folder)
{
    // mkpath also creates the missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw EQuillError(QStringLiteral("Cannot create the folder %1").arg(folder));
}

QString normalPath(const QString &path)
{
    // Normalised so that a private source matches whether it is listed relative, absolute or with
    // "..".
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString keyOf(const QString &sub, const QString &name)
{
    // Builds the manifest key: keyOf("res", "a.png") gives "res/a.png", and an empty sub gives
    // just "a.png".
    return sub.isEmpty() ? name : sub + QLatin1Char('/') + name;
}

// An orphan as the copy would reach it: every folder on the way a real folder (no link), the
// entry itself looked at without following it. The descriptor of its folder stays open in
// `dir` so that the deletion removes what was looked at.
struct TOrphanFile
{
    // Gone means the entry or the top folder could not be reached. Refused means a link or the
    // wrong kind of entry was met on the way. File means a regular file whose parent folder is
    // open in dir.
    enum State { Gone, Refused, File } state = Gone;
    QString reason;
    // Owned by this object and closed in the destructor; -1 when nothing is open.
    int dir = -1;
    QByteArray name;
    ~TOrphanFile()
    {
        if (dir >= 0)
            ::close(dir);
    }
};

void locateOrphan(const QString &folder, const QString &key, TOrphanFile &orphan)
{
    const QStringList parts = key.split(QLatin1Char('/'));
    orphan.dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (orphan.dir < 0)
        return;
    // Builds a readable path for the messages only; folder already ends with a slash.
    QString walked = folder;
    for (int i = 0; i < parts.size(); ++i) {
        const QByteArray name = QFile::encodeName(parts.at(i));
        walked += parts.at(i);
        struct stat st;
        // Stats each component relative to the open folder without following it, so a link is seen
        // as a link. Any failure counts as gone.
        if (::fstatat(orphan.dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return; // gone
        const bool last = i + 1 == parts.size();
        // A link anywhere along the path is refused, whether it is a folder or the file itself.
        if (S_ISLNK(st.st_mode)) {
            orphan.state = TOrphanFile::Refused;
            orphan.reason = QStringLiteral("%1 is a symbolic link").arg(walked);
            return;
        }
        if (last) {
            if (!S_ISREG(st.st_mode)) {
                orphan.state = TOrphanFile::Refused;
                orphan.reason = QStringLiteral("%1 is not a file").arg(walked);
                return;
            }
            orphan.state = TOrphanFile::File;
            orphan.name = name;
            return;
        }
        if (!S_ISDIR(st.st_mode)) {
            orphan.state = TOrphanFile::Refused;
            orphan.reason = QStringLiteral("%1 is not a folder").arg(walked);
            return;
        }
        // O_NOFOLLOW makes the open fail if the component was swapped for a link after the
        // fstatat. The old descriptor is closed straight away, so only one is held at any time.
        const int next = ::openat(orphan.dir, name.constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(orphan.dir);
        orphan.dir = next;
        // dir is now -1, so the destructor has nothing to close.
        if (next < 0) {
            orphan.state = TOrphanFile::Refused;
            orphan.reason = QStringLiteral("%1 cannot be opened").arg(walked);
            return;
        }
        walked += QLatin1Char('/');
    }
}

// The SHA-256 of the file `name` in dir, read without following a link.
QByteArray digestAt(int dir, const QByteArray &name)
{
    // O_NOFOLLOW makes a link at this name fail to open, which gives an empty digest.
    const int fd = ::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    QFile file;
    // When open succeeds, QFile owns fd and closes it. Only a failed open leaves fd to be closed
    // by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

} // namespace

bool TLocalPublish::run()
{
    QuillAssert(Source != nullptr, "Publish source is NULL.");
    // Declining returns false before anything is written. makeFolder throws if the folder cannot
    // be created.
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
    // The backup is named after the site file, or "untitled.wss" when SiteFileName has no file
    // name.
    const QString backupPath
        = ConfinedPath(folder, siteName.isEmpty() ? QStringLiteral("untitled.wss") : siteName);
    // The typed subfolder names become one folder each inside the publish folder.
    const QString resourceDir = PublishFolderName(ResourceDir);
    const QString downloadDir = PublishFolderName(DownloadDir);
    // Temporary files of runs killed while they wrote here go, unless a run still writes here.
    const TOutputFolderLock lock(folder,
                                 {folder, resourceDir.isEmpty() ? QString() : folder + resourceDir,
                                  downloadDir.isEmpty() ? QString() : folder + downloadDir});

    TPublishManifest manifest;
    manifest.load(ManifestPathFor(FolderDestination(Folder)));
    // A copy of the old entries. manifest.Files is overwritten as files are recorded, and finish()
    // needs the old set to find orphans.
    const QMap<QString, TManifestEntry> before = manifest.Files;
    // Every result list is emptied, so an object used again reports only this run.
    Copied.clear();
    Unchanged.clear();
    Orphans.clear();
    DeletedOrphans.clear();
    VerifyDifferences.clear();
    PrivateCopied.clear();
    Missing.clear();
    Notes.clear();
    // kept holds the keys of sources that are missing now. finish() treats them as current, so
    // their earlier copies are not taken for orphans.
    QSet<QString> privateSources, kept;
    for (const QString &path : std::as_const(PrivateFiles))
        privateSources.insert(normalPath(path));
    // The key is the subfolder plus the name actually written. The digest is taken from the
    // written file, not from its source.
    auto record = [&](const QString &sub, const QString &path, bool copied, bool backup = false) {
        const QString key = keyOf(sub, QFileInfo(path).fileName());
        (copied ? Copied : Unchanged).append(key);
        TManifestEntry entry = DigestFile(path, false);
        entry.backup = backup;
        manifest.Files.insert(key, entry);
    };
    auto copyRecorded = [&](const QString &source, const QString &target, const QString &sub,
                            const QString &name) {
        if (!QFileInfo::exists(source)) {
            // Gone for now: its copy here, and its name, stay as the last run left them.
            if (!Missing.contains(source))
                Missing.append(source);
            kept.insert(keyOf(sub, CleanFileName(name)));
            return;
        }
        const bool isPrivate = privateSources.contains(normalPath(source));
        bool copied = false;
        // Private files are always copied, even with ChangedOnly, and get their source's mode.
        // Every other file gets the default permissions.
        const QString path
            = copyInto(source, target, name, ChangedOnly && !isPrivate, &copied,
                       isPrivate ? QFile::permissions(source) : QFileDevice::Permissions());
        if (isPrivate && !PrivateCopied.contains(source))
            PrivateCopied.append(source);
        record(sub, path, copied);
    };

    // Every page the source wrote counts as copied.
    TWrittenPages written = Source->writePages(folder, AllPages, resourceDir, downloadDir);
    UnmadePictures = written.unmade;
    for (const TWrittenPages::Page &page : written.pages)
        record({}, ConfinedPath(folder, page.fileName), true);
    // The script is copied only when the option is on, the pages use active content, and the
    // script exists.
    if (EnableIEAcFix && written.activeContent && QFileInfo::exists(ActiveContentScript))
        copyRecorded(ActiveContentScript, folder, {}, QStringLiteral("ac_activex.js"));

    // Destinations 1 and 4 go to the download folder, 2 to the publish folder itself, and any
    // other code to the resource folder. Each subfolder is resolved once, when the first file
    // needs it. Example: resourceDir "res" and a destination 0 file "a.png" give the key
    // "res/a.png".
    if (AllFiles && !written.files.isEmpty()) {
        QString resources, downloads;
        for (const TPublishFile &file : written.files) {
            QString target = folder;
            QString sub;
            if (file.destination == 1 || file.destination == 4) {
                sub = downloadDir;
                // folder is never empty, so after the first assignment this branch is not taken
                // again.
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
        // saveBackup returns the further files it copied itself. These are looked for under the
        // resource folder, and any that are not there are skipped.
        const QList<TPublishFile> extra = Source->saveBackup(
            backupPath, resourceDir, true, BackupKnownFiles(written.files, AllFiles, resourceDir));
        // Marked as backup, so a later run with Backup off does not delete these files as orphans.
        record({}, backupPath, true, true);
        const QString resources = resourceDir.isEmpty() ? folder : folder + resourceDir + '/';
        for (const TPublishFile &file : extra) {
            const QString copy = resources + file.target;
            if (!QFileInfo::exists(copy))
                continue;
            // The backup copied this private file with default permissions, so the source's mode
            // is set on it afterwards.
            if (privateSources.contains(normalPath(file.source))) {
                // The backup copied it: it gets its source's mode as well.
                QFile::setPermissions(copy, QFile::permissions(file.source));
                if (!PrivateCopied.contains(file.source))
                    PrivateCopied.append(file.source);
            }
            record(resourceDir, copy, true, true);
        }
    }
    finish(manifest, before, kept);
    return true;
}

void TLocalPublish::finish(TPublishManifest &manifest, const QMap<QString, TManifestEntry> &before,
                           const QSet<QString> &kept)
{
    const QString folder = withSlash(Folder);
    // A manifest path as the file it names, each part one clean component inside the folder.
    auto pathOf = [&](const QString &key) {
        const int cut = key.lastIndexOf(QLatin1Char('/'));
        const QString sub = cut < 0 ? folder : ConfinedPath(folder, key.left(cut)) + '/';
        return ConfinedPath(sub, key.mid(cut + 1));
    };
    // Orphans are looked for only after a whole-site run over an existing manifest. After a
    // partial run, files that were simply not written this time would look orphaned.
    if (DeleteOrphans && AllPages && AllFiles && manifest.Existed) {
        QSet<QString> current(kept), currentFolded;
        for (const QStringList *list : {&Copied, &Unchanged})
            for (const QString &key : *list)
                current.insert(key);
        for (const QString &key : std::as_const(current))
            currentFolded.insert(key.toLower());
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (current.contains(it.key()))
                continue;
            // The backup's files stay when only the backup was left out this time.
            if (it->backup && !Backup)
                continue;
            // The key differs only in letter case from a current one. It is dropped from the
            // manifest and noted, but never deleted.
            if (currentFolded.contains(it.key().toLower())) {
                // On a folder that ignores letter case it is the file just written.
                Notes.append(QStringLiteral("Kept %1: a file of this site has the same name in "
                                            "other letter case")
                                 .arg(it.key()));
                manifest.Files.remove(it.key());
                continue;
            }
            Orphans.append(it.key());
        }
        // Runs when no confirmation is set or it accepts the list. If it is declined, the orphans
        // stay in the manifest and are listed again next time.
        if (!Orphans.isEmpty() && (!ConfirmOrphans || ConfirmOrphans(Orphans)))
            deleteOrphans(manifest, before);
    }
    if (Verify) {
        // Checks every manifest entry, including old ones still listed, such as declined orphans
        // and copies of missing sources.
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

void TLocalPublish::deleteOrphans(TPublishManifest &manifest,
                                  const QMap<QString, TManifestEntry> &before)
{
    const QString folder = withSlash(Folder);
    // Each orphan is walked afresh; its TOrphanFile closes the descriptor at the end of the
    // iteration.
    for (const QString &key : std::as_const(Orphans)) {
        TOrphanFile orphan;
        locateOrphan(folder, key, orphan);
        switch (orphan.state) {
        case TOrphanFile::Gone:
            Notes.append(QStringLiteral("%1 is gone already").arg(key));
            // A gone file leaves the manifest. A refused one stays listed.
            manifest.Files.remove(key);
            break;
        case TOrphanFile::Refused:
            Notes.append(QStringLiteral("Not deleted: %1").arg(orphan.reason));
            break;
        case TOrphanFile::File:
            // A changed file is noted but still deleted.
            if (digestAt(orphan.dir, orphan.name) != before.value(key).sha256)
                Notes.append(
                    QStringLiteral("%1 changed since it was published; deleting it").arg(key));
            // Unlinking through the held folder descriptor removes the entry that was inspected,
            // even if a folder on the path was renamed meanwhile. On failure the entry stays in
            // the manifest.
            if (::unlinkat(orphan.dir, orphan.name.constData(), 0) == 0) {
                DeletedOrphans.append(key);
                manifest.Files.remove(key);
            } else {
                Notes.append(QStringLiteral("Cannot delete %1: %2")
                                 .arg(key, QString::fromLocal8Bit(std::strerror(errno))));
            }
            break;
        }
    }
}
