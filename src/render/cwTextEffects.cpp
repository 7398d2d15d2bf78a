#include "cwTextEffects.h"

#include "gwPictureLimits.h"
#include "gwRenderColor.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A coverage mask: one byte per pixel.
struct TMask
{
    int w = 0, h = 0;
    std::vector<uchar> a;
    TMask() = default;
    TMask(int width, int height)
        : w(width)
        , h(height)
        , a(size_t(std::max(0, width)) * size_t(std::max(0, height)), 0)
    {
    }
    uchar at(int x, int y) const
    {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : a[size_t(y) * w + x];
    }
};

TMask fromImage(const QImage &img)
{
    TMask m(img.width(), img.height());
    for (int y = 0; y < m.h; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < m.w; ++x)
            m.a[size_t(y) * m.w + x] = uchar(qAlpha(row[x]));
    }
    return m;
}

TMask padded(const TMask &m, int pad)
{
    TMask out(m.w + 2 * pad, m.h + 2 * pad);
    for (int y = 0; y < m.h; ++y)
        std::copy_n(m.a.begin() + size_t(y) * m.w, m.w,
                    out.a.begin() + size_t(y + pad) * out.w + pad);
    return out;
}

// Three box passes each way: close to a Gaussian of the given radius.
void blur(TMask &m, int radius)
{
    if (radius <= 0 || m.w == 0 || m.h == 0)
        return;
    const int r = std::max(1, radius / 2 + (radius & 1));
    std::vector<int> line(size_t(m.w));
    std::vector<int> sums(size_t(m.w));
    std::vector<uchar> before;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < m.h; ++y) {
            uchar *row = m.a.data() + size_t(y) * m.w;
            for (int x = 0; x < m.w; ++x)
                line[x] = row[x];
            int sum = 0;
            for (int x = -r; x <= r; ++x)
                sum += (x >= 0 && x < m.w) ? line[x] : 0;
            for (int x = 0; x < m.w; ++x) {
                row[x] = uchar(sum / (2 * r + 1));
                const int out = x - r, in = x + r + 1;
                sum += (in < m.w ? line[in] : 0) - (out >= 0 ? line[out] : 0);
            }
        }
        // Down the columns, all of them at once, row after row (the same sums as one column
        // after the other, read in the order the rows lie in memory).
        before = m.a;
        std::fill(sums.begin(), sums.end(), 0);
        for (int y = 0; y <= r && y < m.h; ++y) {
            const uchar *row = before.data() + size_t(y) * m.w;
            for (int x = 0; x < m.w; ++x)
                sums[x] += row[x];
        }
        for (int y = 0; y < m.h; ++y) {
            uchar *row = m.a.data() + size_t(y) * m.w;
            for (int x = 0; x < m.w; ++x)
                row[x] = uchar(sums[x] / (2 * r + 1));
            const int out = y - r, in = y + r + 1;
            if (in < m.h) {
                const uchar *add = before.data() + size_t(in) * m.w;
                for (int x = 0; x < m.w; ++x)
                    sums[x] += add[x];
            }
            if (out >= 0) {
                const uchar *drop = before.data() + size_t(out) * m.w;
                for (int x = 0; x < m.w; ++x)
                    sums[x] -= drop[x];
            }
        }
    }
}

// A small fixed-seed generator, so that a text always sprays and grains the same way.
class TRandom
{
public:
    explicit TRandom(quint32 seed)
        : m_state(seed ? seed : 1)
    {
    }
    quint32 next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    int range(int lo, int hi) { return lo + int(next() % quint32(hi - lo + 1)); }

private:
    quint32 m_state;
};

TMask spray(const TMask &m, int distance)
{
    TMask out(m.w, m.h);
    TRandom rnd(0x5EED1234u);
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            // One order of drawing on every compiler (the vertical offset first), so that a text
            // sprays the same whoever built the program.
            const int dy = rnd.range(-distance, distance);
            const int dx = rnd.range(-distance, distance);
            out.a[size_t(y) * m.w + x] = m.at(x + dx, y + dy);
        }
    }
    return out;
}

QRgb mix(QRgb a, QRgb b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    auto ch = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return qRgb(ch(qRed(a), qRed(b)), ch(qGreen(a), qGreen(b)), ch(qBlue(a), qBlue(b)));
}

