/*
 * Exercises, under Qt Test, the render services as the page model calls them. initTestCase points
 * QUILLMARK_HOME at a temporary folder, resets and sets up the folders and installs the render
 * services before any test draws. One test fills a page with each drawn kind, calls
 * RefreshPreviews and checks the files named in the elements' previewfile or preview attributes.
 * Another draws 24 elements with one thread and then with four, with the render cache limit set to
 * zero, and compares the bytes and the reported problems. The last two tests check GetImageSize
 * and the tile that MakeGridTile writes.
 */
#include "RenderTestUtil.h"
#include "dwWebComponent.h"
#include "dwWebPage.h"
#include "dwWebSite.h"
#include "gwCommonFunc.h"
#include "gwPictureLimits.h"
#include "gwRenderCache.h"
#include "gwRenderServices.h"
#include "gwServices.h"

#include <QTemporaryDir>
#include <QtTest>

// The render services as the model reaches them: preview refresh, picture sizes, grid tile.
class TestPreviews : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        // m_home is a member, so this folder exists for every test and is removed only when the
        // test object goes away.
        qputenv("QUILLMARK_HOME", m_home.filePath("home").toUtf8());
        ResetFolders();
        SetupFolders();
        InstallRenderServices();
    }

    void refreshDrawsEveryDrawnKind()
    {
        TXMLWebSite site;
        site.NewSite();
        site.AddPage(site.NewPage());
        TXMLWebPage &page = *site.Pages(0);
        // Makes an element of the given kind, sets each attribute pair on it, hands it to the page
        // and returns its id for a later lookup.
        auto add = [&](int kind, std::initializer_list<std::pair<const char *, const char *>> a) {
            auto c = page.NewComponent(kind);
            for (const auto &[k, v] : a)
                c->SetAttr(k, v);
            // Read before the move, because after std::move the unique pointer c no longer holds
            // the element.
            const QString id = c->Id();
            page.AddComponent(std::move(c));
            return id;
        };
        // Fill style 9 with a from colour is expected to give a drawn 120 by 50 picture; the same
        // box with fill style 0 below is expected to give none.
        const QString shapeId = add(
            ctShape,
            {{"width", "120"}, {"height", "50"}, {"fillstyle", "9"}, {"fromcolor", "#ffffff"}});
        const QString plainId
            = add(ctShape, {{"width", "120"}, {"height", "50"}, {"fillstyle", "0"}});
        const QString roundId = add(
            ctRoundRect,
            {{"width", "80"}, {"height", "40"}, {"shapetype", "1"}, {"fromcolor", "#336699"}});
        const QString ellipseId = add(ctEllipse,
                                      {{"width", "60"},
                                       {"height", "30"},
                                       {"shapetype", "2"},
                                       {"fillstyle", "17"},
                                       {"fromcolor", "#ffffff"}});
        const QString navId = add(ctNav,
                                  {{"navwidth", "90"},
                                   {"navheight", "24"},
                                   {"navstyle", "1"},
                                   {"navspace", "5"},
                                   {"fontname", "Verdana"},
                                   {"fontsize", "9"},
                                   {"navcount", "2"},
                                   {"navtext0", "Home"},
                                   {"navtext1", "About"}});
        const QString artId = add(ctArt,
                                  {{"text", "Hello"},
                                   {"fontname", "Arial"},
                                   {"fontsize", "24"},
                                   {"textbgcolor", "16777215"},
                                   {"Shadow", "1"}});
        page.RefreshPreviews(); // reads the elements again: look them up afresh
        TXMLWebComponent *shape = page.ComponentById(shapeId), *plain = page.ComponentById(plainId),
                         *round = page.ComponentById(roundId),
                         *ellipse = page.ComponentById(ellipseId), *nav = page.ComponentById(navId),
                         *art = page.ComponentById(artId);

        // Each drawn shape must leave a readable file whose pixel size equals its width and height
        // attributes.
        for (auto [element, size] :
             {std::pair {shape, QSize(120, 50)}, std::pair {round, QSize(80, 40)},
              std::pair {ellipse, QSize(60, 30)}}) {
            const QString path = element->GetAttr("previewfile");
            QVERIFY2(QFile::exists(path), qPrintable(path));
            QCOMPARE(QImage(path).size(), size);
        }
        QVERIFY(plain->GetAttr("previewfile").isEmpty()); // a CSS box, never drawn
        // Pixel (0, 0) lies outside the rounded outline, so it must be fully transparent.
        QCOMPARE(qAlpha(QImage(round->GetAttr("previewfile")).pixel(0, 0)), 0);
        // A bar records a base name instead of a file: each of its two buttons gets an "i" and an
        // "a" file, all navwidth by navheight.
        const QString base = nav->GetAttr("preview");
        for (const char *file : {"0i.gif", "0a.gif", "1i.gif", "1a.gif"})
            QCOMPARE(QImage(base + file).size(), QSize(90, 24));
        const QImage text(art->GetAttr("previewfile"));
        // The art picture's size follows the font, so only a lower bound is checked.
        QVERIFY(text.width() > 40 && text.height() > 20);
    }

    // A page's pictures drawn side by side on several threads are, byte for byte, the ones a
    // single thread draws; a picture that cannot be made is reported either way.
    void threadsDrawWhatOneThreadDraws()
    {
        qputenv("QUILLMARK_RENDER_CACHE_MB", "0"); // every picture really drawn
        // Reset after the variable changes, so that the cache built next sees the limit of zero.
        TRenderCache::ResetInstance();
        TXMLWebSite site;
        site.NewSite();
        site.AddPage(site.NewPage());
        TXMLWebPage &page = *site.Pages(0);
        // Kinds cycle with i % 5, so bars land at i = 3, 8, 13, 18 and 23: five bars and 19 other
        // elements, hence 19 + 5 * 4 files below.
        for (int i = 0; i < 24; ++i) {
            const int kind = QList<int> {ctShape, ctRoundRect, ctEllipse, ctNav, ctArt}.at(i % 5);
            auto c = page.NewComponent(kind);
            const QString n = QString::number(i);
            c->SetAttr("filename", "drawn" + n);
            // Every element gets every attribute whatever its kind; widths, heights, fill styles
            // and font sizes move with i, so no two drawings are alike.
            c->SetAttr("width", QString::number(40 + i));
            c->SetAttr("height", QString::number(20 + i % 7));
            c->SetAttr("fillstyle", QString::number(1 + i % 20));
            // i times 0x0a0b0c, reduced modulo 0xffffff and padded to six hex digits: i = 2 gives
            // "#141618".
            c->SetAttr("fromcolor",
                       QStringLiteral("#%1").arg(i * 0x0a0b0c % 0xffffff, 6, 16, QLatin1Char('0')));
            c->SetAttr("shapetype", QString::number(kind == ctShape ? 0 : kind - 9));
            c->SetAttr("navwidth", "70");
            c->SetAttr("navheight", "22");
            c->SetAttr("navcount", "2");
            c->SetAttr("navtext0", "Home " + n);
            c->SetAttr("navtext1", "More " + n);
            c->SetAttr("fontname", i % 2 ? "Arial" : "Times New Roman");
            c->SetAttr("fontsize", QString::number(10 + i));
            c->SetAttr("text", "Text " + n);
            c->SetAttr("Spray", QString::number(i % 3));
            c->SetAttr("Shadow", QString::number(i % 2));
            // Element 12 is an ellipse (12 % 5 == 2) and is the single problem both runs must
            // report.
            if (i == 12)
                c->SetAttr("width", "40000"); // too large: reported, a placeholder instead
            page.AddComponent(std::move(c));
        }
        // Draws the whole page with the given thread count and returns each output's bytes keyed
        // "filename/index", such as "drawn3/0" to "drawn3/3" for a bar; an unreadable file is kept
        // as empty bytes, so it fails the non-empty check instead of vanishing.
        auto drawn = [&](int threads, QStringList &problems) {
            SetDrawingThreads(threads);
            // Made before the refresh, so that Texts() afterwards holds what that refresh
            // reported.
            TPictureProblemLog log;
            page.RefreshPreviews();
            problems = log.Texts();
            QMap<QString, QByteArray> files;
            for (int i = 0; i < page.ComponentCount(); ++i) {
                TXMLWebComponent &c = *page.Components(i);
                const QString base = c.GetAttr("preview");
                QStringList paths;
                if (!base.isEmpty())
                    paths << base + "0i.gif" << base + "0a.gif" << base + "1i.gif"
                          << base + "1a.gif";
                else
                    paths << c.GetAttr("previewfile");
                for (int k = 0; k < paths.size(); ++k) {
                    QFile file(paths.at(k));
                    files.insert(c.GetAttr("filename") + "/" + QString::number(k),
                                 file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
                }
            }
            return files;
        };
        QStringList serialProblems, parallelProblems;
        const QMap<QString, QByteArray> serial = drawn(1, serialProblems);
        const QMap<QString, QByteArray> parallel = drawn(4, parallelProblems);
        // Back to the default settings and a fresh cache instance, so later tests do not draw
        // under this test's settings.
        SetDrawingThreads(0);
        qunsetenv("QUILLMARK_RENDER_CACHE_MB");
        TRenderCache::ResetInstance();
        QCOMPARE(serial.size(), 19 + 5 * 4); // five bars of two buttons, each in two looks
        for (auto it = serial.cbegin(); it != serial.cend(); ++it)
            QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));
        // Same keys first, then the same bytes for each key: the thread count may change neither
        // which files exist nor what they hold.
        QCOMPARE(parallel.keys(), serial.keys());
        for (auto it = serial.cbegin(); it != serial.cend(); ++it)
            QVERIFY2(parallel.value(it.key()) == it.value(), qPrintable(it.key()));
        QCOMPARE(serialProblems.size(), 1);
        QCOMPARE(parallelProblems, serialProblems);
    }

    void imageSizeThroughHelpers()
    {
        QTemporaryDir dir;
        QImage image(33, 17, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(dir.filePath("a.png")));
        int w = 0, h = 0;
        // GetImageSize returns success and fills w and h through its reference parameters.
        QVERIFY(GetImageSize(dir.filePath("a.png"), w, h));
        QCOMPARE(QSize(w, h), QSize(33, 17));
    }

    void gridTile()
    {
        // A tile with a side of 10 whose grid lines are drawn in grey 200.
        QVERIFY(MakeGridTile(10, RGBColor(200, 200, 200)));
        const QImage tile(GridTilePath());
        QCOMPARE(tile.size(), QSize(10, 10));
        QCOMPARE(tile.pixel(5, 0), qRgb(200, 200, 200));
        QCOMPARE(tile.pixel(0, 5), qRgb(200, 200, 200));
        QCOMPARE(qAlpha(tile.pixel(5, 5)), 0); // white is transparent
        // A non-negative index means that the written GIF declares a transparent colour.
        QVERIFY(GifTransparentIndex(GridTilePath()) >= 0);
    }
};

QTEST_MAIN(TestPreviews)
#include "tst_previews.moc"
