/*
 * Checks the gradient painters and TWebShape against rules that the test restates. The helpers in
 * the anonymous namespace work out each gradient style pixel by pixel from where the pixel centre
 * lies, and gradientMatchesRules compares GradientImage with that model within a tolerance and a
 * share of differing pixels set for each style. The other tests build a Component node with
 * pugixml, load it into a TWebShape through TElementAttrs and inspect Render or RenderGif. They
 * cover the choice of key colour, transparent corners, border width, picture fills, and how bad
 * input shows in the return value, a thrown EQuillError or the written file.
 */
#include "RenderTestUtil.h"
#include "cwGradientFill.h"
#include "cwWebShape.h"
#include "gwErrors.h"

#include <QTemporaryDir>
#include <QtTest>

#include <pugixml.hpp>

#include <cmath>

namespace {

// An independent reading of the gradient rules: the colour of each pixel from where its
// centre lies, instead of painting bands.
int mulDiv(long long a, long long b, long long c)
{
    // Rounds a * b / c to the nearest integer with halves away from zero: q is floor(|p| / |c| +
    // 1/2), and the sign is negative when p and c differ in sign. mulDiv(1, 3, 2) gives 2 and
    // mulDiv(-1, 3, 2) gives -2.
    const long long p = a * b;
    const long long q = (2 * std::llabs(p) + std::llabs(c)) / (2 * std::llabs(c));
    return int((p < 0) != (c < 0) ? -q : q);
}

// Step k of n between c1 and c2, each channel being c1 + mulDiv(k, c2 - c1, n). From kA to kB with
// k = 99 and n = 100, red is 10 + mulDiv(99, 240, 100) = 10 + 238 = 248, short of 250.
QRgb step(QRgb c1, QRgb c2, int k, int n)
{
    if (n == 0)
        return c1;
    return qRgb(qRed(c1) + mulDiv(k, qRed(c2) - qRed(c1), n),
                qGreen(c1) + mulDiv(k, qGreen(c2) - qGreen(c1), n),
                qBlue(c1) + mulDiv(k, qBlue(c2) - qBlue(c1), n));
}

int stripe(int v, int length) // index k with MulDiv(k, length, 256) <= v < MulDiv(k + 1, ...)
{
    // A linear search capped at 255. With length 600, v = 0 gives 0 because mulDiv(1, 600, 256) is
    // 2, and v = 599 gives 255.
    int k = 0;
    while (k < 255 && mulDiv(k + 1, length, 256) <= v)
        ++k;
    return k;
}

QImage reference(int style, QRgb a, QRgb b, int W, int H)
{
    // Odd styles run from a to b and even ones from b to a, which is why style + 1 with swapped
    // colours must paint the same.
    const QRgb c1 = style % 2 ? a : b, c2 = style % 2 ? b : a;
    QImage out(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            QRgb c = 0;
            // (style + 1) / 2 pairs each style with its reversed one: 1 and 2 give case 1, 5 and 6
            // case 3, 9 and 10 case 5, 11 and 12 case 6, 13 and 14 case 7, and 17 and 18 case 9.
            switch ((style + 1) / 2) {
            case 1:
                // 256 stripes across the width, each stripe being one step of 255.
                c = step(c1, c2, stripe(x, W), 255);
                break;
            case 2: {
                // column x is painted by step x and by step W - 1 - x; the later one stays
                const int J = W / 2;
                const int m = W - 1 - x;
                // The index rises from 0 at both edges to J in the middle. With W = 301 and J =
                // 150, x = 0 gives 0, x = 150 gives 150 (the full second colour) and x = 151 gives
                // 149.
                c = step(c1, c2, x > J ? m : (m <= J ? std::max(x, m) : x), J);
                break;
            }
            case 3:
                // Above 254 rows, the rows fall into 256 stripes and the last row is step 255, the
                // second colour; otherwise each row is its own step of H and the last row stops at
                // H - 1.
                c = H > 254 ? step(c1, c2, stripe(y, H), 255) : step(c1, c2, y, H);
                break;
            case 5: {
                // S pixels per step, measured along x + y from the top-left corner. With W = 600
                // and H = 400, S is about 3.92, and the bottom-right pixel centre at 999 gets step
                // 254.
                const double S = (W + H) / 255.0;
                c = step(c1, c2, std::min(255, int((px + py) / S)), 255);
                break;
            }
            case 7: {
                const double S = (W + H) / 255.0;
                // The same with W - px + py, so the steps run from the top-right corner to the
                // bottom-left; the clamp keeps the index within 0 to 255.
                c = step(c1, c2, std::clamp(int((W - px + py) / S), 0, 255), 255);
                break;
            }
            case 6: {
                // t counts steps from the top-left corner and u from the bottom-right. t + u is
                // always 510, so at least one of them is under 256 and k never stays -1. The index
                // is 0 at those two corners and 255 along the line through the centre.
                const double t = px / (W / 255.0) + py / (H / 255.0);
                const double u = (W - px) / (W / 255.0) + (H - py) / (H / 255.0);
                int k = -1;
                if (t < 256)
                    k = int(t);
                if (u < 256)
                    k = std::max(k, int(u));
                c = step(c1, c2, k, 255);
                break;
            }
            case 9: {
                // 156 nested ellipses: k = 0 is the largest and overhangs the canvas by a quarter
                // on each side, and k = 155 is the smallest, near the centre. Scanning down from
                // 155, a pixel takes the first ellipse that encloses its centre, or 0 if none
                // does.
                const double dx = (W / 2.0 + W / 4.0) / 155.0, dy = (H / 2.0 + H / 4.0) / 155.0;
                int last = 0;
                for (int k = 155; k >= 0; --k) {
                    const double x1 = -W / 4.0 + (k + 1) * dx, x2 = W + W / 4.0 + 4 - (k + 1) * dx;
                    const double y1 = -H / 4.0 + (k + 1) * dy, y2 = H + H / 4.0 + 4 - (k + 1) * dy;
                    const double u = (px - (x1 + x2) / 2) / ((x2 - x1) / 2);
                    const double v = (py - (y1 + y2) / 2) / ((y2 - y1) / 2);
                    if (u * u + v * v <= 1) {
                        last = k;
                        break;
                    }
                }
                c = step(c1, c2, last, 155);
                break;
            }
            }
            out.setPixel(x, y, c);
        }
    return out;
}

// Appends a Component child to doc with each attribute as UTF-8 text. The returned node is a
// handle into doc, so doc must outlive it and anything loaded from it.
pugi::xml_node shapeNode(pugi::xml_document &doc,
                         std::initializer_list<std::pair<const char *, QString>> attrs)
{
    pugi::xml_node n = doc.append_child("Component");
    for (const auto &[name, value] : attrs)
        n.append_attribute(name).set_value(value.toUtf8().constData());
    return n;
}

// Every channel differs between the two colours, so each channel's steps are exercised.
const QRgb kA = qRgb(10, 200, 30), kB = qRgb(250, 40, 131);

} // namespace

