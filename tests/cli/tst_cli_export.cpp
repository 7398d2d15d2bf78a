// Whole-site export run as a user runs it, again and again: drawn pictures keep their names and
// bytes from run to run, whether drawn afresh or taken from the render cache, and a re-export
// into the same folder overwrites instead of adding files.
#include "../common/TestFiles.h"

#include <QtTest>

namespace {

// Two pages of drawn elements: shapes of the three kinds, an art text and a bar, written as
// Classic HTML.
QByteArray site(bool withSecondShape)
{
    QByteArray xml = "<site sitename=\"Drawn\" output=\"classic\"><css/>"
                     "<page id=\"p1\" name=\"index\" pageindex=\"0\"><body>"
                     "<Component id=\"s1\" type=\"4\" left=\"0\" top=\"0\" width=\"60\" "
                     "height=\"30\" fillstyle=\"9\" fromcolor=\"#ff0000\" tocolor=\"#0000ff\"/>";
    if (withSecondShape)
        xml += "<Component id=\"s2\" type=\"4\" left=\"0\" top=\"40\" width=\"50\" "
               "height=\"20\" fillstyle=\"3\" fromcolor=\"#00ff00\" spborder=\"1\"/>";
    xml += "<Component id=\"r1\" type=\"10\" left=\"0\" top=\"80\" width=\"40\" height=\"20\" "
           "shapetype=\"1\" fromcolor=\"#336699\" filename=\"round1\"/>"
           "<Component id=\"a1\" type=\"19\" left=\"0\" top=\"120\" width=\"10\" height=\"10\" "
           "text=\"Hi\" fontname=\"Arial\" fontsize=\"18\" filename=\"art1\"/>"
           "</body></page>"
           "<page id=\"p2\" name=\"second\" pageindex=\"1\"><body>"
           "<Component id=\"s3\" type=\"4\" left=\"0\" top=\"0\" width=\"30\" height=\"30\" "
           "fillstyle=\"9\" fromcolor=\"#123456\"/>"
           "<Component id=\"e1\" type=\"11\" left=\"0\" top=\"40\" width=\"30\" height=\"20\" "
           "shapetype=\"2\" filename=\"ellipse1\"/>"
           "<Component id=\"n1\" type=\"5\" left=\"0\" top=\"80\" width=\"10\" height=\"10\" "
           "navwidth=\"60\" navheight=\"20\" navcount=\"2\" navtext0=\"One\" navtext1=\"Two\" "
           "fontname=\"Arial\" fontsize=\"9\" filename=\"nav1\"/>"
           "</body></page></site>";
    return xml;
}

} // namespace

class TestCliExport : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString writeSite(bool withSecondShape)
    {
        const QString path = m_dir.filePath("drawn.wss");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(site(withSecondShape));
        return path;
    }

    // quillmark-cli export with its own user folder (and so its own render cache).
    bool exportSite(const QString &project, const QString &out, const QString &home)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUILLMARK_HOME", m_dir.filePath(home));
        env.remove("QUILLMARK_CACHE");
        env.remove("QUILLMARK_RENDER_CACHE_MB");
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUILL_CLI), {"export", project, m_dir.filePath(out)});
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return false;
        }
        if (process.exitCode() != 0)
            qWarning("%s", process.readAllStandardError().constData());
        return process.exitCode() == 0;
    }

private slots:
    // Drawn afresh (a cold cache), taken from the cache, drawn again in another user's cache:
    // the same files with the same names and bytes each time.
    void drawnPicturesKeepTheirNamesAndBytes()
    {
        const QString project = writeSite(true);
        QVERIFY(exportSite(project, "cold", "home1"));
        QVERIFY(QDir(m_dir.filePath("home1/RenderCache")).count() > 2);
        QVERIFY(exportSite(project, "warm", "home1"));
        QVERIFY(exportSite(project, "other", "home2"));
        const QMap<QString, QByteArray> cold = ReadTestTree(m_dir.filePath("cold"));
        int gifs = 0;
        for (const QString &name : cold.keys())
            gifs += name.endsWith(".gif");
        QCOMPARE(gifs, 3 + 3 + 4); // three shapes, round, ellipse, art, two buttons twice
        QCOMPARE(ReadTestTree(m_dir.filePath("warm")), cold);
        QCOMPARE(ReadTestTree(m_dir.filePath("other")), cold);
    }

    // Exported again into the same folder, unchanged or with a shape removed: every file is
    // overwritten in place, none is added, none is deleted.
    void reExportAddsNoFiles()
    {
        const QString project = writeSite(true);
        QVERIFY(exportSite(project, "again", "home3"));
        const QMap<QString, QByteArray> first = ReadTestTree(m_dir.filePath("again"));
        QVERIFY(exportSite(project, "again", "home3"));
        QCOMPARE(ReadTestTree(m_dir.filePath("again")), first);
        QVERIFY(exportSite(writeSite(false), "again", "home3"));
        const QMap<QString, QByteArray> second = ReadTestTree(m_dir.filePath("again"));
        QCOMPARE(second.keys(), first.keys());
        // What the folder holds now is what a fresh export of the changed site gives, plus
        // the removed shape's picture, left in place.
        QVERIFY(exportSite(writeSite(false), "fresh", "home3"));
        const QMap<QString, QByteArray> fresh = ReadTestTree(m_dir.filePath("fresh"));
        QCOMPARE(fresh.size(), first.size() - 1);
        for (auto it = fresh.cbegin(); it != fresh.cend(); ++it)
            QCOMPARE(second.value(it.key()), it.value());
    }

    // Pictures go from the render cache into the written site as copies: editing them there
    // leaves the cache as it was, and entries that are gone or damaged are drawn again, so
    // the next export writes the same bytes either way.
    void writtenSiteAndCacheStayApart_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("written pictures edited") << "edit";
        QTest::newRow("cache entries removed") << "remove";
        QTest::newRow("cache entries damaged") << "damage";
    }
    void writtenSiteAndCacheStayApart()
    {
        QFETCH(QString, change);
        const QString project = writeSite(true);
        const QString home = "apart-" + change;
        const QString first = "first-" + change;
        QVERIFY(exportSite(project, first, home));
        const QMap<QString, QByteArray> written = ReadTestTree(m_dir.filePath(first));
        const QString cacheFolder = m_dir.filePath(home + "/RenderCache");
        const QMap<QString, QByteArray> cache = ReadTestTree(cacheFolder);
        QVERIFY(cache.size() > 2);
        if (change == "edit") {
            for (const QString &name : written.keys()) {
                QFile file(m_dir.filePath(first + "/" + name));
                QVERIFY(name.endsWith(".gif") || name.endsWith(".html"));
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
                file.write("edited");
            }
            QCOMPARE(ReadTestTree(cacheFolder), cache);
        } else {
            for (const QString &name : cache.keys()) {
                QFile file(cacheFolder + "/" + name);
                if (change == "remove") {
                    QVERIFY(file.remove());
                    continue;
                }
                QByteArray bytes = cache.value(name);
                bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x20);
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(bytes);
            }
        }
        QVERIFY(exportSite(project, "second-" + change, home));
        QCOMPARE(ReadTestTree(m_dir.filePath("second-" + change)), written);
        QCOMPARE(ReadTestTree(cacheFolder).keys(), cache.keys());
    }
};

QTEST_GUILESS_MAIN(TestCliExport)
#include "tst_cli_export.moc"
