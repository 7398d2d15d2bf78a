// An export that holds its drawn pictures in memory (as the command line's export does) writes
// the same files and bytes as one that goes through the work folder, whatever the render cache
// holds (nothing, every drawing, entries removed or damaged), and puts no picture into the
// work folder.
#include "../common/TestFiles.h"
#include "cwExportSite.h"
#include "cwPublishRun.h"
#include "dwWebSite.h"
#include "gwErrors.h"
#include "gwFolders.h"
#include "gwHeldFiles.h"
#include "gwRenderCache.h"
#include "gwRenderServices.h"
#include "gwServices.h"

#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

// Shapes that look alike, art texts that look alike, two bars of buttons, a script's picture
// restored from the project.
const char kSite[]
    = "<site sitename=\"Held\"><css/>"
      "<page id=\"p1\" name=\"index\" pageindex=\"0\"><body>"
      "<Component id=\"s1\" type=\"4\" left=\"0\" top=\"0\" width=\"60\" height=\"30\" "
      "fillstyle=\"9\" fromcolor=\"#ff0000\" tocolor=\"#0000ff\"/>"
      "<Component id=\"s2\" type=\"4\" left=\"0\" top=\"40\" width=\"60\" height=\"30\" "
      "fillstyle=\"9\" fromcolor=\"#ff0000\" tocolor=\"#0000ff\"/>"
      "<Component id=\"r1\" type=\"10\" left=\"0\" top=\"80\" width=\"40\" height=\"20\" "
      "shapetype=\"1\" fromcolor=\"#336699\" filename=\"round1\"/>"
      "<Component id=\"a1\" type=\"19\" left=\"0\" top=\"120\" width=\"10\" height=\"10\" "
      "text=\"Hi\" fontname=\"Arial\" fontsize=\"18\" filename=\"art1\"/>"
      "<Component id=\"n1\" type=\"5\" left=\"0\" top=\"160\" width=\"10\" height=\"10\" "
      "navwidth=\"60\" navheight=\"20\" navcount=\"2\" navtext0=\"One\" navtext1=\"Two\" "
      "fontname=\"Arial\" fontsize=\"9\" filename=\"nav1\"/>"
      "</body></page>"
      "<page id=\"p2\" name=\"second\" pageindex=\"1\"><body>"
      "<Component id=\"a2\" type=\"19\" left=\"0\" top=\"0\" width=\"10\" height=\"10\" "
      "text=\"Hi\" fontname=\"Arial\" fontsize=\"18\" filename=\"art2\"/>"
      "<Component id=\"e1\" type=\"11\" left=\"0\" top=\"40\" width=\"30\" height=\"20\" "
      "shapetype=\"2\" filename=\"ellipse1\"/>"
      "<Component id=\"j1\" type=\"8\" left=\"0\" top=\"120\" width=\"10\" height=\"10\" "
      "jspaser=\"4\" paramdata=\"R0lGODlhAQABAAAAACw=\" filename=\"script1\"/>"
      "<Component id=\"n2\" type=\"5\" left=\"0\" top=\"80\" width=\"10\" height=\"10\" "
      "navwidth=\"50\" navheight=\"20\" navcount=\"1\" navtext0=\"Three\" "
      "fontname=\"Arial\" fontsize=\"9\" filename=\"nav2\"/>"
      "</body></page></site>";

