/*
 * Tests the publish dialog's rules and local folder publishing without any window.
 * TPublishDialogRules runs over FakePublishPages and a Publish.dat in a temporary folder, and
 * TLocalPublish runs over FakePublishSource. Before each test, init swaps the process-wide message
 * service for a recorder that answers Yes and the password store for an in-memory one; cleanup
 * puts both originals back. Questions the code asks therefore land in m_messages, and a test can
 * change the answer by calling answer again.
 */
#include "../common/RecordingMessages.h"
#include "FakePublishPages.h"
#include "FakePublishSource.h"
#include "cwLocalPublish.h"
#include "cwPasswordStore.h"
#include "cwPublishDialogRules.h"
#include "gwMessages.h"

#include <QtTest>

namespace {

// A profile with only its name and host set; for example "S1" gets host "S1.example.com".
TFTPSiteInfo site(const QString &name)
{
    TFTPSiteInfo info;
    info.ProfileName = name;
    info.Host = name + ".example.com";
    return info;
}

} // namespace

class TestPublishDialog : public QObject
{
    Q_OBJECT
    QStringList m_messages;
    // Holds the original service from the first swap in a test only. When a test calls answer
    // again, the first recorder is dropped and cleanup still restores the original.
    std::unique_ptr<TMessageService> m_previousMessages;
    std::unique_ptr<TPasswordStore> m_previousStore;

    void answer(int button)
    {
        auto previous
            = SetMessageService(std::make_unique<TRecordingMessages>(&m_messages, button));
        if (!m_previousMessages)
            m_previousMessages = std::move(previous);
    }

private slots:
    void init()
    {
        m_messages.clear();
        answer(TMessageService::Yes);
        m_previousStore = SetPasswordStore(std::make_unique<TMemoryPasswordStore>());
    }
    void cleanup()
    {
        // Moving the saved services out leaves the members empty, so the next init's answer stores
        // the original again.
        SetMessageService(std::move(m_previousMessages));
        SetPasswordStore(std::move(m_previousStore));
    }

