// quillmark-cli publish, run as a user runs it: into a folder and to a real FTP server on
// 127.0.0.1, compared with what export writes for the same site.

#include "../common/TestFiles.h"
#include "FtpTestServer.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Names the renderers generate ("shapeEI5UG.gif") in file names and page texts, made one.
QString GenericNames(QString text)
{
    // The pattern needs a word start, then one of four prefixes, then exactly five capitals or
    // digits. For example "shapeEI5UG.gif" becomes "shape#.gif", so two runs that draw the same
    // picture under different suffixes give the same name.
    static const QRegularExpression generated(
        QStringLiteral("\\b(shape|arttext|Nav|js)[A-Z0-9]{5}"));
    // The project holds the page password in clear, so each run hashes it with a fresh salt.
    static const QRegularExpression hashed(QStringLiteral("sha256\\$[0-9a-f]{32}\\$[0-9a-f]{64}"));
    // The hash replacement drops both the 32-hex salt and the 64-hex digest and leaves only
    // "sha256$". Protected pages then compare equal whatever salt each run drew.
    return text.replace(generated, QStringLiteral("\\1#"))
        .replace(hashed, QStringLiteral("sha256$"));
}

// Rekeys a file tree (relative path to bytes) by generic name. A multimap is needed because
// "shapeAAAAA.gif" and "shapeBBBBB.gif" both become "shape#.gif", and both contents must be kept.
QMultiMap<QString, QByteArray> Generic(const QMap<QString, QByteArray> &files)
{
    QMultiMap<QString, QByteArray> result;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString key = GenericNames(it.key());
        // Only .html contents are rewritten, read as UTF-8, since pages name the generated files
        // and may carry the salted hash; every other file is kept byte for byte.
        result.insert(key,
                      key.endsWith(".html") ? GenericNames(QString::fromUtf8(it.value())).toUtf8()
                                            : it.value());
    }
    return result;
}

// Outcome of one run. exitCode stays -1 when the process timed out or did not exit normally, and
// after a timeout out and err stay empty.
struct CliResult
{
    int exitCode = -1;
    QByteArray out, err;
};

} // namespace

