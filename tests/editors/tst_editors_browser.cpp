// A page made with the content editors (each dialog filled and confirmed as a user would),
// exported and opened in headless Chromium over a loopback HTTP server: every box at its place,
// the rollover swapping on a hover, the slide show advancing, the scrolling frame scrolling
// while the pointer rests on its picture, the script showing its text, no script errors.
#include "../common/ServedProbe.h"
#include "../common/WhenModal.h"
#include "../html/htmlTestSupport.h"
#include "ElementEditors.h"
#include "cwExportSite.h"
#include "dwWebPage.h"
#include "dwWebSite.h"
#include "wEditorFrame.h"
#include "wEditorHtmlCode.h"
#include "wEditorJavaScriptRules.h"
#include "wEditorPublishFile.h"
#include "wEditorRollover.h"
#include "wEditorSlideShow.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QtTest>

namespace {

// Builds the path of one arrow GIF in the source tree's data folder from its name: Arrow("up")
// gives .../data/Component/arrow_up.gif. The test uses these pictures as rollover states, slides
// and the published file.
QString Arrow(const char *name)
{
    return QStringLiteral(QUILL_SOURCE_DIR "/data/Component/arrow_%1.gif")
        .arg(QString::fromLatin1(name));
}

// Measures, hovers and waits after the page loaded; the answer goes into the page.
const char *const kProbe = R"js(<script>
window.__errors = [];
window.addEventListener('error', function (e) { window.__errors.push(String(e.message)); });
window.addEventListener('load', function () {
  var r = { errors: window.__errors, boxes: {} };
  var container = document.getElementById('container');
  var o = container ? container.getBoundingClientRect() : { left: 0, top: 0 };
  %1.forEach(function (id) {
    var b = document.getElementById(id);
    if (!b) return;
    var c = b.getBoundingClientRect();
    r.boxes[id] = [Math.round(c.left - o.left), Math.round(c.top - o.top), Math.round(c.width), Math.round(c.height)];
  });
  var link = document.querySelector('a[onmouseover*="MM_swapImage"]');
  var img = link.querySelector('img'), before = img.getAttribute('src');
  link.dispatchEvent(new MouseEvent('mouseover', { bubbles: true }));
  r.rollOver = img.getAttribute('src') !== before;
  link.dispatchEvent(new MouseEvent('mouseout', { bubbles: true }));
  r.rollBack = img.getAttribute('src') === before;
  r.scriptText = document.body.innerText.indexOf('Hello there') >= 0;
  function visibleSlide() {
    var show = document.querySelector('.quillslideshow');
    if (!show) return -1;
    var kids = show.children;
    for (var k = 0; k < kids.length; k++) if (kids[k].style.opacity === '1') return k;
    return -1;
  }
  r.slideFirst = visibleSlide();
  var down = document.querySelector('img[onmouseover*="quillFrameScroll"][onmouseover*=",0,3)"]');
  down.dispatchEvent(new MouseEvent('mouseover', { bubbles: true }));
setTimeout(
    function() {
        down.dispatchEvent(new MouseEvent('mouseout', {bubbles : true}));
        r.frameScrolled = window.frames['iFrame1'].scrollY;
        r.slideLater = visibleSlide();
        var out = document.createElement('pre');
        out.id = 'quillprobe';
        out.textContent = JSON.stringify(r);
        document.body.appendChild(out);
    },
    2500);
});
</script>
)js";

} // namespace

// Browser test of the editors. m_temp lives as long as the test object and holds the script
// chooser's preview folder.
class TestEditorsBrowser : public QObject
{
    Q_OBJECT

    QTemporaryDir m_temp;

private slots:
    void initTestCase()
    {
        // If the browser binary named by kChromium is not executable, every test of the class is
        // skipped, so a machine without it reports a skip rather than a failure.
        if (!QFileInfo(kChromium).isExecutable())
            QSKIP("no Chromium at /usr/bin/chromium");
    }

