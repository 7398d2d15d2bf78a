// The publish windows driven as a user drives them (offscreen): "Remote Site Settings" refusing
// and accepting a profile, "Publish State" running an upload to the local FTP server, failing,
// resuming from the failed file and closing, and "Publish" publishing into a folder.

#include "../common/RecordingMessages.h"
#include "FakePublishPages.h"
#include "FakePublishSource.h"
#include "FtpTestServer.h"
#include "cwCurlFtpClient.h"
#include "cwPasswordStore.h"
#include "cwPublishEngine.h"
#include "gwConfig.h"
#include "gwFolders.h"
#include "gwMessages.h"
#include "wPublish.h"
#include "wPublishNewFTP.h"
#include "wPublishState.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// Builds a profile that has only a name and a host made from the lower-cased name, so "Main" gets
// the host main.example.com. The other fields keep their default values.
TFTPSiteInfo profile(const QString &name)
{
    TFTPSiteInfo site;
    site.ProfileName = name;
    site.Host = name.toLower() + ".example.com";
    return site;
}

} // namespace

class TestPublishWindows : public QObject
{
    Q_OBJECT
    QStringList m_messages;
    // Holds the message service that was in place before initTestCase, so cleanupTestCase can put
    // it back.
    std::unique_ptr<TMessageService> m_previousMessages;
    std::unique_ptr<TPasswordStore> m_previousStore;
    // Lives as long as the test object, so the folder named in QUILLMARK_HOME outlasts every test
    // function, including the config that checkBeforePublishCanBeTickedAgain writes.
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        // Set once before any test function runs, so all tests share the same home folder.
        qputenv("QUILLMARK_HOME", m_home.path().toUtf8());
        // The tests read m_messages to learn which messages the windows showed. The service
        // returned here is put back when the tests end.
        m_previousMessages = SetMessageService(
            std::make_unique<TRecordingMessages>(&m_messages, TMessageService::Yes));
        // The password store is swapped for an in-memory one for the whole run, and the previous
        // one is kept for cleanupTestCase.
        m_previousStore = SetPasswordStore(std::make_unique<TMemoryPasswordStore>());
    }
    void cleanupTestCase()
    {
        SetMessageService(std::move(m_previousMessages));
        SetPasswordStore(std::move(m_previousStore));
    }
    // Cleared before each test function and each data row, so a test compares only the messages it
    // caused itself.
    void init() { m_messages.clear(); }

    void remoteSiteSettings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("message"); // empty: accepted
        // "MAIN" matches the existing profile "Main" only when case is ignored, so this row shows
        // that the name check does not care about letter case. The expected text is compared
        // exactly, "\r\n" included.
        QTest::newRow("name of another profile, other case")
            << "MAIN"
            << "h.example.com"
            << "The profile name you specified is already in use. \r\nPlease try a different "
               "profile name!\r\n";
        // The name "Spare" is free, so only the empty host can cause the refusal.
        QTest::newRow("no host") << "Spare"
                                 << ""
                                 << "The host name should not be empty.\r\n";
        QTest::newRow("no name") << ""
                                 << "h.example.com"
                                 << "The profile name should not be empty.\r\n";
        // An empty message marks the row where the dialog must accept and return the typed
        // settings.
        QTest::newRow("accepted") << "Spare"
                                  << "ftp.example.com"
                                  << "";
    }
    // Fills every field of a new-profile dialog and presses OK. A refused profile leaves exactly
    // one message and keeps the dialog open; an accepted one must come back whole from site().
    void remoteSiteSettings()
    {
        QFETCH(QString, name);
        QFETCH(QString, host);
        QFETCH(QString, message);
        TPublishProfiles others;
        others.sites = {profile("Main"), profile("Other")};
        // Passive is set only on the profile handed in and is not touched in the dialog, so the
        // check at the end shows that the dialog carries it through.
        TFTPSiteInfo fresh;
        fresh.Passive = true;
        TfrmPublishNewSite dialog(fresh, others, -1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.EditSiteName->setText(name);
        dialog.EditHostName->setText(host);
        dialog.EditUserName->setText("me");
        // The password is typed key by key rather than set, so it goes through the field as a user
        // enters it. The echo-mode check then confirms the field hides it.
        QTest::keyClicks(dialog.EditPassword, "typed secret");
        dialog.rsePorts->setValue(2121);
        dialog.cbTls->setChecked(true);
        QCOMPARE(dialog.EditPassword->echoMode(), QLineEdit::Password);
        // The OK button is reached through the dialog's button box, which has no member of its own
        // here.
        QPushButton *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        QTest::mouseClick(ok, Qt::LeftButton);
        if (!message.isEmpty()) {
            QCOMPARE(m_messages, QStringList {message});
            QVERIFY(dialog.isVisible());
            // Zero is QDialog::Rejected's value: the dialog has not been accepted.
            QCOMPARE(dialog.result(), 0);
            return;
        }
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const TFTPSiteInfo site = dialog.site();
        QCOMPARE(site.ProfileName, name);
        QCOMPARE(site.Host, host);
        QCOMPARE(site.Port, 2121);
        QCOMPARE(site.Password, QString("typed secret"));
        QVERIFY(site.Passive && site.Tls);
    }

    void publishStateFailsAndResumes()
    {
        FtpTestServer server;
        FtpTestServer::Options options;
        // The server is told to fail storing photo.jpg, so the first run stops at that file and
        // the Resume path can be tested.
        options.failStor = "photo.jpg";
        QVERIFY(server.start(options));
        FakePublishSource source;
        QTemporaryDir work;
        TCurlFtpClient client;
        TPublishEngine run(&client);
        TFTPSiteInfo site = profile("Test");
        site.Host = "127.0.0.1";
        site.Port = server.port();
        site.UserName = FtpTestServer::user;
        site.Password = FtpTestServer::password;
        site.Passive = true;
        run.Source = &source;
        run.WorkFolder = work.path();
        run.SiteFileName = "/home/someone/sites/demo.wss";
        run.setResourceDir("images");
        run.setDownloadDir("files");
        // The extension list is loaded from the data folder, like the one the program uses.
        // photo.jpg shows up in the server's record as "STOR i".
        run.TextExtensions.load(DataFolder() + QStringLiteral("ascii.txt"));
        run.setProfile(site, 5, {});

        TfrmPublishState window(&run);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The run starts by itself shortly after the window shows, and fails at the photo.
        QTRY_VERIFY_WITH_TIMEOUT(window.btnOK->isEnabled(), 30000);
        const QString firstLog = window.MsgMemo->toPlainText();
        QVERIFY2(firstLog.contains("Upload file failed"), qPrintable(firstLog));
        QVERIFY(firstLog.endsWith("Publishing Failed ! "));
        // The log shows the PASS command with its argument masked, and the next check confirms the
        // real password appears nowhere in it.
        QVERIFY(firstLog.contains("> PASS *******"));
        QVERIFY(!firstLog.contains(FtpTestServer::password));
        QCOMPARE(window.btnStop->text(), QString("&Resume"));
        QVERIFY(window.btnStop->isEnabled());
        // The count of STOR commands up to the failure marks where the resumed run's first store
        // must appear.
        const qsizetype sentBefore = server.stores().size();

        QTest::mouseClick(window.btnStop, Qt::LeftButton);
        QCOMPARE(window.btnStop->text(), QString("&Stop"));
        QTRY_VERIFY_WITH_TIMEOUT(window.MsgMemo->toPlainText().endsWith("Publishing Completed ! "),
                                 30000);
        QTRY_VERIFY(window.btnOK->isEnabled());
        QVERIFY(!window.btnStop->isEnabled());
        QCOMPARE(window.PB->value(), window.PB->maximum());
        // Resumed at the failed file: nothing before it went up twice.
        const QStringList stores = server.stores();
        // The resumed run must begin with the file that failed.
        QCOMPARE(stores.at(sentBefore), QString("STOR i images/photo.jpg"));
        QCOMPARE(stores.size(), sentBefore + 5);
        // Exactly one store may repeat, namely the failed photo.jpg. For example, 3 stores before
        // the failure plus 5 after give 8 entries but only 7 distinct ones.
        QCOMPARE(QSet<QString>(stores.begin(), stores.end()).size(), stores.size() - 1);

        QTest::mouseClick(window.btnOK, Qt::LeftButton);
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(!window.isVisible());
    }

    // A run names each private file it sends, and one whose check finds differences ends
    // with how many, not with "Completed".
    void publishStateNamesPrivateFilesAndDifferences()
    {
        FtpTestServer server;
        QVERIFY(server.start());
        FakePublishSource source;
        QTemporaryDir work;
        TFTPSiteInfo site = profile("Differences");
        site.Host = "127.0.0.1";
        site.Port = server.port();
        site.UserName = FtpTestServer::user;
        site.Password = FtpTestServer::password;
        // Each call builds its own client, engine and window, but shares the server, the source
        // and the work folder. A window that never shows or a run that does not end within 30 s
        // returns an empty log, which then fails the caller's checks.
        auto runOnce = [&](bool allFiles, bool verify) {
            TCurlFtpClient client;
            TPublishEngine run(&client);
            run.Source = &source;
            run.WorkFolder = work.path();
            run.SiteFileName = "/home/someone/sites/demo.wss";
            run.setResourceDir("images");
            run.setDownloadDir("files");
            run.setProfile(site, 5, {});
            run.AllFiles = allFiles;
            run.Verify = verify;
            run.PrivateFiles = {source.path("photo.jpg")};
            TfrmPublishState window(&run);
            window.show();
            if (!QTest::qWaitForWindowExposed(&window)
                || !QTest::qWaitFor([&] { return window.btnOK->isEnabled(); }, 30000))
                return QString();
            return window.MsgMemo->toPlainText();
        };
        // The first run sends every file and does not check, so the server holds a full copy.
        const QString first = runOnce(true, false);
        QVERIFY2(first.endsWith("Publishing Completed ! "), qPrintable(first));
        QVERIFY(first.contains("Private file sent: " + source.path("photo.jpg")));
        // Cutting the server's logo.gif to 10 bytes leaves exactly one file that differs, which
        // the second run (changed files only, with checking) must report.
        QVERIFY(QFile::resize(server.root() + "/images/logo.gif", 10));
        const QString second = runOnce(false, true);
        QVERIFY2(
            second.endsWith("Publishing finished, but 1 files differ on the server. See the log."),
            qPrintable(second));
    }

    // The check before publishing, once turned off, can be turned on again here.
    void checkBeforePublishCanBeTickedAgain()
    {
        // Writing false first makes the dialog open with the box unticked.
        ConfigIni().WriteBool("Publish", "CheckBeforePublish", false);
        FakePublishPages pages({"index"}, {""}, 0);
        FakePublishSource source;
        {
            // The dialog sits in its own scope so that it is destroyed before the config is read
            // again. The tick must be kept even though the dialog is rejected.
            TfrmPublish dialog(&pages, &source, "/home/someone/sites/demo.wss");
            QVERIFY(!dialog.cbCheckFirst->isChecked());
            dialog.cbCheckFirst->click();
            dialog.reject();
        }
        QVERIFY(ConfigIni().ReadBool("Publish", "CheckBeforePublish", false));
        TfrmPublish again(&pages, &source, "/home/someone/sites/demo.wss");
        QVERIFY(again.cbCheckFirst->isChecked());
    }

    // A private file published into a folder keeps its own mode, and the report names it.
    void privateFileIntoAFolder()
    {
        FakePublishPages pages({"index", "page2"}, {"", ""}, 0);
        FakePublishSource source;
        // photo.jpg gets owner-only permissions, so the copy can be compared with the more open
        // mode the other files receive.
        QVERIFY(
            QFile::setPermissions(source.path("photo.jpg"), QFile::ReadOwner | QFile::WriteOwner));
        QTemporaryDir target;
        TfrmPublish dialog(&pages, &source, "/home/someone/sites/demo.wss");
        dialog.setPrivateFiles({source.path("photo.jpg")});
        // Picks a local folder as the target, the whole site and all files. Without show(), the
        // clicks act on the buttons directly.
        dialog.rbLocal->click();
        dialog.EditLocalPath->setText(target.path());
        dialog.rbPublishSite->click();
        dialog.rbPublishAll->click();
        QTest::mouseClick(dialog.btnPublish, Qt::LeftButton);
        // Waits, because the copy may not exist yet when the click returns.
        QTRY_VERIFY(QFile::exists(target.filePath("images/photo.jpg")));
        // ReadUser and WriteUser are reported as well because the test process owns the copy.
        QCOMPARE(QFile::permissions(target.filePath("images/photo.jpg")),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QVERIFY(QFile::permissions(target.filePath("images/logo.gif"))
                    .testFlag(QFile::ReadOther)); // other files as web servers need them
        QVERIFY2(m_messages.join('\n').contains(source.path("photo.jpg")),
                 qPrintable(m_messages.join('\n')));
    }

    void publishIntoAFolder()
    {
        FakePublishPages pages({"index", "page2"}, {"", ""}, 0);
        FakePublishSource source;
        QTemporaryDir target;
        TfrmPublish dialog(&pages, &source, "/home/someone/sites/demo.wss");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.rbLocal->click();
        dialog.EditLocalPath->setText(target.path());
        dialog.rbPublishSite->click();
        dialog.rbPublishAll->click();
        // With the backup ticked, the project is copied beside the pages under the file name of
        // SiteFileName, here demo.wss.
        dialog.cbBackup->setChecked(true);
        QVERIFY(dialog.btnPublish->isEnabled());
        QTest::mouseClick(dialog.btnPublish, Qt::LeftButton);
        QTRY_VERIFY(QFile::exists(target.filePath("index.html")));
        QVERIFY(QFile::exists(target.filePath("page2.html")));
        QVERIFY(QFile::exists(target.filePath("images/logo.gif")));
        QVERIFY(QFile::exists(target.filePath("files/doc.pdf")));
        QVERIFY(QFile::exists(target.filePath("demo.wss")));
        // Messages may appear, but none may report a failure.
        QVERIFY2(m_messages.isEmpty() || !m_messages.join('\n').contains("Failed"),
                 qPrintable(m_messages.join('\n')));
    }

    // "Only changed files" and "Delete files the site no longer has" into a folder: files with
    // the same bytes stay as they are, changed ones are copied, orphans are shown, then
    // deleted; the options are kept for the next time.
    void publishChangesIntoAFolder()
    {
        FakePublishPages pages({"index", "page2"}, {"", ""}, 0);
        FakePublishSource source;
        QTemporaryDir target;
        // With tick set, the first publish chooses the target and options. Otherwise the dialog
        // must open with the options remembered from the last run.
        auto publish = [&](bool tick) {
            TfrmPublish dialog(&pages, &source, "/home/someone/sites/demo.wss");
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            if (tick) {
                dialog.rbLocal->click();
                dialog.EditLocalPath->setText(target.path());
                dialog.rbPublishSite->click();
                dialog.rbPublishAll->click();
                dialog.cbChangedOnly->setChecked(true);
                dialog.cbDeleteOrphans->setChecked(true);
            } else {
                QVERIFY(dialog.cbChangedOnly->isChecked());
                QVERIFY(dialog.cbDeleteOrphans->isChecked());
                QVERIFY(!dialog.cbStaged->isChecked());
            }
            QTest::mouseClick(dialog.btnPublish, Qt::LeftButton);
            QTRY_VERIFY(!dialog.isVisible());
        };
        publish(true);
        const QString logo = target.filePath("images/logo.gif");
        // logo.gif's time is moved ten days back while its bytes stay the same. The unchanged time
        // after the second run shows that equal files are not copied again.
        const QDateTime old = QDateTime::currentDateTime().addDays(-10);
        {
            QFile file(logo);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        // photo.jpg on the target is cut to 10 bytes, so the second run must copy it again at its
        // source size of 3000 bytes.
        QVERIFY(QFile::resize(target.filePath("images/photo.jpg"), 10));
        // Dropping doc.pdf from the source makes its published copy an orphan of the second run.
        source.files.removeIf([](const TPublishFile &file) { return file.target == "doc.pdf"; });
        // Cleared so that the later check sees only what the second run showed.
        m_messages.clear();

        publish(false);
        QCOMPARE(QFileInfo(logo).lastModified(), old);
        QCOMPARE(QFileInfo(target.filePath("images/photo.jpg")).size(), 3000);
        QVERIFY2(m_messages.join('\n').contains("files/doc.pdf"),
                 qPrintable(m_messages.join('\n')));
        QVERIFY(!QFile::exists(target.filePath("files/doc.pdf")));
        // photo.zip is still in the source, so it must survive the orphan deletion in the same
        // folder.
        QVERIFY(QFile::exists(target.filePath("files/photo.zip")));
    }
};

// A full application is created because the tests show widgets. The QPA platform is set outside
// this file.
QTEST_MAIN(TestPublishWindows)
#include "tst_publishwindows.moc"
