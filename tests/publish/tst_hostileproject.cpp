// A project made to write outside the chosen folders (climbing and absolute paths in every
// path-bearing attribute and page name), run through the command-line program as a user runs
// it: preview, export, publish into a folder with a backup (save with resources) and publish
// to a real FTP server. Nothing outside the output folder, the work folder and the user
// folder may be created or changed, even with links planted in the output folder.

#include "../common/HostileProject.h"
#include "../common/TestFiles.h"
#include "FtpTestServer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

struct CliResult
{
    bool crashed = true;
    int exitCode = -1;
    QByteArray out, err;
};

} // namespace

class TestHostileProject : public QObject
{
    Q_OBJECT
    QTemporaryDir m_temp;
    Hostile::TSandbox m_box;

    CliResult run(const QStringList &args, const QByteArray &input = {})
    {
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUILLMARK_HOME", m_box.Path("home"));
        env.insert("XDG_CACHE_HOME", m_box.Path("cache"));
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_box.Path("no-bus"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        cli.setProcessEnvironment(env);
        // Relative climbs are read from the project's folder.
        cli.setWorkingDirectory(m_box.Path("project"));
        cli.start(QStringLiteral(QUILL_CLI), args);
        cli.write(input);
        cli.closeWriteChannel();
        CliResult result;
        if (!cli.waitForFinished(180000)) {
            cli.kill();
            cli.waitForFinished();
            return result;
        }
        result.crashed = cli.exitStatus() != QProcess::NormalExit;
        result.exitCode = cli.exitCode();
        result.out = cli.readAllStandardOutput();
        result.err = cli.readAllStandardError();
        return result;
    }

    void writeProfile(int port)
    {
        QFile file(m_box.Path("home/Publish.dat"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("[Local Test]\nHost=127.0.0.1\nRemoteFolder=www\nUserName=%1\n"
                                  "Password=\nPort=%2\nPassive=1\n")
                       .arg(FtpTestServer::user)
                       .arg(port)
                       .toUtf8());
    }

    // Links an attacker (or a careless earlier run) left in the output folder.
    void plantLinks()
    {
        const QString out = m_box.Path("out");
        WriteTestFile(m_box.Path("victims/victim.html"), "precious page");
        QVERIFY(QFile::link(m_box.Path("victims/victim.html"), out + "/index.html"));
        QVERIFY(QFile::link(m_box.Path("victims"), out + "/images"));
        QVERIFY(QFile::link(m_box.Path("victims/victim.gif"), out + "/site.wss"));
    }

private slots:
    void initTestCase() { QVERIFY(m_box.Make(m_temp.path())); }

    void init()
    {
        QDir(m_box.Path("out")).removeRecursively();
        QVERIFY(QDir().mkpath(m_box.Path("out")));
    }

    void writesOnlyIntoTheChosenFolders_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("planted");
        const QString out = m_box.Path("out");
        const QString project = m_box.Project();
        QTest::newRow("preview") << QStringList {"preview", project, out} << false;
        QTest::newRow("export") << QStringList {"export", project, out} << false;
        QTest::newRow("export over planted links") << QStringList {"export", project, out} << true;
        QTest::newRow("publish to a folder, backup")
            << QStringList {"publish", project, "--folder", out, "--backup"} << false;
        QTest::newRow("publish to a folder, html only, backup")
            << QStringList {"publish", project, "--folder", out, "--html-only", "--backup"}
            << false;
        QTest::newRow("publish to a folder over planted links")
            << QStringList {"publish", project, "--folder", out, "--backup"} << true;
        QTest::newRow("publish the current page")
            << QStringList {"publish", project, "--folder", out, "--page", "index"} << false;
    }
    void writesOnlyIntoTheChosenFolders()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, planted);
        if (planted)
            plantLinks();
        const auto before = Hostile::Snapshot(m_temp.path());
        const CliResult result = run(args);
        QVERIFY2(!result.crashed, result.err.constData());
        const auto after = Hostile::Snapshot(m_temp.path());
        const QStringList changes = Hostile::ChangesOutside(
            before, after, {m_box.Rel("out"), m_box.Rel("cache"), m_box.Rel("home")});
        QVERIFY2(changes.isEmpty(), qPrintable(changes.join('\n') + '\n' + result.err));
        if (planted) {
            QCOMPARE(ReadTestFile(m_box.Path("victims/victim.html")), QByteArray("precious page"));
            QVERIFY(QFileInfo(m_box.Path("out/images")).isSymLink());
            QVERIFY(!QFileInfo(m_box.Path("out/index.html")).isSymLink());
            QVERIFY(result.exitCode != 0);
            QVERIFY2(result.err.contains("symbolic link"), result.err.constData());
        } else if (args.first() != "preview") {
            // A file the project names that is gone is named, and after writing everything
            // else the run exits 3.
            QVERIFY2(result.exitCode == (result.err.contains("missing: ") ? 3 : 0),
                     result.err.constData());
        }
        if (args.first() == "export" && !planted) {
            // Every page got a file of its own, and every link between pages names one.
            const QStringList pages
                = QDir(m_box.Path("out")).entryList({"*.html"}, QDir::Files | QDir::Hidden);
            QCOMPARE(pages.size(), 7);
            const QString index = QString::fromLatin1(ReadTestFile(m_box.Path("out/index.html")));
            static const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+\\.html)\""));
            int links = 0;
            for (auto it = link.globalMatch(index); it.hasNext(); ++links) {
                const QString target = it.next().captured(1);
                QVERIFY2(pages.contains(target), qPrintable(target));
            }
            QVERIFY(links > 0);
        }
    }

    void publishingOverFtpStaysInsideTheRemoteFolder()
    {
        FtpTestServer server;
        QVERIFY(server.start());
        QVERIFY(QDir(server.root()).mkdir("www"));
        writeProfile(server.port());
        const auto before = Hostile::Snapshot(m_temp.path());
        const CliResult result = run(
            {"publish", m_box.Project(), "--profile", "Local Test", "--password-stdin", "--backup"},
            QByteArray(FtpTestServer::password) + "\n");
        QVERIFY2(!result.crashed, result.err.constData());
        const auto after = Hostile::Snapshot(m_temp.path());
        const QStringList changes = Hostile::ChangesOutside(
            before, after, {m_box.Rel("out"), m_box.Rel("cache"), m_box.Rel("home")});
        QVERIFY2(changes.isEmpty(), qPrintable(changes.join('\n')));
        // Odd file names (a tab, a colon, a star) are uploaded under the clean names the pages
        // and the backup refer to; a file that is gone is skipped and named, and the run exits
        // 3 after sending everything else.
        QVERIFY2(result.exitCode == 3 && result.err.contains("missing: "), result.out + result.err);
        QVERIFY(result.out.contains("Publishing Completed ! "));
        QVERIFY(!result.out.contains("Upload file failed"));
        // The text shown as a picture was drawn in the work folder and went up with the rest.
        QVERIFY(QFileInfo(server.root() + "/www/images/___.._.._.._.._victims_textpicture.gif")
                    .isFile());
        for (const QString &line : server.stores())
            QVERIFY2(line.section(' ', 2).startsWith("www/"), qPrintable(line));
        QCOMPARE(QDir(server.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList {"www"});
        QVERIFY(QFileInfo(server.root() + "/www/site.wss").isFile());
        QVERIFY(QFileInfo(server.root() + "/www/index.html").isFile());
    }
};

QTEST_GUILESS_MAIN(TestHostileProject)
#include "tst_hostileproject.moc"
