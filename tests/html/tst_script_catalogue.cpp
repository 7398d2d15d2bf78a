// The ready-to-use script catalogue as a person meets it: every entry, inserted into a page with
// its own defaults, exported by the command-line program and opened in headless Chromium, runs
// without a script error and shows something (or changes the title bar or the scroll bar, for the
// entries whose effect lives there). The catalogue itself must meet the writer's placeholder
// rules for its parameter kind.

#include "browserProbe.h"
#include "htmlTestSupport.h"

#include "cwExportSite.h"
#include "dwWebComponent.h"
#include "dwWebPage.h"
#include "wEditorJavaScriptRules.h"

#include <pugixml.hpp>

#include <QImage>
#include <QProcess>

namespace {

// The catalogue is read straight from the source tree, with the path fixed at compile time.
const QString kCatalogue = QStringLiteral(QUILL_SOURCE_DIR "/data/Component/JavaScripts/js.dat");

// Entries whose effect is outside the page's content.
const QStringList kTitleEffects
    = {QStringLiteral("Clock in the Title Bar"), QStringLiteral("Scrolling Title Bar Text")};

// One catalogue element. Its attributes are kept in document order so AddScript can rebuild the
// node in the same order. name and kind are read from "jsname" and "jspaser".
struct TEntry
{
    QList<QPair<QString, QString>> attributes;
    QString name;
    // kind stays 0 when "jspaser" is missing or not a number, because toInt also returns 0 then.
    int kind = 0;
    // Linear search that returns the value of the first attribute with that key. A missing
    // attribute and an empty one both give an empty string.
    QString Attr(const QString &key) const
    {
        for (const auto &[k, v] : attributes)
            if (k == key)
                return v;
        return {};
    }
};

// Turns each child of the root element into a TEntry, whatever its tag. If the file cannot be
// loaded, the list comes back empty. The callers catch this through their size checks.
QList<TEntry> ReadCatalogue()
{
    pugi::xml_document doc;
    QList<TEntry> entries;
    if (!doc.load_file(kCatalogue.toLocal8Bit().constData()))
        return entries;
    for (pugi::xml_node node : doc.document_element().children()) {
        TEntry entry;
        for (pugi::xml_attribute a : node.attributes())
            entry.attributes.append({QString::fromUtf8(a.name()), QString::fromUtf8(a.value())});
        // name and kind are taken only after all attributes are stored, because Attr searches the
        // attribute list.
        entry.name = entry.Attr(QStringLiteral("jsname"));
        entry.kind = entry.Attr(QStringLiteral("jspaser")).toInt();
        entries.append(entry);
    }
    return entries;
}

// Gathers errors from the start (resource failures included), then samples the page three
// times: a blinking or fading effect may be between two states at any one moment.
const char *const kHead = R"(<script>
window.__errors = [];
window.addEventListener('error', function (e) {
  if (e.message) window.__errors.push(e.message);
  else if (e.target && e.target !== window) window.__errors.push('cannot load ' + (e.target.src || e.target.href));
}, true);
(function () { var original = console.error; console.error = function () {
  window.__errors.push(Array.prototype.join.call(arguments, ' ')); original.apply(console, arguments); }; })();
window.__title = document.title;
</script>
)";

