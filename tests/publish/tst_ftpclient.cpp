/*
 * Exercises TCurlFtpClient against a live FtpTestServer and against a TCP socket that never
 * answers, and exercises ParseFtpListing on raw listing text. Every request is one client call
 * followed by a wait for requestDone through runRequest, and tests issue open, user, pass, cwd,
 * list, put, rename, remove and quit in the order a publish would use them. Results are read from
 * the server's root folder, from its log of uploads, renames and deletions, and from the lines the
 * client emits through display. The cases cover passive, active and FTPS transfers, refused
 * commands, timeouts, a certificate for the wrong name, and abort.
 */
#include "../common/TestFiles.h"
#include "FtpTestServer.h"
#include "cwCurlFtpClient.h"
#include "cwFtpListing.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

namespace {

// Runs one request and returns its error code; -1 when no completion came.
int runRequest(TCurlFtpClient &client, const std::function<void()> &request, int timeoutMs = 20000)
{
    // The spy is created before the request runs, so a completion emitted during the call itself
    // is still caught.
    QSignalSpy done(&client, &TFtpClient::requestDone);
    request();
    if (!done.wait(timeoutMs))
        return -1;
    // Only the first completion counts. Argument 0 is the request kind, compared with ftpOpenAsync
    // further down, and argument 1 is the error code.
    return done.first().at(1).toInt();
}

TFtpSettings settingsFor(const FtpTestServer &server)
{
    TFtpSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = server.port();
    settings.userName = QString::fromLatin1(FtpTestServer::user);
    settings.password = QString::fromLatin1(FtpTestServer::password);
    // Five-second answer and stall timeouts keep every failing case well inside runRequest's 20 s
    // default wait.
    settings.answerTimeout = 5;
    settings.stallTimeout = 5;
    return settings;
}

// A throw-away certificate for 127.0.0.1 (or another name), valid for one test run.
bool makeCertificate(const QString &dir, const QString &name, QString *cert, QString *key)
{
    *cert = dir + QStringLiteral("/cert.pem");
    *key = dir + QStringLiteral("/key.pem");
    const QString san
        = name.front().isDigit() ? QStringLiteral("IP:") + name : QStringLiteral("DNS:") + name;
    QProcess openssl;
    openssl.setStandardOutputFile(QProcess::nullDevice());
    openssl.setStandardErrorFile(QProcess::nullDevice());
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                   "/CN=" + name, "-addext", "subjectAltName=" + san, "-keyout", *key, "-out",
                   *cert});
    // True only if openssl finished within 30 s with exit code 0. If openssl cannot be started,
    // the wait fails and so does the test.
    return openssl.waitForFinished(30000) && openssl.exitCode() == 0;
}

} // namespace

