#include "gwQuantize.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

struct TColorCount
{
    QRgb rgb;
    quint32 count;
};

int channel(QRgb c, int axis)
{
    return axis == 0 ? qRed(c) : axis == 1 ? qGreen(c) : qBlue(c);
}

// One box of the median cut: a run of the colour list.
struct TBox
{
    int begin = 0;
    int end = 0;
    double error = 0; // sum of squared distances to the mean, weighted by count
    int axis = 0;     // channel of greatest spread
    QRgb mean = 0;
};

void measure(TBox &box, const std::vector<TColorCount> &colors)
{
    double sum[3] = {0, 0, 0}, sq[3] = {0, 0, 0}, n = 0;
    for (int i = box.begin; i < box.end; ++i) {
        const double w = colors[i].count;
        for (int a = 0; a < 3; ++a) {
            const double v = channel(colors[i].rgb, a);
            sum[a] += v * w;
            sq[a] += v * v * w;
        }
        n += w;
    }
    double var[3];
    for (int a = 0; a < 3; ++a)
        var[a] = sq[a] - sum[a] * sum[a] / n;
    box.axis = int(std::max_element(var, var + 3) - var);
    box.error = (box.end - box.begin > 1) ? var[0] + var[1] + var[2] : 0;
    box.mean = qRgb(int(std::lround(sum[0] / n)), int(std::lround(sum[1] / n)),
                    int(std::lround(sum[2] / n)));
}

std::vector<TBox> medianCut(std::vector<TColorCount> &colors, int wanted)
{
    std::vector<TBox> boxes(1);
    boxes[0].end = int(colors.size());
    measure(boxes[0], colors);
    while (int(boxes.size()) < wanted) {
        auto worst = std::max_element(boxes.begin(), boxes.end(),
                                      [](const TBox &a, const TBox &b) { return a.error < b.error; });
        if (worst->error <= 0)
            break;
        TBox box = *worst;
        const int axis = box.axis;
        std::sort(colors.begin() + box.begin, colors.begin() + box.end,
                  [axis](const TColorCount &a, const TColorCount &b) {
                      return channel(a.rgb, axis) < channel(b.rgb, axis);
                  });
        quint64 total = 0;
        for (int i = box.begin; i < box.end; ++i)
            total += colors[i].count;
        quint64 run = 0;
        int cut = box.begin + 1;
        for (int i = box.begin; i < box.end - 1; ++i) {
            run += colors[i].count;
            cut = i + 1;
            if (run * 2 >= total)
                break;
        }
        TBox lower = box, upper = box;
        lower.end = cut;
        upper.begin = cut;
        measure(lower, colors);
        measure(upper, colors);
        *worst = lower;
        boxes.push_back(upper);
    }
    return boxes;
}

