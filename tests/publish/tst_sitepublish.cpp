// Publishing a real site into a folder: the backup beside the pages, the subfolder names, and a
// disk that fills up on the way.
#include "../common/RecordingMessages.h"
#include "../common/TestFiles.h"
#include "../common/TestHome.h"
#include "cwLocalPublish.h"
#include "cwSitePublishSource.h"
#include "dwWebSite.h"
#include "gwErrors.h"
#include "gwFolders.h"
#include "gwMessages.h"

#include <QDirIterator>
#include <QtTest>

#include <csignal>
#include <optional>
#include <sys/resource.h>

namespace {

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A site whose page background and element picture have the same file name (different
// pictures in different folders). Classic HTML, whose markup the tests read.
std::unique_ptr<TXMLWebSite> SameNamesSite(const QTemporaryDir &dir)
{
    WriteBytes(dir.filePath("a/x.gif"), "GIF89a background");
    WriteBytes(dir.filePath("b/x.gif"), "GIF89a element picture");
    auto site = std::make_unique<TXMLWebSite>();
    site->NewSite();
    site->SetClassicOutput(true);
    auto page = site->NewPage();
    page->SetName("index");
    page->SetAttr("bgimage", dir.filePath("a/x.gif"));
    page->SetAttr("bgpreview", dir.filePath("a/x.gif"));
    auto image = page->NewComponent(ctImage);
    image->SetAttr("src", dir.filePath("b/x.gif"));
    image->SetAttr("previewfile", dir.filePath("b/x.gif"));
    page->AddComponent(std::move(image));
    site->AddPage(std::move(page));
    return site;
}

// A site of one page showing the picture `path` (none when empty), in Classic HTML.
std::unique_ptr<TXMLWebSite> PictureSite(const QString &path)
{
    auto site = std::make_unique<TXMLWebSite>();
    site->NewSite();
    site->SetClassicOutput(true);
    auto page = site->NewPage();
    page->SetName("index");
    if (!path.isEmpty()) {
        auto image = page->NewComponent(ctImage);
        image->SetAttr("src", path);
        image->SetAttr("previewfile", path);
        page->AddComponent(std::move(image));
    }
    site->AddPage(std::move(page));
    return site;
}

// A folder publication of site into folder with orphan deletion; the run is returned.
std::unique_ptr<TLocalPublish> PublishInto(TXMLWebSite &site, const QString &folder,
                                           bool backup = false)
{
    TSitePublishSource source(site);
    auto local = std::make_unique<TLocalPublish>();
    local->Folder = folder;
    local->ResourceDir = "images";
    local->DownloadDir = "files";
    local->SiteFileName = QFileInfo(folder).path() + "/site.wss";
    local->Source = &source;
    local->Backup = backup;
    local->DeleteOrphans = true;
    local->run();
    local->Source = nullptr;
    return local;
}

} // namespace

class TestSitePublish : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    QStringList m_messages;
    std::unique_ptr<TMessageService> m_previous;

private slots:
    void initTestCase()
    {
        PrepareTestHome(m_home);
        m_previous = SetMessageService(
            std::make_unique<TRecordingMessages>(&m_messages, TMessageService::Yes));
    }
    void cleanupTestCase() { SetMessageService(std::move(m_previous)); }
    void init() { m_messages.clear(); }

    // The backup names its pictures as the pages do: the page shows the element's picture,
    // and the backup refers to the same files.
    void backupKeepsThePagesNames()
    {
        QTemporaryDir dir;
        auto site = SameNamesSite(dir);
        TSitePublishSource source(*site);
        TLocalPublish local;
        local.Folder = dir.filePath("out");
        QVERIFY(QDir().mkpath(local.Folder));
        local.ResourceDir = "images";
        local.DownloadDir = "files";
        local.SiteFileName = dir.filePath("site.wss");
        local.Source = &source;
        QVERIFY(local.run());
        const QByteArray page = ReadTestFile(dir.filePath("out/index.html"));
        const QByteArray backup = ReadTestFile(dir.filePath("out/site.wss"));
        // The element's picture went first into the list, the background got the next name.
        QVERIFY(page.contains("src=\"images/x.gif\""));
        QCOMPARE(ReadTestFile(dir.filePath("out/images/x.gif")),
                 QByteArray("GIF89a element picture"));
        QCOMPARE(ReadTestFile(dir.filePath("out/images/x1.gif")), QByteArray("GIF89a background"));
        QVERIFY2(backup.contains("src=\"WSB://images\\x.gif\""), backup.constData());
        QVERIFY2(backup.contains("bgimage=\"WSB://images\\x1.gif\""), backup.constData());
    }