// The letters' colour at each pixel of a w x h box.
QImage colourLayer(int w, int h, QRgb colour, const TTextEffect &fx, const QImage &texture)
{
    QImage layer(w, h, QImage::Format_RGB32);
    layer.fill(colour);
    if (fx.Texture && !texture.isNull()) {
        QPainter p(&layer);
        const QImage tex = texture.convertToFormat(QImage::Format_RGB32);
        switch (fx.TextureMode) {
        case 1:
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRect(0, 0, w, h), tex);
            break;
        case 2:
            p.drawTiledPixmap(QRect(0, 0, w, h), QPixmap::fromImage(tex),
                              QPoint(((tex.width() - w / 2 % tex.width()) % tex.width()),
                                     ((tex.height() - h / 2 % tex.height()) % tex.height())));
            break;
        default:
            p.drawTiledPixmap(QRect(0, 0, w, h), QPixmap::fromImage(tex));
            break;
        }
    } else if (fx.Gradual) {
        const QRgb a = ColorRefToRgb(fx.GradualStartColor), b = ColorRefToRgb(fx.GradualEndColor);
        const double W = std::max(1, w - 1), H = std::max(1, h - 1);
        for (int y = 0; y < h; ++y) {
            auto *row = reinterpret_cast<QRgb *>(layer.scanLine(y));
            for (int x = 0; x < w; ++x) {
                double t = 0;
                switch (fx.GradualStyle) {
                case 1:
                    t = 1 - x / W;
                    break;
                case 2:
                    t = y / H;
                    break;
                case 3:
                    t = 1 - y / H;
                    break;
                case 4:
                    t = std::abs(x / W - 0.5) * 2;
                    break;
                case 5:
                    t = std::abs(y / H - 0.5) * 2;
                    break;
                case 6:
                    t = (x / W + y / H) / 2;
                    break;
                case 7:
                    t = (1 - x / W + y / H) / 2;
                    break;
                case 8:
                    t = std::hypot(x / W - 0.5, y / H - 0.5) / std::sqrt(0.5);
                    break;
                default:
                    t = x / W;
                    break;
                }
                row[x] = mix(a, b, t);
            }
        }
    }
    if (fx.Noise > 0) {
        const int amount = std::clamp(fx.Noise, 0, 100) * 127 / 100;
        TRandom rnd(0x0A15E5u);
        for (int y = 0; y < h; ++y) {
            auto *row = reinterpret_cast<QRgb *>(layer.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const int d = rnd.range(-amount, amount);
                const QRgb c = row[x];
                row[x] = qRgb(std::clamp(qRed(c) + d, 0, 255), std::clamp(qGreen(c) + d, 0, 255),
                              std::clamp(qBlue(c) + d, 0, 255));
            }
        }
    }
    return layer;
}

QImage coloured(const TMask &m, const QImage &layer, int opacity, int dx, int dy)
{
    QImage out(m.w, m.h, QImage::Format_ARGB32_Premultiplied);
    // The layer is RGB32: its pixels are read straight from the rows (an empty one reads as
    // black, as QImage::pixel gives it).
    QImage rgb = layer.format() == QImage::Format_RGB32
        ? layer
        : layer.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull()) {
        rgb = QImage(1, 1, QImage::Format_RGB32);
        rgb.fill(0);
    }
    const int lastX = rgb.width() - 1, lastY = rgb.height() - 1;
    for (int y = 0; y < m.h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        const auto *in
            = reinterpret_cast<const QRgb *>(rgb.constScanLine(std::clamp(y - dy, 0, lastY)));
        for (int x = 0; x < m.w; ++x) {
            const int a = m.a[size_t(y) * m.w + x] * opacity / 100;
            const QRgb c = in[std::clamp(x - dx, 0, lastX)];
            row[x] = qRgba(qRed(c) * a / 255, qGreen(c) * a / 255, qBlue(c) * a / 255, a);
        }
    }
    return out;
}

// The largest size the drawn result can reach from a w x h text box: the box turned by the
// angle, the room spray and blur need, the shadow's blur and offset, and a frame of 1 pixel
// around it all (the art text's picture).
void checkResultSize(long long w, long long h, const TTextEffect &fx)
{
    if (fx.Angle % 360 != 0) {
        const double a = qDegreesToRadians(double(fx.Angle % 360));
        const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
        const long long turnedW = (long long)std::ceil(w * c + h * s) + 2;
        const long long turnedH = (long long)std::ceil(w * s + h * c) + 2;
        w = turnedW;
        h = turnedH;
    }
    const int pad = 2 * (std::clamp(fx.Spray, 0, 30) + std::clamp(fx.Blur, 0, 30));
    w += pad;
    h += pad;
    if (fx.Shadow) {
        const int shadowBlur = std::clamp(fx.ShadowBlur, 0, 30);
        w += 2 * shadowBlur + std::abs((long long)fx.ShadowOffsetX);
        h += 2 * shadowBlur + std::abs((long long)fx.ShadowOffsetY);
    }
    CheckPictureSize(w + 2, h + 2);
}

// A line's advance. The font engine measures in fixed point that wraps beyond about 33 million
// pixels, so a line that may be long is summed letter by letter instead.
long long lineWidth(const QFontMetrics &fm, const QString &line)
{
    if (line.size() * (long long)std::max(1, fm.maxWidth()) <= kMaxPictureSide)
        return fm.horizontalAdvance(line);
    long long width = 0;
    for (const QChar c : line)
        width += std::max(0, fm.horizontalAdvance(c));
    return width;
}

} // namespace