int nearest(const QList<QRgb> &palette, int skip, int r, int g, int b)
{
    int best = 0, bestDistance = INT_MAX;
    for (int i = 0; i < palette.size(); ++i) {
        if (i == skip)
            continue;
        const int dr = qRed(palette[i]) - r, dg = qGreen(palette[i]) - g,
                  db = qBlue(palette[i]) - b;
        const int d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace

TIndexedPicture IndexPicture(const QImage &source, std::optional<QRgb> key, bool dither)
{
    TIndexedPicture out;
    out.width = source.width();
    out.height = source.height();
    out.indices.assign(size_t(out.width) * size_t(out.height), 0);
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const QRgb keyRgb = key ? (*key | 0xff000000u) : 0;

    auto pixel = [&](int x, int y) {
        const QRgb p = reinterpret_cast<const QRgb *>(image.constScanLine(y))[x];
        if (key && qAlpha(p) < 128)
            return keyRgb;
        return p | 0xff000000u;
    };

    // Exact palette while the picture has at most 256 colours.
    QHash<QRgb, int> exact;
    if (key) {
        exact.insert(keyRgb, 0);
        out.palette.append(keyRgb);
        out.keyIndex = 0;
    }
    bool fits = true;
    QRgb last = 0;
    int lastIndex = -1;
    for (int y = 0; y < out.height && fits; ++y) {
        uchar *row = out.indices.data() + size_t(y) * out.width;
        for (int x = 0; x < out.width; ++x) {
            const QRgb p = pixel(x, y);
            if (lastIndex < 0 || p != last) {
                auto it = exact.constFind(p);
                if (it == exact.constEnd()) {
                    if (out.palette.size() == 256) {
                        fits = false;
                        break;
                    }
                    it = exact.insert(p, int(out.palette.size()));
                    out.palette.append(p);
                }
                last = p;
                lastIndex = it.value();
            }
            row[x] = uchar(lastIndex);
        }
    }
    if (fits)
        return out;

    // Too many colours: a median cut over every colour but the key.
    QHash<QRgb, quint32> histogram;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const QRgb p = pixel(x, y);
            if (!key || p != keyRgb)
                ++histogram[p];
        }
    std::vector<TColorCount> colors;
    colors.reserve(histogram.size());
    for (auto it = histogram.constBegin(); it != histogram.constEnd(); ++it)
        colors.push_back({it.key(), it.value()});
    // The hash's order changes from process to process; the palette must not, so that the same
    // drawing gives the same file in every run.
    std::sort(colors.begin(), colors.end(),
              [](const TColorCount &a, const TColorCount &b) { return a.rgb < b.rgb; });
    const int wanted = key ? 255 : 256;
    std::vector<TBox> boxes = medianCut(colors, wanted);

    out.palette.clear();
    out.keyIndex = -1;
    if (key) {
        out.palette.append(keyRgb);
        out.keyIndex = 0;
    }
    QHash<QRgb, int> boxOf;
    boxOf.reserve(int(colors.size()));
    for (const TBox &box : boxes) {
        QRgb mean = box.mean;
        if (key && mean == keyRgb) // keep the key colour unique to transparent pixels
            mean = qRgb(qRed(mean), qGreen(mean), qBlue(mean) ^ 1);
        const int index = int(out.palette.size());
        out.palette.append(mean);
        for (int i = box.begin; i < box.end; ++i)
            boxOf.insert(colors[i].rgb, index);
    }

    if (!dither) {
        for (int y = 0; y < out.height; ++y) {
            uchar *row = out.indices.data() + size_t(y) * out.width;
            for (int x = 0; x < out.width; ++x) {
                const QRgb p = pixel(x, y);
                row[x] = uchar((key && p == keyRgb) ? out.keyIndex : boxOf.value(p));
            }
        }
        return out;
    }

    // Floyd-Steinberg, serpentine; key pixels keep their index and pass no error on.
    std::vector<int> cache(1 << 18, -1);
    const int w = out.width;
    std::vector<int> errThis(size_t(w + 2) * 3, 0), errNext(size_t(w + 2) * 3, 0);
    for (int y = 0; y < out.height; ++y) {
        std::fill(errNext.begin(), errNext.end(), 0);
        const bool rtl = y & 1;
        uchar *row = out.indices.data() + size_t(y) * w;
        for (int i = 0; i < w; ++i) {
            const int x = rtl ? w - 1 - i : i;
            const QRgb p = pixel(x, y);
            if (key && p == keyRgb) {
                row[x] = uchar(out.keyIndex);
                continue;
            }
            int *e = &errThis[size_t(x + 1) * 3];
            const int r = std::clamp(qRed(p) + e[0] / 16, 0, 255);
            const int g = std::clamp(qGreen(p) + e[1] / 16, 0, 255);
            const int b = std::clamp(qBlue(p) + e[2] / 16, 0, 255);
            const int slot = ((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2);
            if (cache[slot] < 0)
                cache[slot] = nearest(out.palette, out.keyIndex, r, g, b);
            const int index = cache[slot];
            row[x] = uchar(index);
            const QRgb q = out.palette[index];
            const int err[3] = {r - qRed(q), g - qGreen(q), b - qBlue(q)};
            const int ahead = rtl ? x : x + 2, behind = rtl ? x + 2 : x;
            for (int c = 0; c < 3; ++c) {
                errThis[size_t(ahead) * 3 + c] += err[c] * 7;
                errNext[size_t(behind) * 3 + c] += err[c] * 3;
                errNext[size_t(x + 1) * 3 + c] += err[c] * 5;
                errNext[size_t(ahead) * 3 + c] += err[c];
            }
        }
        std::swap(errThis, errNext);
    }
    return out;
}
