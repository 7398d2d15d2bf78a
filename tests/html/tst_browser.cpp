// Exported pages opened in a real browser engine (headless Chromium): every boxed element must
// render at its left, top, width and height, the pages must run without script errors, and
// rollovers must swap their picture on a hover.

#include "htmlTestSupport.h"

#include "cwExportSite.h"
#include "dwWebComponent.h"
#include "dwWebPage.h"
#include "gwCommonFunc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

namespace {

const QString kChromium = QStringLiteral("/usr/bin/chromium");

// Elements written in a box of their own size.
bool HasSizedBox(const TXMLWebComponent &element)
{
    switch (element.GetInt("type")) {
    case 2: case 3: case 4: case 6: case 7: case 9: case 10: case 11: case 13: case 15:
    case 19: case 21:
        return true;
    case 12:
        return element.GetInt("notlimitsize") == 0;
    case 17:
        return element.GetInt("embedtype") != 5;
    case 8:
        return element.GetInt("jspaser") == 5 && element.GetInt("usediv") == 0;
    default:
        return false;
    }
}

// Collects errors from the start of the page, then measures and hovers after it loaded; the
// answer goes into the page for --dump-dom.
const char *const kProbeHead = R"(<script>
window.__errors = [];
window.addEventListener('error', function (e) { if (e.message) window.__errors.push(e.message); });
(function () { var original = console.error; console.error = function () {
  window.__errors.push(Array.prototype.join.call(arguments, ' ')); original.apply(console, arguments); }; })();
</script>
)";

const char *const kProbeBody = R"(<script>
window.addEventListener('load', function () {
  var expected = %1, result = { boxes: [], rollovers: [], errors: window.__errors };
  var container = document.getElementById('container');
  var origin = container ? container.getBoundingClientRect() : { left: 0, top: 0 };
  expected.forEach(function (e) {
    var box = document.getElementById(e.id);
    if (!box) { result.boxes.push({ id: e.id, missing: true }); return; }
    var r = box.getBoundingClientRect();
    result.boxes.push({ id: e.id, left: Math.round(r.left - origin.left + window.scrollX),
      top: Math.round(r.top - origin.top + window.scrollY), width: Math.round(r.width), height: Math.round(r.height) });
  });
  var links = document.querySelectorAll('a[onmouseover*="MM_swapImage"]');
  for (var i = 0; i < links.length; i++) {
    var img = links[i].querySelector('img'), before = img.getAttribute('src');
    links[i].dispatchEvent(new MouseEvent('mouseover', { bubbles: true }));
    var over = img.getAttribute('src');
    links[i].dispatchEvent(new MouseEvent('mouseout', { bubbles: true }));
    result.rollovers.push({ name: img.name, swapped: over !== before, restored: img.getAttribute('src') === before });
  }
  result.page = location.pathname.replace(/^.*\//, '');
  parent.postMessage(JSON.stringify(result), '*');
});
</script>
)";

} // namespace