class TestFtpClient : public QObject
{
    Q_OBJECT
private slots:
    void parsesListings_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("mlsd");
        QTest::addColumn<QList<TFtpListEntry>>("expected");
        // The cdir and pdir lines are expected to be dropped, fact names to match regardless of
        // case ("Type=Dir"), the name after "; " to keep its space, and a folder without a size
        // fact to get -1.
        QTest::newRow("mlsd") << QByteArray("type=cdir;perm=el; .\r\ntype=pdir; ..\r\n"
                                            "type=file;size=12;modify=20260101; a b.gif\r\n"
                                            "Type=Dir;Modify=20260101; images\r\n")
                              << true
                              << QList<TFtpListEntry> {{"a b.gif", 12, false},
                                                       {"images", -1, true}};
        // The "total" line is expected to be skipped, and the link to keep only the part before "
        // -> " with its listed size of 7.
        QTest::newRow("unix list")
            << QByteArray(
                   "total 2\r\n-rw-r--r--   1 owner group   4096 Jan 01 12:00 page one.html\r\n"
                   "drwxr-xr-x 2 owner group 4096 Jan  1  2025 images\r\n"
                   "lrwxrwxrwx 1 o g 7 Jan 01 12:00 link.html -> x.html\r\n")
            << false
            << QList<TFtpListEntry> {
                   {"page one.html", 4096, false}, {"images", 4096, true}, {"link.html", 7, false}};
        QTest::newRow("unreadable lines")
            << QByteArray("garbage\nmore garbage here\n") << false << QList<TFtpListEntry> {};
        // Names containing ".." or a slash are expected to be left out of the result entirely.
        QTest::newRow("names that climb")
            << QByteArray("type=file;size=1; ../../x.quillpart\r\ntype=file;size=1; a/b.gif\r\n")
            << true << QList<TFtpListEntry> {};
    }
    void parsesListings()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, mlsd);
        QFETCH(QList<TFtpListEntry>, expected);
        // The comparison relies on TFtpListEntry equality over name, size and folder flag.
        QCOMPARE(ParseFtpListing(text, mlsd), expected);
    }

    // Listing, renaming over a file and deleting on a real server, with MLSD and without.
    void listsRenamesDeletes_data()
    {
        QTest::addColumn<bool>("noMlsd");
        QTest::addColumn<bool>("refuseRenameOver");
        QTest::newRow("mlsd") << false << false;
        QTest::newRow("list only, no rename over a file") << true << true;
    }
    void listsRenamesDeletes()
    {
        QFETCH(bool, noMlsd);
        QFETCH(bool, refuseRenameOver);
        FtpTestServer server;
        FtpTestServer::Options options;
        options.noMlsd = noMlsd;
        options.refuseRenameOver = refuseRenameOver;
        QVERIFY(server.start(options));
        // The files are laid out on disk before the client connects, so the listing sees them
        // directly.
        QDir(server.root()).mkpath("site/images");
        WriteTestFile(server.root() + "/site/images/new.gif.part", "0123456789");
        WriteTestFile(server.root() + "/site/images/new.gif", "old");
        WriteTestFile(server.root() + "/site/gone.html", "x");

        TCurlFtpClient client;
        client.setSettings(settingsFor(server));
        QCOMPARE(runRequest(client, [&] { client.open(); }), 0);
        QCOMPARE(runRequest(client, [&] { client.cwd("site"); }), 0);
        QSignalSpy listed(&client, &TFtpClient::listed);
        QCOMPARE(runRequest(client, [&] { client.list("images"); }), 0);
        QCOMPARE(listed.size(), 1);
        auto entries = listed.first().at(0).value<QList<TFtpListEntry>>();
        // The entries are sorted by name because the order in which the server lists them is not
        // fixed.
        std::sort(entries.begin(), entries.end(),
                  [](const auto &a, const auto &b) { return a.name < b.name; });
        QCOMPARE(entries,
                 (QList<TFtpListEntry> {{"new.gif", 3, false}, {"new.gif.part", 10, false}}));
        // Listing a folder that does not exist has to report an error rather than an empty list.
        QVERIFY(runRequest(client, [&] { client.list("nowhere"); }) != 0);

        QCOMPARE(
            runRequest(client, [&] { client.rename("images/new.gif.part", "images/new.gif"); }), 0);
        QCOMPARE(ReadTestFile(server.root() + "/site/images/new.gif"), QByteArray("0123456789"));
        QVERIFY(!QFile::exists(server.root() + "/site/images/new.gif.part"));
        // A file to rename that is not there never costs the live file.
        QVERIFY(runRequest(client, [&] { client.rename("images/new.gif.part", "images/new.gif"); })
                != 0);
        QVERIFY(QFile::exists(server.root() + "/site/images/new.gif"));

        // The path is relative to "site", the folder the cwd above moved into.
        QCOMPARE(runRequest(client, [&] { client.remove("gone.html"); }), 0);
        QVERIFY(!QFile::exists(server.root() + "/site/gone.html"));
    }

    void uploadsIntoNewFolders_data()
    {
        QTest::addColumn<bool>("passive");
        QTest::addColumn<bool>("tls");
        QTest::newRow("passive") << true << false;
        QTest::newRow("active") << false << false;
        QTest::newRow("ftps") << true << true;
    }
    void uploadsIntoNewFolders()
    {
        QFETCH(bool, passive);
        QFETCH(bool, tls);
        QTemporaryDir local;
        FtpTestServer::Options options;
        if (tls)
            QVERIFY(makeCertificate(local.path(), QStringLiteral("127.0.0.1"), &options.certFile,
                                    &options.keyFile));
        FtpTestServer server;
        QVERIFY(server.start(options));
        QByteArray binary;
        // 70000 bytes cycle through the values 0 to 250, followed by stray CR and LF bytes. Any
        // line-ending conversion would change the file and fail the comparisons of first.gif and
        // the images copy.
        for (int i = 0; i < 70000; ++i)
            binary.append(char(i % 251));
        binary.append("\r\n\n\r");
        WriteTestFile(local.filePath("logo.gif"), binary);
        // Uploaded after typeSet(true), so the comparison further down strips CR before checking
        // the content.
        WriteTestFile(local.filePath("index.html"), "<html>\r\n</html>\r\n");
        // A zero-byte upload still has to create the file on the server.
        WriteTestFile(local.filePath("empty.txt"), "");

        TCurlFtpClient client;
        QStringList lines;
        connect(&client, &TFtpClient::display, this, [&](const QString &line) {
            lines << line;
            // Setting FTP_TRACE prints the whole dialogue while a failure is being investigated.
            if (qEnvironmentVariableIsSet("FTP_TRACE"))
                qDebug() << line;
        });
        TFtpSettings settings = settingsFor(server);
        settings.passive = passive;
        settings.tls = tls;
        settings.caFile = options.certFile;
        client.setSettings(settings);
        QCOMPARE(runRequest(client, [&] { client.open(); }), 0);
        // Here user and pass are sent as separate requests after open.
        QCOMPARE(runRequest(client, [&] { client.user(); }), 0);
        QCOMPARE(runRequest(client, [&] { client.pass(); }), 0);
        // The first transfer of the connection goes out in image mode without any typeSet.
        QCOMPARE(runRequest(client, [&] { client.put(local.filePath("logo.gif"), "first.gif"); }),
                 0);
        QCOMPARE(runRequest(client, [&] { client.mkd("images"); }), 0);
        QCOMPARE(runRequest(client, [&] { client.cwd("images"); }), 0);
        QCOMPARE(
            runRequest(client, [&] { client.put(local.filePath("logo.gif"), "a b#?%41.gif"); }), 0);
        QCOMPARE(runRequest(client, [&] { client.put(local.filePath("empty.txt"), "empty.txt"); }),
                 0);
        QCOMPARE(runRequest(client, [&] { client.cdup(); }), 0);
        QCOMPARE(runRequest(client, [&] { client.typeSet(true); }), 0);
        QCOMPARE(
            runRequest(client, [&] { client.put(local.filePath("index.html"), "index.html"); }), 0);
        // A name containing CR LF would add a second command on the control line. It has to fail,
        // and no store for it may appear in the log.
        QVERIFY(
            runRequest(client, [&] { client.put(local.filePath("index.html"), "bad\r\nDELE x"); })
            != 0);
        QCOMPARE(runRequest(client, [&] { client.quit(); }), 0);

        QCOMPARE(ReadTestFile(server.root() + "/first.gif"), binary);
        QCOMPARE(ReadTestFile(server.root() + "/images/a b#?%41.gif"), binary);
        QCOMPARE(ReadTestFile(server.root() + "/images/empty.txt"), QByteArray());
        QCOMPARE(ReadTestFile(server.root() + "/index.html").replace("\r", ""),
                 QByteArray("<html>\n</html>\n"));
        // The three binary uploads are logged as "i", and index.html, sent after typeSet(true), as
        // "a".
        QCOMPARE(server.stores(),
                 QStringList({"STOR i first.gif", "STOR i images/a b#?%41.gif",
                              "STOR i images/empty.txt", "STOR a index.html"}));
        // The password is shown only as stars, and no displayed line may contain it in clear.
        QVERIFY(lines.contains("> PASS *******"));
        for (const QString &line : lines)
            QVERIFY2(!line.contains(FtpTestServer::password), qPrintable(line));
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("failing"); // the request that must fail
        // failing holds the request kind that has to report the error; an empty folder is unused
        // because the test returns after open.
        QTest::newRow("wrong password") << "wrong"
                                        << "" << int(ftpOpenAsync);
        QTest::newRow("missing folder") << FtpTestServer::password << "nowhere" << int(ftpCwdAsync);
    }
    void failuresAreReported()
    {
        QFETCH(QString, password);
        QFETCH(QString, folder);
        QFETCH(int, failing);
        FtpTestServer server;
        QVERIFY(server.start());
        TCurlFtpClient client;
        TFtpSettings settings = settingsFor(server);
        settings.password = password;
        client.setSettings(settings);
        const int open = runRequest(client, [&] { client.open(); });
        if (failing == ftpOpenAsync) {
            // The error must be positive, which means an error was reported; -1 would mean no
            // completion came at all.
            QVERIFY(open > 0);
            return;
        }
        QCOMPARE(open, 0);
        QVERIFY(runRequest(client, [&] { client.cwd(folder); }) > 0);
    }

    // A command that failed is never followed on the same connection (its reply could be out
    // of step); a name no server takes in one line is not sent at all.
    void failedCommandReopensTheConnection_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("sent");
        QTest::newRow("no such file") << "nothere.gif" << true;
        // Both of these names are refused before sending, so no DELE may appear in the displayed
        // lines.
        QTest::newRow("name too long for a command") << QString(5000, 'a') + ".quillpart" << false;
        QTest::newRow("name with a backslash") << "a\\b.gif" << false;
    }
    void failedCommandReopensTheConnection()
    {
        QFETCH(QString, name);
        QFETCH(bool, sent);
        FtpTestServer server;
        QVERIFY(server.start());
        QDir(server.root()).mkpath("site");
        TCurlFtpClient client;
        client.setSettings(settingsFor(server));
        QStringList lines;
        connect(&client, &TFtpClient::display, this,
                [&](const QString &line) { lines.append(line); });
        QCOMPARE(runRequest(client, [&] { client.open(); }), 0);
        QCOMPARE(runRequest(client, [&] { client.cwd("site"); }), 0);
        // Clearing here means only the traffic of remove is counted.
        lines.clear();
        QVERIFY(runRequest(client, [&] { client.remove(name); }) != 0);
        QCOMPARE(lines.filter(QRegularExpression("^> DELE")).size(), sent ? 1 : 0);
        lines.clear();
        QSignalSpy listed(&client, &TFtpClient::listed);
        // The list after the failure has to succeed on a fresh connection.
        QCOMPARE(runRequest(client, [&] { client.list({}); }), 0);
        QCOMPARE(listed.size(), 1);
        // The first line after the failure is a new server greeting (220), so a new connection was
        // opened, and the CWD below restores the folder.
        QVERIFY2(lines.first().startsWith("< 220"), qPrintable(lines.join('\n')));
        QVERIFY(lines.contains("> CWD site"));
    }

    void silentServerTimesOut()
    {
        QTcpServer silent; // accepts and never answers
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        TCurlFtpClient client;
        TFtpSettings settings;
        settings.host = "127.0.0.1";
        settings.port = silent.serverPort();
        // With a one-second answer timeout, open has to fail well within the 15 s wait below.
        settings.answerTimeout = 1;
        client.setSettings(settings);
        QVERIFY(runRequest(
                    client, [&] { client.open(); }, 15000)
                > 0);
    }

    void wrongCertificateIsRefused()
    {
        QTemporaryDir local;
        FtpTestServer::Options options;
        QVERIFY(
            makeCertificate(local.path(), "other.example", &options.certFile, &options.keyFile));
        FtpTestServer server;
        QVERIFY(server.start(options));
        TCurlFtpClient client;
        TFtpSettings settings = settingsFor(server);
        settings.tls = true;
        settings.caFile = options.certFile;
        client.setSettings(settings);
        QVERIFY(runRequest(client, [&] { client.open(); }) > 0);
        // No upload may reach the server after the refusal.
        QCOMPARE(server.stores(), QStringList());
    }

    void abortStopsAThrottledUpload()
    {
        QTemporaryDir local;
        FtpTestServer server;
        FtpTestServer::Options options;
        options.throttle = 20000;
        QVERIFY(server.start(options));
        // 4 << 20 is 4194304 bytes, more than the throttled server takes before the abort.
        WriteTestFile(local.filePath("big.bin"), QByteArray(4 << 20, 'x'));
        TCurlFtpClient client;
        client.setSettings(settingsFor(server));
        QCOMPARE(runRequest(client, [&] { client.open(); }), 0);
        QSignalSpy done(&client, &TFtpClient::requestDone);
        QSignalSpy progress(&client, &TFtpClient::progress);
        client.put(local.filePath("big.bin"), "big.bin");
        // The first progress signal shows the transfer is under way before it is aborted.
        QVERIFY(progress.wait(10000));
        QElapsedTimer timer;
        timer.start();
        client.abort();
        // A new request after the abort is served on a new connection.
        QCOMPARE(runRequest(client, [&] { client.open(); }), 0);
        // The abort plus a new open must take less than 2.5 s.
        QVERIFY2(timer.elapsed() < 2500, qPrintable(QString::number(timer.elapsed())));
        // This spy has been recording since before the put, so the aborted upload must not emit
        // requestDone.
        QCOMPARE(done.size(), 1); // only the new open
        QCOMPARE(done.first().at(0).toInt(), int(ftpOpenAsync));
    }
};

QTEST_GUILESS_MAIN(TestFtpClient)
#include "tst_ftpclient.moc"
