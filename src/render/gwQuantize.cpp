#include "gwQuantize.h"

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
    int axis = 0; // channel of greatest spread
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
        auto worst = std::max_element(boxes.begin(), boxes.end(), [](const TBox &a, const TBox &b) {
            return a.error < b.error;
        });
        if (worst->error <= 0)
            break;
        TBox box = *worst;
        const int axis = box.axis;
        // The channel's byte, compared without a choice per comparison (the same order).
        const int shift = axis == 0 ? 16 : axis == 1 ? 8 : 0;
        std::sort(colors.begin() + box.begin, colors.begin() + box.end,
                  [shift](const TColorCount &a, const TColorCount &b) {
                      return ((a.rgb >> shift) & 0xff) < ((b.rgb >> shift) & 0xff);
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

// Opaque colours (alpha 0xff, so never 0, the empty mark) to a number each: open addressing
// on the pixel itself, with no allocation per colour as a QHash would make.
class TColourTable
{
public:
    static constexpr quint32 kNew = 0xffffffffu; // the number of a colour just added

    explicit TColourTable(int bits)
        : m_bits(bits)
        , m_keys(size_t(1) << bits, 0)
        , m_values(size_t(1) << bits, kNew)
    {
    }

    // The number kept for colour, kNew when it was not there (it is now).
    quint32 &Slot(QRgb colour)
    {
        size_t mask = m_keys.size() - 1;
        size_t i = hash(colour);
        while (m_keys[i] != 0) {
            if (m_keys[i] == colour)
                return m_values[i];
            i = (i + 1) & mask;
        }
        if ((m_size + 1) * 2 > m_keys.size()) {
            grow();
            mask = m_keys.size() - 1;
            i = hash(colour);
            while (m_keys[i] != 0)
                i = (i + 1) & mask;
        }
        ++m_size;
        m_keys[i] = colour;
        return m_values[i];
    }

    size_t Size() const { return m_size; }

    template<typename F> void ForEach(F f) const
    {
        for (size_t i = 0; i < m_keys.size(); ++i)
            if (m_keys[i] != 0)
                f(m_keys[i], m_values[i]);
    }

private:
    size_t hash(QRgb colour) const { return size_t((colour * 0x9E3779B1u) >> (32 - m_bits)); }

    void grow()
    {
        std::vector<QRgb> keys;
        std::vector<quint32> values;
        keys.swap(m_keys);
        values.swap(m_values);
        ++m_bits;
        m_keys.assign(size_t(1) << m_bits, 0);
        m_values.assign(size_t(1) << m_bits, kNew);
        const size_t mask = m_keys.size() - 1;
        for (size_t j = 0; j < keys.size(); ++j) {
            if (keys[j] == 0)
                continue;
            size_t i = hash(keys[j]);
            while (m_keys[i] != 0)
                i = (i + 1) & mask;
            m_keys[i] = keys[j];
            m_values[i] = values[j];
        }
    }

    int m_bits;
    size_t m_size = 0;
    std::vector<QRgb> m_keys;
    std::vector<quint32> m_values;
};

} // namespace

TIndexedPicture IndexPicture(const QImage &source, std::optional<QRgb> key, bool dither)
{
    TIndexedPicture out;
    out.width = source.width();
    out.height = source.height();
    out.indices.assign(size_t(out.width) * size_t(out.height), 0);
    // The drawn pictures come as RGB32 or ARGB32, which are read as they are.
    const bool opaque = source.format() == QImage::Format_RGB32;
    const QImage image = opaque || source.format() == QImage::Format_ARGB32
        ? source
        : source.convertToFormat(QImage::Format_ARGB32);
    const QRgb keyRgb = key ? (*key | 0xff000000u) : 0;

    // Every pixel as the palette sees it: opaque, and the key where it is at most half opaque.
    auto row = [&](int y) { return reinterpret_cast<const QRgb *>(image.constScanLine(y)); };
    auto seen = [&](QRgb p) {
        if (key && !opaque && qAlpha(p) < 128)
            return keyRgb;
        return p | 0xff000000u;
    };

    // Exact palette while the picture has at most 256 colours, in the order they are met.
    TColourTable exact(9);
    if (key) {
        exact.Slot(keyRgb) = 0;
        out.palette.append(keyRgb);
        out.keyIndex = 0;
    }
    bool fits = true;
    QRgb last = 0;
    quint32 lastIndex = 0;
    for (int y = 0; y < out.height && fits; ++y) {
        const QRgb *in = row(y);
        uchar *indices = out.indices.data() + size_t(y) * out.width;
        for (int x = 0; x < out.width; ++x) {
            const QRgb p = seen(in[x]);
            if (p != last) {
                quint32 &slot = exact.Slot(p);
                if (slot == TColourTable::kNew) {
                    if (out.palette.size() == 256) {
                        fits = false;
                        break;
                    }
                    slot = quint32(out.palette.size());
                    out.palette.append(p);
                }
                last = p;
                lastIndex = slot;
            }
            indices[x] = uchar(lastIndex);
        }
    }
    if (fits)
        return out;

    // Too many colours: a median cut over every colour but the key.
    TColourTable histogram(12);
    for (int y = 0; y < out.height; ++y) {
        const QRgb *in = row(y);
        for (int x = 0; x < out.width; ++x) {
            const QRgb p = seen(in[x]);
            if (!key || p != keyRgb) {
                quint32 &count = histogram.Slot(p);
                count = count == TColourTable::kNew ? 1 : count + 1;
            }
        }
    }
    std::vector<TColorCount> colors;
    colors.reserve(histogram.Size());
    histogram.ForEach([&](QRgb rgb, quint32 count) { colors.push_back({rgb, count}); });
    // The table's order depends on its size and history; the palette must not, so that the
    // same drawing gives the same file in every run.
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
    // The histogram's slots now take each colour's palette entry.
    TColourTable &boxOf = histogram;
    for (const TBox &box : boxes) {
        QRgb mean = box.mean;
        if (key && mean == keyRgb) // keep the key colour unique to transparent pixels
            mean = qRgb(qRed(mean), qGreen(mean), qBlue(mean) ^ 1);
        const quint32 index = quint32(out.palette.size());
        out.palette.append(mean);
        for (int i = box.begin; i < box.end; ++i)
            boxOf.Slot(colors[i].rgb) = index;
    }

    if (!dither) {
        for (int y = 0; y < out.height; ++y) {
            const QRgb *in = row(y);
            uchar *indices = out.indices.data() + size_t(y) * out.width;
            for (int x = 0; x < out.width; ++x) {
                const QRgb p = seen(in[x]);
                indices[x] = uchar((key && p == keyRgb) ? out.keyIndex : boxOf.Slot(p));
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
        const QRgb *in = row(y);
        uchar *indices = out.indices.data() + size_t(y) * w;
        for (int i = 0; i < w; ++i) {
            const int x = rtl ? w - 1 - i : i;
            const QRgb p = seen(in[x]);
            if (key && p == keyRgb) {
                indices[x] = uchar(out.keyIndex);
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
            indices[x] = uchar(index);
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
