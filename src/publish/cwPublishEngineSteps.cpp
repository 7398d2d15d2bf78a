// The publish run's steps beyond sending every file: the survey of the remote folders before
// a changed-only or staged run, the renames into place, the deletion of orphans and the
// comparison of the remote sizes with the manifest after the stages.

#include "cwPublishEngine.h"

#include "gwCommonFunc.h"
#include "gwMessages.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString folderOf(const QString &path)
{
    const int cut = path.lastIndexOf(QLatin1Char('/'));
    return cut < 0 ? QString() : path.left(cut);
}

QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

const TFtpListEntry *findEntry(const QHash<QString, TFtpListEntry> &listing, const QString &name)
{
    const auto it = listing.constFind(name);
    return it == listing.cend() ? nullptr : &*it;
}

} // namespace

bool ConfirmOrphanDeletion(const QStringList &paths)
{
    constexpr int kShown = 30;
    QStringList lines = paths.mid(0, kShown);
    if (paths.size() > kShown)
        lines.append(QStringLiteral("... and %1 more").arg(paths.size() - kShown));
    return AskMessageBox(QStringLiteral("An earlier publication sent these files, and the site "
                                        "no longer has them:\r\n\r\n%1\r\n\r\nDelete them?")
                             .arg(lines.join(QStringLiteral("\r\n"))),
                         {TMessageService::Yes, TMessageService::No}, TMessageService::Question)
        == TMessageService::Yes;
}

void TPublishEngine::resetIncremental()
{
    Sent.clear();
    Unchanged.clear();
    Orphans.clear();
    DeletedOrphans.clear();
    VerifyDifferences.clear();
    m_digests.clear();
    m_remote.clear();
    m_allPaths.clear();
    m_pageNames.clear();
    m_pendingRenames.clear();
    m_ops.clear();
    m_opsDone = nullptr;
    m_surveyed = false;
    m_manifestFailed = false;
    m_manifest = TPublishManifest();
    if (!ManifestPath.isEmpty())
        m_manifest.load(ManifestPath);
    m_manifest.Path = ManifestPath;
}