    void pageOfEveryEditor()
    {
        TXMLWebSite site;
        site.NewSite();
        // Two pages are added and read back by position in the order they were added: "index"
        // carries the editors' elements, and "long" is what the frame shows.
        auto first = site.NewPage();
        first->SetName("index");
        site.AddPage(std::move(first));
        auto second = site.NewPage();
        second->SetName("long");
        site.AddPage(std::move(second));
        TXMLWebPage *page = site.Pages(0);
        TXMLWebPage *longPage = site.Pages(1);
        // The long page's id is taken here because the frame dialog's answer captures it by value
        // as the frame's source.
        const QString longId = longPage->Id();

        // A tall page for the frame to scroll.
        auto tall = longPage->NewComponent(ctHtml);
        // A 3000 px block in a 200 px wide element makes the long page much taller than the 200 px
        // high frame, so the frame has room to scroll.
        tall->SetAttr("script", "<div style=\"height:3000px\">top</div>");
        tall->SetWidth(200);
        tall->SetHeight(3000);
        longPage->AddComponent(std::move(tall));

        // Every insert goes through this context, so each element the editors make lands on the
        // index page.
        TEditorContext context {&site, page, nullptr, QString()};
        // Opens the editor for a kind through its insert, then places the element it returns. A
        // zero width keeps the size the editor chose, as with the rollover at 20,30. It returns
        // false when the editor returned nothing or AddComponent gave a negative index.
        auto insert = [&](int kind, QRect at) {
            std::unique_ptr<TXMLWebComponent> e = ElementEditors().Find(kind)->insert(context);
            if (!e)
                return false;
            e->SetLeft(at.left());
            e->SetTop(at.top());
            if (at.width() > 0) {
                e->SetWidth(at.width());
                e->SetHeight(at.height());
            }
            return page->AddComponent(std::move(e)) >= 0;
        };
        // Each answer is registered before its insert, because the dialog it fills opens modally
        // inside that insert and the test cannot act on it from outside.
        WhenModal<TfrmEditorRollover>([](TfrmEditorRollover *d) {
            d->normalBox()->setText(Arrow("up"));
            d->overBox()->setText(Arrow("down"));
            d->confirm();
        });
        QVERIFY(insert(ctRollImg, QRect(20, 30, 0, 0)));
        WhenModal<TfrmEditorSlideShow>([](TfrmEditorSlideShow *d) {
            d->addPictures({Arrow("up"), Arrow("down"), Arrow("left")});
            // The slide show has a single spin box here, the duration. A short value lets the show
            // move to another slide within the probe's 2500 ms wait.
            d->findChild<QSpinBox *>()->setValue(1); // "Duration: "
            d->confirm();
        });
        QVERIFY(insert(ctSlideShow, QRect(100, 30, 160, 120)));
        WhenModal<TfrmEditorFrame>([longId](TfrmEditorFrame *d) {
            d->SetSourceType(0);
            d->SetSource(longId);
            // Custom images put scroll pictures on the page. The probe hovers the one whose
            // handler ends in ",0,3)" to scroll the frame.
            d->setCustomImages(true);
            d->SetScrolling("auto");
            d->accept();
        });
        QVERIFY(insert(ctIFrame, QRect(300, 30, 300, 200)));
        WhenModal<TfrmEditorHtmlCode>([](TfrmEditorHtmlCode *d) {
            d->SetCode("<p>code</p>");
            d->accept();
        });
        QVERIFY(insert(ctHtml, QRect(20, 300, 200, 125)));
        WhenModal<TfrmEditorFile>([](TfrmEditorFile *d) {
            d->addFiles({Arrow("right")});
            // Destination 4 is the choice that puts the file under the folder ExportSite names
            // "files", which the check after the export expects.
            d->SetDestination(4);
            d->accept();
        });
        QVERIFY(insert(ctPublishFile, QRect(20, 450, 200, 100)));
        // The script chooser's record, as OK leaves it, copied into a new element.
        {
            // Stands in for the script chooser dialog: the library is loaded, entry 1 is chosen
            // and confirmed. FillScriptElement must then leave the element's id unchanged and give
            // it a size of 104 x 31.
            TScriptChooserRules rules(m_temp.filePath("preview"));
            QVERIFY(rules.LoadLibrary(QStringLiteral(QUILL_TEST_DATA_DIR "/js.dat")));
            rules.ChooseEntry(1);
            QVERIFY(rules.Confirm());
            auto e = page->NewComponent(ctJs);
            const QString id = e->Id();
            FillScriptElement(*rules.Record(), *e);
            QCOMPARE(e->Id(), id);
            QCOMPARE(QSize(e->Width(), e->Height()), QSize(104, 31));
            e->SetLeft(300);
            e->SetTop(300);
            e->SetInt("usediv", 1);
            page->AddComponent(std::move(e));
        }

        QTemporaryDir work, out;
        {
            // The scope holds the publish run only for the export, so it has ended before any
            // output is read.
            TPublishRunScope scope(FixtureRun(&site, work.path()));
            TExportFileList files;
            ExportSite(site, out.path(), "images", files, true, "files");
        }
        QVERIFY(QFile::exists(out.filePath("files/arrow_right.gif"))); // the published file
        QVERIFY(QFile::exists(out.filePath("images/arrow_up.gif")));

        // The probe goes into a copy of the page.
        QStringList ids;
        QHash<QString, QRect> placed;
        for (int n = 0; n < page->ComponentCount(); ++n) {
            const TXMLWebComponent *e = page->Components(n);
            // Only the rollover, the slide show and the HTML code element are measured, and their
            // editor-set bounds are the expected boxes. The frame, the published file and the
            // script are checked through behaviour or files instead.
            if (e->Kind() == ctRollImg || e->Kind() == ctSlideShow || e->Kind() == ctHtml) {
                ids << e->Id();
                placed.insert(e->Id(), e->BoundsRect());
            }
        }
        QFile written(out.filePath(PageOutputName(*page)));
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The page is read as Latin-1 and written back as Latin-1, so every byte outside the
        // inserted probe is kept unchanged.
        QString text = QString::fromLatin1(written.readAll());
        // The probe goes in before each "</body>". Its %1 becomes the compact JSON array of ids,
        // for example ["a","b"], which the script then walks as a literal array.
        text.replace(
            "</body>",
            QString::fromLatin1(kProbe).arg(QString::fromUtf8(
                QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact)))
                + "</body>");
        QFile probe(out.filePath("probe.html"));
        QVERIFY(probe.open(QIODevice::WriteOnly));
        probe.write(text.toLatin1());
        probe.close();

