// Art text and button pictures: line alignment, an outline with its own width and colour,
// the matte the edges are laid on (the text's own colour, else its page's), drawn pixels kept
// off the transparent colour, and the drawing key following the page's colour.
#include "cwArtText.h"
#include "cwNavBar.h"
#include "dwWebComponent.h"
#include "dwWebPage.h"
#include "dwWebSite.h"
#include "gwRenderCache.h"
#include "gwRenderColor.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Red 30-point Arial text, with every other setting left at its default. Colour values here keep
// red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
TArtText Plain(const QString &text)
{
    TArtText art;
    art.text = text;
    art.fontName = QStringLiteral("Arial");
    art.fontSize = 30;
    art.fontColor = 0x0000FF; // red
    return art;
}

// The ink's horizontal extent in the rows from y0 to y1 of a picture with a clear background.
QPair<int, int> InkColumns(const QImage &image, int y0, int y1)
{
    // Starts from an empty range, with left past the last column and right at -1. Rows without ink
    // therefore leave right < left, which callers check.
    int left = image.width(), right = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

// Draws the letters at (1, 1) on a transparent canvas of the measured size. This matches the
// one-pixel margin that Measure includes, so ink positions line up with the rendered picture.
QImage Letters(const TArtText &art)
{
    QImage out(art.Measure(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    art.DrawAt(p, QPoint(1, 1));
    return out;
}

} // namespace

class TestArtEngine : public QObject
{
    Q_OBJECT
private slots:
    void shortLineFollowsAlignment_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<double>("expectedCentre"); // of the short line, as part of the width
        QTest::newRow("left") << 0 << 0.0;
        QTest::newRow("centred") << 1 << 0.5;
        QTest::newRow("right") << 2 << 1.0;
    }
    // The second line is a single narrow letter. Its ink must centre at 0, 0.5 or 1 of the usable
    // width for alignment 0, 1 or 2.
    void shortLineFollowsAlignment()
    {
        QFETCH(int, alignment);
        QFETCH(double, expectedCentre);
        TArtText art = Plain(QStringLiteral("WWWWWWWW\nI"));
        art.effect.Alignment = alignment;
        const QImage image = Letters(art);
        // Only rows from 4 below the middle down to the bottom are scanned, so the wide first line
        // does not widen the range.
        const auto [left, right] = InkColumns(image, image.height() / 2 + 4, image.height());
        QVERIFY(right >= left);
        const double centre = (left + right) / 2.0;
        // Maps the ink centre onto 0..1 across the width, leaving out the one-pixel margin on each
        // side. For a picture 202 wide with its centre at 101, (101 - 1) / 200 = 0.5.
        const double along = (centre - 1) / (image.width() - 2);
        QVERIFY2(std::abs(along - expectedCentre) < 0.1,
                 qPrintable(QStringLiteral("short line centre at %1").arg(along)));
    }

    // With Outline on and no width set, every pixel of alpha 200 or more must be the outline's
    // blue and none may be the text's red. After that, a width of 6 must more than double that
    // ink.
    void outlineHasItsOwnColourAndWidth()
    {
        TArtText art = Plain(QStringLiteral("Ok"));
        art.effect.Outline = true;
        art.effect.OutlineColor = 0xFF0000; // blue
        const QImage thin = Letters(art);
        int blue = 0, red = 0, thinInk = 0;
        for (int y = 0; y < thin.height(); ++y)
            for (int x = 0; x < thin.width(); ++x) {
                const QRgb p = thin.pixel(x, y);
                if (qAlpha(p) < 200)
                    continue;
                ++thinInk;
                // Bools add as 0 or 1, so these lines count pixels: strongly blue ones with little
                // red, and strongly red ones.
                blue += qBlue(p) > 200 && qRed(p) < 60;
                red += qRed(p) > 200;
            }
        QVERIFY(thinInk > 0);
        QCOMPARE(red, 0);
        QCOMPARE(blue, thinInk);
        art.effect.OutlineWidth = 6;
        const QImage wide = Letters(art);
        int wideInk = 0;
        for (int y = 0; y < wide.height(); ++y)
            for (int x = 0; x < wide.width(); ++x)
                wideInk += qAlpha(wide.pixel(x, y)) >= 200;
        QVERIFY2(wideInk > thinInk * 2,
                 qPrintable(QStringLiteral("%1 %2").arg(thinInk).arg(wideInk)));
    }

    // The expected matte is a colour value with red in the low byte, so page "#000080" becomes
    // 0x800000. A text value of "-" leaves the attribute unset. In the third row, the page colour
    // is expected even though a text value is present.
    void matteComesFromTextThenPage_data()
    {
        QTest::addColumn<QString>("textbgcolor"); // "-" for none
        QTest::addColumn<QString>("pagecolor"); // empty for none
        QTest::addColumn<uint>("matte");
        QTest::newRow("own colour") << "65280"
                                    << "#000080" << 0x00FF00u;
        QTest::newRow("page colour") << "-"
                                     << "#000080" << 0x800000u;
        QTest::newRow("no colour value") << "536870911"
                                         << "#ffff00" << 0x00FFFFu;
        QTest::newRow("neither") << "-"
                                 << "" << 0xFFFFFFu;
    }
    void matteComesFromTextThenPage()
    {
        QFETCH(QString, textbgcolor);
        QFETCH(QString, pagecolor);
        QFETCH(uint, matte);
        TXMLWebSite site;
        site.NewSite();
        site.AddPage(site.NewPage());
        TXMLWebPage &page = *site.Pages(0);
        if (!pagecolor.isEmpty())
            page.SetAttr("backgroundcolor", pagecolor);
        auto c = page.NewComponent(ctArt);
        c->SetAttr("text", QStringLiteral("Hi"));
        c->SetAttr("fontname", QStringLiteral("Arial"));
        c->SetAttr("fontsize", QStringLiteral("24"));
        if (textbgcolor != QLatin1String("-"))
            c->SetAttr("textbgcolor", textbgcolor);
        // The raw pointer is taken before c is moved into the page, and the component is read
        // through it afterwards.
        TXMLWebComponent *e = c.get();
        page.AddComponent(std::move(c));
        TArtText art;
        art.LoadFromElement(*e);
        QCOMPARE(uint(art.MatteColor()), matte);
        // The picture's clear corner is the matte, and so is its transparent colour.
        QCOMPARE(art.RenderBitmap().pixel(0, 0), ColorRefToRgb(matte));
    }

    // The key is taken twice for the same component, first on a white page and then on a black
    // one, and the two keys must differ.
    void drawingKeyFollowsPageColour()
    {
        TXMLWebSite site;
        site.NewSite();
        site.AddPage(site.NewPage());
        TXMLWebPage &page = *site.Pages(0);
        auto c = page.NewComponent(ctArt);
        c->SetAttr("text", QStringLiteral("Hi"));
        TXMLWebComponent *e = c.get();
        page.AddComponent(std::move(c));
        page.SetAttr("backgroundcolor", QStringLiteral("#ffffff"));
        const QString white = DrawingKey(*e);
        page.SetAttr("backgroundcolor", QStringLiteral("#000000"));
        QVERIFY(DrawingKey(*e) != white);
    }

    // A letter colour equal to the transparent colour: the letters stay visible, one step
    // off the key, and only untouched pixels carry the key.
    void lettersOfTheKeyColourStayVisible()
    {
        TArtText art = Plain(QStringLiteral("Key"));
        // Giving the text background the letters' colour makes the matte, and so the transparent
        // colour, equal to the letter colour.
        art.bgColor = art.fontColor;
        const QImage letters = Letters(art);
        const QImage picture = art.RenderBitmap();
        const QRgb key = ColorRefToRgb(art.MatteColor()) | 0xff000000u;
        int solid = 0;
        // The one-pixel margin is skipped. Inside it, a pixel must carry the key exactly when
        // Letters drew no ink there; colours are compared with alpha forced to 255.
        for (int y = 1; y + 1 < picture.height(); ++y)
            for (int x = 1; x + 1 < picture.width(); ++x) {
                const bool ink = qAlpha(letters.pixel(x, y)) > 0;
                const bool keyed = (picture.pixel(x, y) | 0xff000000u) == key;
                QCOMPARE(keyed, !ink);
                solid += ink;
            }
        // Stops a picture with almost no ink from passing the check above trivially.
        QVERIFY(solid > 50);
    }

    void buttonPixelsOfTheKeyColourStayVisible()
    {
        QTemporaryDir dir;
        // A solid magenta picture is used as the normal face. No pixel of the rendered button may
        // equal the bar's key colour, with alpha ignored.
        QImage magenta(40, 20, QImage::Format_RGB32);
        magenta.fill(qRgb(255, 0, 255));
        const QString path = dir.filePath(QStringLiteral("magenta.png"));
        QVERIFY(magenta.save(path));
        TNavBar bar;
        bar.Add({QString(), {}, {}, 0, 0});
        bar.SetNormalPicture(path);
        const QImage button = bar.ButtonBitmap(0, 0);
        const QRgb key = bar.KeyColour() | 0xff000000u;
        for (int y = 0; y < button.height(); ++y)
            for (int x = 0; x < button.width(); ++x)
                QVERIFY((button.pixel(x, y) | 0xff000000u) != key);
    }
};

QTEST_MAIN(TestArtEngine)
#include "tst_artengine.moc"