QString TPublishEngine::remotePathFor(int stage, const QString &name) const
{
    QString folder;
    if (stage == 2 || stage == 3)
        folder = ResourceDir;
    else if (stage == 4)
        folder = DownloadDir;
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

const TManifestEntry &TPublishEngine::digestOf(const QString &remotePath, const QString &localPath)
{
    auto it = m_digests.find(remotePath);
    if (it == m_digests.end())
        it = m_digests.insert(remotePath,
                              DigestFile(localPath, TextExtensions.isText(nameOf(remotePath))));
    return *it;
}

// After a file: the manifest is written within a second, at most once a second. It may lag
// that second behind the server, never run ahead of it, so a stopped run only sends those last
// files again; writing it after every file of a large site would cost more than the upload.
void TPublishEngine::saveManifestSoon()
{
    if (!m_manifestTimer) {
        m_manifestTimer = new QTimer(this);
        m_manifestTimer->setSingleShot(true);
        m_manifestTimer->setInterval(1000);
        connect(m_manifestTimer, &QTimer::timeout, this, [this] { saveManifest(wmScratch); });
    }
    if (!m_manifestTimer->isActive())
        m_manifestTimer->start();
}

void TPublishEngine::saveManifest(TWriteMode mode)
{
    if (m_manifestTimer)
        m_manifestTimer->stop();
    if (m_manifest.Path.isEmpty())
        return;
    QString error;
    if (!m_manifest.save(mode, &error) && !m_manifestFailed) {
        // The files are on the server all the same; the next changed-only run sends more.
        m_manifestFailed = true;
        addLog(QStringLiteral("Cannot write the publish manifest: ") + error);
    }
}

// The upload connection is in the remote folder.
void TPublishEngine::beginStages()
{
    m_connecting = false;
    const bool compare = ChangedOnly && m_manifest.Existed;
    if (!m_surveyed && (compare || Staged)) {
        survey();
        return;
    }
    if (ChangedOnly && !m_manifest.Existed && !m_surveyed) {
        m_surveyed = true;
        addLog(QStringLiteral("No record of an earlier publication here: sending every file."));
    }
    step();
}

TPublishEngine::Op TPublishEngine::listOp(const QString &folder)
{
    return [this, folder] {
        m_listingFolder = folder;
        m_remote.remove(folder);
        afterWait(ftpListAsync, [this, folder] {
            if (m_lastError == kFtpFolderRefused)
                m_remote.insert(folder, {}); // no such folder: nothing is in it
            runOps();
        });
        m_client->list(folder);
    };
}

void TPublishEngine::listFolder(const QString &folder)
{
    m_ops.push_back(listOp(folder));
}

// Lists every folder the run uses, so changed-only compares with what the server really holds
// and a staged run finds the temporary files a stopped run left.
void TPublishEngine::survey()
{
    m_surveyed = true;
    m_remote.clear();
    QStringList folders {QString()};
    for (const QString &folder : {ResourceDir, DownloadDir}) {
        if (!folder.isEmpty() && !folders.contains(folder))
            folders.append(folder);
    }
    for (const QString &folder : std::as_const(folders))
        listFolder(folder);
    m_opsDone = [this] { afterSurvey(); };
    runOps();
}

void TPublishEngine::afterSurvey()
{
    QSet<QString> ours;
    for (const PendingRename &rename : std::as_const(m_pendingRenames))
        ours.insert(rename.temp);
    const QLatin1String suffix(StagedSuffix);
    for (auto it = m_remote.cbegin(); it != m_remote.cend() && Staged; ++it) {
        for (const TFtpListEntry &entry : it.value()) {
            // Only the temporary file of a file this run sends (NAME.quillpart for its NAME) is
            // a leftover of an earlier staged run; a site's own file of such a name, or a file
            // someone else put there, stays.
            if (!entry.name.endsWith(suffix) || !IsCleanFileName(entry.name))
                continue;
            const QString path
                = it.key().isEmpty() ? entry.name : it.key() + QLatin1Char('/') + entry.name;
            if (!m_allPaths.contains(path.chopped(suffix.size())) || m_allPaths.contains(path))
                continue;
            if (ours.contains(path))
                continue; // this run's own, kept for the renames
            m_ops.push_back([this, path] {
                addLog(QStringLiteral("Removing a temporary file of an earlier run: ") + path);
                afterWait(ftpDeleteAsync, [this] { runOps(); });
                m_client->remove(path);
            });
        }
    }
    m_opsDone = [this] {
        if (ChangedOnly && m_manifest.Existed)
            skipUnchanged();
        updateOverallMax();
        step();
    };
    runOps();
}

bool TPublishEngine::isUnchanged(const QString &remotePath, const QString &localPath)
{
    const auto known = m_manifest.Files.constFind(remotePath);
    if (known == m_manifest.Files.cend() || digestOf(remotePath, localPath).sha256 != known->sha256)
        return false;
    const auto listing = m_remote.constFind(folderOf(remotePath));
    if (listing == m_remote.cend())
        return false; // a folder that could not be listed gets everything again
    const TFtpListEntry *entry = findEntry(*listing, nameOf(remotePath));
    return entry && (entry->size < 0 || known->sizeMatches(entry->size));
}

void TPublishEngine::skipUnchanged()
{
    auto drop = [this](QList<FilePair> &files, int stage, bool remoteFirst) {
        files.removeIf([&](const FilePair &pair) {
            const QString &local = remoteFirst ? pair.second : pair.first;
            const QString path = remotePathFor(stage, remoteFirst ? pair.first : pair.second);
            if (!isUnchanged(path, local))
                return false;
            Unchanged.append(path);
            return true;
        });
    };
    drop(RootFiles, 0, false);
    if (Backup && !BackupSent) {
        const QString path = nameOf(BackupFileName);
        if (isUnchanged(path, BackupFileName)) {
            Unchanged.append(path);
            m_manifest.Files[path].backup = true;
            BackupSent = true;
        }
    }
    if (AllFiles) {
        drop(ResourceFiles, 2, false);
        drop(DownloadFiles, 4, true);
    }
    if (Backup) {
        const qsizetype before = Unchanged.size();
        drop(BackupFiles, 3, false);
        for (qsizetype i = before; i < Unchanged.size(); ++i)
            m_manifest.Files[Unchanged.at(i)].backup = true;
    }
    addLog(QStringLiteral("Unchanged on the server, not sent: %1 file(s)").arg(Unchanged.size()));
}

void TPublishEngine::fileSent()
{
    if (m_sendingPath.isEmpty())
        return;
    Sent.append(m_sendingPath);
    digestOf(m_sendingPath, m_sendingLocal);
    // The project copy and its own files: no orphans of a later run without a backup.
    m_digests[m_sendingPath].backup = Stage == 1 || Stage == 3;
    const TManifestEntry sent = m_digests.value(m_sendingPath);
    if (m_privateSources.contains(QDir::cleanPath(QFileInfo(m_sendingLocal).absoluteFilePath()))) {
        addLog(QStringLiteral("Private file sent: ") + m_sendingLocal);
        if (!PrivateSent.contains(m_sendingLocal))
            PrivateSent.append(m_sendingLocal);
    }
    if (Staged) {
        m_pendingRenames.append({m_sendingPath + QLatin1String(StagedSuffix), m_sendingPath,
                                 Stage == 0 && m_pageNames.contains(m_sendingPath)});
    } else {
        m_manifest.Files.insert(m_sendingPath, sent);
        saveManifestSoon(); // a stopped run resumes from here
    }
    m_sendingPath.clear();
}

void TPublishEngine::finishStages()
{
    m_ops.clear();
    const bool anything = !m_pendingRenames.isEmpty() || DeleteOrphans || Verify;
    if (anything && m_inSubfolder) {
        m_ops.push_back([this] {
            afterWait(ftpCDupAsync, [this] {
                m_inSubfolder = false;
                runOps();
            });
            m_client->cdup();
        });
    }
    // Pictures and other files go live before the pages that show them.
    QList<PendingRename> order;
    for (bool pages : {false, true}) {
        for (const PendingRename &rename : std::as_const(m_pendingRenames)) {
            if (rename.page == pages)
                order.append(rename);
        }
    }
    if (!order.isEmpty())
        addLog(QStringLiteral("Every file arrived: putting %1 file(s) in place").arg(order.size()));
    for (const PendingRename &rename : std::as_const(order)) {
        m_ops.push_back([this, rename] {
            afterWait(ftpRenameAsync, [this, rename] {
                m_manifest.Files.insert(rename.final, m_digests.value(rename.final));
                saveManifestSoon();
                m_pendingRenames.removeIf(
                    [&](const PendingRename &done) { return done.temp == rename.temp; });
                runOps();
            });
            m_client->rename(rename.temp, rename.final);
        });
    }
    if (DeleteOrphans)
        m_ops.push_back([this] {
            queueOrphans();
            runOps();
        });
    if (Verify)
        m_ops.push_back([this] {
            queueVerify();
            runOps();
        });
    m_opsDone = [this] { completeRun(); };
    runOps();
}

void TPublishEngine::queueOrphans()
{
    if (!AllPages || !AllFiles) {
        addLog(QStringLiteral("Orphans are deleted only when all pages and files are published."));
        return;
    }
    if (!m_manifest.Existed)
        return;
    Orphans.clear();
    QSet<QString> folded;
    for (const QString &path : std::as_const(m_allPaths))
        folded.insert(path.toLower());
    QStringList sameButCase;
    for (auto it = m_manifest.Files.cbegin(); it != m_manifest.Files.cend(); ++it) {
        if (m_allPaths.contains(it.key()))
            continue;
        // The backup's files stay when only the backup was left out this time.
        if (it->backup && !Backup)
            continue;
        // On a server that ignores letter case it is the file just sent.
        if (folded.contains(it.key().toLower()))
            sameButCase.append(it.key());
        else
            Orphans.append(it.key());
    }
    for (const QString &path : std::as_const(sameButCase)) {
        addLog(QStringLiteral("Kept %1: a file of this site has the same name in other letter "
                              "case")
                   .arg(path));
        m_manifest.Files.remove(path);
    }
    if (Orphans.isEmpty())
        return;
    addLog(QStringLiteral("Files on the server the site no longer has:"));
    for (const QString &path : std::as_const(Orphans))
        addLog(QStringLiteral("  ") + path);
    if (ConfirmOrphans && !ConfirmOrphans(Orphans)) {
        addLog(QStringLiteral("They are kept."));
        return;
    }
    // Their folders are listed first: what is gone already leaves the record without a DELE.
    // In front of what is queued, so the check after it sees the folder without them.
    std::deque<Op> first;
    QStringList folders;
    for (const QString &path : std::as_const(Orphans)) {
        if (!folders.contains(folderOf(path))) {
            folders.append(folderOf(path));
            first.push_back(listOp(folderOf(path)));
        }
    }
    first.push_back([this] {
        deleteListedOrphans();
        runOps();
    });
    m_ops.insert(m_ops.begin(), first.begin(), first.end());
}

void TPublishEngine::deleteListedOrphans()
{
    std::deque<Op> deletions;
    for (const QString &path : std::as_const(Orphans)) {
        const auto listing = m_remote.constFind(folderOf(path));
        const TFtpListEntry *entry
            = listing == m_remote.cend() ? nullptr : findEntry(*listing, nameOf(path));
        if (listing != m_remote.cend() && !entry) {
            addLog(QStringLiteral("Gone from the server already: ") + path);
            m_manifest.Files.remove(path);
            saveManifestSoon();
            continue;
        }
        const TManifestEntry known = m_manifest.Files.value(path);
        if (entry && entry->size >= 0 && !known.sizeMatches(entry->size))
            addLog(QStringLiteral("%1 changed on the server since it was sent (%2 bytes there, "
                                  "%3 sent); deleting it")
                       .arg(path)
                       .arg(entry->size)
                       .arg(known.size));
        deletions.push_back([this, path] {
            afterWait(ftpDeleteAsync, [this, path] {
                if (m_lastError == 0) {
                    addLog(QStringLiteral("Deleted ") + path);
                    DeletedOrphans.append(path);
                    m_manifest.Files.remove(path);
                    saveManifestSoon();
                } else {
                    addLog(QStringLiteral("Cannot delete ") + path);
                }
                runOps();
            });
            m_client->remove(path);
        });
    }
    m_ops.insert(m_ops.begin(), deletions.begin(), deletions.end());
}

void TPublishEngine::queueVerify()
{
    QStringList folders;
    for (auto it = m_manifest.Files.cbegin(); it != m_manifest.Files.cend(); ++it) {
        const QString folder = folderOf(it.key());
        if (!folders.contains(folder))
            folders.append(folder);
    }
    const std::deque<Op> rest = std::move(m_ops);
    m_ops.clear();
    for (const QString &folder : std::as_const(folders))
        listFolder(folder);
    m_ops.push_back([this] {
        compareWithManifest();
        runOps();
    });
    m_ops.insert(m_ops.end(), rest.begin(), rest.end());
}

void TPublishEngine::compareWithManifest()
{
    VerifyDifferences.clear();
    QStringList forgotten;
    for (auto it = m_manifest.Files.cbegin(); it != m_manifest.Files.cend(); ++it) {
        const auto listing = m_remote.constFind(folderOf(it.key()));
        const TFtpListEntry *entry
            = listing == m_remote.cend() ? nullptr : findEntry(*listing, nameOf(it.key()));
        // A file the whole site no longer has and the server no longer holds: nothing differs.
        if (!entry && listing != m_remote.cend() && AllPages && AllFiles
            && !m_allPaths.contains(it.key()))
            forgotten.append(it.key());
        else if (!entry)
            VerifyDifferences.append(it.key() + QStringLiteral(": missing on the server"));
        else if (entry->size >= 0 && !it->sizeMatches(entry->size))
            VerifyDifferences.append(QStringLiteral("%1: %2 bytes on the server, %3 sent")
                                         .arg(it.key())
                                         .arg(entry->size)
                                         .arg(it->size));
    }
    for (const QString &path : std::as_const(forgotten)) {
        addLog(QStringLiteral("Gone from the server, and the site no longer has it: ") + path);
        m_manifest.Files.remove(path);
    }
    if (VerifyDifferences.isEmpty()) {
        addLog(QStringLiteral("Verified: the server holds every file with the size sent (%1).")
                   .arg(m_manifest.Files.size()));
        return;
    }
    addLog(QStringLiteral("Verify found %1 difference(s):").arg(VerifyDifferences.size()));
    for (const QString &line : std::as_const(VerifyDifferences))
        addLog(QStringLiteral("  ") + line);
}

void TPublishEngine::runOps()
{
    if (Finished)
        return;
    if (!m_ops.empty()) {
        Op op = std::move(m_ops.front());
        m_ops.pop_front();
        op();
        return;
    }
    if (Op done = std::exchange(m_opsDone, nullptr))
        done();
}

void TPublishEngine::completeRun()
{
    saveManifest(wmDurable);
    Stage = 0;
    StageIndex = -1;
    Completed = true;
    addLog(QStringLiteral("%1 file(s) sent.").arg(Sent.size()));
    m_client->quit();
}
