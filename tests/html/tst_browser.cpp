// Exported pages opened in a real browser engine (headless Chromium): every boxed element must
// render at its left, top, width and height, the pages must run without script errors, and
// rollovers must swap their picture on a hover. Projects exported through the command-line
// program (with the real renderers and rich text component) must also show every picture:
// each drawn element's GIF exists, is a GIF of the element's size and is decoded by the browser.

#include "browserProbe.h"
#include "htmlTestSupport.h"

#include "cwExportSite.h"
#include "cwRichServices.h"
#include "cwRichText.h"
#include "dwWebComponent.h"
#include "dwWebPage.h"
#include "gwCommonFunc.h"

#include <QImageReader>

namespace {

const QString kDemo = QStringLiteral(QUILL_SOURCE_DIR "/examples/demo/demo.wss");

// The size of the picture a drawn element is shown with; invalid for elements that show no
// drawn picture (or, for a picture fill, the fill picture itself).
QSize DrawnPictureSize(const TXMLWebComponent &element)
{
    const QSize box(element.GetInt("width"), element.GetInt("height"));
    switch (element.GetInt("type")) {
    case 2: case 15:
        return element.GetInt("savetopic") != 0 ? box : QSize();
    case 4:
        return element.GetInt("fillstyle") > 0 ? box : QSize();
    case 10: case 11: case 19:
        return box;
    case 5:
        return {element.GetInt("navwidth"), element.GetInt("navheight")};
    default:
        return {};
    }
}

// A text shown as a picture needs the editor's document, which only the rich text component
// writes: it is made here from the fixture's editing fragment, as the text editor would.
bool FillRichDocuments(TXMLWebSite &site)
{
    for (int i = 0; i < site.PageCount(); ++i) {
        TXMLWebPage &page = *site.Pages(i);
        for (int j = 0; j < page.ComponentCount(); ++j) {
            TXMLWebComponent &element = *page.Components(j);
            if (element.GetInt("savetopic") == 0 || !element.RichData().isEmpty())
                continue;
            TRichText text;
            text.loadFromHtml(element.HtmlCode(), EncodeAnchorLink);
            if (text.isEmpty())
                return false;
            element.SetRichData(text.saveBase64());
        }
    }
    return true;
}

} // namespace

class TestBrowser : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_temp;

