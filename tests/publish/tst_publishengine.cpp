/*
 * Tests for TPublishEngine that run real uploads through TCurlFtpClient against a local
 * FtpTestServer, checking which files arrive where, in what order and transfer mode, how a failure
 * ends a run, and how a resumed run continues. RunFixture wires one FakePublishSource, work
 * folder, client, engine and profile together, and its go() starts or resumes a run and blocks
 * until the engine emits ended. Most checks read the server's stores() record of upload and rename
 * commands. The rest read the engine's log, progress counters and button state. initTestCase
 * points QUILLMARK_HOME at a temporary folder before any run, so the manifests that runs keep are
 * written there.
 */
#include "../common/TestFiles.h"
#include "FakePublishSource.h"
#include "FtpTestServer.h"
#include "cwCurlFtpClient.h"
#include "cwPublishEngine.h"
#include "gwFolders.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

namespace {

// One publish run against a server, with the pieces a test wants to vary.
struct RunFixture
{
    // Provides the pages and files a run publishes; tests change its pageNames and files, and read
    // writeCalls and binary() from it.
    FakePublishSource source;
    QTemporaryDir work;
    TCurlFtpClient client;
    // Members are built in declaration order, so client already exists when the engine receives
    // its address; moving this line above client would hand the engine a pointer to an object not
    // yet constructed.
    TPublishEngine run {&client};
    TFTPSiteInfo profile;

    explicit RunFixture(int port)
    {
        profile.ProfileName = "Test";
        profile.Host = "127.0.0.1";
        profile.Port = port;
        profile.UserName = FtpTestServer::user;
        profile.Password = FtpTestServer::password;
        profile.Passive = true;
        run.Source = &source;
        run.WorkFolder = work.path();
        run.SiteFileName = "/home/someone/sites/demo.wss";
        run.setResourceDir("images");
        // Given with a Windows separator at the end, yet publishesTheWholeSite expects uploads
        // under "files/", so the engine has to normalise the trailing separator.
        run.setDownloadDir("files\\");
        run.TextExtensions.load(DataFolder() + QStringLiteral("ascii.txt"));
    }
    // Starts (or resumes) and waits for the end; returns whether the run completed.
    bool go(bool resume = false, const QString &caFile = {})
    {
        // The profile reaches the engine only on a fresh start; a resume keeps the profile set
        // earlier, so a test that edits f.profile between runs must call setProfile itself, as
        // resumeAfterAFailureBeforeTheFirstFile does for the password.
        if (!resume)
            run.setProfile(profile, 3, caFile);
        // The spy is attached before start or stopClicked, because stopClicked can emit ended
        // synchronously, as the stop tests show with ended.size() == 1 straight after the call.
        QSignalSpy ended(&run, &TPublishEngine::ended);
        // After a failure the stop button becomes Resume (stopCaption "&Resume"), so clicking it
        // again is how a run is resumed.
        if (resume)
            run.stopClicked();
        else
            run.start();
        // A run that never ends within 30 s counts as not completed rather than hanging the test.
        if (!ended.wait(30000))
            return false;
        // The first argument of the first ended emission carries whether the run completed.
        return ended.first().at(0).toBool();
    }
};

// Takes the third space-separated field of each recorded command, e.g. "STOR a www/index.html"
// gives "www/index.html".
QStringList storedPaths(const FtpTestServer &server)
{
    QStringList paths;
    for (const QString &line : server.stores())
        paths << line.section(' ', 2);
    return paths;
}

} // namespace

class TestPublishEngine : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home; // the runs' manifests

