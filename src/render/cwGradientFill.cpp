/*
 * Builds the fill effect bitmaps for shapes. GradientImage picks the colour order from the style's
 * parity, fills the bitmap with the start colour and hands it to paint. paint maps each pair of
 * styles to one effect: the horizontal and vertical ones write pixel rows straight into the
 * bitmap, and the diagonal and elliptic ones draw polygons and ellipses with a painter that has no
 * pen and no antialiasing. TSteps gives each step's colour by integer interpolation.
 */
#include "cwGradientFill.h"

#include <QImage>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Fractional coordinates go to the nearest integer, halves to even.
int even(double v)
{
    return int(std::nearbyint(v));
}

class TSteps
{
public:
    TSteps(QRgb c1, QRgb c2)
        : m_c1(c1)
        , m_c2(c2)
    {
    }
    // Colour of step k out of n: per channel c1 + MulDiv(k, c2 - c1, n).
    QColor at(int k, int n) const
    {
        if (n == 0) // a one-pixel mirrored fill has a single step
            return QColor(m_c1);
        // The clamp keeps each channel within 0..255. Example: red 0 to 255 at k 1 of n 2 gives
        // 255 / 2 = 127.5, rounded to 128.
        auto ch = [&](int a, int b) { return std::clamp(a + MulDiv(k, b - a, n), 0, 255); };
        return QColor(ch(qRed(m_c1), qRed(m_c2)), ch(qGreen(m_c1), qGreen(m_c2)),
                      ch(qBlue(m_c1), qBlue(m_c2)));
    }

private:
    QRgb m_c1, m_c2;
};

void band(QPainter *p, const QColor &c, const QList<QPointF> &corners)
{
    QPolygon poly;
    // Each corner is rounded with even(), so two bands that compute the same point get the same
    // pixel.
    for (const QPointF &pt : corners)
        poly << QPoint(even(pt.x()), even(pt.y()));
    p->setBrush(c);
    p->drawPolygon(poly);
}

