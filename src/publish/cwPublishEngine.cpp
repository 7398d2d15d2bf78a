/*
 * Runs one publication over two FTP connections. start opens a check connection that logs in,
 * enters the remote folder and quits; on that QUIT, afterCheck writes the pages into a fresh run
 * folder and connects again for the upload. Every client completion goes through onRequestDone to
 * handleDone, which either runs the single continuation set by afterWait or advances according to
 * the request kind. After login, beginStages starts step, which drives stepOnce through stage 0
 * root files, 1 backup, 2 resources, 3 backup resources and 4 downloads, then finishStages. A
 * failure ends in endRun. resume trims the lists by Stage and StageIndex and connects again.
 */
#include "cwPublishEngine.h"

#include "cwLocalPublish.h"
#include "gwCommonFunc.h"
#include "gwErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Takes the text after the last slash of either kind; with no slash, both searches give -1 and the
// whole path is returned. Example: "a\b/c.wss" gives "c.wss".
QString fileNamePart(const QString &path)
{
    const int cut
        = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

// A folder of its own inside the work folder for one run's pages and project copy, so that a
// page's name can never replace a file of the editor's (its editing surface's shell page).
QString MakeRunFolder(const QString &workFolder)
{
    // mkdir fails on a name that already exists, so up to 100 generated names are tried before the
    // run stops with an error.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = GenerateName(workFolder, QStringLiteral("publish"), QString());
        // Returned with a trailing slash, so file names can be appended directly.
        if (QDir().mkdir(path))
            return path + QLatin1Char('/');
    }
    throw EQuillError(QStringLiteral("Cannot create a folder in %1").arg(workFolder));
}

} // namespace

TPublishEngine::TPublishEngine(TFtpClient *client, QObject *parent)
    : QObject(parent)
    , m_client(client)
{
    // Every request completion, successful or not, is routed through onRequestDone.
    connect(m_client, &TFtpClient::requestDone, this, &TPublishEngine::onRequestDone);
    connect(m_client, &TFtpClient::display, this, [this](const QString &line) {
        // Lines starting "< " are server replies; the latest one is kept for the connection error
        // message.
        if (line.startsWith(QLatin1String("< ")))
            m_lastReply = line.mid(2).trimmed();
        if (!Finished)
            addLog(line.contains(QLatin1String("PASS")) ? QStringLiteral("> PASS *******") : line);
    });
    connect(m_client, &TFtpClient::progress, this, [this](qint64 bytes) {
        if (Finished)
            return;
        // Clamped to fileMax, so the file bar never passes its end.
        filePos = std::min(bytes, fileMax);
        emit changed();
    });
    connect(m_client, &TFtpClient::listed, this, [this](const QList<TFtpListEntry> &entries) {
        if (Finished)
            return;
        // Entries are filed under m_listingFolder, which must name the folder before its listing
        // arrives. Folders are skipped, and a repeated name replaces the earlier entry.
        QHash<QString, TFtpListEntry> &files = m_remote[m_listingFolder];
        for (const TFtpListEntry &entry : entries) {
            if (!entry.folder)
                files.insert(entry.name, entry);
        }
    });
}

void TPublishEngine::setProfile(const TFTPSiteInfo &profile, int answerTimeout,
                                const QString &caFile)
{
    m_profile = profile;
    TFtpSettings settings;
    settings.host = profile.Host;
    if (settings.host.toLower().startsWith(QLatin1String("ftp://")))
        settings.host = settings.host.mid(6);
    settings.port = profile.Port;
    settings.userName = profile.UserName;
    settings.password = profile.Password;
    settings.passive = profile.Passive;
    settings.tls = profile.Tls;
    settings.caFile = caFile;
    // Any negative value means the default timeout. The same value also serves as the stall
    // timeout.
    if (answerTimeout < 0)
        answerTimeout = FtpAnswerTimeout();
    settings.answerTimeout = answerTimeout;
    settings.stallTimeout = answerTimeout;
    m_client->setSettings(settings);
    m_hostDirName = profile.RemoteFolder;
    // Each destination has its own manifest path.
    ManifestPath = ManifestPathFor(FtpDestination(profile));
}

void TPublishEngine::setResourceDir(const QString &name)
{
    ResourceDir = PublishFolderName(name);
}