private slots:
    // Must run before any test slot starts the engine, so that no manifest lands in the real home
    // folder.
    void initTestCase() { qputenv("QUILLMARK_HOME", m_home.path().toUtf8()); }

    // A staged run that fails leaves only temporary files; resumed, it sends the rest and
    // renames everything into place, pages last.
    void stagedRunGoesLiveWhenEveryFileArrived_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::newRow("second page") << "page2.html";
        QTest::newRow("third resource") << "empty.png";
        QTest::newRow("download") << "doc.pdf";
    }
    void stagedRunGoesLiveWhenEveryFileArrived()
    {
        QFETCH(QString, failing);
        FtpTestServer server;
        FtpTestServer::Options options;
        // Only the temporary staged upload of the chosen file is refused, so the first run fails
        // part-way and leaves some temporary files behind.
        options.failStor = failing + TPublishEngine::StagedSuffix;
        QVERIFY(server.start(options));
        RunFixture f(server.port());
        f.run.Staged = true;
        // Lists every file under the server root by its relative path, sorted so it can be
        // compared with the engine's Sent list regardless of upload order.
        auto remoteFiles = [&] {
            QStringList names;
            QDirIterator it(server.root(), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                names.append(QDir(server.root()).relativeFilePath(it.next()));
            names.sort();
            return names;
        };
        QVERIFY(!f.go());
        const QStringList temporary = remoteFiles();
        QVERIFY(!temporary.isEmpty());
        // Nothing went live on the failed run: every file on the server still carries the staged
        // suffix.
        for (const QString &name : temporary)
            QVERIFY2(name.endsWith(TPublishEngine::StagedSuffix), qPrintable(name));

        QVERIFY2(f.go(true), qPrintable(f.run.log.join('\n')));
        const QStringList live = remoteFiles();
        QStringList sent = f.run.Sent;
        sent.sort();
        QCOMPARE(live, sent);
        QStringList renamed;
        for (const QString &line : server.stores()) {
            if (line.startsWith("RNTO "))
                renamed.append(line.section(' ', 2));
        }
        // One rename per sent file: the files sent by the first attempt are renamed on the resumed
        // run as well.
        QCOMPARE(renamed.size(), sent.size());
        // The index of the first page must be above 0, so at least one non-page is renamed before
        // it; the loop then requires every later rename to be a page, i.e. pages go live last.
        const int firstPage = int(renamed.indexOf(QRegularExpression(".*\\.html")));
        QVERIFY(firstPage > 0);
        for (int i = firstPage; i < renamed.size(); ++i)
            QVERIFY2(renamed.at(i).endsWith(".html"), qPrintable(renamed.join(' ')));
    }
    void publishesTheWholeSite_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("remoteFolder");
        QTest::addColumn<QString>("resourceDir");
        QTest::addColumn<bool>("tls");
        QTest::newRow("plain") << "127.0.0.1"
                               << ""
                               << "images" << false;
        QTest::newRow("ftp:// prefix, remote folder") << "FTP://127.0.0.1"
                                                      << "www"
                                                      << "images" << false;
        QTest::newRow("no resource folder") << "127.0.0.1"
                                            << ""
                                            << "" << false;
        QTest::newRow("ftps") << "127.0.0.1"
                              << "www"
                              << "images" << true;
    }
    void publishesTheWholeSite()
    {
        QFETCH(QString, host);
        QFETCH(QString, remoteFolder);
        QFETCH(QString, resourceDir);
        QFETCH(bool, tls);
        QTemporaryDir certDir;
        FtpTestServer::Options options;
        if (tls) {
            options.certFile = certDir.filePath("cert.pem");
            options.keyFile = certDir.filePath("key.pem");
            QProcess openssl;
            openssl.setStandardErrorFile(QProcess::nullDevice());
            openssl.start("openssl",
                          {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                           "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                           options.keyFile, "-out", options.certFile});
            QVERIFY(openssl.waitForFinished(30000) && openssl.exitCode() == 0);
        }
        FtpTestServer server;
        QVERIFY(server.start(options));
        // The remote folder must exist beforehand; failuresEndTheRun shows that a missing one ends
        // the run.
        if (!remoteFolder.isEmpty())
            QVERIFY(QDir(server.root()).mkdir(remoteFolder));
        RunFixture f(server.port());
        f.profile.Host = host;
        f.profile.RemoteFolder = remoteFolder;
        f.profile.Tls = tls;
        f.run.setResourceDir(resourceDir);
        QVERIFY(f.go(false, options.certFile));

        const QString top = server.root() + (remoteFolder.isEmpty() ? "" : "/" + remoteFolder);
        const QString res = resourceDir.isEmpty() ? top : top + "/" + resourceDir;
        // Each resource has a different length (the full binary, its first 3000 or 777 bytes, or
        // nothing), so a mixed-up file name or a truncated transfer shows up as a byte mismatch.
        QCOMPARE(ReadTestFile(res + "/logo.gif"), f.source.binary());
        QCOMPARE(ReadTestFile(res + "/photo.jpg"), f.source.binary().left(3000));
        QCOMPARE(ReadTestFile(res + "/empty.png"), QByteArray());
        QCOMPARE(ReadTestFile(res + "/bg.png"), f.source.binary().left(777));
        QCOMPARE(ReadTestFile(top + "/files/doc.pdf"), f.source.binary().left(5000));
        QCOMPARE(ReadTestFile(top + "/files/photo.zip"), f.source.binary().left(3000));
        QCOMPARE(ReadTestFile(top + "/demo.wss"),
                 QByteArray("<site sitename=\"Demo\"><css/></site>"));
        // Pages travel in text mode ('a' in the store record), so the server may rewrite line
        // ends; CRs are dropped before comparing.
        QCOMPARE(ReadTestFile(top + "/index.html").replace('\r', ""),
                 QByteArray("<html>\n<body>index.html</body>\n</html>\n"));
        // Root files first (pages, then destination-2 files), the backup, resources,
        // the backup's resources, downloads in reverse list order; pages in text mode.
        const QString r = remoteFolder.isEmpty() ? "" : remoteFolder + "/";
        // Example: remoteFolder "www" and resourceDir "images" give r "www/" and i "www/images/";
        // with no resource folder i equals r and resources land beside the pages.
        const QString i = resourceDir.isEmpty() ? r : r + resourceDir + "/";
        // Compares the whole command record, so any extra, missing or reordered upload or changed
        // transfer mode fails the test.
        QCOMPARE(server.stores(),
                 QStringList({"STOR a " + r + "index.html", "STOR a " + r + "page2.html",
                              "STOR a " + r + "robots.txt", "STOR i " + r + "demo.wss",
                              "STOR i " + i + "logo.gif", "STOR i " + i + "photo.jpg",
                              "STOR i " + i + "empty.png", "STOR i " + i + "bg.png",
                              "STOR i " + r + "files/photo.zip", "STOR i " + r + "files/doc.pdf"}));
        QCOMPARE(f.run.log.last(), QString("Publishing Completed ! "));
        // The password line is logged masked, and the next check makes sure the real password
        // appears nowhere in the log.
        QVERIFY(f.run.log.contains("> PASS *******"));
        QVERIFY(!f.run.log.join('\n').contains(FtpTestServer::password));
        // Final button and progress state of a completed run: Exit is enabled, Stop is disabled,
        // the per-file bar is hidden and the overall bar is full.
        QVERIFY(f.run.exitEnabled);
        QVERIFY(!f.run.stopEnabled);
        QVERIFY(!f.run.fileBarVisible);
        QCOMPARE(f.run.overallPos, f.run.overallMax);
    }

    void resumeSendsFromTheFailedFile_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("resent");
        // Each row lists what the resumed run sends: the failed file and everything after it in
        // upload order, never the files that arrived before it.
        QTest::newRow("second page")
            << "page2.html"
            << QStringList {"page2.html",      "robots.txt",       "demo.wss",
                            "images/logo.gif", "images/photo.jpg", "images/empty.png",
                            "images/bg.png",   "files/photo.zip",  "files/doc.pdf"};
        QTest::newRow("third resource") << "empty.png"
                                        << QStringList {"images/empty.png", "images/bg.png",
                                                        "files/photo.zip", "files/doc.pdf"};
        QTest::newRow("backup") << "demo.wss"
                                << QStringList {"demo.wss",         "images/logo.gif",
                                                "images/photo.jpg", "images/empty.png",
                                                "images/bg.png",    "files/photo.zip",
                                                "files/doc.pdf"};
        QTest::newRow("download") << "doc.pdf" << QStringList {"files/doc.pdf"};
    }
    void resumeSendsFromTheFailedFile()
    {
        QFETCH(QString, failing);
        QFETCH(QStringList, resent);
        FtpTestServer server;
        FtpTestServer::Options options;
        options.failStor = failing;
        QVERIFY(server.start(options));
        RunFixture f(server.port());
        QVERIFY(!f.go());
        // A failed upload ends the log with the error, a blank line and the failure banner.
        QCOMPARE(f.run.log.mid(f.run.log.size() - 3),
                 QStringList({"Upload file failed", "", "Publishing Failed ! "}));
        QCOMPARE(f.run.stopCaption, QString("&Resume"));
        QVERIFY(f.run.stopEnabled && f.run.exitEnabled);
        // The number of commands before the resume is kept so the resumed run's uploads can be
        // sliced out of the same record.
        const int firstAttempt = int(server.stores().size());

        QVERIFY(f.go(true));
        QCOMPARE(storedPaths(server).mid(firstAttempt), resent);
        QCOMPARE(f.run.log.last(), QString("Publishing Completed ! "));
    }

    void failuresEndTheRun_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("remoteFolder");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password")
            << "wrong"
            << "" << false
            << "Unable to establish a connection to server: 530 Authentication failed.";
        QTest::newRow("missing remote folder") << QString(FtpTestServer::password) << "nowhere"
                                               << false << "Change to Remote Folder failed";
        // A plain QTcpServer accepts the connection but never sends a greeting, so the engine must
        // give up on its own within the 30 s go() allows.
        QTest::newRow("server never answers") << QString(FtpTestServer::password) << "" << true
                                              << "Unable to establish a connection to server: "
                                                 "no answer from the server";
    }
    void failuresEndTheRun()
    {
        QFETCH(QString, password);
        QFETCH(QString, remoteFolder);
        QFETCH(bool, silent);
        QFETCH(QString, message);
        FtpTestServer server;
        QTcpServer silentServer;
        int port = 0;
        if (silent) {
            QVERIFY(silentServer.listen(QHostAddress::LocalHost));
            port = silentServer.serverPort();
        } else {
            QVERIFY(server.start());
            port = server.port();
        }
        RunFixture f(port);
        f.profile.Password = password;
        f.profile.RemoteFolder = remoteFolder;
        QVERIFY(!f.go());
        QCOMPARE(f.run.log.mid(f.run.log.size() - 3),
                 QStringList({message, "", "Publishing Failed ! "}));
        // overallPos stays 0: no file is counted when the failure comes during the check of the
        // server.
        QCOMPARE(f.run.overallPos, 0);
        QVERIFY(!f.run.log.join('\n').contains(FtpTestServer::password));
        // Found out before any page or picture was made.
        QCOMPARE(f.source.writeCalls, 0);
    }

    // The server is checked (connect, log in, enter the remote folder, quit) before the pages
    // are written; the upload then runs on a connection of its own.
    void serverIsCheckedBeforeThePagesAreWritten()
    {
        FtpTestServer server;
        QVERIFY(server.start());
        QVERIFY(QDir(server.root()).mkdir("www"));
        RunFixture f(server.port());
        f.profile.RemoteFolder = "www";
        QStringList logWhenWriting;
        // Snapshots the log at the moment the pages are written, which shows how far the run had
        // got before writing.
        f.source.onWrite = [&] { logWhenWriting = f.run.log; };
        QVERIFY2(f.go(), qPrintable(f.run.log.join('\n')));
        // The pages are written once, even though the server is contacted twice.
        QCOMPARE(f.source.writeCalls, 1);
        QVERIFY(server.stores().contains("STOR a www/index.html"));
        const QString before = logWhenWriting.join('\n');
        QVERIFY2(before.contains("> PASS *******") && before.contains("> CWD www"),
                 qPrintable(before));
        // "Preparing to Connect ..." belongs to the upload connection, so its absence here shows
        // that the check ran on a connection of its own.
        QVERIFY(!before.contains("Preparing to Connect ..."));
        // The upload logs in again after the pages exist.
        const QStringList after = f.run.log.mid(logWhenWriting.size());
        QVERIFY(after.contains("Preparing to Connect ..."));
        QVERIFY(after.contains("> PASS *******"));
    }

    void stopEndsAThrottledUploadQuickly()
    {
        FtpTestServer server;
        FtpTestServer::Options options;
        // The server is slowed so that the big file below is still in transit when stop is
        // clicked.
        options.throttle = 50000;
        QVERIFY(server.start(options));
        RunFixture f(server.port());
        QFile big(f.source.path("big.bin"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // 3 << 20 is 3 145 728 bytes, far more than the throttled server can take in before the
        // stop.
        big.write(QByteArray(3 << 20, 'b'));
        big.close();
        f.source.files.prepend({big.fileName(), "big.bin", 0});
        f.run.setProfile(f.profile, 3);
        QSignalSpy ended(&f.run, &TPublishEngine::ended);
        f.run.start();
        // Waits until Stage reads 2 and filePos is above zero, i.e. a transfer is under way,
        // before stopping.
        QTRY_VERIFY_WITH_TIMEOUT(f.run.Stage == 2 && f.run.filePos > 0, 20000);
        QElapsedTimer timer;
        timer.start();
        f.run.stopClicked();
        // ended has already fired by the time stopClicked returns; no waiting is needed.
        QCOMPARE(ended.size(), 1);
        QCOMPARE(f.run.log.last(), QString("Publishing Failed ! "));
        QCOMPARE(f.run.stopCaption, QString("&Resume"));
        // Nothing the aborted transfer reports afterwards reaches the run.
        const QStringList log = f.run.log;
        // Gives the aborted transfer 1.5 s to report late results; the log must not change during
        // that time.
        QTest::qWait(1500);
        QCOMPARE(f.run.log, log);
        // Allows 2 s for the stop itself on top of the 1.5 s wait.
        QVERIFY(timer.elapsed() < 2000 + 1500);
    }

    void overallBarMaximum_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::addColumn<bool>("allFiles");
        QTest::addColumn<int>("max");
        // 2 pages + 1 root file, 3 resource pairs, 2 download pairs, 1 backup resource.
        QTest::newRow("everything") << true << true << 6 + 3 + 1 + (1 + 2) + (3 + 2) + (2 + 2);
        QTest::newRow("html only") << true << false << 6 + 3 + 1 + (1 + 2);
        QTest::newRow("no backup") << false << true << 6 + 3 + (3 + 2) + (2 + 2);
    }
    void overallBarMaximum()
    {
        QFETCH(bool, backup);
        QFETCH(bool, allFiles);
        QFETCH(int, max);
        FtpTestServer server;
        QVERIFY(server.start());
        RunFixture f(server.port());
        f.run.Backup = backup;
        f.run.AllFiles = allFiles;
        f.run.setProfile(f.profile, 3);
        QSignalSpy ended(&f.run, &TPublishEngine::ended);
        f.run.start();
        QVERIFY(ended.wait(30000));
        QCOMPARE(f.run.overallMax, max);
        QCOMPARE(f.run.RootFiles.size(), 3);
        // A download can go up under a name other than its local file: photo.zip is sent from the
        // source's photo.jpg.
        QCOMPARE(f.run.DownloadFiles,
                 QList<TPublishEngine::FilePair>({{"photo.zip", f.source.path("photo.jpg")},
                                                  {"doc.pdf", f.source.path("doc.pdf")}}));
    }

    // A run that failed before its first file (login refused, missing remote folder) resumes
    // with every file still to send, and completes.
    void resumeAfterAFailureBeforeTheFirstFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("login failure") << "password";
        QTest::newRow("missing remote folder") << "folder";
        QTest::newRow("stopped while connecting") << "stop";
    }
    void resumeAfterAFailureBeforeTheFirstFile()
    {
        QFETCH(QString, fault);
        FtpTestServer server;
        QVERIFY(server.start());
        RunFixture f(server.port());
        f.profile.RemoteFolder = "www";
        if (fault == "password")
            f.profile.Password = "wrong";
        if (fault != "folder")
            QVERIFY(QDir(server.root()).mkdir("www"));
        if (fault == "stop") {
            f.run.setProfile(f.profile, 3);
            QSignalSpy ended(&f.run, &TPublishEngine::ended);
            f.run.start();
            // Stopped synchronously before the connection exists; ended is emitted within the
            // call.
            f.run.stopClicked(); // before the connection is made
            QCOMPARE(ended.size(), 1);
        } else {
            QVERIFY(!f.go());
        }
        QCOMPARE(f.run.stopCaption, QString("&Resume"));
        // None of the three faults lets any file reach the server.
        QVERIFY(server.stores().isEmpty());
        // The user mends the cause and resumes.
        if (fault == "password") {
            // The corrected password only takes effect through setProfile, since go(true) does not
            // call it.
            f.profile.Password = FtpTestServer::password;
            f.run.setProfile(f.profile, 3);
        } else if (fault == "folder") {
            QVERIFY(QDir(server.root()).mkdir("www"));
        }
        QVERIFY2(f.go(true), qPrintable(f.run.log.join('\n')));
        QCOMPARE(f.run.log.last(), QString("Publishing Completed ! "));
        // The resumed run sends every file, pages first, as a fresh run would.
        QCOMPARE(storedPaths(server),
                 QStringList({"www/index.html", "www/page2.html", "www/robots.txt", "www/demo.wss",
                              "www/images/logo.gif", "www/images/photo.jpg", "www/images/empty.png",
                              "www/images/bg.png", "www/files/photo.zip", "www/files/doc.pdf"}));
    }

    // The pages of a run are written into a folder of their own inside the work folder: a
    // page named like a file of the editor's (its surface's shell page) cannot replace it.
    void runPagesGetAFolderOfTheirOwn()
    {
        FtpTestServer server;
        QVERIFY(server.start());
        RunFixture f(server.port());
        // A file of the editor's own sits directly in the work folder under the same name as one
        // of the run's pages.
        const QString shell = f.work.filePath("surface.html");
        WriteTestFile(shell, "the editing surface");
        f.source.pageNames = {"surface.html", "index.html"};
        QVERIFY2(f.go(), qPrintable(f.run.log.join('\n')));
        QCOMPARE(ReadTestFile(shell), QByteArray("the editing surface"));
        QCOMPARE(f.run.RootFiles.size(), 3);
        // The page folder is taken from the first root file: its parent must be the work folder,
        // and it must not be the work folder itself.
        const QString pageFolder = QFileInfo(f.run.RootFiles.at(0).first).absolutePath();
        QCOMPARE(QFileInfo(pageFolder).absolutePath(), QFileInfo(f.work.path()).absoluteFilePath());
        QVERIFY(pageFolder != QFileInfo(f.work.path()).absoluteFilePath());
        // The site backup is written into the same per-run folder as the pages.
        QCOMPARE(QFileInfo(f.run.BackupFileName).absolutePath(), pageFolder);
    }

    // Subfolder names typed in the Publish dialog are one folder inside the remote folder:
    // climbs and absolute names never reach anything beside it.
    void subfolderNamesStayInsideTheRemoteFolder()
    {
        FtpTestServer server;
        QVERIFY(server.start());
        QVERIFY(QDir(server.root()).mkpath("www"));
        RunFixture f(server.port());
        f.profile.RemoteFolder = "www";
        f.run.setResourceDir("../../up");
        f.run.setDownloadDir("/abs/files/");
        QVERIFY(f.go());
        const QStringList stored = storedPaths(server);
        QVERIFY(!stored.isEmpty());
        for (const QString &path : stored)
            QVERIFY2(path.startsWith("www/"), qPrintable(path));
        // As recorded, "../../up" becomes the single folder "___.._up" and "/abs/files/" becomes
        // "_abs_files".
        QVERIFY(stored.contains("www/___.._up/logo.gif"));
        QVERIFY(stored.contains("www/_abs_files/doc.pdf"));
        // Nothing was created beside www at the server root.
        QCOMPARE(QDir(server.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList {"www"});
    }
};

// Runs without a GUI application object; the event loop it provides is still what lets
// QSignalSpy::wait and QTRY_VERIFY deliver the engine's signals.
QTEST_GUILESS_MAIN(TestPublishEngine)
#include "tst_publishengine.moc"