// Styles 1 to 8 are bands of whole pixels, filled straight into the bitmap; the others are
// polygons and ellipses drawn with p.
void paint(QImage &bitmap, QPainter *p, int style, const TSteps &s, int W, int H)
{
    // Clips to the bitmap and fills whole rows directly; an empty or fully outside rectangle
    // writes nothing. This is the only drawing styles 1 to 8 use, where p is null.
    auto rect = [&](int x0, int y0, int x1, int y1, const QColor &c) {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, W);
        y1 = std::min(y1, H);
        if (x1 <= x0 || y1 <= y0)
            return;
        const QRgb rgb = c.rgb();
        for (int y = y0; y < y1; ++y) {
            auto *row = reinterpret_cast<QRgb *>(bitmap.scanLine(y));
            std::fill(row + x0, row + x1, rgb);
        }
    };
    // Styles pair up: 1 and 2 give case 1, 3 and 4 case 2, up to 17 and 18 for case 9; the caller
    // already swapped the colours for even styles.
    switch ((style + 1) / 2) {
    case 1: // horizontal
        // There are 256 bands across the width. Example: W 100, band 3 runs from MulDiv 300/256 =
        // 1 to 400/256 = 2, so it covers column 1 alone, and some bands are empty.
        for (int k = 0; k <= 255; ++k)
            rect(MulDiv(k, W, 256), 0, MulDiv(k + 1, W, 256), H, s.at(k, 255));
        break;
    case 2: { // horizontal, mirrored
        // Column x and its mirror W-1-x take step x of J, so the edges get c1 and the middle c2.
        // Example: W 5 gives J 2, pairing columns 0 and 4, then 1 and 3, then 2 with itself.
        const int J = W / 2;
        for (int x = 0; x <= J; ++x) {
            const QColor c = s.at(x, J);
            rect(x, 0, x + 1, H, c);
            rect(W - 1 - x, 0, W - x, H, c);
        }
        break;
    }
    case 3: // vertical
        // From 255 rows on, 256 bands are used as in case 1; shorter fills get one step per row
        // with n = H, so the last row stops one step short of c2.
        if (H > 254) {
            for (int k = 0; k <= 255; ++k)
                rect(0, MulDiv(k, H, 256), W, MulDiv(k + 1, H, 256), s.at(k, 255));
        } else {
            for (int y = 0; y < H; ++y)
                rect(0, y, W, y + 1, s.at(y, H));
        }
        break;
    case 4: { // vertical, mirrored
        const int J = H / 2;
        // Halves longer than 254 rows use 256 bands per half; each band is drawn at the top and
        // mirrored at the bottom in one colour.
        if (J > 254) {
            for (int k = 0; k <= 255; ++k) {
                const QColor c = s.at(k, 255);
                const int a = MulDiv(k, J, 255), b = MulDiv(k + 1, J, 255);
                rect(0, a, W, b, c);
                rect(0, H - b, W, H - a, c);
            }
        } else {
            for (int y = 0; y <= J; ++y) {
                const QColor c = s.at(y, J);
                rect(0, y, W, y + 1, c);
                rect(0, H - 1 - y, W, H - y, c);
            }
        }
        break;
    }
    case 5: { // diagonal from the top-left corner
        // S spreads the 256 bands over W + H, the path along two edges from the top-left to the
        // bottom-right corner; upper walks along the top and then down the right edge, and lower
        // walks down the left edge and then along the bottom.
        const double S = (W + H) / 255.0;
        auto upper = [&](double d) { return d < W ? QPointF(d, 0) : QPointF(W, d - W); };
        auto lower = [&](double d) { return d < H ? QPointF(0, d) : QPointF(d - H, H); };
        for (int k = 0; k <= 255; ++k) {
            const double d0 = k * S, d1 = (k + 1) * S;
            // A band whose ends pass a corner takes that corner in, so none is left unpainted.
            QList<QPointF> pts {upper(d0)};
            if (d0 < W && d1 >= W)
                pts << QPointF(W, 0);
            pts << upper(d1) << lower(d1);
            if (d0 < H && d1 >= H)
                pts << QPointF(0, H);
            pts << lower(d0);
            band(p, s.at(k, 255), pts);
        }
        break;
    }
    case 7: { // diagonal from the top-right corner
        const double S = (W + H) / 255.0;
        // right walks down the right edge and then left along the bottom; left walks left along
        // the top from W-1 and then down the left edge.
        auto right = [&](double d) { return d < H ? QPointF(W, d) : QPointF(W - (d - H), H); };
        auto left = [&](double d) {
            return (W - 1 - d > 0) ? QPointF(W - 1 - d, 0) : QPointF(0, d - (W - 1));
        };
        for (int k = 0; k <= 255; ++k) {
            const double d0 = k * S, d1 = (k + 1) * S;
            QList<QPointF> pts {right(d0)};
            if (d0 < H && d1 >= H)
                pts << QPointF(W, H);
            pts << right(d1) << left(d1);
            if (W - 1 - d0 > 0 && W - 1 - d1 <= 0)
                pts << QPointF(0, 0);
            pts << left(d0);
            band(p, s.at(k, 255), pts);
        }
        break;
    }
    case 6: // diagonal, mirrored
    case 8: { // other diagonal, mirrored
        // Each step draws a band cut off the top-left corner and its copy turned round at the
        // bottom-right, in one colour; c1 lies at those corners and c2 along the diagonal joining
        // the other two. flip mirrors x for case 8.
        const double dx = W / 255.0, dy = H / 255.0;
        const bool flip = (style + 1) / 2 == 8;
        auto fx = [&](double x) { return flip ? W - x : x; };
        for (int k = 0; k <= 255; ++k) {
            const QColor c = s.at(k, 255);
            band(p, c,
                 {QPointF(fx(k * dx), 0), QPointF(fx((k + 1) * dx), 0),
                  QPointF(fx(0), (k + 1) * dy), QPointF(fx(0), k * dy)});
            band(p, c,
                 {QPointF(fx(W - k * dx), H), QPointF(fx(W - (k + 1) * dx), H),
                  QPointF(fx(W), H - (k + 1) * dy), QPointF(fx(W), H - k * dy)});
        }
        break;
    }
    case 9: { // elliptic, from outside to the centre
        // The ellipses start a quarter size outside the bitmap (plus 4 pixels at right and bottom)
        // and shrink in equal steps over 156 rounds, each painted over the last. c2 ends at the
        // centre, and corners outside the first ellipse keep the fill colour.
        double x1 = -W / 4.0, y1 = -H / 4.0, x2 = W + W / 4.0 + 4, y2 = H + H / 4.0 + 4;
        const double dx = (W / 2.0 + W / 4.0) / 155.0, dy = (H / 2.0 + H / 4.0) / 155.0;
        for (int k = 0; k <= 155; ++k) {
            x1 += dx;
            y1 += dy;
            x2 -= dx;
            y2 -= dy;
            const int l = even(x1), t = even(y1), r = even(x2), b = even(y2);
            // Once the box has shrunk to nothing, the remaining steps draw nothing.
            if (r <= l || b <= t)
                continue;
            p->setBrush(s.at(k, 155));
            p->drawEllipse(QRect(l, t, r - l, b - t));
        }
        break;
    }
    default:
        break;
    }
}

} // namespace

QImage GradientImage(int fillStyle, QRgb colour1, int width, int height, QRgb colour2)
{
    // An out-of-range style or an empty size returns a null image, which GradientFill then skips.
    if (fillStyle < 1 || fillStyle > 18 || width <= 0 || height <= 0)
        return {};
    // Even styles swap the colours: style 2 runs from colour2 to colour1, and its background fill
    // is colour2.
    const bool swap = fillStyle % 2 == 0;
    const TSteps steps(swap ? colour2 : colour1, swap ? colour1 : colour2);
    QImage bitmap(width, height, QImage::Format_RGB32);
    // The background is the start colour, so any pixel a band misses shows it.
    bitmap.fill(QColor(swap ? colour2 : colour1));
    // Styles up to 8 need no painter, because paint writes their rows itself.
    if (fillStyle <= 8) {
        paint(bitmap, nullptr, fillStyle, steps, width, height);
        return bitmap;
    }
    QPainter p(&bitmap);
    // With antialiasing off, band edges stay hard pixel steps; with no pen, shapes get no outline.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    paint(bitmap, &p, fillStyle, steps, width, height);
    p.end();
    return bitmap;
}

void GradientFill(QPainter &canvas, int fillStyle, QRgb colour1, const QRect &rect, QRgb colour2)
{
    const QImage bitmap = GradientImage(fillStyle, colour1, rect.width(), rect.height(), colour2);
    if (!bitmap.isNull())
        canvas.drawImage(rect.topLeft(), bitmap);
}