QImage RenderTextEffects(const QString &text, const QFont &font, QRgb colour, const TTextEffect &fx,
                         const QImage &texture)
{
    // 1. The letters' outlines, line by line, left-aligned.
    const QFontMetrics fm(font);
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // The text's size first, in wide numbers: a size or a line count from a project may be
    // anything, and no outline is made for a picture that will not be drawn.
    long long width = 0;
    for (const QString &line : lines)
        width = std::max(width, lineWidth(fm, line));
    const long long height
        = text.isEmpty() ? 0 : (lines.size() - 1) * (long long)fm.lineSpacing() + fm.height();
    checkResultSize(width, height, fx);
    const int textW = int(width);
    const int textH = int(height);
    QPainterPath path;
    for (int i = 0; i < lines.size(); ++i) {
        const int room = textW - int(lineWidth(fm, lines[i]));
        const int x = fx.Alignment == 1 ? room / 2 : fx.Alignment == 2 ? room : 0;
        path.addText(x, i * fm.lineSpacing() + fm.ascent(), font, lines[i]);
    }
    // The outlines may reach beyond the advance (italic overhang, large bearings).
    const QRectF bounds = path.boundingRect().united(QRectF(0, 0, textW, textH));
    const int pen = fx.Outline ? std::clamp(fx.OutlineWidth, 0, 20) : 0;
    checkResultSize((long long)std::ceil(bounds.width()) + 1 + pen,
                    (long long)std::ceil(bounds.height()) + 1 + pen, fx);
    QRect box(0, 0, textW, textH);
    box = box.united(path.boundingRect().toAlignedRect());
    // A wide pen of its own reaches half its width beyond the letters.
    if (fx.Outline && fx.OutlineWidth > 0) {
        const int half = (std::clamp(fx.OutlineWidth, 0, 20) + 1) / 2;
        box.adjust(-half, -half, half, half);
    }
    if (box.isEmpty())
        return QImage(std::max(0, textW), std::max(0, textH), QImage::Format_ARGB32_Premultiplied);

    // 2. Coverage of the letters (or their outline), anti-aliased.
    QImage cover(box.size(), QImage::Format_ARGB32_Premultiplied);
    cover.fill(Qt::transparent);
    {
        QPainter p(&cover);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-box.topLeft());
        if (fx.Outline) {
            const double automatic = std::max(1.0, font.pixelSize() / 28.0);
            const int own = std::clamp(fx.OutlineWidth, 0, 20);
            p.setPen(QPen(Qt::white, own > 0 ? double(own) : automatic));
            p.setBrush(Qt::NoBrush);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
        }
        p.drawPath(path);
    }
    // 3. Mirror and rotate.
    if (fx.HorzMirror || fx.VertMirror)
        cover = cover.mirrored(fx.HorzMirror, fx.VertMirror);
    if (fx.Angle % 360 != 0) {
        QTransform turn;
        turn.rotate(-fx.Angle);
        cover = cover.transformed(turn, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    TMask mask = fromImage(cover);

    // 4. Spray and blur need room around the letters.
    const int sprayBy = std::clamp(fx.Spray, 0, 30);
    const int blurBy = std::clamp(fx.Blur, 0, 30);
    if (sprayBy + blurBy > 0)
        mask = padded(mask, sprayBy + blurBy);
    if (sprayBy > 0)
        mask = spray(mask, sprayBy);
    blur(mask, blurBy);
    const int inset = sprayBy + blurBy; // where the text box starts inside the mask

    // 5. Colour the letters; the gradient and texture span the text box.
    // An outline with a colour of its own is drawn in that colour alone.
    const bool ownOutline = fx.Outline && fx.OutlineColor != kNoColor;
    TTextEffect plainFill = fx;
    plainFill.Gradual = plainFill.Texture = false;
    const QImage layer = colourLayer(mask.w - 2 * inset > 0 ? mask.w - 2 * inset : mask.w,
                                     mask.h - 2 * inset > 0 ? mask.h - 2 * inset : mask.h,
                                     ownOutline ? ColorRefToRgb(fx.OutlineColor) : colour,
                                     ownOutline ? plainFill : fx, texture);
    const QImage letters = coloured(mask, layer, std::clamp(fx.Alpha, 0, 100), inset, inset);
    if (!fx.Shadow)
        return letters;

    // 6. The shadow: the letters' coverage, blurred, in the shadow colour, offset.
    const int shadowBlur = std::clamp(fx.ShadowBlur, 0, 30);
    TMask shade = padded(mask, shadowBlur);
    blur(shade, shadowBlur);
    QImage plain(1, 1, QImage::Format_RGB32);
    plain.fill(ColorRefToRgb(fx.ShadowColor));
    const int opacity = std::clamp(fx.ShadowAlpha, 0, 100) * std::clamp(fx.Alpha, 0, 100) / 100;
    const QImage shadow = coloured(shade, plain, opacity, 0, 0);

    const QRect lettersRect(0, 0, letters.width(), letters.height());
    const QRect shadowRect(fx.ShadowOffsetX - shadowBlur, fx.ShadowOffsetY - shadowBlur,
                           shadow.width(), shadow.height());
    const QRect all = lettersRect.united(shadowRect);
    QImage out(all.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawImage(shadowRect.topLeft() - all.topLeft(), shadow);
    p.drawImage(lettersRect.topLeft() - all.topLeft(), letters);
    p.end();
    return out;
}