private slots:
    void initTestCase()
    {
        if (!QFileInfo(kChromium).isExecutable())
            QSKIP("no Chromium at /usr/bin/chromium");
    }

    void pagesRenderAsPlaced_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<bool>("viaCli");
        QTest::addColumn<bool>("standards");
        QTest::newRow("every kind") << QStringLiteral("kinds") << false << false;
        QTest::newRow("every kind, standards output") << QStringLiteral("kinds") << false << true;
        // The command line writes what the site chose: these sites take the standards output.
        QTest::newRow("demo site, command line") << QStringLiteral("demo") << true << true;
        QTest::newRow("drawn kinds, command line") << QStringLiteral("drawn") << true << true;
    }

    void pagesRenderAsPlaced()
    {
        QFETCH(QString, project);
        QFETCH(bool, viaCli);
        QFETCH(bool, standards);
        QTemporaryDir work, out;
        std::unique_ptr<TXMLWebSite> site;
        if (viaCli) {
            QString path = kDemo;
            if (project != "demo") {
                site = LoadFixture(project, m_temp);
                QVERIFY(site);
                QVERIFY(FillRichDocuments(*site));
                path = m_temp.filePath(project + "-cli.wss");
                site->SaveToFile(path);
            }
            QProcess cli;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QUILLMARK_HOME", work.filePath("home"));
            cli.setProcessEnvironment(env);
            cli.start(QStringLiteral(QUILL_BINARY_DIR "/quillmark-cli"), {"export", path, out.path()});
            QVERIFY(cli.waitForFinished(300000));
            QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
            site = std::make_unique<TXMLWebSite>();
            QCOMPARE(site->LoadFromFile(path), 1);
        } else {
            site = LoadFixture(project, m_temp);
            QVERIFY(site);
            TPublishRunScope scope(FixtureRun(site.get(), work.path()));
            CurrentPublishRun().siteStyleText.clear();
            CurrentPublishRun().output = standards ? TPageOutput::Standards : TPageOutput::Classic;
            TExportFileList files;
            ExportSite(*site, out.path(), "images", files, true, "files");
            QVERIFY(CopyExportFile(DataComponentFolder() + "JavaScripts/ac_activex.js",
                                   out.filePath("ac_activex.js")).isEmpty());
        }

        QStringList probes;
        QHash<QString, QHash<QString, QRect>> placed;
        QHash<QString, QSize> drawn; // element id -> size of its picture(s)
        for (int i = 0; i < site->PageCount(); ++i) {
            const TXMLWebPage &page = *site->Pages(i);
            QJsonArray expected;
            QHash<QString, QRect> rects;
            for (int j = 0; j < page.ComponentCount(); ++j) {
                const TXMLWebComponent &element = *page.Components(j);
                if (DrawnPictureSize(element).isValid())
                    drawn.insert(element.Id(), DrawnPictureSize(element));
                if (!HasSizedBox(element))
                    continue;
                expected.append(QJsonObject{{"id", element.Id()}});
                rects.insert(element.Id(), element.BoundsRect());
            }
            const QString probe = WriteProbe(out.path(), PageOutputName(page), expected);
            QVERIFY(!probe.isEmpty());
            probes.append(probe);
            placed.insert(probe, rects);
        }
        const QJsonObject reports = RunProbes(out.path(), probes);
        int boxes = 0, pictures = 0, swaps = 0;
        QSet<QString> shown;
        for (const QString &file : probes) {
            const QJsonObject found = reports.value(file).toObject();
            const QHash<QString, QRect> rects = placed.value(file);
            QVERIFY2(!found.isEmpty(), qPrintable("no answer from the browser for " + file));
            QVERIFY2(!found.value("timedOut").toBool(), qPrintable(file + " did not load within 30 s"));
            const QJsonArray errors = found.value("errors").toArray();
            QVERIFY2(errors.isEmpty(), qPrintable(file + ": " + QJsonDocument(errors).toJson()));
            for (const QJsonValue &value : found.value("boxes").toArray()) {
                const QJsonObject box = value.toObject();
                const QString id = box.value("id").toString();
                const QRect seen(box.value("left").toInt(), box.value("top").toInt(),
                                 box.value("width").toInt(), box.value("height").toInt());
                QVERIFY2(!box.value("missing").toBool(), qPrintable(file + ": no box " + id));
                QVERIFY2(seen == rects.value(id),
                         qPrintable(QStringLiteral("%1 %2: at %3,%4 %5x%6, placed at %7,%8 %9x%10")
                                        .arg(file, id).arg(seen.x()).arg(seen.y()).arg(seen.width())
                                        .arg(seen.height()).arg(rects.value(id).x())
                                        .arg(rects.value(id).y()).arg(rects.value(id).width())
                                        .arg(rects.value(id).height())));
                ++boxes;
            }
            QFile written(out.filePath(file));
            QVERIFY(written.open(QIODevice::ReadOnly));
            QCOMPARE(written.readLine(64).startsWith("<!DOCTYPE html>"), standards);
            for (const QJsonValue &value : found.value("rollovers").toArray()) {
                ++swaps;
                const QJsonObject rollover = value.toObject();
                QVERIFY2(rollover.value("swapped").toBool() && rollover.value("restored").toBool(),
                         qPrintable(file + ": rollover " + rollover.value("name").toString()));
                if (viaCli) {
                    QVERIFY2(rollover.value("overLoaded").toBool(),
                             qPrintable(file + ": mouse-over picture of "
                                        + rollover.value("name").toString() + " not shown"));
                }
            }
            if (!viaCli)
                continue; // pictures drawn without the renderers are missing on purpose
            for (const QJsonValue &value : found.value("images").toArray()) {
                const QJsonObject image = value.toObject();
                const QString src = image.value("src").toString();
                const QSize seen(image.value("width").toInt(), image.value("height").toInt());
                QVERIFY2(image.value("loaded").toBool(), qPrintable(file + ": picture not shown: " + src));
                const QString box = image.value("box").toString();
                if (!drawn.contains(box))
                    continue;
                const QSize want = drawn.value(box);
                shown.insert(box);
                QVERIFY2(seen == want, qPrintable(QStringLiteral("%1 %2: %3 shown %4x%5, drawn for %6x%7")
                                                      .arg(file, box, src).arg(seen.width())
                                                      .arg(seen.height()).arg(want.width())
                                                      .arg(want.height())));
                // The file itself, read apart from the browser: a GIF of that size.
                QImageReader reader(out.filePath(src));
                QCOMPARE(reader.format(), QByteArray("gif"));
                QCOMPARE(reader.size(), want);
                ++pictures;
            }
        }
        QVERIFY(boxes > 0);
        if (project == QLatin1String("kinds"))
            QVERIFY(swaps >= 4); // the navigation bar's three buttons and the rollover picture
        if (viaCli) {
            // Every drawn element of the project was shown with its picture.
            for (const QString &id : drawn.keys())
                QVERIFY2(shown.contains(id), qPrintable("no picture shown for " + id));
            QVERIFY(pictures > 0);
        }
    }
};

// A QGuiApplication (offscreen) for the rich text component.
QTEST_MAIN(TestBrowser)
#include "tst_browser.moc"