    void openingSelectsTheLastChoice_data()
    {
        QTest::addColumn<int>("publishType");
        QTest::addColumn<QString>("lastChoice");
        QTest::addColumn<QString>("lastPath");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("publishEnabled");
        // publishType 1 is remote and 0 is local. A remote choice matches regardless of case, so
        // "BETA" selects index 1. An unknown "Gamma" selects -1 and disables publishing, and a
        // local choice needs a path to be enabled.
        QTest::newRow("remote, no choice") << 1 << ""
                                           << "" << 0 << true;
        QTest::newRow("remote, other case") << 1 << "BETA"
                                            << "" << 1 << true;
        QTest::newRow("remote, gone") << 1 << "Gamma"
                                      << "" << -1 << false;
        QTest::newRow("remote, named") << 1 << "Beta"
                                       << "" << 1 << true;
        QTest::newRow("local with path") << 0 << "/srv/www/"
                                         << "/srv/www/" << 0 << true;
        QTest::newRow("local without path") << 0 << ""
                                            << "" << 0 << false;
    }
    void openingSelectsTheLastChoice()
    {
        QFETCH(int, publishType);
        QFETCH(QString, lastChoice);
        QFETCH(QString, lastPath);
        QFETCH(int, selected);
        QFETCH(bool, publishEnabled);
        QTemporaryDir dir;
        QFile file(dir.filePath("Publish.dat"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two profiles: Alpha at index 0 with only a host, and Beta at index 1 with every field
        // the site information shows.
        file.write("[Alpha]\nHost=a\n[Beta]\nHost=b\nPort=2121\nRemoteFolder=www\nUserName=u\n");
        file.close();
        // Three pages with their extensions, where the third argument is the index of the current
        // page.
        FakePublishPages pages({"index", "page2", "About"}, {"", ".htm", ""}, 1);
        TPublishDialogRules rules;
        rules.Pages = &pages;
        TPublishOptions options;
        options.PublishType = publishType;
        options.LastChoice = lastChoice;
        options.LastPath = lastPath;
        rules.open(file.fileName(), options);
        QCOMPARE(rules.Selected, selected);
        QCOMPARE(rules.publishEnabled(), publishEnabled);
        QCOMPARE(rules.profileButtonsEnabled(), publishType == 1 && selected >= 0);
        // Site information comes back as host, port, folder and user.
        if (selected == 1)
            QCOMPARE(rules.siteInformation(), QStringList({"b", "2121", "www", "u"}));
        // A remote choice saves the profile's own spelling, so "BETA" is saved as "Beta", and
        // saves an empty string when nothing is selected. A local choice saves the path.
        QCOMPARE(rules.optionsToSave().LastChoice,
                 publishType == 1
                     ? (selected >= 0 ? rules.Profiles.sites.at(selected).ProfileName : QString())
                     : lastPath);
    }

    void deletingKeepsAPosition_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("selectedAfter");
        // Deleting the last item moves the selection back one; any other item keeps its index, and
        // deleting the only one leaves -1. A declined delete keeps the selection where it was.
        QTest::newRow("last of three") << 3 << 2 << int(TMessageService::Yes) << 1;
        QTest::newRow("first of three") << 3 << 0 << int(TMessageService::Yes) << 0;
        QTest::newRow("only one") << 1 << 0 << int(TMessageService::Yes) << -1;
        QTest::newRow("declined") << 3 << 1 << int(TMessageService::No) << 1;
    }
    void deletingKeepsAPosition()
    {
        QFETCH(int, count);
        QFETCH(int, deleted);
        QFETCH(int, answer);
        QFETCH(int, selectedAfter);
        // The this-> prefix is needed because the fetched local named answer hides the member
        // function.
        this->answer(answer);
        TPublishDialogRules rules;
        for (int i = 0; i < count; ++i)
            rules.Profiles.sites.append(site(QString("S%1").arg(i)));
        rules.select(deleted);
        QCOMPARE(rules.deleteSelected(), answer == TMessageService::Yes);
        QCOMPARE(rules.Selected, selectedAfter);
        QCOMPARE(rules.publishEnabled(), selectedAfter >= 0);
        // The question is asked in every row, the declined one included, with "\r\n" before the
        // quoted name.
        QCOMPARE(m_messages.last(),
                 QString("Are you sure you want to delete the remote site "
                         "settings \r\n\"S%1\"")
                     .arg(deleted));
    }

    void newProfileStartsPassive()
    {
        TPublishDialogRules rules;
        // With "New Server" and "New Server1" taken, the fresh profile is named "New Server2".
        // addProfile then selects it at the end, index 2.
        rules.Profiles.sites = {site("New Server"), site("New Server1")};
        const TFTPSiteInfo fresh = rules.newProfile();
        QCOMPARE(fresh.ProfileName, QString("New Server2"));
        QVERIFY(fresh.Passive);
        QCOMPARE(fresh.Port, 21);
        rules.addProfile(fresh);
        QCOMPARE(rules.Selected, 2);
    }

    void pageNameAndExtensionEdits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("storedExt");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("messages");
        // Each row edits page 2's name and extension; an empty column leaves that part alone. A
        // name clash that ignores case, a path separator or ".." is refused with one message each.
        // An extension containing a slash is refused with no message, and the bare "php" gains its
        // dot.
        QTest::newRow("rename") << "news"
                                << ""
                                << "news"
                                << ".htm" << true << 0;
        QTest::newRow("taken in other case") << "ABOUT"
                                             << ""
                                             << "page2"
                                             << ".htm" << false << 1;
        QTest::newRow("separator refused") << "a/b"
                                           << ""
                                           << "page2"
                                           << ".htm" << false << 1;
        QTest::newRow("dot dot refused") << ".."
                                         << ""
                                         << "page2"
                                         << ".htm" << false << 1;
        QTest::newRow("same name") << "page2"
                                   << ""
                                   << "page2"
                                   << ".htm" << false << 0;
        QTest::newRow("php without dot") << ""
                                         << "php"
                                         << "page2"
                                         << ".php" << true << 0;
        QTest::newRow("extension with slash") << ""
                                              << "x/y"
                                              << "page2"
                                              << ".htm" << false << 0;
    }
    void pageNameAndExtensionEdits()
    {
        QFETCH(QString, name);
        QFETCH(QString, ext);
        QFETCH(QString, storedName);
        QFETCH(QString, storedExt);
        QFETCH(bool, changed);
        QFETCH(int, messages);
        FakePublishPages pages({"index", "page2", "About"}, {"", ".htm", ""}, 1);
        TPublishDialogRules rules;
        rules.Pages = &pages;
        rules.Options.SitePublish = false; // the box holds only the current page
        QCOMPARE(rules.pageChoices(), QList<int> {1});
        rules.choosePage(1);
        QCOMPARE(rules.chosenExtension(), QString(".htm"));
        // Both edits run in every row, name first, and a refused edit must leave the stored value
        // untouched.
        rules.editPageName(name);
        rules.editExtension(ext);
        QCOMPARE(pages.names.at(1), storedName);
        QCOMPARE(pages.exts.at(1), storedExt);
        QCOMPARE(rules.PageNamesChanged, changed);
        QCOMPARE(m_messages.size(), messages);
        // The static focus-out rule adds the missing leading dot.
        QCOMPARE(TPublishDialogRules::extensionOnFocusOut("php"), QString(".php"));
    }