// quillShown counts elements of at least 1x1 pixel that are not hidden and that show something
// themselves: a loaded picture, a canvas, a button, or an element holding non-blank text directly.
// After load the page is sampled every 700 ms, three times, keeping the highest count. Then the
// report is posted to the parent as JSON.
const char *const kBody = R"(<script>
function quillShown() {
  var all = document.body.getElementsByTagName('*'), shown = 0;
  for (var i = 0; i < all.length; i++) {
    var e = all[i];
    if (/^(SCRIPT|STYLE)$/.test(e.tagName)) continue;
    var r = e.getBoundingClientRect(), style = getComputedStyle(e);
    if (r.width < 1 || r.height < 1 || style.visibility === 'hidden') continue;
    var own = false;
    if (e.tagName === 'IMG') own = e.complete && e.naturalWidth > 0;
    else if (e.tagName === 'CANVAS' || e.tagName === 'BUTTON') own = true;
    else for (var c = e.firstChild; c; c = c.nextSibling)
      if (c.nodeType === 3 && c.nodeValue.replace(/\s/g, '').length) own = true;
    if (own) shown++;
  }
  return shown;
}
window.addEventListener('load', function () {
  var result = { page: decodeURIComponent(location.pathname.replace(/^.*\//, '')), shown: 0, broken: [] };
  var samples = 0;
  var timer = window.setInterval(function () {
    result.shown = Math.max(result.shown, quillShown());
    if (++samples < 3) return;
    window.clearInterval(timer);
    var pictures = document.images;
    for (var i = 0; i < pictures.length; i++)
      if (!(pictures[i].complete && pictures[i].naturalWidth > 0)) result.broken.push(pictures[i].getAttribute('src'));
    result.titleChanged = document.title !== window.__title;
    result.scrollbarColor = getComputedStyle(document.documentElement).scrollbarColor || '';
    result.errors = window.__errors;
    parent.postMessage(JSON.stringify(result), '*');
  }, 700);
});
</script>
)";

// Makes a probed copy of an exported page. kHead goes right after <head>, so its error listener is
// in place before the page's own scripts. kBody goes before </body>. The copy is saved as "probe-"
// plus the name in the same folder, so relative references still resolve. Returns the copy's name,
// or an empty string if either file cannot be opened.
QString Probe(const QString &folder, const QString &pageFile)
{
    QFile page(folder + '/' + pageFile);
    if (!page.open(QIODevice::ReadOnly))
        return {};
    // Reading as Latin-1 and writing back with toLatin1 keeps every byte as it was. The inserted
    // scripts are plain ASCII.
    QString text = QString::fromLatin1(page.readAll());
    text.replace("<head>", QStringLiteral("<head>\r\n") + kHead);
    text.replace("</body>", QString::fromLatin1(kBody) + "</body>");
    const QString probed = "probe-" + pageFile;
    QFile out(folder + '/' + probed);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(text.toLatin1());
    return probed;
}

// Decodes base64 picture data and returns the size that QImage reads from it.
QSize PictureSize(const QString &base64)
{
    return QImage::fromData(QByteArray::fromBase64(base64.toLatin1())).size();
}

// What "Ready-to-use Java Scripts..." does with the chosen entry: every attribute copied, the
// size by the entry's kind. Scrolling pictures get two pictures first, as a person adds them in
// the chooser.
void AddScript(TXMLWebPage &page, const TEntry &entry, const QStringList &pictures, int top)
{
    // Builds the element the page will hold. The entry's attributes are then rebuilt into a
    // standalone "Component" node, so FillScriptElement reads them as it would read a chosen
    // catalogue record.
    std::unique_ptr<TXMLWebComponent> element = page.NewComponent(8);
    pugi::xml_document entryDoc;
    pugi::xml_node node = entryDoc.append_child("Component");
    for (const auto &[key, value] : entry.attributes)
        node.append_attribute(key.toUtf8().constData()) = value.toUtf8().constData();
    // Only kind 5 entries receive the pictures, joined by commas into one "files" attribute.
    if (entry.kind == 5)
        node.append_attribute("files") = pictures.join(QLatin1Char(',')).toUtf8().constData();
    const TXMLWebComponent record(node);
    FillScriptElement(record, *element);
    // By default the size is what FillScriptElement set from the entry.
    QSize size(element->Width(), element->Height());
    if (entry.kind == 4) // sized by its picture when the editing view first shows it
        size = PictureSize(entry.Attr("paramdata"));
    // Every element is placed 40 pixels from the left, at the top the caller chooses, so callers
    // can stack several elements without overlap.
    element->SetLeft(40);
    element->SetTop(top);
    element->SetWidth(size.width());
    element->SetAttr("height", QString::number(size.height()));
    page.AddComponent(std::move(element));
}

// Returns the first entry with that name, or nullptr. The pointer points into entries and stays
// valid only while that list is alive and unchanged.
const TEntry *FindEntry(const QList<TEntry> &entries, const QString &name)
{
    for (const TEntry &e : entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

// Exports the site with the command-line program into `out` in the given output ("classic" or
// "standards"); the error text when it failed.
QString ExportSite(TXMLWebSite &site, const QTemporaryDir &temp, const QString &out,
                   const QString &output = QStringLiteral("classic"))
{
    // Saves the in-memory site as catalogue.wss in temp and exports it with the command-line
    // program, using its own home folder in temp. Returns an empty string on success.
    const QString project = temp.filePath(QStringLiteral("catalogue.wss"));
    site.SaveToFile(project);
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILLMARK_HOME", temp.filePath("home"));
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(QUILL_BINARY_DIR "/quillmark-cli"),
              {"export", project, out, "--output", output});
    // Waits up to 300000 ms, that is five minutes, for the whole site. A timeout returns a fixed
    // text instead of hanging the test.
    if (!cli.waitForFinished(300000))
        return QStringLiteral("export did not end");
    return cli.exitCode() == 0 ? QString() : QString::fromLocal8Bit(cli.readAllStandardError());
}

// Reports what each visit counter says and which elements the page's print rules hide.
const char *const kNeighboursBody = R"(<script>
window.addEventListener('load', function () {
  var result = { page: decodeURIComponent(location.pathname.replace(/^.*\//, '')),
                 counters: [], hiddenInPrint: [] };
  var spans = document.getElementsByTagName('span');
  for (var i = 0; i < spans.length; i++)
    if (/visit/i.test(spans[i].textContent)) result.counters.push(spans[i].textContent);
  for (var s = 0; s < document.styleSheets.length; s++) {
    var rules = document.styleSheets[s].cssRules;
    for (var r = 0; r < rules.length; r++) {
      if (!rules[r].media || rules[r].media.mediaText.indexOf('print') < 0) continue;
      for (var k = 0; k < rules[r].cssRules.length; k++) {
        var inner = rules[r].cssRules[k];
        if (inner.style.display !== 'none') continue;
        var hidden = document.querySelectorAll(inner.selectorText);
        for (var h = 0; h < hidden.length; h++) result.hiddenInPrint.push(hidden[h].textContent);
      }
    }
  }
  parent.postMessage(JSON.stringify(result), '*');
});
</script>
)";

} // namespace

// Qt Test case for the script catalogue. The browser slots are skipped when Chromium cannot be
// run.
class TestScriptCatalogue : public QObject
{
    Q_OBJECT

private slots:
    // Each kind's template carries the places the writer fills, so a parameter never silently
    // goes nowhere.
    void entriesMeetTheirKind()
    {
        // At least 30 entries are expected. If the file cannot be read, the list is empty and this
        // check fails first.
        const QList<TEntry> entries = ReadCatalogue();
        QVERIFY(entries.size() >= 30);
        QSet<int> kinds;
        QSet<QString> names;
        for (const TEntry &entry : entries) {
            const QString script = entry.Attr(QStringLiteral("script"));
            const QString param = entry.Attr(QStringLiteral("paramname"));
            // Names must be non-empty and unique, because FindEntry and the page-to-entry map look
            // entries up by name.
            QVERIFY2(!entry.name.isEmpty() && !names.contains(entry.name), qPrintable(entry.name));
            names.insert(entry.name);
            kinds.insert(entry.kind);
            QVERIFY2(!script.isEmpty(), qPrintable(entry.name));
            QVERIFY2(!entry.Attr(QStringLiteral("previewdata")).isEmpty(), qPrintable(entry.name));
            // What each kind needs. Kind 1 needs its parameter name in the script and parameter
            // data. Kind 2 also needs readable picture data. Kind 3 needs exactly seven "%s"
            // places. Kind 4 needs the parameter and "\"#\"" in both script and script2. Kind 5
            // needs "#content#" in all four script attributes. Other kinds are not checked.
            switch (entry.kind) {
            case 1:
                QVERIFY2(script.contains(param) && !entry.Attr("paramdata").isEmpty(),
                         qPrintable(entry.name));
                break;
            case 2:
                QVERIFY2(script.contains(param), qPrintable(entry.name));
                QVERIFY2(PictureSize(entry.Attr("paramdata")).isValid(), qPrintable(entry.name));
                break;
            case 3:
                // Seven places and nothing else a format would read.
                QCOMPARE(script.count(QLatin1String("%s")), 7);
                // Counting '%' as well as "%s" makes sure every percent sign belongs to a "%s". A
                // stray "100%" in the template would raise this count to 8.
                QCOMPARE(script.count(QLatin1Char('%')), 7);
                break;
            case 4:
                for (const char *which : {"script", "script2"}) {
                    const QString text = entry.Attr(QString::fromLatin1(which));
                    QVERIFY2(text.contains(param) && text.contains(QLatin1String("\"#\"")),
                             qPrintable(entry.name + ' ' + which));
                }
                QVERIFY2(PictureSize(entry.Attr("paramdata")).isValid(), qPrintable(entry.name));
                break;
            case 5:
                for (const char *which : {"script", "script2", "script3", "script4"})
                    QVERIFY2(entry.Attr(QString::fromLatin1(which)).contains("#content#"),
                             qPrintable(entry.name + ' ' + which));
                break;
            default:
                break;
            }
        }
        // All six kinds 0 to 5 must occur, and no other kind may appear.
        QCOMPARE(kinds, (QSet<int> {0, 1, 2, 3, 4, 5}));
    }

    void everyEntryRunsInTheBrowser_data()
    {
        QTest::addColumn<QString>("output");
        QTest::newRow("Classic HTML") << QStringLiteral("classic");
        QTest::newRow("standards output") << QStringLiteral("standards");
    }

    // Puts every entry on a page of its own, exports the site in the row's output mode, and loads
    // the probed copy of each page in headless Chromium. Each page must report no script error and
    // no broken picture, and must show the effect expected for its entry.
    void everyEntryRunsInTheBrowser()
    {
        QFETCH(QString, output);
        if (!QFileInfo(kChromium).isExecutable())
            QSKIP("no Chromium at /usr/bin/chromium");
        const QList<TEntry> entries = ReadCatalogue();
        QVERIFY(!entries.isEmpty());
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        // Two pictures for the scrolling entries, as a person would add them.
        QStringList pictures;
        // Two 60x40 PNG pictures in different colours, so kind 5 entries scroll real files.
        for (int i = 0; i < 2; ++i) {
            QImage picture(60, 40, QImage::Format_RGB32);
            picture.fill(i ? QColor(0x30, 0x80, 0xc0) : QColor(0xd0, 0x60, 0x30));
            pictures.append(temp.filePath(QStringLiteral("scroll%1.png").arg(i)));
            QVERIFY(picture.save(pictures.last()));
        }

        TXMLWebSite site;
        site.NewSite();
        // pageOf maps each exported file name to its entry. The page names script1, script2 and so
        // on follow the map's size, which grows by one per page because each name is new.
        QHash<QString, QString> pageOf; // page file -> entry name
        for (const TEntry &entry : entries) {
            std::unique_ptr<TXMLWebPage> page = site.NewPage();
            page->SetName(QStringLiteral("script%1").arg(pageOf.size() + 1));
            page->SetAttr("title", "Catalogue");
            AddScript(*page, entry, pictures, 30);
            // added keeps the page's address after the move, because moving the unique_ptr hands
            // over ownership without moving the page itself.
            TXMLWebPage *added = page.get();
            site.AddPage(std::move(page));
            pageOf.insert(PageOutputName(*added), entry.name);
        }
        const QString out = temp.filePath(QStringLiteral("out"));
        const QString failed = ExportSite(site, temp, out, output);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        // In standards mode all pages go to one run of the Nu checker, with only errors reported.
        // An exit code of 0 means no page had an error.
        if (output == QLatin1String("standards")) {
            // Every entry's page is valid HTML5 to the W3C Nu checker.
            const QString checker
                = QStringLiteral(QUILL_SOURCE_DIR "/tests/web/node_modules/vnu-jar/build/dist/vnu.jar");
            QVERIFY2(QFileInfo::exists(checker), "no Nu checker: run scripts/install-deps");
            QStringList args {QStringLiteral("-jar"), checker, QStringLiteral("--errors-only"),
                              QStringLiteral("--format"), QStringLiteral("gnu")};
            for (auto it = pageOf.cbegin(); it != pageOf.cend(); ++it)
                args.append(out + QLatin1Char('/') + it.key());
            QProcess nu;
            nu.start(QStringLiteral("java"), args);
            QVERIFY(nu.waitForFinished(300000));
            QVERIFY2(nu.exitCode() == 0, nu.readAllStandardError().constData());
        }

        // entryOf maps each probe file back to its entry name, because the browser's reports are
        // keyed by probe file name.
        QStringList probes;
        QHash<QString, QString> entryOf;
        for (auto it = pageOf.cbegin(); it != pageOf.cend(); ++it) {
            const QString probe = Probe(out, it.key());
            QVERIFY2(!probe.isEmpty(), qPrintable(it.key()));
            probes.append(probe);
            entryOf.insert(probe, it.value());
        }
        // If a report is missing, value() gives an empty object, and the "no answer" check below
        // catches it.
        const QJsonObject reports = RunProbes(out, probes);
        QVERIFY2(!reports.isEmpty(), "no answer from the browser");
        for (const QString &probe : probes) {
            const QString name = entryOf.value(probe);
            const TEntry *entry = FindEntry(entries, name);
            const QJsonObject found = reports.value(probe).toObject();
            QVERIFY2(!found.isEmpty() && !found.value("timedOut").toBool(),
                     qPrintable(name + ": no answer"));
            const QJsonArray errors = found.value("errors").toArray();
            QVERIFY2(errors.isEmpty(), qPrintable(name + ": " + QJsonDocument(errors).toJson()));
            QVERIFY2(found.value("broken").toArray().isEmpty(),
                     qPrintable(name + ": pictures not shown: "
                                + QJsonDocument(found.value("broken").toArray()).toJson()));
            // The title entries are judged by the title change before any kind is considered. Kind
            // 3 must change the scroll bar's computed colour away from "auto". Every other entry
            // must show at least one element.
            if (kTitleEffects.contains(name))
                QVERIFY2(found.value("titleChanged").toBool(),
                         qPrintable(name + ": title unchanged"));
            else if (entry->kind == 3)
                QVERIFY2(found.value("scrollbarColor").toString() != QLatin1String("auto"),
                         qPrintable(name + ": scroll bar not coloured"));
            else
                QVERIFY2(found.value("shown").toInt() > 0, qPrintable(name + ": nothing shown"));
        }
    }

    // Entries share a page with copies of themselves and with other buttons: two visit
    // counters count one visit once, and printing hides only the print button.
    void entriesOnOnePageKeepToThemselves()
    {
        // Four elements on one page: the visit counter twice, the print button, and a hand-made
        // kind 0 button. The page is probed with kNeighboursBody alone, so only the counter texts
        // and the print rules are read. Script errors are not collected here.
        if (!QFileInfo(kChromium).isExecutable())
            QSKIP("no Chromium at /usr/bin/chromium");
        const QList<TEntry> entries = ReadCatalogue();
        const TEntry *counter = FindEntry(entries, QStringLiteral("Your Visits Counter"));
        const TEntry *print = FindEntry(entries, QStringLiteral("Print This Page"));
        QVERIFY(counter && print);
        // other is a kind 0 entry with a plain button. It shows whether the print rules hide
        // elements that do not belong to the print entry.
        TEntry other;
        other.attributes = {{"jsname", "Other"},
                            {"jspaser", "0"},
                            {"usediv", "1"},
                            {"script", "<button type=\"button\">Order now</button>"}};
        QTemporaryDir temp;
        TXMLWebSite site;
        site.NewSite();
        std::unique_ptr<TXMLWebPage> page = site.NewPage();
        page->SetName(QStringLiteral("neighbours"));
        // The tops are 50 pixels apart, so the four elements sit one below another.
        AddScript(*page, *counter, {}, 30);
        AddScript(*page, *counter, {}, 80);
        AddScript(*page, *print, {}, 130);
        AddScript(*page, other, {}, 180);
        // Here the output name is read before AddPage, while page still owns the page.
        const QString pageFile = PageOutputName(*page);
        site.AddPage(std::move(page));
        const QString out = temp.filePath(QStringLiteral("out"));
        const QString failed = ExportSite(site, temp, out);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));

        QFile written(out + '/' + pageFile);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QString text = QString::fromLatin1(written.readAll());
        text.replace("</body>", QString::fromLatin1(kNeighboursBody) + "</body>");
        QFile probe(out + "/probe-" + pageFile);
        QVERIFY(probe.open(QIODevice::WriteOnly));
        probe.write(text.toLatin1());
        probe.close();
        const QJsonObject found
            = RunProbes(out, {"probe-" + pageFile}).value("probe-" + pageFile).toObject();
        QVERIFY2(!found.isEmpty() && !found.value("timedOut").toBool(), "no answer");
        // Both counters must show the first-visit text. The second counter must not count the
        // visit the first one already recorded.
        const QStringList first(2, QStringLiteral("Welcome! This is your first visit."));
        QCOMPARE(found.value("counters").toVariant().toStringList(), first);
        // Printing must hide exactly one element: the print button's own text. The counters and
        // the other button must stay visible.
        QCOMPARE(found.value("hiddenInPrint").toVariant().toStringList(),
                 QStringList {QStringLiteral("Print this page")});
    }
};

// Builds a main function that needs no GUI and runs every slot of TestScriptCatalogue.
QTEST_GUILESS_MAIN(TestScriptCatalogue)
#include "tst_script_catalogue.moc"
