#include "gwGifWriter.h"

#include "gwErrors.h"
#include "gwHeldFiles.h"
#include "gwQuantize.h"

#include "gwSafeFiles.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// The LZW stream of a GIF image as giflib writes it (the same codes, code widths, clear codes
// and sub-blocks, so the same bytes), with the string table inlined: giflib looks every pixel
// up through a function call in a weakly spread hash table, and that was most of the encoding.
class TLzwWriter
{
public:
    TLzwWriter(QByteArray &out, int bits)
        : m_out(out)
        , m_bits(std::max(2, bits))
        , m_clear(1 << m_bits)
        , m_eof(m_clear + 1)
    {
        m_out.append(char(m_bits)); // the minimum code size
        Reset();
        Put(m_clear);
    }

    void Write(const uchar *pixels, size_t count)
    {
        size_t i = 0;
        if (m_current < 0 && count > 0)
            m_current = pixels[i++];
        int current = m_current;
        for (; i < count; ++i) {
            const int pixel = pixels[i];
            // Flat areas ask for the same continuation of a string again and again.
            const quint32 last = m_last[current];
            if ((last >> 12) == quint32(pixel)) {
                current = int(last & 0xfff);
                continue;
            }
            const quint32 key = (quint32(current) << 8) | quint32(pixel);
            size_t slot = Hash(key);
            int found = -1;
            while (m_table[slot] != kEmpty) {
                if ((m_table[slot] >> 12) == key) {
                    found = int(m_table[slot] & 0xfff);
                    break;
                }
                slot = (slot + 1) & (kTableSize - 1);
            }
            if (found >= 0) {
                m_last[current] = (quint32(pixel) << 12) | quint32(found);
                current = found;
                continue;
            }
            Put(current);
            if (m_next >= kMaxCode) {
                Put(m_clear);
                Reset();
            } else {
                m_last[current] = (quint32(pixel) << 12) | quint32(m_next);
                m_table[slot] = (key << 12) | quint32(m_next++);
            }
            current = pixel;
        }
        m_current = current;
    }

    void Finish()
    {
        if (m_current >= 0)
            Put(m_current);
        Put(m_eof);
        while (m_shiftBits > 0) {
            Byte(uchar(m_shift & 0xff));
            m_shift >>= 8;
            m_shiftBits -= 8;
        }
        if (m_blockSize > 0) {
            m_out.append(char(m_blockSize));
            m_out.append(reinterpret_cast<const char *>(m_block), m_blockSize);
        }
        m_out.append('\0'); // the empty block that ends the data
    }

private:
    static constexpr int kMaxCode = 4095;
    static constexpr size_t kTableSize = 8192; // twice the codes: short probes
    static constexpr quint32 kEmpty = 0xffffffffu;

    static size_t Hash(quint32 key) { return size_t((key * 0x9E3779B1u) >> 19); }

    void Reset()
    {
        m_next = m_eof + 1;
        m_codeBits = m_bits + 1;
        m_limit = 1 << m_codeBits;
        std::fill(std::begin(m_table), std::end(m_table), kEmpty);
        std::fill(std::begin(m_last), std::end(m_last), kEmpty);
    }

    void Put(int code)
    {
        m_shift |= quint64(code) << m_shiftBits;
        m_shiftBits += m_codeBits;
        while (m_shiftBits >= 8) {
            Byte(uchar(m_shift & 0xff));
            m_shift >>= 8;
            m_shiftBits -= 8;
        }
        // The width grows once the next code to be given out no longer fits.
        if (m_next >= m_limit && code <= kMaxCode)
            m_limit = 1 << ++m_codeBits;
    }

    void Byte(uchar value)
    {
        if (m_blockSize == 255) {
            m_out.append(char(255));
            m_out.append(reinterpret_cast<const char *>(m_block), 255);
            m_blockSize = 0;
        }
        m_block[m_blockSize++] = value;
    }

    QByteArray &m_out;
    const int m_bits;
    const int m_clear;
    const int m_eof;
    int m_next = 0;
    int m_codeBits = 0;
    int m_limit = 0;
    int m_current = -1; // the string being matched, -1 before the first pixel
    quint64 m_shift = 0;
    int m_shiftBits = 0;
    uchar m_block[255];
    int m_blockSize = 0;
    quint32 m_table[kTableSize]; // (prefix code << 8 | pixel) << 12 | code
    quint32 m_last[kMaxCode + 1]; // per code, its continuation met last: pixel << 12 | code
};

void PutWord(QByteArray &out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

} // namespace

QImage FlattenOnKey(const QImage &picture, QRgb key)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QImage out(argb.size(), QImage::Format_RGB32);
    const QRgb k = key | 0xff000000u;
    const QRgb moved = qRgb(qRed(k), qGreen(k), qBlue(k) > 0 ? qBlue(k) - 1 : 1);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = in[x] | 0xff000000u;
            row[x] = qAlpha(in[x]) < 128 ? k : (p == k ? moved : p);
        }
    }
    return out;
}

QByteArray EncodeGif(const QImage &image, const TGifOptions &options)
{
    if (image.isNull() || image.width() > 65535 || image.height() > 65535)
        throw EQuillError(QStringLiteral("GIF encoding failed: invalid picture size"));
    const TIndexedPicture indexed = IndexPicture(image, options.key, options.dither);

    int bits = 1;
    while ((1 << bits) < indexed.palette.size())
        ++bits;
    QByteArray out;
    out.reserve(qsizetype(13 + 3 * (1 << bits) + 8 + 10 + indexed.indices.size() / 2 + 64));
    // GIF89a, the screen with a global colour table of 2^bits entries (unused ones black).
    out.append("GIF89a", 6);
    PutWord(out, indexed.width);
    PutWord(out, indexed.height);
    out.append(char(0x80 | ((bits - 1) << 4) | (bits - 1)));
    out.append('\0'); // background colour
    out.append('\0'); // aspect ratio
    for (int i = 0; i < (1 << bits); ++i) {
        const QRgb c = i < indexed.palette.size() ? indexed.palette[i] : 0;
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // The graphic control extension: a single frame, no delay, the key when there is one.
    out.append("\x21\xf9\x04", 3);
    out.append(char(indexed.keyIndex >= 0 ? 0x01 : 0x00));
    PutWord(out, 0);
    out.append(char(indexed.keyIndex >= 0 ? indexed.keyIndex : 0xff));
    out.append('\0');
    // The image: the whole screen, not interlaced, no colour table of its own.
    out.append(',');
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, indexed.width);
    PutWord(out, indexed.height);
    out.append('\0');
    {
        auto lzw = std::make_unique<TLzwWriter>(out, bits);
        lzw->Write(indexed.indices.data(), indexed.indices.size());
        lzw->Finish();
    }
    out.append(';');
    return out;
}

void SaveGif(const QImage &image, const QString &path, const TGifOptions &options)
{
    const QByteArray data = EncodeGif(image, options);
    // An export that keeps its pictures in memory writes each one once, into the output.
    HeldFiles::HoldOrWrite(path, data);
}