    void pageRangeClearsBackup()
    {
        FakePublishPages pages({"index", "page2", "About"}, {"", ".htm", ""}, 1);
        TPublishDialogRules rules;
        rules.Pages = &pages;
        // Narrowing to the current page clears Backup, and widening back leaves it cleared.
        rules.setPageRange(false);
        QVERIFY(!rules.Options.Backup);
        QCOMPARE(rules.pageChoices(), QList<int> {1});
        rules.setPageRange(true);
        QVERIFY(!rules.Options.Backup); // choosing all pages again does not tick it
        QCOMPARE(rules.pageChoices(), QList<int>({0, 1, 2}));
        // The box shows the page being edited, which stays the current one.
        QCOMPARE(rules.chosenExtension(), QString(".htm"));
        QCOMPARE(pages.currentPage, 1);
    }

    // Opening the dialog (and switching the range) never makes another page the current one:
    // "Publish current page" publishes the page being edited.
    void currentPageStaysCurrent_data()
    {
        QTest::addColumn<bool>("sitePublish"); // the range the dialog opens with
        QTest::newRow("opened on all pages") << true;
        QTest::newRow("opened on the current page") << false;
    }
    void currentPageStaysCurrent()
    {
        QFETCH(bool, sitePublish);
        QTemporaryDir dir;
        // Page 2 is current. The Publish.dat path does not exist, so open must work without a
        // profile file.
        FakePublishPages pages({"index", "page2", "About"}, {"", ".htm", ""}, 2);
        TPublishDialogRules rules;
        rules.Pages = &pages;
        TPublishOptions options;
        options.SitePublish = sitePublish;
        rules.open(dir.filePath("Publish.dat"), options);
        QCOMPARE(pages.currentPage, 2);
        // The chosen page follows the current page in both opening ranges.
        QCOMPARE(rules.ChosenPage, 2);
        rules.setPageRange(false);
        QCOMPARE(rules.pageChoices(), QList<int> {2});
        QCOMPARE(pages.currentPage, 2);
        rules.setPageRange(true);
        QCOMPARE(pages.currentPage, 2);
    }

    void localFolderPublishing_data()
    {
        QTest::addColumn<bool>("allPages");
        QTest::addColumn<bool>("allFiles");
        QTest::addColumn<bool>("backup");
        QTest::addColumn<QStringList>("expected");
        const QStringList pages {"index.html", "page2.html"};
        const QStringList files {"images/logo.gif", "images/photo.jpg", "images/empty.png",
                                 "files/doc.pdf",   "files/photo.zip",  "robots.txt"};
        // Expected paths are relative to the output folder. Backup adds demo.wss, all files adds
        // the resources and downloads, and the current-page rows publish only index.html.
        QTest::newRow("all, all files, backup")
            << true << true << true << pages + files + QStringList {"demo.wss"};
        QTest::newRow("all, html only") << true << false << false << pages;
        QTest::newRow("current page, all files")
            << false << true << false << QStringList {"index.html"} + files;
        QTest::newRow("current page, html only, backup")
            << false << false << true << QStringList {"index.html", "demo.wss"};
    }
    void localFolderPublishing()
    {
        QFETCH(bool, allPages);
        QFETCH(bool, allFiles);
        QFETCH(bool, backup);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        FakePublishSource source;
        TLocalPublish local;
        // "out/site" does not exist yet, so run asks to create it, and the recorder's Yes lets it
        // go on.
        local.Folder = dir.filePath("out/site");
        local.AllPages = allPages;
        local.AllFiles = allFiles;
        local.Backup = backup;
        // The resource folder ends in a backslash and the download folder has no separator, yet
        // the expected files sit under "images/" and "files/".
        local.ResourceDir = "images\\";
        local.DownloadDir = "files";
        // The backup takes its name, demo.wss, from this file name.
        local.SiteFileName = "/somewhere/demo.wss";
        local.Source = &source;
        QVERIFY(local.run());
        QCOMPARE(m_messages.size(), 1); // asked to create the missing folder
        QStringList written;
        // Collects every written file recursively as a relative path; both lists are sorted so the
        // order of writing does not matter.
        QDirIterator it(local.Folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            written << QDir(local.Folder).relativeFilePath(it.next());
        written.sort();
        expected.sort();
        QCOMPARE(written, expected);
        if (allFiles) {
            QFile logo(local.Folder + "/images/logo.gif");
            QVERIFY(logo.open(QIODevice::ReadOnly));
            // A copied resource must match the source's bytes exactly.
            QCOMPARE(logo.readAll(), source.binary());
        }
    }

    void localFolderDeclined()
    {
        // A No answer makes run fail, leaves no folder behind and records exactly the one question
        // shown below.
        answer(TMessageService::No);
        QTemporaryDir dir;
        FakePublishSource source;
        TLocalPublish local;
        local.Folder = dir.filePath("missing");
        local.Source = &source;
        QVERIFY(!local.run());
        QVERIFY(!QFileInfo::exists(local.Folder));
        QCOMPARE(m_messages,
                 QStringList {"The following directory does not exist:\r\n" + local.Folder
                              + "\r\n\r\nWould you like to create it now?"});
    }
};

QTEST_GUILESS_MAIN(TestPublishDialog)
#include "tst_publishdialog.moc"