// Six pages of drawings, so that pages are drawn ahead of the one being written; on the third
// a shape too large to draw (found while it is drawn), on the fifth a bar too large (found
// before it is drawn).
QByteArray manyPages()
{
    QByteArray site = "<site sitename=\"Ahead\"><css/>";
    for (int p = 0; p < 6; ++p) {
        const QByteArray n = QByteArray::number(p);
        site += "<page id=\"p" + n + "\" name=\"page" + n + "\" pageindex=\"" + n + "\"><body>";
        for (int e = 0; e < 4; ++e) {
            const QByteArray id = n + "_" + QByteArray::number(e);
            const QByteArray width = (p == 2 && e == 1) ? "9000" : QByteArray::number(30 + e);
            site += "<Component id=\"s" + id + "\" type=\"4\" left=\"0\" top=\"0\" width=\"" + width
                + "\" height=\"20\" fillstyle=\"" + QByteArray::number(1 + (p + e) % 18)
                + "\" fromcolor=\"#ff0000\" tocolor=\"#00" + n + "0ff\" filename=\"s" + id + "\"/>";
        }
        site += "<Component id=\"a" + n
            + "\" type=\"19\" left=\"0\" top=\"50\" width=\"10\" "
              "height=\"10\" text=\"Page "
            + n
            + "\" fontname=\"Arial\" fontsize=\"14\" "
              "filename=\"art"
            + n + "\"/>";
        site += "<Component id=\"n" + n
            + "\" type=\"5\" left=\"0\" top=\"90\" width=\"10\" "
              "height=\"10\" navwidth=\""
            + QByteArray(p == 4 ? "9000" : "50")
            + "\" navheight=\"20\" navcount=\"1\" navtext0=\"Go " + n
            + "\" fontname=\"Arial\" "
              "fontsize=\"9\" filename=\"nav"
            + n + "\"/>";
        site += "</body></page>";
    }
    return site + "</site>";
}

void useCache(const QString &folder, int megabytes)
{
    qputenv("QUILLMARK_CACHE", folder.toUtf8());
    qputenv("QUILLMARK_RENDER_CACHE_MB", QByteArray::number(megabytes));
    TRenderCache::ResetInstance();
}

} // namespace

class TestHeldExport : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_project;

    // The project read afresh and exported into out, in a work folder of its own.
    bool exportInto(const QString &out, bool held, QStringList *unmade = nullptr)
    {
        DeleteWorkFolder();
        MakeWorkFolder();
        TXMLWebSite site;
        if (site.LoadFromFile(m_project) != 1)
            return false;
        TPublishRun run;
        run.settings = TPublishSettings::FromConfig();
        TPublishRunScope scope(run);
        std::optional<THeldFilesScope> pictures;
        if (held)
            pictures.emplace();
        TExportFileList files;
        TExportReport report;
        try {
            if (!QDir().mkpath(out))
                return false;
            report = ExportSite(site, out + "/", run.settings.subDir, files, true,
                                run.settings.dlSubDir);
        } catch (const EQuillError &error) {
            qWarning("%s", qPrintable(error.message()));
            return false;
        }
        if (unmade) {
            *unmade = report.unmade;
            return report.failed.isEmpty() && report.missing.isEmpty();
        }
        return report.failed.isEmpty() && report.missing.isEmpty() && report.unmade.isEmpty();
    }