    // The pages follow the site's own choice of output, as the editor's Publish does, unless
    // the caller overrides it (the command line's --output).
    void pagesFollowTheSitesOutput_data()
    {
        QTest::addColumn<QString>("site"); // the site's output attribute; "-" none
        QTest::addColumn<int>("override");
        QTest::addColumn<QByteArray>("doctype");
        const QByteArray classic
            = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";
        const QByteArray standards = "<!DOCTYPE html>";
        const int site = int(TPageOutput::Site);
        QTest::newRow("older site") << "-" << site << standards;
        QTest::newRow("classic site") << "classic" << site << classic;
        QTest::newRow("standards site") << "standards" << site << standards;
        QTest::newRow("classic site, standards asked")
            << "classic" << int(TPageOutput::Standards) << standards;
        QTest::newRow("standards site, classic asked")
            << "standards" << int(TPageOutput::Classic) << classic;
    }
    void pagesFollowTheSitesOutput()
    {
        QFETCH(QString, site);
        QFETCH(int, override);
        QTemporaryDir dir;
        auto web = PictureSite({});
        web->Root().remove_attribute("output");
        if (site != "-")
            web->SetAttr("output", site);
        TSitePublishSource source(*web);
        source.output = TPageOutput(override);
        for (const bool allPages : {true, false}) {
            const QString folder = dir.filePath(allPages ? "all" : "one");
            QVERIFY(QDir().mkpath(folder));
            source.writePages(folder, allPages, "images", "files");
            QFile page(folder + "/index.html");
            QVERIFY(page.open(QIODevice::ReadOnly));
            QTEST(page.readLine().trimmed(), "doctype");
        }
    }

