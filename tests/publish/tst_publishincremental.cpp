// Publishing only what changed, staged publishing, orphan deletion and the check after a run:
// quillmark-cli publish against a real FTP server on 127.0.0.1, the remote tree compared with
// what export writes for the same site.

#include "../common/TestFiles.h"
#include "FtpTestServer.h"

#include <QDirIterator>
#include <QProcess>
#include <QtTest>

namespace {

// Relative path -> bytes of every file under folder; pages without CR, since they travel as
// text and the server keeps its own line ends.
QMap<QString, QByteArray> tree(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QByteArray bytes = ReadTestFile(path);
        if (path.endsWith(".html"))
            bytes.replace("\r", "");
        files.insert(QDir(folder).relativeFilePath(path), bytes);
    }
    return files;
}

QStringList linesStarting(const QStringList &lines, const QString &command)
{
    QStringList result;
    for (const QString &line : lines) {
        if (line.startsWith(command + ' '))
            result.append(line.mid(command.size() + 1));
    }
    return result;
}

// "STOR a www/about.html" -> "about.html"
QStringList storedPaths(const QStringList &log)
{
    QStringList paths;
    for (const QString &line : linesStarting(log, "STOR"))
        paths.append(line.section(' ', 1).mid(4));
    paths.sort();
    return paths;
}

void appendTo(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write(bytes);
}

struct CliResult
{
    int exitCode = -1;
    QByteArray out, err;
};

} // namespace

