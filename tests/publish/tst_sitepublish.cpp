// Publishing a real site into a folder: the backup beside the pages, the subfolder names, and a
// disk that fills up on the way.
#include "../common/RecordingMessages.h"
#include "../common/TestFiles.h"
#include "../common/TestHome.h"
#include "cwLocalPublish.h"
#include "cwSitePublishSource.h"
#include "dwWebSite.h"
#include "gwErrors.h"
#include "gwMessages.h"

#include <QDirIterator>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// A site whose page background and element picture have the same file name (different
// pictures in different folders).
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

std::unique_ptr<TXMLWebSite> SameNamesSite(const QTemporaryDir &dir)
{
    WriteBytes(dir.filePath("a/x.gif"), "GIF89a background");
    WriteBytes(dir.filePath("b/x.gif"), "GIF89a element picture");
    auto site = std::make_unique<TXMLWebSite>();
    site->NewSite();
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