void TPublishEngine::setDownloadDir(const QString &name)
{
    DownloadDir = PublishFolderName(name);
}

void TPublishEngine::addLog(const QString &line)
{
    log.append(line);
    emit logAppended(line);
}

void TPublishEngine::start()
{
    Finished = false;
    Completed = false;
    exitEnabled = false;
    Stage = 0;
    StageIndex = -1;
    // While m_checking is set, the PASS and CWD completions send QUIT instead of starting the
    // stages.
    m_checking = true;
    m_hostDirName = m_profile.RemoteFolder;
    m_waitingFor = ftpNone;
    m_afterWait = nullptr;
    m_failures = 0;
    addLog(QStringLiteral("Checking the server ..."));
    emit changed();
    // Opens the check connection; its QUIT completion leads to afterCheck.
    m_client->open();
}

void TPublishEngine::afterCheck()
{
    m_checking = false;
    // The upload connection starts again from the profile's folder.
    m_hostDirName = m_profile.RemoteFolder;
    try {
        prepare();
    } catch (const EQuillError &error) {
        // Writing the pages failed (disk full, unreadable project ...): say why and stop.
        addLog(error.message());
        endRun();
        return;
    }
    // Connecting only after the files are written means no connection waits idle while pages are
    // made.
    connectToServer();
}

