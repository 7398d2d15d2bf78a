// A page with a navigation bar of every style category, art texts from several gallery
// presets and pictures from the image library, exported and opened in headless Chromium over
// a loopback HTTP server: every picture decodes at its file's size, and every button swaps to
// its mouse-over picture (which decodes too) and back.
#include "../common/ServedProbe.h"
#include "../common/TestHome.h"
#include "../html/htmlTestSupport.h"
#include "cwArtText.h"
#include "cwExportSite.h"
#include "cwNavBar.h"
#include "cwNavStyles.h"
#include "dwWebPage.h"
#include "dwWebSite.h"
#include "gwFolders.h"
#include "gwRenderServices.h"
#include "wImageBrowser.h"

#include <QImageReader>
#include <QProcess>
#include <QtTest>

namespace {

// The script is placed before </body> and runs on load. It records each img's src and natural
// size, with width -1 if the image has not finished loading. Then, for every link whose
// onmouseover calls MM_swapImage, it fires mouseover, reads the swapped src, fires mouseout, and
// loads that swapped src into a fresh Image. After 1500 ms it writes the JSON into a pre element
// with id quillprobe. Each hover entry holds: src before, src during, the loaded width, the loaded
// height, and whether the src returned after mouseout.
const char *const kProbe = R"js(<script>
window.addEventListener('load', function () {
  var r = { images: [], hovers: [] };
  var imgs = document.querySelectorAll('img');
  for (var i = 0; i < imgs.length; i++)
    r.images.push([imgs[i].getAttribute('src'), imgs[i].complete ? imgs[i].naturalWidth : -1,
                   imgs[i].naturalHeight]);
  var links = document.querySelectorAll('a[onmouseover*="MM_swapImage"]');
  var pending = [];
  for (var k = 0; k < links.length; k++) {
    var img = links[k].querySelector('img'), before = img.getAttribute('src');
    links[k].dispatchEvent(new MouseEvent('mouseover', { bubbles: true }));
    var during = img.getAttribute('src');
    links[k].dispatchEvent(new MouseEvent('mouseout', { bubbles: true }));
    var picture = new Image();
    picture.src = during;
    pending.push([before, during, picture, img.getAttribute('src') === before]);
  }
  setTimeout(function () {
    pending.forEach(function (p) {
      r.hovers.push([p[0], p[1], p[2].complete ? p[2].naturalWidth : -1, p[2].naturalHeight, p[3]]);
    });
    var out = document.createElement('pre');
    out.id = 'quillprobe';
    out.textContent = JSON.stringify(r);
    document.body.appendChild(out);
  }, 1500);
});
</script>
)js";

} // namespace