class TestShape : public QObject
{
    Q_OBJECT
private slots:
    // tolerance and share go to DifferingShare. Straight styles must match the model exactly,
    // diagonals allow a tolerance of 3, and the elliptic styles allow 4 with up to 1% of pixels
    // differing. Widths above 256, such as 600, make each stripe span several columns.
    void gradientMatchesRules_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<double>("share");
        QTest::newRow("horizontal") << 1 << 600 << 40 << 0 << 0.0;
        QTest::newRow("horizontal, reversed") << 2 << 173 << 40 << 0 << 0.0;
        QTest::newRow("horizontal mirrored") << 3 << 301 << 20 << 0 << 0.0;
        QTest::newRow("horizontal mirrored, reversed") << 4 << 120 << 20 << 0 << 0.0;
        QTest::newRow("vertical, 100 rows") << 5 << 30 << 100 << 0 << 0.0;
        QTest::newRow("vertical, 300 rows") << 6 << 30 << 300 << 0 << 0.0;
        QTest::newRow("diagonal") << 9 << 600 << 400 << 3 << 0.0;
        QTest::newRow("diagonal, reversed") << 10 << 120 << 80 << 3 << 0.0;
        QTest::newRow("other diagonal") << 13 << 500 << 300 << 3 << 0.0;
        QTest::newRow("other diagonal, reversed") << 14 << 90 << 140 << 3 << 0.0;
        QTest::newRow("diagonal mirrored") << 11 << 300 << 200 << 3 << 0.002;
        QTest::newRow("elliptic") << 17 << 200 << 120 << 4 << 0.01;
        QTest::newRow("elliptic, reversed") << 18 << 200 << 120 << 4 << 0.01;
    }
    void gradientMatchesRules()
    {
        QFETCH(int, style);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, tolerance);
        QFETCH(double, share);
        // GradientImage takes the first colour, then the size, then the second colour, while
        // reference takes both colours first.
        const QImage painted = GradientImage(style, kA, width, height, kB);
        const QImage expected = reference(style, kA, kB, width, height);
        const double differing = DifferingShare(painted, expected, tolerance);
        // On failure, the message shows the measured share.
        QVERIFY2(differing <= share, qPrintable(QString::number(differing)));
    }

    void vericalStripes()
    {
        // 100 rows: the last row is c(99, 100), short of the second colour; 300 rows end on it.
        const QImage shortOne = GradientImage(5, kA, 10, 100, kB);
        QCOMPARE(shortOne.pixel(0, 99), step(kA, kB, 99, 100));
        QVERIFY(shortOne.pixel(0, 99) != kB);
        // 300 rows take the stripe path, where row 299 falls in stripe 255, which is exactly kB.
        QCOMPARE(GradientImage(5, kA, 10, 300, kB).pixel(0, 299), kB);
    }

    void reversedStyleHasSameColours()
    {
        for (int style : {1, 9, 13, 17}) {
            const QImage odd = GradientImage(style, kA, 90, 50, kB);
            const QImage even = GradientImage(style + 1, kB, 90, 50, kA);
            QCOMPARE(PixelDistance(odd, even), 0);
        }
    }

    // The clip ends at x = 25 and the rectangle runs from 10 to 40, so (30, 20) lies in the
    // rectangle but outside the clip and must stay white; (10, 10) must hold the gradient's first
    // pixel, so painting starts at the rectangle's origin.
    void gradientKeepsCanvasClip()
    {
        QImage canvas(50, 50, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        p.setClipRect(0, 0, 25, 50);
        GradientFill(p, 1, kA, QRect(10, 10, 30, 30), kB);
        p.end();
        QCOMPARE(canvas.pixel(30, 20), qRgb(255, 255, 255));
        QCOMPARE(canvas.pixel(10, 10), GradientImage(1, kA, 30, 30, kB).pixel(0, 0));
    }

    // Magenta is the key colour unless the fill is magenta, in which case it is blue; with a
    // magenta fill and a blue border, or with a magenta border, it is white.
    void keyColour_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("border");
        QTest::addColumn<QRgb>("key");
        QTest::newRow("default magenta") << "#ffffff" << "#000000" << qRgb(255, 0, 255);
        QTest::newRow("magenta fill: blue") << "#ff00ff" << "#000000" << qRgb(0, 0, 255);
        QTest::newRow("magenta fill, blue border: white") << "#ff00ff" << "#0000ff"
                                                          << qRgb(255, 255, 255);
        QTest::newRow("magenta border: white") << "#336699" << "#ff00ff" << qRgb(255, 255, 255);
    }
    void keyColour()
    {
        QFETCH(QString, from);
        QFETCH(QString, border);
        QFETCH(QRgb, key);
        pugi::xml_document doc;
        TWebShape shape;
        shape.LoadFromAttrs(TElementAttrs(shapeNode(
            doc, {{"width", "40"}, {"height", "30"}, {"shapetype", "2"}, {"fillstyle", "0"},
                  {"fromcolor", from}, {"bordercolor", border}, {"spborder", "1"}})));
        QCOMPARE(shape.KeyColour(), key);
        QTemporaryDir dir;
        const QString path = dir.filePath("e.gif");
        // RenderGif returns 0 here. The corner outside the shape is transparent and the middle
        // keeps the exact fill colour, so the key colour must differ from the fill.
        QCOMPARE(shape.RenderGif(path), 0);
        const QImage gif(path);
        QCOMPARE(gif.size(), QSize(40, 30));
        QCOMPARE(qAlpha(gif.pixel(0, 0)), 0);
        QCOMPARE(gif.pixel(20, 15), QColor(from).rgb());
    }

    void roundedRectangleGradient()
    {
        pugi::xml_document doc;
        TWebShape shape;
        // Fill style 5 is the vertical gradient starting at the from colour. No tocolor is given,
        // and the checks below expect the bottom to head for grey 128.
        shape.LoadFromAttrs(TElementAttrs(shapeNode(
            doc, {{"width", "80"}, {"height", "60"}, {"shapetype", "1"}, {"radius", "20"},
                  {"fillstyle", "5"}, {"fromcolor", "#FFFFFF"}})));
        QTemporaryDir dir;
        const QString path = dir.filePath("r.gif");
        shape.RenderGif(path);
        const QImage gif(path);
        for (QPoint corner : {QPoint(0, 0), QPoint(79, 0), QPoint(0, 59), QPoint(79, 59)})
            QCOMPARE(qAlpha(gif.pixel(corner)), 0);
        QCOMPARE(gif.pixel(40, 0), qRgb(255, 255, 255));
        // 60 rows is under 255, so the last row is step 59 of 60 from white toward grey 128.
        QCOMPARE(gif.pixel(40, 59), step(qRgb(255, 255, 255), qRgb(128, 128, 128), 59, 60));
        QCOMPARE(gif.pixel(0, 30), qRgb(255, 255, 255) & gif.pixel(0, 30)); // side: opaque
        // The side at mid-height lies on the straight part of the outline, clear of the corner
        // curves, so it is opaque.
        QCOMPARE(qAlpha(gif.pixel(0, 30)), 255);
    }

    void noFromColourStartsAtKey()
    {
        pugi::xml_document doc;
        TWebShape shape;
        shape.LoadFromAttrs(TElementAttrs(
            shapeNode(doc, {{"width", "300"}, {"height", "20"}, {"fillstyle", "1"}})));
        // With no fromcolor, the first column of the horizontal gradient is magenta, the default
        // key colour.
        QCOMPARE(shape.Render().pixel(0, 5), qRgb(255, 0, 255));
    }

    void borderCoversItsWidth_data()
    {
        QTest::addColumn<int>("shapetype");
        QTest::newRow("rectangle") << 0;
        QTest::newRow("rounded rectangle") << 1;
    }
    void borderCoversItsWidth()
    {
        QFETCH(int, shapetype);
        pugi::xml_document doc;
        TWebShape shape;
        shape.LoadFromAttrs(TElementAttrs(shapeNode(
            doc, {{"width", "60"}, {"height", "40"}, {"fillstyle", "1"}, {"fromcolor", "#ffffff"},
                  {"tocolor", "#ffffff"}, {"spborder", "1"}, {"borderwidth", "3"},
                  {"bordercolor", "#102030"}, {"shapetype", QString::number(shapetype)},
                  {"radius", "8"}})));
        // Fill and to colour are both white, so any other pixel at mid-side belongs to the border.
        // A width of 60 puts the border at x 0 to 2 and 57 to 59, with fill from 3 to 56.
        const QImage image = shape.Render();
        const QRgb border = qRgb(0x10, 0x20, 0x30);
        // Along the middle of each side: exactly three border pixels, then the fill.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(image.pixel(i, 20), border);
            QCOMPARE(image.pixel(59 - i, 20), border);
            QCOMPARE(image.pixel(30, i), border);
            QCOMPARE(image.pixel(30, 39 - i), border);
        }
        QCOMPARE(image.pixel(3, 20), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(56, 20), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(30, 3), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(30, 36), qRgb(255, 255, 255));
    }

    void pictureFill_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRgb>("colour");
        // Only column 0 of the tile is red. Tiled from the top-left, x = 24 is column 4 of a tile
        // (blue) and x = 25 starts the sixth tile (red). Stretched to 50, each tile column covers
        // 10 pixels, so x = 5 is still red.
        QTest::newRow("tiled from the top-left") << "0" << QPoint(24, 14) << qRgb(0, 0, 200);
        QTest::newRow("tiled, second tile") << "0" << QPoint(25, 14) << qRgb(200, 0, 0);
        QTest::newRow("stretched") << "1" << QPoint(5, 15) << qRgb(200, 0, 0);
    }
    void pictureFill()
    {
        QFETCH(QString, mode);
        QFETCH(QPoint, at);
        QFETCH(QRgb, colour);
        QTemporaryDir dir;
        QImage tile(5, 5, QImage::Format_RGB32); // left column red, the rest blue
        tile.fill(qRgb(0, 0, 200));
        for (int y = 0; y < 5; ++y)
            tile.setPixel(0, y, qRgb(200, 0, 0));
        const QString tilePath = dir.filePath("tile.png");
        QVERIFY(tile.save(tilePath));
        pugi::xml_document doc;
        TWebShape shape;
        shape.LoadFromAttrs(TElementAttrs(shapeNode(
            doc, {{"width", "50"}, {"height", "30"}, {"shapetype", "2"}, {"fillstyle", "-1"},
                  {"fillimage", tilePath}, {"fillmode", mode}})));
        QCOMPARE(shape.Render().pixel(at), colour);
    }

    // A picture fill with no shapetype given: RenderGif returns 1, writes no GIF and points
    // previewfile at the picture itself.
    void pictureFilledRectanglePointsAtPicture()
    {
        pugi::xml_document doc;
        pugi::xml_node n = shapeNode(doc, {{"width", "50"}, {"height", "30"}, {"fillstyle", "-1"},
                                           {"fillimage", "/pictures/wall.jpg"}});
        TWebShape shape;
        shape.LoadFromAttrs(TElementAttrs(n));
        QTemporaryDir dir;
        QCOMPARE(shape.RenderGif(dir.filePath("s.gif")), 1);
        // Read from n itself, since the shape's write shows on the node it was loaded from.
        QCOMPARE(QString(n.attribute("previewfile").value()), QString("/pictures/wall.jpg"));
        QVERIFY(!QFile::exists(dir.filePath("s.gif")));
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("fill"); // "missing", "broken" or empty
        QTest::addColumn<bool>("throws");
        QTest::addColumn<bool>("written");
        // Zero width gives no error and no file, a missing picture is drawn anyway, and an
        // unreadable picture throws EQuillError and leaves no file.
        QTest::newRow("zero width") << "0" << "" << false << false;
        QTest::newRow("missing fill picture") << "40" << "missing" << false << true;
        QTest::newRow("unreadable fill picture") << "40" << "broken" << true << false;
    }
    void badInput()
    {
        QFETCH(QString, width);
        QFETCH(QString, fill);
        QFETCH(bool, throws);
        QFETCH(bool, written);
        QTemporaryDir dir;
        // Bytes that exist but are not a picture, unlike gone.png, which is never created.
        const QString broken = dir.filePath("broken.png");
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();
        pugi::xml_document doc;
        TWebShape shape;
        shape.LoadFromAttrs(TElementAttrs(shapeNode(
            doc, {{"width", width}, {"height", "30"}, {"shapetype", "2"},
                  {"fillstyle", fill.isEmpty() ? "1" : "-1"},
                  {"fillimage", fill == "broken" ? broken : dir.filePath("gone.png")}})));
        const QString path = dir.filePath("out.gif");
        if (throws) {
            QVERIFY_THROWS_EXCEPTION(EQuillError, shape.RenderGif(path));
        } else {
            QCOMPARE(shape.RenderGif(path), 0);
        }
        // Checked on both paths, so a thrown error must also leave no output file.
        QCOMPARE(QFile::exists(path), written);
        if (written) // the missing picture leaves the key colour: wholly transparent
            QCOMPARE(qAlpha(QImage(path).pixel(20, 15)), 0);
    }
};

QTEST_MAIN(TestShape)
#include "tst_shape.moc"