    // Subfolder names typed in the dialog are one folder inside the publish folder.
    void subfolderNamesStayInside()
    {
        QTemporaryDir dir;
        auto site = SameNamesSite(dir);
        TSitePublishSource source(*site);
        TLocalPublish local;
        local.Folder = dir.filePath("d1/d2/out");
        QVERIFY(QDir().mkpath(local.Folder));
        local.ResourceDir = "../../images";
        local.DownloadDir = dir.filePath("files");
        local.SiteFileName = dir.filePath("site.wss");
        local.Source = &source;
        QVERIFY(local.run());
        QVERIFY(QFileInfo(local.Folder + "/___.._images/x.gif").isFile());
        QVERIFY(!QFileInfo::exists(dir.filePath("d1/images")));
        QVERIFY(!QFileInfo::exists(dir.filePath("images")));
        QCOMPARE(QDir(dir.filePath("d1")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList {"d2"});
    }

    // A source missing for a while keeps its published copy and its name: no other picture
    // takes it, nothing is deleted as an orphan, and the run names it.
    void missingSourceKeepsItsName_data()
    {
        QTest::addColumn<QString>("gone");
        QTest::newRow("the first of two same-named pictures") << "b/x.gif";
        QTest::newRow("the second of two same-named pictures") << "a/x.gif";
    }
    void missingSourceKeepsItsName()
    {
        QFETCH(QString, gone);
        QTemporaryDir dir;
        auto site = SameNamesSite(dir);
        const QString out = dir.filePath("out");
        QVERIFY(QDir().mkpath(out));
        PublishInto(*site, out);
        const QByteArray page = ReadTestFile(out + "/index.html");
        QVERIFY(QFile::remove(dir.filePath(gone)));

        const auto second = PublishInto(*site, out);
        QCOMPARE(second->Missing, QStringList {dir.filePath(gone)});
        QCOMPARE(second->DeletedOrphans, QStringList {});
        QCOMPARE(ReadTestFile(out + "/index.html"), page);
        QCOMPARE(ReadTestFile(out + "/images/x.gif"), QByteArray("GIF89a element picture"));
        QCOMPARE(ReadTestFile(out + "/images/x1.gif"), QByteArray("GIF89a background"));
    }

    // Orphan deletion deletes only files of earlier runs that the site no longer has, inside
    // the folder, and says what it did.
    void orphanDeletion_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("deleted");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("stays"); // relative to the temporary folder
        QTest::newRow("picture removed") << "remove" << QStringList {"images/Logo.gif"} << ""
                                         << "";
        QTest::newRow("name differs only in letter case")
            << "lower case" << QStringList {} << "same name in other letter case"
            << "out/images/Logo.gif";
        QTest::newRow("backup left out") << "no backup" << QStringList {} << ""
                                         << "out/site.wss";
        QTest::newRow("already gone") << "gone" << QStringList {} << "images/Logo.gif is gone"
                                      << "";
        QTest::newRow("changed since it was published")
            << "edited" << QStringList {"images/Logo.gif"}
            << "images/Logo.gif changed since it was published"
            << "";
        QTest::newRow("subfolder replaced by a link")
            << "link" << QStringList {} << "is a symbolic link"
            << "elsewhere/Logo.gif";
    }
    void orphanDeletion()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, deleted);
        QFETCH(QString, note);
        QFETCH(QString, stays);
        QTemporaryDir dir;
        WriteBytes(dir.filePath("Logo.gif"), "GIF89a logo");
        auto site = PictureSite(dir.filePath("Logo.gif"));
        const QString out = dir.filePath("out");
        QVERIFY(QDir().mkpath(out));
        PublishInto(*site, out, true);
        QVERIFY(QFile::exists(out + "/images/Logo.gif"));
        QVERIFY(QFile::exists(out + "/site.wss"));

        if (change == "lower case") {
            QVERIFY(QFile::rename(dir.filePath("Logo.gif"), dir.filePath("logo.gif")));
            site = PictureSite(dir.filePath("logo.gif"));
        } else if (change != "no backup") {
            site = PictureSite({});
        }
        if (change == "gone")
            QVERIFY(QFile::remove(out + "/images/Logo.gif"));
        if (change == "edited")
            WriteBytes(out + "/images/Logo.gif", "GIF89a changed by hand");
        if (change == "link") {
            QVERIFY(QDir(out + "/images").removeRecursively());
            WriteBytes(dir.filePath("elsewhere/Logo.gif"), "someone else's");
            QVERIFY(QFile::link(dir.filePath("elsewhere"), out + "/images"));
        }
        const auto second = PublishInto(*site, out, change != "no backup");
        QCOMPARE(second->DeletedOrphans, deleted);
        for (const QString &path : deleted)
            QVERIFY(!QFile::exists(out + "/" + path));
        if (!note.isEmpty())
            QVERIFY2(second->Notes.join('\n').contains(note), qPrintable(second->Notes.join('\n')));
        if (!stays.isEmpty())
            QVERIFY(QFile::exists(dir.filePath(stays)));
        // What is gone or deleted is no orphan of the next run.
        const auto third = PublishInto(*site, out, change != "no backup");
        if (change != "link")
            QCOMPARE(third->Orphans, QStringList {});
    }

    // A run removes the temporary files runs killed while writing left in the folder, but not
    // while another run writes there.
    void leftoverTemporaryFiles_data()
    {
        QTest::addColumn<bool>("otherRun");
        QTest::newRow("no other run") << false;
        QTest::newRow("another run writes there") << true;
    }
    void leftoverTemporaryFiles()
    {
        QFETCH(bool, otherRun);
        QTemporaryDir dir;
        auto site = SameNamesSite(dir);
        const QString out = dir.filePath("out");
        const QStringList leftovers {out + "/.~AB12C.tmp", out + "/images/.~00V0Q.tmp"};
        for (const QString &path : leftovers)
            WriteBytes(path, "half");
        WriteBytes(out + "/.~mine.tmp", "a file of the user's");
        std::optional<TOutputFolderLock> other;
        if (otherRun)
            other.emplace(out, QStringList {});
        PublishInto(*site, out);
        for (const QString &path : leftovers)
            QCOMPARE(QFile::exists(path), otherRun);
        QVERIFY(QFile::exists(out + "/.~mine.tmp"));
    }

    // A disk that fills up during a folder publish with backup: the failure is reported and
    // the project beside the pages is either the old file or a whole new one, never empty.
    void fullDiskIsReported()
    {
        QTemporaryDir dir;
        auto site = SameNamesSite(dir);
        site->SetAttr("big", QString(300000, u'x'));
        TSitePublishSource source(*site);
        TLocalPublish local;
        local.Folder = dir.filePath("out");
        QVERIFY(QDir().mkpath(local.Folder));
        WriteTestFile(dir.filePath("out/site.wss"), "<site old/>");
        local.ResourceDir = "images";
        local.SiteFileName = dir.filePath("site.wss");
        local.Source = &source;
        rlimit saved;
        getrlimit(RLIMIT_FSIZE, &saved);
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 100000;
        setrlimit(RLIMIT_FSIZE, &small);
        bool failed = false;
        try {
            local.run();
        } catch (const EQuillError &) {
            failed = true;
        }
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        QVERIFY(failed);
        QVERIFY(m_messages.contains("Save Failed! "));
        QCOMPARE(ReadTestFile(dir.filePath("out/site.wss")), QByteArray("<site old/>"));
    }
};

QTEST_GUILESS_MAIN(TestSitePublish)
#include "tst_sitepublish.moc"