class TestPublishIncremental : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    int m_siteCount = 0;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUILLMARK_HOME", m_dir.filePath("home"));
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_dir.filePath("no-bus"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QUILLMARK_FTP_TIMEOUT", "10");
        return env;
    }

    void start(QProcess &cli, const QStringList &args)
    {
        cli.setProcessEnvironment(environment());
        cli.start(QStringLiteral(QUILL_CLI), args);
        cli.write(QByteArray(FtpTestServer::password) + "\n");
        cli.closeWriteChannel();
    }

    CliResult run(const QStringList &args)
    {
        QProcess cli;
        start(cli, args);
        CliResult result;
        if (!cli.waitForFinished(120000)) {
            cli.kill();
            cli.waitForFinished();
            return result;
        }
        result.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
        result.out = cli.readAllStandardOutput();
        result.err = cli.readAllStandardError();
        return result;
    }

    CliResult publish(const QString &site, const QStringList &options = {})
    {
        return run(QStringList {"publish", site, "--profile", "local test", "--password-stdin"}
                   + options);
    }

    // A fresh copy of the demo site and a fresh profile for a server: each test starts with
    // no record of earlier publications.
    QString freshSite(const FtpTestServer &server)
    {
        const QString folder = m_dir.filePath(QString("site%1").arg(++m_siteCount));
        const QString demo = QStringLiteral(QUILL_DEMO_DIR);
        QDir().mkpath(folder + "/demo.files");
        for (const QString &name : QDir(demo + "/demo.files").entryList(QDir::Files))
            QFile::copy(demo + "/demo.files/" + name, folder + "/demo.files/" + name);
        QFile::copy(demo + "/demo.wss", folder + "/demo.wss");
        QDir(m_dir.filePath("home")).removeRecursively();
        QDir().mkpath(m_dir.filePath("home"));
        QFile file(m_dir.filePath("home/Publish.dat"));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QStringLiteral("[Local Test]\nHost=127.0.0.1\nRemoteFolder=www\n"
                                      "UserName=%1\nPassword=\nPort=%2\nPassive=1\n")
                           .arg(FtpTestServer::user)
                           .arg(server.port())
                           .toUtf8());
        QDir(server.root()).mkpath("www");
        return folder + "/demo.wss";
    }

    // The remote folder holds exactly what export writes for the site.
    void compareWithExport(const QString &site, const QString &remote)
    {
        QTemporaryDir exported;
        const CliResult exportRun = run({"export", site, exported.path()});
        QVERIFY2(exportRun.exitCode == 0, exportRun.err.constData());
        const QMap<QString, QByteArray> local = tree(exported.path()), theirs = tree(remote);
        QCOMPARE(theirs.keys(), local.keys());
        for (auto it = local.cbegin(); it != local.cend(); ++it)
            QVERIFY2(theirs.value(it.key()) == it.value(), qPrintable(it.key()));
    }

    static void changePage(const QString &site)
    {
        QByteArray text = ReadTestFile(site);
        QVERIFY(text.contains("About the club"));
        text.replace("About the club", "About our club");
        QFile file(site);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

private slots:
    // A second publication sends what changed here or on the server, nothing else.
    void secondRunSendsChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("refuseRenameOver");
        QTest::addColumn<QStringList>("expected");
        const QStringList page {"about.html"}, picture {"images/logo.png"};
        QTest::newRow("nothing") << "" << QStringList {"--changed-only"} << false << QStringList {};
        QTest::newRow("one page") << "page" << QStringList {"--changed-only"} << false << page;
        QTest::newRow("one picture")
            << "picture" << QStringList {"--changed-only"} << false << picture;
        QTest::newRow("file cut on the server")
            << "cut remote" << QStringList {"--changed-only"} << false << picture;
        QTest::newRow("file deleted on the server")
            << "delete remote" << QStringList {"--changed-only"} << false << picture;
        QTest::newRow("without the option everything goes")
            << "page" << QStringList {} << false << QStringList {"*"};
        QTest::newRow("staged") << "page" << QStringList {"--changed-only", "--staged"} << false
                                << QStringList {"about.html.quillpart"};
        QTest::newRow("staged, server refuses to rename over a file")
            << "page" << QStringList {"--changed-only", "--staged"} << true
            << QStringList {"about.html.quillpart"};
    }
    void secondRunSendsChanges()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, options);
        QFETCH(bool, refuseRenameOver);
        QFETCH(QStringList, expected);
        FtpTestServer server;
        FtpTestServer::Options serverOptions;
        serverOptions.refuseRenameOver = refuseRenameOver;
        QVERIFY(server.start(serverOptions));
        const QString site = freshSite(server);
        const QString remote = server.root() + "/www";

        CliResult first = publish(site, options);
        QVERIFY2(first.exitCode == 0, first.err.constData());
        const int firstStores = int(storedPaths(server.stores()).size());
        QVERIFY(firstStores > 10);

        if (change == "page")
            changePage(site);
        else if (change == "picture")
            appendTo(QFileInfo(site).path() + "/demo.files/logo.png", "more bytes");
        else if (change == "cut remote")
            QVERIFY(QFile::resize(remote + "/images/logo.png", 100));
        else if (change == "delete remote")
            QVERIFY(QFile::remove(remote + "/images/logo.png"));

        QVERIFY(QFile::resize(server.logPath(), 0));
        CliResult second = publish(site, options);
        QVERIFY2(second.exitCode == 0, second.err.constData() + second.out);
        const QStringList stored = storedPaths(server.stores());
        if (expected == QStringList {"*"})
            QCOMPARE(stored.size(), firstStores);
        else
            QCOMPARE(stored, expected);
        if (options.contains("--staged")) {
            // Renamed into place, each over its old version.
            QCOMPARE(linesStarting(server.stores(), "RNTO").size(), expected.size());
            QCOMPARE(linesStarting(server.stores(), "DELE").size(),
                     refuseRenameOver ? expected.size() : 0);
        }
        compareWithExport(site, remote);
    }

    // A run stopped half-way and run again with --changed-only sends what is missing and ends
    // with the same files as a run that was never stopped.
    void stoppedRunResumes()
    {
        FtpTestServer server;
        FtpTestServer::Options slow;
        slow.throttle = 100000;
        QVERIFY(server.start(slow));
        const QString site = freshSite(server);
        // A large picture takes seconds to send: the run is stopped while it goes up.
        const QString logo = QFileInfo(site).path() + "/demo.files/logo.png";
        appendTo(logo, QByteArray(500000, 'x'));

        QProcess cli;
        start(cli, {"publish", site, "--profile", "local test", "--password-stdin"});
        QTRY_VERIFY_WITH_TIMEOUT(storedPaths(server.stores()).contains("images/logo.png"), 60000);
        QTest::qWait(1500); // the record of what arrived is written within a second
        cli.kill();
        QVERIFY(cli.waitForFinished(10000));
        const QStringList before = storedPaths(server.stores());

        QVERIFY(QFile::resize(server.logPath(), 0));
        const CliResult rest = publish(site, {"--changed-only"});
        QVERIFY2(rest.exitCode == 0, rest.err.constData());
        const QStringList again = storedPaths(server.stores());
        // What arrived is not sent again: only the picture cut by the stop.
        QSet<QString> twice(before.cbegin(), before.cend());
        twice.intersect(QSet<QString>(again.cbegin(), again.cend()));
        QCOMPARE(twice, QSet<QString> {"images/logo.png"});
        compareWithExport(site, server.root() + "/www");
    }

    // A staged run stopped before its renames leaves every live file as it was; the next
    // staged run removes the temporary files it left and completes.
    void stagedRunKilledLeavesLiveSite()
    {
        FtpTestServer server;
        FtpTestServer::Options slow;
        slow.throttle = 100000;
        QVERIFY(server.start(slow));
        const QString site = freshSite(server);
        const QString remote = server.root() + "/www";
        const CliResult first = publish(site);
        QVERIFY2(first.exitCode == 0, first.err.constData());
        const QMap<QString, QByteArray> live = tree(remote);

        // One page and two pictures change, one of them large: stopped while it goes up, after
        // the page arrived and long before any rename.
        changePage(site);
        const QString files = QFileInfo(site).path() + "/demo.files/";
        appendTo(files + "garden1.jpg", "more bytes");
        appendTo(files + "logo.png", QByteArray(500000, 'x'));
        QVERIFY(QFile::resize(server.logPath(), 0));
        QProcess cli;
        start(cli, {"publish", site, "--profile", "local test", "--password-stdin", "--staged"});
        QTRY_VERIFY_WITH_TIMEOUT(storedPaths(server.stores()).contains("images/logo.png.quillpart"),
                                 60000);
        QTest::qWait(200);
        cli.kill();
        QVERIFY(cli.waitForFinished(10000));
        QVERIFY(linesStarting(server.stores(), "RNTO").isEmpty());
        QMap<QString, QByteArray> after = tree(remote);
        for (auto it = after.begin(); it != after.end();) {
            if (it.key().endsWith(".quillpart"))
                it = after.erase(it);
            else
                ++it;
        }
        QVERIFY(after == live);

        const CliResult again = publish(site, {"--staged", "--changed-only"});
        QVERIFY2(again.exitCode == 0, again.err.constData());
        compareWithExport(site, remote); // no temporary file left either
    }

    // Orphans are the files the last manifest listed that the site no longer has: listed,
    // then deleted only when asked; files the publications never sent stay.
    void orphans_data()
    {
        QTest::addColumn<bool>("deleteOrphans");
        QTest::newRow("kept by default") << false;
        QTest::newRow("deleted when asked") << true;
    }
    void orphans()
    {
        QFETCH(bool, deleteOrphans);
        FtpTestServer server;
        QVERIFY(server.start());
        const QString site = freshSite(server);
        const QString remote = server.root() + "/www";
        const CliResult first = publish(site);
        QVERIFY2(first.exitCode == 0, first.err.constData());
        appendTo(remote + "/mine.txt", "put here by hand");

        // The logo moves to a new name: the old one is an orphan.
        const QString files = QFileInfo(site).path() + "/demo.files/";
        QVERIFY(QFile::rename(files + "logo.png", files + "emblem.png"));
        QByteArray text = ReadTestFile(site);
        QVERIFY(text.contains("logo.png"));
        text.replace("logo.png", "emblem.png");
        QFile file(site);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();

        QVERIFY(QFile::resize(server.logPath(), 0));
        const CliResult second
            = publish(site,
                      deleteOrphans ? QStringList {"--changed-only", "--delete-orphans"}
                                    : QStringList {"--changed-only"});
        QVERIFY2(second.exitCode == 0, second.err.constData());
        QVERIFY(QFile::exists(remote + "/mine.txt"));
        QVERIFY(QFile::exists(remote + "/images/emblem.png"));
        QCOMPARE(QFile::exists(remote + "/images/logo.png"), !deleteOrphans);
        QCOMPARE(linesStarting(server.stores(), "DELE"),
                 deleteOrphans ? QStringList {"www/images/logo.png"} : QStringList {});
        if (deleteOrphans) {
            const int listed = int(second.out.indexOf("  images/logo.png"));
            QVERIFY(listed >= 0);
            QVERIFY(second.out.indexOf("Deleted images/logo.png") > listed);
        }
    }

    // A picture whose source is missing for a while: named, the run exits 3 after sending the
    // rest, and its copy on the server is no orphan.
    void missingSourceKeepsItsCopy()
    {
        FtpTestServer server;
        QVERIFY(server.start());
        const QString site = freshSite(server);
        const QString remote = server.root() + "/www";
        const CliResult first = publish(site);
        QVERIFY2(first.exitCode == 0, first.err.constData());
        const QByteArray logo = ReadTestFile(remote + "/images/logo.png");
        const QString source = QFileInfo(site).path() + "/demo.files/logo.png";
        QVERIFY(QFile::remove(source));

        QVERIFY(QFile::resize(server.logPath(), 0));
        const CliResult second = publish(site, {"--delete-orphans", "--verify"});
        QCOMPARE(second.exitCode, 3);
        QVERIFY2(second.err.contains("missing: " + source.toUtf8()), second.err.constData());
        QCOMPARE(linesStarting(server.stores(), "DELE"), QStringList {});
        QCOMPARE(ReadTestFile(remote + "/images/logo.png"), logo);
        QVERIFY(storedPaths(server.stores()).contains("index.html"));
    }

    // Orphan deletion leaves what only looks like an orphan, and forgets what is gone.
    void orphanRules_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("said");
        QTest::newRow("name differs only in letter case") << "case"
                                                          << "same name in other letter";
        QTest::newRow("backup left out") << "no backup"
                                         << "";
        QTest::newRow("already gone from the server") << "gone"
                                                      << "Gone from the server already";
    }
    void orphanRules()
    {
        QFETCH(QString, change);
        QFETCH(QString, said);
        FtpTestServer server;
        QVERIFY(server.start());
        const QString site = freshSite(server);
        const QString remote = server.root() + "/www";
        const CliResult first
            = publish(site, change == "no backup" ? QStringList {"--backup"} : QStringList {});
        QVERIFY2(first.exitCode == 0, first.err.constData());
        if (change == "no backup")
            QVERIFY(QFile::exists(remote + "/demo.wss"));
        const QString files = QFileInfo(site).path() + "/demo.files/";
        if (change != "no backup") {
            // The logo takes a new name: in other letter case, or another name altogether.
            const QString name = change == "case" ? "Logo.png" : "emblem.png";
            QVERIFY(QFile::rename(files + "logo.png", files + name));
            QByteArray text = ReadTestFile(site);
            text.replace("logo.png", name.toUtf8());
            WriteTestFile(site, text);
        }
        if (change == "gone")
            QVERIFY(QFile::remove(remote + "/images/logo.png"));

        QVERIFY(QFile::resize(server.logPath(), 0));
        const CliResult second = publish(site, {"--delete-orphans", "--verify"});
        QVERIFY2(second.exitCode == 0, second.err.constData() + second.out);
        QCOMPARE(linesStarting(server.stores(), "DELE"), QStringList {});
        QVERIFY(!second.out.contains("Cannot delete"));
        QVERIFY2(second.out.contains(said.toUtf8()), second.out.constData());
        if (change == "no backup")
            QVERIFY(QFile::exists(remote + "/demo.wss"));
        // Nothing is left to delete or to differ in the next run.
        const CliResult third = publish(site, {"--changed-only", "--delete-orphans", "--verify"});
        QVERIFY2(third.exitCode == 0, third.err.constData() + third.out);
        QVERIFY(!third.out.contains("Files on the server the site no longer has"));
        QVERIFY(!third.out.contains("Kept"));
    }

    // Only the temporary file of a file a staged run sends is taken for a leftover of an
    // earlier run; a site's or a user's own file of such a name stays.
    void temporaryLeftovers_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("removed");
        QTest::newRow("staged") << QStringList {"--staged", "--changed-only"}
                                << QStringList {"www/about.html.quillpart"};
        QTest::newRow("not staged") << QStringList {"--changed-only"} << QStringList {};
    }
    void temporaryLeftovers()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, removed);
        FtpTestServer server;
        QVERIFY(server.start());
        const QString site = freshSite(server);
        const QString remote = server.root() + "/www";
        const CliResult first = publish(site);
        QVERIFY2(first.exitCode == 0, first.err.constData());
        for (const char *name :
             {"about.html.quillpart", "mine.quillpart", "images/other.gif.quillpart"})
            WriteTestFile(remote + "/" + QLatin1String(name), "x");

        QVERIFY(QFile::resize(server.logPath(), 0));
        const CliResult second = publish(site, options);
        QVERIFY2(second.exitCode == 0, second.err.constData() + second.out);
        QCOMPARE(linesStarting(server.stores(), "DELE"), removed);
        QVERIFY(QFile::exists(remote + "/mine.quillpart"));
        QVERIFY(QFile::exists(remote + "/images/other.gif.quillpart"));
    }

    // A listing holding a name longer than the server takes in a command (none of the run's
    // files): the staged run completes, and every reply in its log is one the server sent.
    void overlongNameInTheListing()
    {
        FtpTestServer server;
        FtpTestServer::Options options;
        options.fakeEntry = QString(5000, 'a') + ".quillpart";
        QVERIFY(server.start(options));
        const QString site = freshSite(server);
        const CliResult result = publish(site, {"--staged", "--verify"});
        QVERIFY2(result.exitCode == 0, result.err.constData() + result.out.right(3000));
        QVERIFY(!result.out.contains("\xef\xbf\xbd")); // no bytes the server never sent
        compareWithExport(site, server.root() + "/www");
    }

    // --verify lists the files whose remote size is not what was sent.
    void verify()
    {
        FtpTestServer server;
        QVERIFY(server.start());
        const QString site = freshSite(server);
        const QString remote = server.root() + "/www";
        CliResult result = publish(site, {"--verify"});
        QVERIFY2(result.exitCode == 0, result.err.constData());
        QVERIFY(result.out.contains("Verified"));

        QVERIFY(QFile::resize(remote + "/images/garden2.jpg", 10));
        QVERIFY(QFile::remove(remote + "/images/paper.png"));
        result = publish(site, {"--page", "index", "--html-only", "--verify"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.out.contains("images/garden2.jpg: 10 bytes on the server"));
        QVERIFY(result.out.contains("images/paper.png: missing on the server"));
        QVERIFY(result.err.contains("differs from what was sent in 2 file(s)"));
    }
};

QTEST_GUILESS_MAIN(TestPublishIncremental)
#include "tst_publishincremental.moc"