        QString error;
        // The output folder is served and probe.html is opened, with 20000 as the limit. The
        // returned object is the JSON the probe appended to the page.
        const QJsonObject r = ProbeServedPage(out.path(), "probe.html", 20000, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The whole answer, compacted, is the failure message of the checks below, so a failure
        // shows every value the page reported.
        const QString json = QString::fromUtf8(QJsonDocument(r).toJson(QJsonDocument::Compact));

        QVERIFY2(r.value("errors").toArray().isEmpty(),
                 QJsonDocument(r.value("errors").toArray()).toJson().constData());
        const QJsonObject boxes = r.value("boxes").toObject();
        // Each box is measured relative to the element with id "container", so it matches the
        // editor's coordinates. For example, the HTML code element must come back as 20, 300, 200,
        // 125.
        for (const QString &id : ids) {
            const QJsonArray b = boxes.value(id).toArray();
            QCOMPARE(QRect(b.at(0).toInt(), b.at(1).toInt(), b.at(2).toInt(), b.at(3).toInt()),
                     placed.value(id));
        }
        QVERIFY(r.value("rollOver").toBool());
        QVERIFY(r.value("rollBack").toBool());
        QVERIFY(r.value("scriptText").toBool());
        // slideFirst is -1 when no slide has opacity 1. A valid first slide and a different slide
        // 2.5 s later show the show advanced, and a positive scrollY in iFrame1 shows the hover
        // scrolled the frame.
        QVERIFY2(r.value("slideFirst").toInt() >= 0, qPrintable(json));
        QVERIFY2(r.value("slideLater").toInt() != r.value("slideFirst").toInt(), qPrintable(json));
        QVERIFY2(r.value("frameScrolled").toDouble() > 0, qPrintable(json));
    }
};

QTEST_MAIN(TestEditorsBrowser)
#include "tst_editors_browser.moc"