void TPublishEngine::prepare()
{
    // Emptied first, so a later prepare does not append to the lists of an earlier one.
    RootFiles.clear();
    ResourceFiles.clear();
    BackupFiles.clear();
    DownloadFiles.clear();
    QuillAssert(Source != nullptr, "Publish source is NULL.");
    QuillAssert(!WorkFolder.isEmpty(), "No work folder for publishing.");
    const QString folder = MakeRunFolder(WorkFolder);
    const TWrittenPages written = Source->writePages(folder, AllPages, ResourceDir, DownloadDir);
    resetIncremental();
    Missing.clear();
    PrivateSent.clear();
    m_privateSources.clear();
    for (const QString &path : std::as_const(PrivateFiles))
        m_privateSources.insert(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // Page file names are remembered separately from the other root files.
    for (const TWrittenPages::Page &page : written.pages)
        m_pageNames.insert(page.fileName);
    UnmadePictures = written.unmade;
    for (const QString &problem : written.unmade)
        addLog(QStringLiteral("Picture not made: ") + problem);
    for (const TWrittenPages::Page &page : written.pages)
        RootFiles.append({page.localPath, page.fileName});
    // The script is sent under a fixed name, and only when the fix is on, the pages have active
    // content and the script file exists.
    if (EnableIEAcFix && written.activeContent && QFileInfo::exists(ActiveContentScript))
        RootFiles.append({ActiveContentScript, QStringLiteral("ac_activex.js")});

    QList<TPublishFile> files = written.files;
    // Walked from the end, so downloads and extra root files are appended in reverse of their
    // written order. Downloads are stored remote name first, unlike every other list.
    for (int i = files.size() - 1; i >= 0; --i) {
        const TPublishFile &file = files.at(i);
        if (file.destination == 1 || file.destination == 4)
            DownloadFiles.append({file.target, file.source});
        else if (file.destination == 2)
            RootFiles.append({file.source, file.target});
    }
    // Everything not sent to the downloads or the root is a resource, kept in written order.
    for (const TPublishFile &file : std::as_const(files)) {
        if (file.destination != 1 && file.destination != 4 && file.destination != 2)
            ResourceFiles.append({file.source, file.target});
    }

    // The backup is named after the site file ("untitled.wss" when there is none) inside the run
    // folder. Its files already listed as resources are not listed again.
    if (Backup) {
        const QString siteName = fileNamePart(SiteFileName);
        BackupFileName
            = ConfinedPath(folder, siteName.isEmpty() ? QStringLiteral("untitled.wss") : siteName);
        const QList<TPublishFile> backupFiles = Source->saveBackup(
            BackupFileName, ResourceDir, false, BackupKnownFiles(files, AllFiles, ResourceDir));
        for (const TPublishFile &file : backupFiles) {
            const FilePair pair {file.source, file.target};
            if (!ResourceFiles.contains(pair))
                BackupFiles.append(pair);
        }
    }
    // Collects the remote path of everything this run publishes. Resources and downloads count
    // only when all files are sent; downloads use pair.first because they are stored remote first.
    for (const FilePair &pair : std::as_const(RootFiles))
        m_allPaths.insert(pair.second);
    if (Backup)
        m_allPaths.insert(fileNamePart(BackupFileName));
    if (AllFiles) {
        for (const FilePair &pair : std::as_const(ResourceFiles))
            m_allPaths.insert(remotePathFor(2, pair.second));
        for (const FilePair &pair : std::as_const(DownloadFiles))
            m_allPaths.insert(remotePathFor(4, pair.first));
    }
    if (Backup) {
        for (const FilePair &pair : std::as_const(BackupFiles))
            m_allPaths.insert(remotePathFor(3, pair.second));
    }
    // Marks the files as written, so resume does not write them again.
    m_prepared = true;
    updateOverallMax();
    overallPos = 0;
}

void TPublishEngine::updateOverallMax()
{
    // Six fixed steps, plus one per root file, one for an unsent backup, and each non-empty list's
    // size plus 2. Example: 3 root files, an unsent backup, 5 resources and 2 downloads give
    // 6+3+1+7+4 = 21.
    int max = 6 + int(RootFiles.size());
    if (Backup) {
        if (!BackupSent)
            max += 1;
        if (!BackupFiles.isEmpty())
            max += int(BackupFiles.size()) + 2;
    }
    if (AllFiles) {
        if (!ResourceFiles.isEmpty())
            max += int(ResourceFiles.size()) + 2;
        if (!DownloadFiles.isEmpty())
            max += int(DownloadFiles.size()) + 2;
    }
    overallMax = max;
}

void TPublishEngine::connectToServer()
{
    // Every connection replays the stages from 0; resume has already dropped what arrived.
    Stage = 0;
    StageIndex = -1;
    addLog(QStringLiteral("Preparing to Connect ..."));
    emit changed();
    // While connecting, the first CWD completion starts the stages instead of stepping.
    m_connecting = true;
    m_inSubfolder = false;
    m_failures = 0;
    m_waitingFor = ftpNone;
    m_afterWait = nullptr;
    m_lastReply.clear();
    m_client->open();
}

void TPublishEngine::nextStage()
{
    ++Stage;
    StageIndex = -1;
}

void TPublishEngine::step()
{
    // One call per completion; stepping on over skipped entries loops instead of recursing.
    while (stepOnce()) { }
    emit changed();
}

// Advances the sequencer once; true when it must step again at once.
bool TPublishEngine::stepOnce()
{
    // Each pass advances the overall bar by one, capped at overallMax.
    overallPos = std::min(overallPos + 1, overallMax);
    switch (Stage) {
    case 0:
        // The first pass of a stage only sets StageIndex to 0. After that, StageIndex equals the
        // number of root files started.
        if (StageIndex == -1) {
            StageIndex = 0;
            return true;
        }
        if (StageIndex < RootFiles.size()) {
            const FilePair entry = RootFiles.at(StageIndex);
            ++StageIndex;
            return sendFile(entry.first, entry.second);
        }
        nextStage();
        return true;
    case 1:
        // The backup is sent once; after a resume past stage 1, BackupSent skips it.
        if (Backup && StageIndex == -1 && !BackupSent) {
            StageIndex = 0;
            return sendFile(BackupFileName, fileNamePart(BackupFileName));
        }
        nextStage();
        return true;
    case 2:
        if (!AllFiles || ResourceFiles.isEmpty()) {
            nextStage();
            return true;
        }
        if (StageIndex == -1) {
            StageIndex = 0;
            // With no resource folder, resources go into the current folder and no MKD/CWD is
            // needed.
            return ResourceDir.isEmpty() ? true : enterFolder(ResourceDir);
        }
        return stageFiles(ResourceFiles, false);
    case 3:
        if (!Backup || BackupFiles.isEmpty()) {
            nextStage();
            return true;
        }
        if (StageIndex == -1) {
            StageIndex = 0;
            // The backup's resources share the resource folder; if stage 2 already entered it,
            // they are sent there directly.
            if (!ResourceDir.isEmpty() && ResourceDir != m_hostDirName)
                return enterFolder(ResourceDir);
            return true;
        }
        return stageFiles(BackupFiles, false);
    case 4:
        if (!AllFiles || DownloadFiles.isEmpty())
            break;
        if (StageIndex == -1) {
            StageIndex = 0;
            auto enterDownloads = [this] {
                m_inSubfolder = false;
                if (DownloadDir.isEmpty() ? true : enterFolder(DownloadDir))
                    step();
            };
            // The download folder sits beside the resource folder, so the engine first goes up
            // with CDUP. The continuation then calls step itself when no folder has to be entered.
            if (!ResourceDir.isEmpty() && ResourceDir == m_hostDirName) {
                afterWait(ftpCDupAsync, enterDownloads);
                m_client->cdup();
                return false;
            }
            return DownloadDir.isEmpty() ? true : enterFolder(DownloadDir);
        }
        return stageFiles(DownloadFiles, true);
    default:
        break;
    }
    // Every stage is done: renames, orphans and the check come next (Stage 5 until then, so a
    // resumed run goes straight back to them).
    Stage = 5;
    StageIndex = -1;
    finishStages();
    return false;
}

bool TPublishEngine::stageFiles(const QList<FilePair> &files, bool remoteFirst)
{
    // StageIndex 0 is a step without a file, so StageIndex is n+1 once the nth file has started.
    // resume relies on this.
    if (StageIndex == 0) {
        StageIndex = 1;
        return true;
    }
    if (StageIndex > files.size()) {
        nextStage(); // after the downloads this finishes the stages
        return true;
    }
    const FilePair pair = files.at(StageIndex - 1);
    ++StageIndex;
    // Downloads are stored remote first, so the pair is swapped back here.
    const QString local = remoteFirst ? pair.second : pair.first;
    const QString remote = remoteFirst ? pair.first : pair.second;
    // A missing source is logged and recorded once, then skipped; whatever the server already has
    // of it stays.
    if (!QFileInfo::exists(local)) {
        addLog(QStringLiteral("File not exists : ") + local);
        if (!Missing.contains(local))
            Missing.append(local);
        return true;
    }
    return sendFile(local, remote);
}

bool TPublishEngine::enterFolder(const QString &name)
{
    // MKD comes first and its failure is tolerated, because the folder may already exist. The CWD
    // runs after it, and its completion steps the sequencer on.
    m_hostFileName = name;
    afterWait(ftpMkdAsync, [this, name] {
        m_hostDirName = name;
        m_inSubfolder = true;
        m_client->cwd(name);
    });
    m_client->mkd(name);
    return false;
}

// Starts sending one file; true when it was skipped and the sequencer must go on.
bool TPublishEngine::sendFile(const QString &localPath, const QString &remoteName)
{
    QFile file(localPath);
    // An unopenable file is skipped. It is recorded as missing only if it does not exist.
    if (!file.open(QIODevice::ReadOnly)) {
        addLog(QStringLiteral("Fatal Error: Cannot open ") + localPath
               + QStringLiteral(" (binary)"));
        if (!QFileInfo::exists(localPath) && !Missing.contains(localPath))
            Missing.append(localPath);
        return true;
    }
    const qint64 size = file.size();
    file.close();
    m_hostFileName = remoteName;
    // The remote path depends on the current Stage, which gives the folder the file goes to.
    m_sendingPath = remotePathFor(Stage, remoteName);
    m_sendingLocal = localPath;
    // An empty file still gets a bar that can fill, not a busy indicator.
    fileMax = std::max<qint64>(size, 1);
    filePos = 0;
    // Text or binary transfer is chosen from the remote name's extension.
    const bool ascii = TextExtensions.isText(remoteName);
    const QString putName
        = Staged ? remoteName + QLatin1String(StagedSuffix) : remoteName; // renamed at the end
    auto put = [this, localPath, putName] { m_client->put(localPath, putName); };
    // TYPE is sent only when the mode differs from the last one set, and m_clientAscii changes
    // only after TYPE succeeds.
    if (ascii != m_clientAscii) {
        afterWait(ftpTypeSetAsync, [this, ascii, put] {
            m_clientAscii = ascii;
            put();
        });
        m_client->typeSet(ascii);
    } else {
        put();
    }
    return false;
}

void TPublishEngine::afterWait(TFtpRequest kind, std::function<void()> next)
{
    // Only one continuation waits at a time; a new call replaces the earlier one.
    m_waitingFor = kind;
    m_afterWait = std::move(next);
}

void TPublishEngine::onRequestDone(int request, int error)
{
    if (Finished)
        return; // a late completion of a run that has ended
    try {
        handleDone(request, error);
    } catch (const std::exception &e) {
        // An error while acting on a completion ends the run; it never leaves it waiting.
        const auto *quill = dynamic_cast<const EQuillError *>(&e);
        fail(quill ? quill->message() : QString::fromLocal8Bit(e.what()));
    }
}

void TPublishEngine::handleDone(int request, int error)
{
    // Requests whose failure the step after them handles (a folder that exists already, a
    // folder that cannot be listed, a file that cannot be deleted).
    const bool tolerated
        = request == ftpMkdAsync || request == ftpListAsync || request == ftpDeleteAsync;
    // A completion matching the awaited request runs the continuation, even on a tolerated error.
    if (request == m_waitingFor && (error == 0 || tolerated)) {
        // The client opens a new connection after a failure; a second failure in one attempt
        // ends it rather than going on against a server that does not answer as it should.
        if (error != 0 && error != kFtpFolderRefused && ++m_failures >= 2) {
            fail(QStringLiteral("Error #%1: a second command failed").arg(error));
            return;
        }
        // The answer an operation used in the waiting way was waiting for.
        m_lastError = error;
        // Taken out before the reset because the continuation may set the next wait, which
        // clearing afterwards would erase.
        auto next = std::move(m_afterWait);
        m_waitingFor = ftpNone;
        m_afterWait = nullptr;
        if (next)
            next();
        emit changed();
        return;
    }
    if (error != 0) {
        QString message;
        switch (request) {
        case ftpOpenAsync:
        case ftpUserAsync:
        case ftpPassAsync:
            // The server's own words say why (a refused login, a full server).
            message = QStringLiteral("Unable to establish a connection to server: ")
                + (m_lastReply.isEmpty() ? QStringLiteral("no answer from the server")
                                         : m_lastReply);
            break;
        case ftpCwdAsync:
            message = QStringLiteral("Change to Remote Folder failed");
            break;
        case ftpPutAsync:
            message = QStringLiteral("Upload file failed");
            break;
        case ftpRenameAsync:
            message = QStringLiteral("Rename file failed");
            break;
        case ftpMkdAsync:
            // A failed MKD that nothing waited for is ignored.
            return;
        default:
            message = QStringLiteral("Error #") + QString::number(error);
            break;
        }
        fail(message);
        return;
    }
    switch (request) {
    // Login runs in a chain: OPEN, then USER, then PASS, then CWD into the remote folder when one
    // is set.
    case ftpOpenAsync:
        m_client->user();
        break;
    case ftpUserAsync:
        m_client->pass();
        break;
    case ftpPassAsync:
        if (!m_hostDirName.isEmpty())
            m_client->cwd(m_hostDirName);
        else if (m_checking)
            m_client->quit();
        else
            beginStages();
        break;
    case ftpCwdAsync:
        if (m_checking)
            m_client->quit();
        else if (m_connecting)
            beginStages();
        else
            step();
        break;
    case ftpPutAsync:
        // A finished PUT fills the file bar, is recorded, and the sequencer moves on.
        filePos = fileMax;
        fileSent();
        step();
        break;
    case ftpQuitAsync:
        // QUIT ends either the check, which leads to the upload, or the run.
        if (m_checking)
            afterCheck();
        else
            endRun();
        break;
    // These requests only matter through the continuations of the branch above.
    case ftpMkdAsync:
    case ftpCDupAsync:
    case ftpTypeSetAsync:
    case ftpListAsync:
    case ftpRenameAsync:
    case ftpDeleteAsync:
        break;
    default:
        addLog(QStringLiteral("Unexpected Command : ") + QString::number(request));
        break;
    }
}

void TPublishEngine::fail(const QString &message)
{
    if (Finished)
        return;
    // The reason stays the last line before the end of the run.
    if (Staged && !m_pendingRenames.isEmpty() && Stage < 5)
        addLog(QStringLiteral("Nothing was renamed into place: the site on the server is as it "
                              "was. Resume to go on; the next run removes the temporary files."));
    addLog(message);
    // Aborting comes before endRun, which sets Finished, so completions caused by the abort are
    // ignored.
    m_client->abort();
    endRun();
}

void TPublishEngine::endRun()
{
    Finished = true;
    m_checking = false;
    m_waitingFor = ftpNone;
    m_afterWait = nullptr;
    // Clears queued operations so nothing from this run continues.
    m_ops.clear();
    m_opsDone = nullptr;
    if (!Completed)
        saveManifest(wmScratch); // what arrived before the failure counts
    addLog(QString());
    // The engine and the client are set to agree on text mode, so the next file's TYPE check
    // starts from a known state.
    m_clientAscii = true;
    m_client->assumeType(true);
    if (Completed) {
        if (VerifyDifferences.isEmpty())
            addLog(QStringLiteral("Publishing Completed ! "));
        else
            addLog(QStringLiteral("Publishing finished, but %1 files differ on the server. See "
                                  "the log.")
                       .arg(VerifyDifferences.size()));
        filePos = 0;
        fileBarVisible = false;
        exitEnabled = true;
        stopEnabled = false;
    } else {
        addLog(QStringLiteral("Publishing Failed ! "));
        exitEnabled = true;
        overallPos = 0;
        filePos = 0;
        stopCaption = QStringLiteral("&Resume");
        stopEnabled = true;
    }
    emit changed();
    emit ended(Completed);
}

void TPublishEngine::stopClicked()
{
    // The caption tells Stop from Resume. A Stop after the run has ended does nothing.
    if (stopCaption == QLatin1String("&Stop")) {
        if (Finished)
            return;
        m_client->abort();
        endRun();
        return;
    }
    stopCaption = QStringLiteral("&Stop");
    resume();
}

void TPublishEngine::resume()
{
    // Cleared here, then set again below for stages past the backup.
    BackupSent = false;
    Finished = false;
    Completed = false;
    exitEnabled = false;
    m_hostDirName = m_profile.RemoteFolder;
    // A run whose files were never written starts over, including the server check.
    if (!m_prepared) {
        // The first attempt never got its files written: do that now.
        start();
        return;
    }
    // A run that failed before its first file (login refused, host unreachable, Stop while
    // connecting) has nothing to drop: the count is then -1 or 0.
    auto dropFirst = [](QList<FilePair> &list, int count) {
        // Example: a count of -1 or 5 on a 3-item list removes 0 or 3 items.
        list.remove(0, std::clamp<qsizetype>(count, 0, list.size()));
    };
    switch (Stage) {
    // In stage 0, StageIndex counts the files started, and the last one may not have arrived.
    // Example: StageIndex 3 drops 2 files and sends the third again.
    case 0:
        if (StageIndex != -1)
            --StageIndex;
        dropFirst(RootFiles, StageIndex);
        break;
    // All root files arrived. The backup may have been in flight, so BackupSent stays false and it
    // is sent again.
    case 1:
        RootFiles.clear();
        break;
    case 2:
        RootFiles.clear();
        BackupSent = true;
        // Example: StageIndex 4 means files 1 to 3 were started; the first 2 are dropped and the
        // third is sent again. Values below 3 drop nothing.
        if (StageIndex >= 3)
            dropFirst(ResourceFiles, StageIndex - 2);
        break;
    case 3:
        RootFiles.clear();
        ResourceFiles.clear();
        BackupSent = true;
        if (StageIndex >= 3)
            dropFirst(BackupFiles, StageIndex - 2);
        break;
    case 4:
        RootFiles.clear();
        ResourceFiles.clear();
        BackupFiles.clear();
        BackupSent = true;
        if (StageIndex >= 3)
            dropFirst(DownloadFiles, StageIndex - 2);
        break;
    default:
        // Every file was sent: only the steps after the stages are left.
        RootFiles.clear();
        ResourceFiles.clear();
        BackupFiles.clear();
        DownloadFiles.clear();
        BackupSent = true;
        break;
    }
    // The bars are recounted for the shortened lists.
    updateOverallMax();
    overallPos = 0;
    filePos = 0;
    fileBarVisible = true;
    addLog(QString());
    // Reconnects with Stage back at 0; the trimmed lists make the stages replay only what remains.
    connectToServer();
}