// A single test builds a whole page in code, exports it, and checks the served result in Chromium.
// The test case is skipped entirely when Chromium is absent.
class TestGraphicsBrowser : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        // QSKIP in initTestCase skips every slot of the class, not just this one.
        if (!QFileInfo(kChromium).isExecutable())
            QSKIP("no Chromium at /usr/bin/chromium");
        // The test home and the render services are set up here, before any component is built.
        PrepareTestHome(m_home);
        InstallRenderServices();
    }

    void pageOfGraphics()
    {
        // A fresh site gets one page named "index". AddPage takes the page by move, so the page
        // pointer is fetched again afterwards with Pages(0).
        TXMLWebSite site;
        site.NewSite();
        auto first = site.NewPage();
        first->SetName("index");
        site.AddPage(std::move(first));
        TXMLWebPage *page = site.Pages(0);
        page->SetAttr("backgroundcolor", "#fff8e0");

        // A bar of the first style of every category, side by side ones included.
        TNavStyleLibrary library;
        // all.nav supplies every style category. The bar loop and the image count check below both
        // depend on its category list.
        QVERIFY(library.Load(ComponentFolder() + "navbar/all.nav"));
        // top stacks the bars downward with a 10 px gap. buttons totals the buttons of every bar
        // and is compared against both probe lists.
        int top = 10, buttons = 0;
        for (const TNavCategory &c : library.Categories()) {
            const TNavStyle &style = c.styles.first();
            TNavBar bar;
            // Each bar gets three items captioned with the category name and an index, for example
            // name0, name1 and name2. Every item links to the loopback address.
            for (int i = 0; i < 3; ++i)
                bar.Add({c.name + QString::number(i), "http://127.0.0.1/", {}, 0, 0});
            bar.SetFont("Arial", 10, 0xFFFFFF, 1);
            // The category's first style is applied with that style's first look. Setting vertical
            // to false lays the buttons side by side.
            ApplyNavLook(bar, style, style.looks.first());
            bar.SetVertical(false);
            auto e = page->NewComponent(ctNav);
            bar.SaveToElement(*e);
            e->SetLeft(10);
            e->SetTop(top);
            // The next bar starts below this one. For example, a bar 30 high placed at top 10 puts
            // the next bar at 50.
            top += e->Height() + 10;
            buttons += bar.Count();
            page->AddComponent(std::move(e));
        }

        // Art text from several presets, on the page's colour (no colour of their own).
        pugi::xml_document presets;
        QVERIFY(presets.load_file(
            (ComponentFolder() + "arttext/WordArt.Lib").toLocal8Bit().constData()));
        // n counts every preset, and n++ % 3 keeps presets 0, 3, 6 and so on. After the increment
        // n is 1, 4, 7, so the top is 10 + (n / 3) * 70, giving 10, 80 and 150.
        int n = 0, left = 500;
        for (pugi::xml_node node : presets.child("Template").children("ArtText")) {
            if (n++ % 3 != 0)
                continue;
            TArtText art;
            art.LoadFromNode(node);
            art.bgColor = kNoColor;
            auto e = page->NewComponent(ctArt);
            art.SaveToElement(*e);
            // Measure gives the drawn size, and the component is sized to it so the exported
            // picture can be checked against its file.
            const QSize size = art.Measure();
            e->SetLeft(left);
            e->SetTop(10 + (n / 3) * 70);
            e->SetWidth(size.width());
            e->SetHeight(size.height());
            page->AddComponent(std::move(e));
        }

        // A picture from three library folders.
        int y = 400;
        for (const char *folder : {"icons", "buttons", "bullet"}) {
            // Each folder must yield at least one picture. The first picture is used, at the size
            // read from its file, and y moves down by that height plus 10.
            const QStringList pictures = LibraryPictures(ResourceFolder() + folder);
            QVERIFY2(!pictures.isEmpty(), folder);
            const QSize size = QImageReader(pictures.first()).size();
            auto e = page->NewComponent(ctImage);
            e->SetAttr("src", pictures.first());
            e->SetAttr("previewfile", pictures.first());
            e->SetLeft(900);
            e->SetTop(y);
            e->SetWidth(size.width());
            e->SetHeight(size.height());
            y += size.height() + 10;
            page->AddComponent(std::move(e));
        }

        page->RefreshPreviews(); // as the editing window draws a page it shows
        QTemporaryDir work, out;
        {
            // The run scope lasts only for the export block and ends before the page is probed.
            TPublishRunScope scope(FixtureRun(&site, work.path()));
            TExportFileList files;
            // All three report lists must be empty. On failure the message joins their entries,
            // one per line.
            const TExportReport report
                = ExportSite(site, out.path(), "images", files, true, "files");
            QVERIFY2(report.missing.isEmpty() && report.failed.isEmpty() && report.unmade.isEmpty(),
                     qPrintable((report.missing + report.failed + report.unmade).join('\n')));
        }
        QFile written(out.filePath(PageOutputName(*page)));
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The page is read and written as Latin-1. The probe is inserted before </body>, and the
        // result is saved beside the exported page as probe.html so that relative image paths
        // resolve the same way.
        QString text = QString::fromLatin1(written.readAll());
        text.replace("</body>", QString::fromLatin1(kProbe) + "</body>");
        QFile probe(out.filePath("probe.html"));
        QVERIFY(probe.open(QIODevice::WriteOnly));
        probe.write(text.toLatin1());
        probe.close();

        QString error;
        // The output folder is served and probe.html is loaded with a 10000 timeout. An empty
        // error means the JSON object was read back.
        const QJsonObject r = ProbeServedPage(out.path(), "probe.html", 10000, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // Resolves a page src against the output folder. An invalid size means no readable picture
        // is there.
        const auto fileSize
            = [&](const QString &src) { return QImageReader(out.filePath(src)).size(); };
        const QJsonArray images = r.value("images").toArray();
        // The count assumes one img per button and one img per non-bar component, so one is
        // subtracted per category bar. For example, with 4 categories of 3 buttons, 5 art texts
        // and 3 pictures: 12 + 12 - 4 = 20.
        QCOMPARE(images.size(), buttons + page->ComponentCount() - library.Categories().size());
        for (const QJsonValue &v : images) {
            const QJsonArray a = v.toArray();
            const QString src = a.at(0).toString();
            const QSize expected = fileSize(src);
            QVERIFY2(expected.isValid(),
                     qPrintable(src + " in " + QDir(out.filePath("images")).entryList().join(' ')));
            QCOMPARE(QSize(a.at(1).toInt(), a.at(2).toInt()), expected);
        }
        const QJsonArray hovers = r.value("hovers").toArray();
        QCOMPARE(hovers.size(), buttons);
        for (const QJsonValue &v : hovers) {
            const QJsonArray h = v.toArray();
            const QString before = h.at(0).toString(), during = h.at(1).toString();
            // The "i.gif" file is shown at rest and the "a.gif" file on mouse-over. The hover
            // picture must load at its file's size.
            QVERIFY2(before.endsWith("i.gif") && during.endsWith("a.gif"), qPrintable(during));
            QCOMPARE(QSize(h.at(2).toInt(), h.at(3).toInt()), fileSize(during));
            QVERIFY(h.at(4).toBool()); // back on mouse-out
        }
    }
};

// Builds the application and runs the slots in order.
QTEST_MAIN(TestGraphicsBrowser)
#include "tst_graphics_browser.moc"
