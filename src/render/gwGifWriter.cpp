#include "gwGifWriter.h"

#include "gwErrors.h"
#include "gwHeldFiles.h"
#include "gwQuantize.h"

#include "gwSafeFiles.h"

#include <gif_lib.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// The LZW stream of a GIF image as giflib's own compressor makes it (the same codes, code
// widths, clear codes and sub-blocks, so the same bytes), with the string table inlined:
// giflib looks every pixel up through a function call in a weakly spread hash table, and that
// was most of the encoding. giflib writes the file around it.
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

int writeToArray(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

EQuillError gifError(int code)
{
    const char *text = GifErrorString(code);
    return EQuillError(QStringLiteral("GIF encoding failed: %1")
                           .arg(QString::fromLatin1(text ? text : "unknown error")));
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
    // The image data compressed here, in GIF sub-blocks after the minimum code size.
    QByteArray data;
    data.reserve(qsizetype(indexed.indices.size() / 2 + 64));
    {
        auto lzw = std::make_unique<TLzwWriter>(data, bits);
        lzw->Write(indexed.indices.data(), indexed.indices.size());
        lzw->Finish();
    }

    ColorMapObject *map = GifMakeMapObject(1 << bits, nullptr);
    if (!map)
        throw EQuillError(QStringLiteral("GIF encoding failed: out of memory"));
    for (int i = 0; i < indexed.palette.size(); ++i) {
        map->Colors[i].Red = GifByteType(qRed(indexed.palette[i]));
        map->Colors[i].Green = GifByteType(qGreen(indexed.palette[i]));
        map->Colors[i].Blue = GifByteType(qBlue(indexed.palette[i]));
    }
    QByteArray out;
    out.reserve(qsizetype(13 + 3 * (1 << bits) + 8 + 10 + data.size() + 1));
    int error = 0;
    GifFileType *gif = EGifOpen(&out, writeToArray, &error);
    if (!gif) {
        GifFreeMapObject(map);
        throw gifError(error);
    }
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, indexed.width, indexed.height, bits, 0, map) == GIF_OK;
    if (ok) {
        GraphicsControlBlock gcb {};
        gcb.DisposalMode = 0; // a single frame: no disposal
        gcb.DelayTime = 0;
        gcb.TransparentColor = indexed.keyIndex >= 0 ? indexed.keyIndex : NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        const size_t len = EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(len), ext) == GIF_OK;
    }
    // The image descriptor writes the minimum code size; the sub-blocks follow as they are,
    // then the empty block that ends them.
    ok = ok && EGifPutImageDesc(gif, 0, 0, indexed.width, indexed.height, false, nullptr) == GIF_OK;
    const auto *blocks = reinterpret_cast<const GifByteType *>(data.constData());
    qsizetype at = 1;
    bool first = true;
    while (ok && at < data.size() && blocks[at] != 0) {
        ok = (first ? EGifPutCode(gif, blocks[0], blocks + at) : EGifPutCodeNext(gif, blocks + at))
            == GIF_OK;
        first = false;
        at += qsizetype(blocks[at]) + 1;
    }
    ok = ok && EGifPutCodeNext(gif, nullptr) == GIF_OK;
    const int putError = gif->Error;
    int closeError = 0;
    const bool closed = EGifCloseFile(gif, &closeError) == GIF_OK;
    GifFreeMapObject(map);
    if (!ok)
        throw gifError(putError);
    if (!closed)
        throw gifError(closeError);
    return out;
}

void SaveGif(const QImage &image, const QString &path, const TGifOptions &options)
{
    const QByteArray data = EncodeGif(image, options);
    // An export that keeps its pictures in memory writes each one once, into the output.
    HeldFiles::HoldOrWrite(path, data);
}