class TestBrowser : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_temp;

    // Writes a probed copy of a written page beside it and returns the copy's file name.
    static QString WriteProbe(const QString &folder, const QString &pageFile, const QJsonArray &expected)
    {
        QFile page(folder + '/' + pageFile);
        if (!page.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromLatin1(page.readAll());
        text.replace("<head>", QStringLiteral("<head>\r\n") + kProbeHead);
        const QString body = QString::fromLatin1(kProbeBody)
                                 .arg(QString::fromUtf8(QJsonDocument(expected).toJson(QJsonDocument::Compact)));
        text.replace("</body>", body + "</body>");
        const QString probed = "probe-" + pageFile;
        QFile out(folder + '/' + probed);
        if (!out.open(QIODevice::WriteOnly))
            return {};
        out.write(text.toLatin1());
        return probed;
    }

    // One browser run for all pages: an index page opens them one after the other in a frame of
    // the window's size and gathers what their probes report. Returns the reports by file name.
    static QJsonObject RunProbes(const QString &folder, const QStringList &probes)
    {
        const QString index = QStringLiteral(R"(<!DOCTYPE html><html><body style="margin:0">
<iframe id="f" style="border:0; width:1280px; height:1024px"></iframe>
<script>
var pages = %1, results = {}, next = 0, timer = 0;
function openNext() {
  window.clearTimeout(timer);
  if (next >= pages.length) {
    var out = document.createElement('pre'); out.id = 'quillprobe';
    out.textContent = JSON.stringify(results); document.body.appendChild(out); return;
  }
  document.getElementById('f').src = pages[next++];
  timer = window.setTimeout(openNext, 8000);
}
window.addEventListener('message', function (e) { var r = JSON.parse(e.data); results[r.page] = r; openNext(); });
openNext();
</script></body></html>)").arg(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(probes)).toJson(QJsonDocument::Compact)));
        QFile file(folder + "/quillprobe-runner.html");
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(index.toUtf8());
        file.close();

        QTemporaryDir profile;
        QProcess browser;
        browser.start(kChromium, {"--headless", "--no-sandbox", "--disable-gpu",
                                  "--disable-background-networking", "--disable-component-update",
                                  "--disable-sync", "--no-first-run", "--mute-audio",
                                  "--user-data-dir=" + profile.path(), "--window-size=1400,1100",
                                  "--virtual-time-budget=60000", "--dump-dom",
                                  QUrl::fromLocalFile(file.fileName()).toString()});
        if (!browser.waitForFinished(180000)) {
            browser.kill();
            browser.waitForFinished();
            return {};
        }
        const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
        const QRegularExpressionMatch match
            = QRegularExpression("<pre id=\"quillprobe\">(.*?)</pre>").match(dom);
        if (!match.hasMatch())
            return {};
        QString json = match.captured(1);
        json.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
        return QJsonDocument::fromJson(json.toUtf8()).object();
    }

private slots:
    void initTestCase()
    {
        if (!QFileInfo(kChromium).isExecutable())
            QSKIP("no Chromium at /usr/bin/chromium");
    }

    void pagesRenderAsPlaced_data()
    {
        QTest::addColumn<QString>("project");
        QTest::newRow("every kind") << QStringLiteral("kinds");
        QTest::newRow("demo site") << QStringLiteral("demo");
    }

    void pagesRenderAsPlaced()
    {
        QFETCH(QString, project);
        std::unique_ptr<TXMLWebSite> site;
        if (project == "demo") {
            site = std::make_unique<TXMLWebSite>();
            QCOMPARE(site->LoadFromFile(QStringLiteral(QUILL_SOURCE_DIR "/examples/demo/demo.wss")), 1);
        } else {
            site = LoadFixture(project, m_temp);
        }
        QVERIFY(site);
        QTemporaryDir work, out;
        TPublishRunScope scope(FixtureRun(site.get(), work.path()));
        CurrentPublishRun().siteStyleText.clear();
        TExportFileList files;
        ExportSite(*site, out.path(), "images", files, true, "files");
        QVERIFY(CopyExportFile(DataComponentFolder() + "JavaScripts/ac_activex.js",
                               out.filePath("ac_activex.js")).isEmpty());

        QStringList probes;
        QHash<QString, QHash<QString, QRect>> placed;
        for (int i = 0; i < site->PageCount(); ++i) {
            const TXMLWebPage &page = *site->Pages(i);
            QJsonArray expected;
            QHash<QString, QRect> rects;
            for (int j = 0; j < page.ComponentCount(); ++j) {
                const TXMLWebComponent &element = *page.Components(j);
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
        int boxes = 0;
        for (const QString &file : probes) {
            const QJsonObject found = reports.value(file).toObject();
            const QHash<QString, QRect> rects = placed.value(file);
            QVERIFY2(!found.isEmpty(), qPrintable("no answer from the browser for " + file));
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
            for (const QJsonValue &value : found.value("rollovers").toArray()) {
                const QJsonObject rollover = value.toObject();
                QVERIFY2(rollover.value("swapped").toBool() && rollover.value("restored").toBool(),
                         qPrintable(file + ": rollover " + rollover.value("name").toString()));
            }
        }
        QVERIFY(boxes > 0);
    }
};

QTEST_GUILESS_MAIN(TestBrowser)
#include "tst_browser.moc"