class TestPublishCli : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_site; // a copy of the demo site, one page protected by a password

    // Starts the program, writes input to its standard input and then closes it, so a program
    // reading a password line sees end of input after it. It waits up to two minutes. A
    // fileSizeLimit above zero caps the size of files the child writes; the program defaults to
    // the CLI under test.
    CliResult run(const QStringList &args, const QByteArray &input = {}, qint64 fileSizeLimit = 0,
                  const QString &program = QStringLiteral(QUILL_CLI))
    {
        QProcess cli;
        if (fileSizeLimit > 0) {
            // What a nearly full disk gives: writes beyond the limit fail (EFBIG).
            cli.setChildProcessModifier([fileSizeLimit] {
                // SIGXFSZ kills the process by default; ignoring it is what turns a write past the
                // limit into a failing call the CLI must handle.
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit limit;
                // Only the soft limit is lowered, and the hard limit read here is passed back
                // unchanged.
                getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = rlim_t(fileSizeLimit);
                setrlimit(RLIMIT_FSIZE, &limit);
            });
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The CLI's home is a folder inside the test's temporary directory, so its profiles are
        // the Publish.dat that writeProfile writes there.
        env.insert("QUILLMARK_HOME", m_dir.filePath("home"));
        // No desktop keyring in the test: the password comes from standard input.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_dir.filePath("no-bus"));
        cli.setProcessEnvironment(env);
        cli.start(program, args);
        cli.write(input);
        cli.closeWriteChannel();
        CliResult result;
        // On timeout the child is killed and reaped, and the default result with exitCode -1 is
        // returned, so the caller's exit-code check fails instead of the test hanging.
        if (!cli.waitForFinished(120000)) {
            cli.kill();
            cli.waitForFinished();
            return result;
        }
        // A crash reports -1 rather than whatever exitCode() holds at that point.
        result.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
        result.out = cli.readAllStandardOutput();
        result.err = cli.readAllStandardError();
        return result;
    }

    // Writes a single profile "Local Test" with an empty stored password, passive mode and the
    // given port; Truncate replaces whatever an earlier test wrote. Callers pass the real password
    // on standard input, and some name the profile as "local test" and still expect success.
    void writeProfile(int port, const QString &remoteFolder)
    {
        QDir().mkpath(m_dir.filePath("home"));
        QFile file(m_dir.filePath("home/Publish.dat"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("[Local Test]\nHost=127.0.0.1\nRemoteFolder=%1\nUserName=%2\n"
                                  "Password=\nPort=%3\nPassive=1\n")
                       .arg(remoteFolder, FtpTestServer::user)
                       .arg(port)
                       .toUtf8());
    }

private slots:
    // Builds the shared site once for all tests. It copies the demo's top-level resource files,
    // not subfolders, then adds enableprotect and the clear password Secret42 to the "About the
    // club" body. The contains check makes a changed demo fail here instead of silently publishing
    // an unprotected page.
    void initTestCase()
    {
        const QString demo = QStringLiteral(QUILL_DEMO_DIR);
        QDir().mkpath(m_dir.filePath("site/demo.files"));
        for (const QString &name : QDir(demo + "/demo.files").entryList(QDir::Files))
            QVERIFY(QFile::copy(demo + "/demo.files/" + name,
                                m_dir.filePath("site/demo.files/" + name)));
        QByteArray text = ReadTestFile(demo + "/demo.wss");
        QVERIFY(text.contains("<body title=\"About the club\""));
        text.replace(
            "<body title=\"About the club\"",
            "<body enableprotect=\"1\" protectpassword=\"Secret42\" title=\"About the club\"");
        m_site = m_dir.filePath("site/demo.wss");
        QFile out(m_site);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
    }

    void intoAFolder_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // Each row gives extra CLI options, paths that must exist afterwards and paths that must
        // not. A whole-site publish without --backup must not leave demo.wss. The --page gallery
        // row with --html-only still expects images/garden1.jpg.
        QTest::newRow("whole site") << QStringList {}
                                    << QStringList {"index.html", "gallery.html", "about.html",
                                                    "images/logo.png", "images/garden1.jpg"}
                                    << QStringList {"demo.wss"};
        QTest::newRow("one page, HTML only, backup")
            << QStringList {"--page", "gallery", "--html-only", "--backup"}
            << QStringList {"gallery.html", "demo.wss", "images/garden1.jpg"}
            << QStringList {"index.html", "about.html"};
    }
    void intoAFolder()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QTemporaryDir target;
        const CliResult result
            = run(QStringList {"publish", m_site, "--folder", target.path()} + options);
        QVERIFY2(result.exitCode == 0, result.err.constData());
        const QMap<QString, QByteArray> files = ReadTestTree(target.path());
        for (const QString &name : present)
            QVERIFY2(files.contains(name),
                     qPrintable(name + " missing: " + QStringList(files.keys()).join(' ')));
        for (const QString &name : absent)
            QVERIFY2(!files.contains(name), qPrintable(name + " should not be there"));
        // Only the backup row writes demo.wss, so these checks run only there.
        if (files.contains("demo.wss")) {
            // The backup leaves the machine: no project path, no password in clear.
            const QByteArray backup = files.value("demo.wss");
            QVERIFY(!backup.contains("FullPath"));
            QVERIFY(!backup.contains("Secret42"));
            // The password must appear in the same salted form that GenericNames strips, not in
            // clear.
            QVERIFY(backup.contains("protectpassword=\"sha256$"));
        }
    }

    // A picture kept in a hidden folder is named on stderr when it leaves, and a copy in a
    // folder keeps the picture's own mode.
    void privateFilesAreNamed_data()
    {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("said");
        QTest::newRow("export") << "export"
                                << "private file copied: ";
        QTest::newRow("folder") << "folder"
                                << "private file published: ";
        QTest::newRow("server") << "server"
                                << "private file published: ";
    }
    void privateFilesAreNamed()
    {
        QFETCH(QString, destination);
        QFETCH(QString, said);
        const QString hidden = m_dir.filePath("site/.private/logo.png");
        if (!QFile::exists(hidden)) {
            QVERIFY(QDir().mkpath(m_dir.filePath("site/.private")));
            QVERIFY(QFile::copy(m_dir.filePath("site/demo.files/logo.png"), hidden));
            QVERIFY(QFile::setPermissions(hidden, QFile::ReadOwner | QFile::WriteOwner));
            QByteArray text = ReadTestFile(m_site);
            text.replace("WSB://demo.files\\logo.png", hidden.toUtf8());
            WriteTestFile(m_dir.filePath("site/private.wss"), text);
        }
        const QString site = m_dir.filePath("site/private.wss");
        QTemporaryDir target;
        // The server is built for every row but started only for the server row.
        FtpTestServer server;
        CliResult result;
        if (destination == "export") {
            result = run({"export", site, target.path()});
        } else if (destination == "folder") {
            result = run({"publish", site, "--folder", target.path()});
        } else {
            QVERIFY(server.start());
            QVERIFY(QDir(server.root()).mkdir("www"));
            writeProfile(server.port(), "www");
            result = run({"publish", site, "--profile", "Local Test", "--password-stdin"},
                         QByteArray(FtpTestServer::password) + "\n");
        }
        QVERIFY2(result.exitCode == 0, result.err.constData());
        // stderr must hold the row's phrase followed directly by the hidden file's full absolute
        // path.
        QVERIFY2(result.err.contains(said.toUtf8() + hidden.toUtf8()), result.err.constData());
        // The server row has no local copy to inspect. For the others the mask keeps the three
        // read bits, and only owner read may remain, matching the source's owner-only mode.
        if (destination != "server")
            QCOMPARE(QFileInfo(target.filePath("images/logo.png")).permissions()
                         & (QFile::ReadOther | QFile::ReadGroup | QFile::ReadOwner),
                     QFile::ReadOwner);
    }

    // On a terminal the log's lines still come, above the progress bar.
    void onATerminal()
    {
        FtpTestServer server;
        QVERIFY(server.start());
        QVERIFY(QDir(server.root()).mkdir("www"));
        writeProfile(server.port(), "www");
        // Every argument is put in single quotes and joined into the one command string that
        // script takes after -c.
        QStringList quoted;
        for (const QString &arg : {QStringLiteral(QUILL_CLI), QStringLiteral("publish"), m_site,
                                   QStringLiteral("--profile"), QStringLiteral("local test"),
                                   QStringLiteral("--password-stdin"), QStringLiteral("--verify")})
            quoted.append("'" + arg + "'");
        // script(1) gives the program a terminal of its own.
        const CliResult result
            = run({"-qec", quoted.join(' '), "/dev/null"},
                  QByteArray(FtpTestServer::password) + "\n", 0, QStringLiteral("script"));
        QVERIFY2(result.exitCode == 0, result.out.constData());
        QVERIFY2(result.out.contains("Verified: the server holds every file"),
                 result.out.constData());
        QVERIFY(result.out.contains("Publishing Completed ! "));
        // "] " is looked for as the closing edge of a drawn progress bar.
        QVERIFY(result.out.contains("] "));
    }

    void toAnFtpServer()
    {
        FtpTestServer server;
        QVERIFY(server.start());
        QVERIFY(QDir(server.root()).mkdir("www"));
        writeProfile(server.port(), "www");
        // The profile is named in lower case while the file holds "Local Test", so name lookup
        // must not depend on case.
        const CliResult result
            = run({"publish", m_site, "--profile", "local test", "--password-stdin"},
                  QByteArray(FtpTestServer::password) + "\n");
        QVERIFY2(result.exitCode == 0, result.err.constData());
        // The password read from standard input must never be echoed into the log.
        QVERIFY(!result.out.contains(FtpTestServer::password));
        QVERIFY(result.out.contains("Publishing Completed ! "));

        // The server holds what export writes: binaries byte for byte, pages sent as text.
        QTemporaryDir exported;
        // An export of the same project is the reference for what the server should now hold.
        const CliResult exportRun = run({"export", m_site, exported.path()});
        QVERIFY2(exportRun.exitCode == 0, exportRun.err.constData());
        // Drawn pictures get fresh names in every run: compared by content under one name.
        const QMultiMap<QString, QByteArray> local = Generic(ReadTestTree(exported.path()));
        const QMultiMap<QString, QByteArray> remote = Generic(ReadTestTree(server.root() + "/www"));
        // Same generic names with the same number of files under each name.
        QCOMPARE(QStringList(remote.keys()), QStringList(local.keys()));
        // Values under one key are sorted before comparing, because generated suffixes differ
        // between runs; two "shape#.gif" pictures are matched by content, not by suffix.
        for (const QString &key : local.uniqueKeys()) {
            QList<QByteArray> mine = local.values(key), theirs = remote.values(key);
            // Pages go in ASCII mode, which may change line endings. Removing every CR on both
            // sides compares the text alone.
            if (key.endsWith(".html")) {
                for (QByteArray &bytes : mine)
                    bytes.replace("\r", "");
                for (QByteArray &bytes : theirs)
                    bytes.replace("\r", "");
            }
            std::sort(mine.begin(), mine.end());
            std::sort(theirs.begin(), theirs.end());
            QVERIFY2(mine == theirs, qPrintable(key));
        }
        // The server logs each upload with its transfer type. Pages must use "a" (ASCII) and every
        // other file "i" (binary).
        for (const QString &line : server.stores()) {
            const bool text = line.endsWith(".html");
            QVERIFY2(line.startsWith(text ? "STOR a " : "STOR i "), qPrintable(line));
        }
    }

    void refusedRuns_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // A wrong password must exit with 1 and some message. An unknown profile must exit with 64
        // and name the profile it could not find.
        QTest::newRow("wrong password") << "Local Test" << QByteArray("wrong") << 1 << "";
        QTest::newRow("no such profile")
            << "Nowhere" << QByteArray() << 64 << "No profile named \"Nowhere\"";
    }
    void refusedRuns()
    {
        QFETCH(QString, profile);
        QFETCH(QByteArray, password);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        FtpTestServer server;
        QVERIFY(server.start());
        // The profile is written as "Local Test" with an empty remote folder, so only the row's
        // profile name or password can make the run fail.
        writeProfile(server.port(), "");
        const CliResult result
            = run({"publish", m_site, "--profile", profile, "--password-stdin"}, password + "\n");
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY(!result.err.trimmed().isEmpty());
        if (!message.isEmpty())
            QVERIFY2(result.err.contains(message.toUtf8()), result.err.constData());
        QVERIFY(!result.out.contains("Publishing Completed ! "));
        // A refused run must not have stored even one file on the server.
        QVERIFY(server.stores().isEmpty());
    }

    // Publishing into the project's own folder with a backup replaces the project with its
    // copy. When the disk fills up on the way the run fails and the project stays whole.
    void backupOnAFullDiskKeepsTheProject()
    {
        // The project is copied into a private temporary folder because this run replaces the
        // project in its own folder.
        QTemporaryDir dir;
        const QString site = dir.filePath("site/demo.wss");
        QDir().mkpath(dir.filePath("site/demo.files"));
        for (const QString &name : QDir(m_dir.filePath("site/demo.files")).entryList(QDir::Files))
            QVERIFY(QFile::copy(m_dir.filePath("site/demo.files/" + name),
                                dir.filePath("site/demo.files/" + name)));
        QVERIFY(QFile::copy(m_site, site));
        const QByteArray project = ReadTestFile(site);
        // The limit lets every page through and stops the project copy.
        QTemporaryDir probe;
        // A probe export measures the largest page, which the size limit must let through.
        const CliResult exported = run({"export", site, probe.path()});
        QVERIFY2(exported.exitCode == 0, exported.err.constData());
        qint64 largest = 0;
        QDirIterator it(probe.path(), {"*.html"}, QDir::Files);
        while (it.hasNext())
            largest = std::max(largest, QFileInfo(it.next()).size());
        // With a page at least as large as the project, no limit could pass every page yet stop
        // the copy, so the test is skipped.
        if (largest >= project.size())
            QSKIP("the demo's pages are larger than its project file");
        const CliResult result
            = run({"publish", site, "--folder", dir.filePath("site"), "--html-only", "--backup"},
                  {}, (largest + project.size()) / 2);
        QVERIFY(result.exitCode != 0);
        QVERIFY2(result.err.contains("Save Failed!") || result.err.contains("Cannot"),
                 result.err.constData());
        // Byte equality shows the project was not replaced by a cut-off copy.
        QCOMPARE(ReadTestFile(site), project);
    }
};

QTEST_GUILESS_MAIN(TestPublishCli)
#include "tst_publishcli.moc"
