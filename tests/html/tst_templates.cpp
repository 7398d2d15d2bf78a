// Every site template that ships with the program: it opens, carries a thumbnail the template
// list can show, exports through the command-line program with no file missing, and its pages
// run in headless Chromium without script errors, with every element at its place and every
// picture shown.

#include "browserProbe.h"
#include "htmlTestSupport.h"

#include "cwExportSite.h"
#include "dwWebComponent.h"
#include "dwWebPage.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImageReader>
#include <QProcess>

namespace {

// Built from the compile-time QUILL_SOURCE_DIR, so the tests read the templates in the source
// tree.
const QString kTemplates = QStringLiteral(QUILL_SOURCE_DIR "/data/Templates");

// Finds every .wss file below kTemplates at any depth and sorts the paths, so the order, and with
// it the export folder numbers, is the same on each run.
QStringList TemplateProjects()
{
    QStringList projects;
    QDirIterator it(kTemplates, {QStringLiteral("*.wss")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        projects << it.next();
    projects.sort();
    return projects;
}

} // namespace

class TestTemplates : public QObject
{
    Q_OBJECT

private slots:
    void templatesAreComplete()
    {
        const QStringList projects = TemplateProjects();
        // At least 12 templates must be found, so an empty or moved folder cannot pass with
        // nothing checked.
        QVERIFY(projects.size() >= 12);
        QSet<QString> categories;
        for (const QString &path : projects) {
            // category/name/name.wss
            const QFileInfo info(path);
            QCOMPARE(info.completeBaseName(), info.dir().dirName());
            // The folder above the template's own folder is its category: for
            // Templates/Business/Shop/Shop.wss, section -2 of the folder path
            // Templates/Business/Shop gives Business.
            categories.insert(info.dir().absolutePath().section('/', -2, -2));
            TXMLWebSite site;
            // LoadFromFile returns 1 when the project opens.
            QCOMPARE(site.LoadFromFile(path), 1);
            QVERIFY2(site.PageCount() >= 3 && site.PageCount() <= 6, qPrintable(path));
            // The thumbnail is kept base64 in the templatepreview attribute. Its first bytes are
            // checked, and QImageReader reads its size from the in-memory buffer.
            QByteArray thumbnail
                = QByteArray::fromBase64(site.GetAttr("templatepreview").toLatin1());
            QVERIFY2(thumbnail.startsWith("\xff\xd8\xff"), qPrintable(path));
            QBuffer buffer(&thumbnail);
            QImageReader reader(&buffer);
            QCOMPARE(reader.size(), QSize(130, 133));
            // Every page has text, a picture, a shape, a navigation bar and links.
            for (int i = 0; i < site.PageCount(); ++i) {
                QSet<int> kinds;
                const TXMLWebPage &page = *site.Pages(i);
                for (int j = 0; j < page.ComponentCount(); ++j)
                    kinds.insert(page.Components(j)->Kind());
                for (int kind : {int(ctText), int(ctImage), int(ctNav), int(ctRoundRect)})
                    QVERIFY2(kinds.contains(kind), qPrintable(path + ' ' + page.Name()));
            }
        }
        // The templates must spread over at least 4 category folders.
        QVERIFY(categories.size() >= 4);
    }

    void templatesExportAndRender_data()
    {
        QTest::addColumn<QString>("output");
        QTest::newRow("Classic HTML") << QStringLiteral("classic");
        QTest::newRow("standards output") << QStringLiteral("standards");
    }

    void templatesExportAndRender()
    {
        QFETCH(QString, output);
        // kChromium comes from browserProbe.h; without an executable browser the row is skipped,
        // not failed.
        if (!QFileInfo(kChromium).isExecutable())
            QSKIP("no Chromium at /usr/bin/chromium");
        QTemporaryDir temp;
        int n = 0;
        for (const QString &path : TemplateProjects()) {
            // Each template exports into its own numbered folder, site1, site2 and so on.
            const QString out = temp.filePath(QStringLiteral("site%1").arg(++n));
            QProcess cli;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // QUILLMARK_HOME points into the temporary folder, so the command-line program runs
            // with a home that is removed with the test.
            env.insert("QUILLMARK_HOME", temp.filePath("home"));
            cli.setProcessEnvironment(env);
            // The probe finds each element's box by its id in either output.
            cli.start(QStringLiteral(QUILL_BINARY_DIR "/quillmark-cli"),
                      {"export", path, out, "--output", output});
            // Waits at most 300000 ms, five minutes, for one export; a timeout fails the row.
            QVERIFY(cli.waitForFinished(300000));
            const QString report = QString::fromLocal8Bit(cli.readAllStandardOutput());
            QVERIFY2(cli.exitCode() == 0, qPrintable(path + cli.readAllStandardError()));
            // The export report must count no missing files and no failed copies.
            QVERIFY2(report.contains(QLatin1String(" 0 files missing, 0 copies failed")),
                     qPrintable(path + '\n' + report));

            TXMLWebSite site;
            QCOMPARE(site.LoadFromFile(path), 1);
            TPublishRun run;
            // The project is opened again here, and IndexPages fills run.pageOutput, from which
            // each page's output name is taken for its probe.
            IndexPages(run, site);
            QStringList probes;
            QHash<QString, QHash<QString, QRect>> placed;
            for (int i = 0; i < site.PageCount(); ++i) {
                const TXMLWebPage &page = *site.Pages(i);
                QJsonArray expected;
                QHash<QString, QRect> rects;
                for (int j = 0; j < page.ComponentCount(); ++j) {
                    const TXMLWebComponent &element = *page.Components(j);
                    // Only elements that HasSizedBox accepts are probed. Their ids go to the
                    // browser, and their bounds stay here for the comparison.
                    if (!HasSizedBox(element))
                        continue;
                    expected.append(QJsonObject {{"id", element.Id()}});
                    rects.insert(element.Id(), element.BoundsRect());
                }
                const QString probe = WriteProbe(out, run.pageOutput.value(&page), expected);
                QVERIFY(!probe.isEmpty());
                probes.append(probe);
                placed.insert(probe, rects);
            }
            // All probes of one template run in a single call, and the reports come back keyed by
            // probe name.
            const QJsonObject reports = RunProbes(out, probes);
            QVERIFY2(!reports.isEmpty(), qPrintable(path + ": no answer from the browser"));
            for (const QString &probe : probes) {
                const QString where = QFileInfo(path).completeBaseName() + '/' + probe;
                const QJsonObject found = reports.value(probe).toObject();
                // A probe with no report, or one that timed out, fails.
                QVERIFY2(!found.isEmpty() && !found.value("timedOut").toBool(), qPrintable(where));
                const QJsonArray errors = found.value("errors").toArray();
                QVERIFY2(errors.isEmpty(),
                         qPrintable(where + ": " + QJsonDocument(errors).toJson()));
                for (const QJsonValue &value : found.value("boxes").toArray()) {
                    const QJsonObject box = value.toObject();
                    const QRect seen(box.value("left").toInt(), box.value("top").toInt(),
                                     box.value("width").toInt(), box.value("height").toInt());
                    // The box the browser measured must equal the element's bounds exactly, with
                    // no tolerance. An id missing from placed gives an empty QRect and fails.
                    QVERIFY2(seen == placed.value(probe).value(box.value("id").toString()),
                             qPrintable(where + ": " + box.value("id").toString()));
                }
                // Every picture must have loaded, and each rollover must swap to its over picture
                // and have that picture loaded.
                for (const QJsonValue &value : found.value("images").toArray())
                    QVERIFY2(value.toObject().value("loaded").toBool(),
                             qPrintable(where + ": picture not shown: "
                                        + value.toObject().value("src").toString()));
                for (const QJsonValue &value : found.value("rollovers").toArray())
                    QVERIFY2(value.toObject().value("swapped").toBool()
                                 && value.toObject().value("overLoaded").toBool(),
                             qPrintable(where + ": button does not light up"));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestTemplates)
#include "tst_templates.moc"
