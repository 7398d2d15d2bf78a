#pragma once

#include "cwFtpClient.h"
#include "cwFtpSiteInfo.h"
#include "cwPublishManifest.h"
#include "cwPublishSource.h"
#include "cwTextExtensions.h"

#include <QHash>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

// Shows the orphans a run found (files an earlier publication sent that the site no longer has)
// and asks whether to delete them; true for yes.
bool ConfirmOrphanDeletion(const QStringList &paths);

// One upload run of the "Publish State" window: writes the pages into the work folder, saves
// the project copy, then sends the root files, the backup, the resources, the backup's
// resources and the downloads in stages over one FTP connection. It can be stopped and resumed
// without sending again what already arrived. The window shows the state kept here.
class TPublishEngine : public QObject
{
    Q_OBJECT
public:
    using FilePair = QPair<QString, QString>;

    explicit TPublishEngine(TFtpClient *client, QObject *parent = nullptr);

    // Inputs, set before start().
    // answerTimeout in seconds; -1 for FtpAnswerTimeout().
    void setProfile(const TFTPSiteInfo &profile, int answerTimeout = -1,
                    const QString &caFile = {});
    bool Backup = true;
    bool AllPages = true;
    bool AllFiles = true;
    void setResourceDir(const QString &name);
    void setDownloadDir(const QString &name);
    QString SiteFileName;
    QString WorkFolder;
    QString ActiveContentScript; // the component folder's ac_activex.js
    bool EnableIEAcFix = true;
    TTextExtensions TextExtensions;
    TPublishSource *Source = nullptr;

    // Beyond the plain run, all off by default. The manifest of the destination (set by
    // setProfile, empty for none) records every file sent, after each file and at the end.
    QString ManifestPath;
    // Sends only what the manifest does not show on the server already: a file whose bytes
    // changed, or which the remote folder listing lacks or holds with another size.
    bool ChangedOnly = false;
    // Uploads under temporary names and renames into place once every upload succeeded,
    // files first and pages last, so visitors never see a half-sent file.
    bool Staged = false;
    // Deletes the remote files the last manifest listed that the site no longer has (only
    // when the whole site is published); they are listed first and ConfirmOrphans may refuse.
    bool DeleteOrphans = false;
    std::function<bool(const QStringList &)> ConfirmOrphans;
    // Compares the remote sizes with the manifest at the end and lists the differences.
    bool Verify = false;
    static constexpr const char *StagedSuffix = ".quillpart";
    // Files the site check names private (hidden or system folders): each one sent is named
    // in the log and listed in PrivateSent.
    QStringList PrivateFiles;

    // Checks that the server can be reached, logged in to and its remote folder entered (a
    // short connection that ends with QUIT), then prepares the files and connects for the
    // upload (the window's start timer). A server that cannot be used is reported before any
    // page or picture is made, and no connection waits idle while the files are prepared.
    void start();
    // The "&Stop" / "&Resume" button.
    void stopClicked();

    // State the window shows.
    QStringList log;
    int overallMax = 0;
    int overallPos = 0;
    qint64 fileMax = 1;
    qint64 filePos = 0;
    bool fileBarVisible = true;
    QString stopCaption = QStringLiteral("&Stop");
    bool stopEnabled = true;
    bool exitEnabled = false;

    // Run state, readable for tests.
    QList<FilePair> RootFiles, ResourceFiles, BackupFiles, DownloadFiles;
    QString ResourceDir, DownloadDir, BackupFileName;
    int Stage = 0;
    int StageIndex = -1;
    bool Finished = false;
    bool Completed = false;
    bool BackupSent = false;
    // Pictures the written pages refer to that could not be made (see TWrittenPages).
    QStringList UnmadePictures;
    // Paths relative to the remote folder: sent, left alone as unchanged, orphans found and
    // deleted, and "path: reason" for each difference Verify found.
    QStringList Sent, Unchanged, Orphans, DeletedOrphans, VerifyDifferences;
    // Local paths: sources that do not exist (skipped; what the server has of them stays), and
    // the private files sent.
    QStringList Missing, PrivateSent;

signals:
    void changed();
    void logAppended(const QString &line);
    void ended(bool completed);

private:
    void prepare();
    void afterCheck();
    void resume();
    void connectToServer();
    void step();
    bool stepOnce();
    bool stageFiles(const QList<FilePair> &files, bool remoteFirst);
    bool enterFolder(const QString &name);
    bool sendFile(const QString &localPath, const QString &remoteName);
    void afterWait(TFtpRequest kind, std::function<void()> next);
    void onRequestDone(int request, int error);
    void handleDone(int request, int error);
    void endRun();
    void fail(const QString &message);
    void nextStage();
    void updateOverallMax();
    void addLog(const QString &line);

    // The steps beyond the plain run (cwPublishEngineSteps.cpp).
    using Op = std::function<void()>;
    struct PendingRename
    {
        QString temp, final;
        bool page = false;
    };
    void resetIncremental();
    void beginStages();
    void survey();
    void afterSurvey();
    void skipUnchanged();
    bool isUnchanged(const QString &remotePath, const QString &localPath);
    const TManifestEntry &digestOf(const QString &remotePath, const QString &localPath);
    QString remotePathFor(int stage, const QString &name) const;
    void fileSent();
    void finishStages();
    void queueOrphans();
    void deleteListedOrphans();
    void queueVerify();
    void compareWithManifest();
    void listFolder(const QString &folder);
    Op listOp(const QString &folder);
    void runOps();
    void saveManifest(TWriteMode mode);
    void saveManifestSoon();
    void completeRun();

    TFtpClient *m_client;
    TFTPSiteInfo m_profile;
    QString m_hostDirName;
    QString m_hostFileName;
    bool m_clientAscii = false; // the client starts in image mode
    bool m_prepared = false;
    bool m_checking = false; // the connection before the files are prepared
    TFtpRequest m_waitingFor = ftpNone;
    std::function<void()> m_afterWait;
    int m_lastError = 0; // of the request m_afterWait followed
    QString m_lastReply; // the server's latest reply line

    TPublishManifest m_manifest;
    bool m_manifestFailed = false;
    QTimer *m_manifestTimer = nullptr; // writes the manifest a second after a change
    QHash<QString, TManifestEntry> m_digests;
    // folder -> the files of its listing by name
    QHash<QString, QHash<QString, TFtpListEntry>> m_remote;
    QString m_listingFolder;
    QSet<QString> m_allPaths, m_pageNames;
    QList<PendingRename> m_pendingRenames;
    std::deque<Op> m_ops;
    Op m_opsDone;
    QString m_sendingPath, m_sendingLocal;
    bool m_surveyed = false;
    bool m_connecting = false; // the upload connection has not reached the remote folder yet
    bool m_inSubfolder = false;
    QSet<QString> m_privateSources; // cleaned absolute paths of PrivateFiles
    int m_failures = 0; // commands of this attempt that failed without ending it
};