private slots:
    void initTestCase()
    {
        qputenv("QUILLMARK_HOME", m_dir.filePath("home").toUtf8());
        ResetFolders();
        SetupFolders();
        InstallRenderServices();
        SetDrawingThreads(2);
        m_project = m_dir.filePath("held.wss");
        QFile file(m_project);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kSite);
    }

    void cleanupTestCase() { DeleteWorkFolder(); }

    void sameFilesAsThroughTheWorkFolder_data()
    {
        QTest::addColumn<QString>("cache");
        QTest::newRow("no cache") << "off";
        QTest::newRow("cold cache") << "cold";
        QTest::newRow("warm cache") << "warm";
        QTest::newRow("entries removed") << "removed";
        QTest::newRow("entries damaged") << "damaged";
    }
    void sameFilesAsThroughTheWorkFolder()
    {
        QFETCH(QString, cache);
        QTemporaryDir out, cacheDir;
        useCache(cacheDir.path(), 0);
        QVERIFY(exportInto(out.filePath("reference"), false));
        const QMap<QString, QByteArray> reference
            = ReadTestTree(out.filePath("reference"), QDir::Hidden);
        // Two pages, two shapes, round and ellipse, two art texts, the buttons, the script's.
        QCOMPARE(reference.size(), 2 + 2 + 1 + 1 + 2 + 4 + 2 + 1);

        useCache(cacheDir.path(), cache == "off" ? 0 : 64);
        if (cache != "off" && cache != "cold")
            QVERIFY(exportInto(out.filePath("first"), true));
        const QStringList entries = QDir(cacheDir.path()).entryList({"*.qrc"}, QDir::Files);
        for (const QString &name : entries) {
            const QString entry = cacheDir.filePath(name);
            if (cache == "removed") {
                QVERIFY(QFile::remove(entry));
            } else if (cache == "damaged") {
                QFile file(entry);
                QVERIFY(file.open(QIODevice::ReadWrite));
                QByteArray bytes = file.readAll();
                bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x20);
                QVERIFY(file.seek(0));
                QCOMPARE(file.write(bytes), bytes.size());
            }
        }

        QVERIFY(exportInto(out.filePath("held"), true));
        QCOMPARE(ReadTestTree(out.filePath("held"), QDir::Hidden), reference);
        QCOMPARE(QDir(WorkFolder()).entryList(QDir::Files | QDir::Hidden), QStringList {".owner"});
        if (cache != "off")
            QVERIFY(QDir(cacheDir.path()).entryList({"*.qrc"}, QDir::Files).size() >= 5);

        // Again into the same folder: every file replaced by the same bytes, nothing added.
        QVERIFY(exportInto(out.filePath("held"), true));
        QCOMPARE(ReadTestTree(out.filePath("held"), QDir::Hidden), reference);
    }

    // The next pages are drawn while a page is written: the site, the placeholders of the
    // pictures that could not be made and the report of them, in page order, are those of a
    // run that draws one picture after the other.
    void pagesDrawnAheadAsOneByOne_data()
    {
        QTest::addColumn<int>("cacheMegabytes");
        QTest::addColumn<bool>("held");
        QTest::newRow("no cache, held") << 0 << true;
        QTest::newRow("cold cache, held") << 64 << true;
        QTest::newRow("cold cache, work folder") << 64 << false;
    }
    void pagesDrawnAheadAsOneByOne()
    {
        QFETCH(int, cacheMegabytes);
        QFETCH(bool, held);
        const QString project = m_project;
        m_project = m_dir.filePath("ahead.wss");
        {
            QFile file(m_project);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(manyPages());
        }
        QTemporaryDir out, serialCache, parallelCache;
        QStringList serialUnmade, parallelUnmade;
        SetDrawingThreads(1);
        useCache(serialCache.path(), cacheMegabytes);
        const bool serialDone = exportInto(out.filePath("serial"), held, &serialUnmade);
        SetDrawingThreads(2);
        useCache(parallelCache.path(), cacheMegabytes);
        const bool parallelDone = exportInto(out.filePath("parallel"), held, &parallelUnmade);
        m_project = project;
        QVERIFY(serialDone);
        QVERIFY(parallelDone);

        const QMap<QString, QByteArray> serial = ReadTestTree(out.filePath("serial"), QDir::Hidden);
        QCOMPARE(serial.size(), 6 + 6 * 4 + 6 + 5 * 2 + 2); // pages, shapes, art, buttons, marks
        const QMap<QString, QByteArray> parallel
            = ReadTestTree(out.filePath("parallel"), QDir::Hidden);
        QCOMPARE(parallel.keys(), serial.keys());
        for (auto it = serial.constBegin(); it != serial.constEnd(); ++it)
            QVERIFY2(parallel.value(it.key()) == it.value(), qPrintable(it.key()));
        QCOMPARE(serialUnmade.size(), 2);
        QVERIFY2(serialUnmade.at(0).contains("s2_1"), qPrintable(serialUnmade.join('\n')));
        QVERIFY2(serialUnmade.at(1).contains("n4"), qPrintable(serialUnmade.join('\n')));
        QCOMPARE(parallelUnmade, serialUnmade);
    }
};

QTEST_MAIN(TestHeldExport)
#include "tst_heldexport.moc"
