#include "cwSwfHeader.h"

#include <QFile>

#include <algorithm>
#include <cstring>

#include <zlib.h>

namespace {

constexpr int kMaxSide = 8192;
// The frame rectangle takes at most 5 + 4 x 31 bits.
constexpr int kMaxRectBytes = 17;
// Enough of a compressed movie to inflate the rectangle; zlib needs little more than its
// own two header bytes for the first few output bytes.
constexpr qint64 kReadLimit = 64 * 1024;

// Inflates the first bytes of a zlib stream, as many as out can hold; returns how many.
int InflatePrefix(const QByteArray &in, unsigned char *out, int outSize)
{
    z_stream z {};
    if (inflateInit(&z) != Z_OK)
        return 0;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    z.avail_in = uInt(in.size());
    z.next_out = out;
    z.avail_out = uInt(outSize);
    const int rc = inflate(&z, Z_SYNC_FLUSH);
    const int produced = outSize - int(z.avail_out);
    inflateEnd(&z);
    return (rc == Z_OK || rc == Z_STREAM_END || rc == Z_BUF_ERROR) ? produced : 0;
}

// Reads n bits (most significant first) from data starting at bit pos.
qint64 Bits(const unsigned char *data, int &pos, int n)
{
    qint64 v = 0;
    for (int i = 0; i < n; ++i, ++pos)
        v = (v << 1) | ((data[pos >> 3] >> (7 - (pos & 7))) & 1);
    return v;
}

qint64 SignedBits(const unsigned char *data, int &pos, int n)
{
    const qint64 v = Bits(data, pos, n);
    return n > 0 && (v >> (n - 1)) & 1 ? v - (qint64(1) << n) : v;
}

} // namespace

bool ParseSwfHeader(const QByteArray &head, TSwfHeader &header)
{
    header = TSwfHeader {};
    if (head.size() < 9)
        return false;
    const bool plain = head.startsWith("FWS");
    const bool compressed = head.startsWith("CWS");
    if (!plain && !compressed)
        return false;
    unsigned char rect[kMaxRectBytes] = {};
    int available = 0;
    if (plain) {
        available = int(std::min<qsizetype>(head.size() - 8, kMaxRectBytes));
        std::memcpy(rect, head.constData() + 8, size_t(available));
    } else {
        available = InflatePrefix(head.mid(8), rect, kMaxRectBytes);
    }
    if (available < 1)
        return false;
    const int nbits = rect[0] >> 3;
    const int needed = (5 + 4 * nbits + 7) / 8;
    if (nbits == 0 || available < needed)
        return false;
    int pos = 5;
    const qint64 xMin = SignedBits(rect, pos, nbits);
    const qint64 xMax = SignedBits(rect, pos, nbits);
    const qint64 yMin = SignedBits(rect, pos, nbits);
    const qint64 yMax = SignedBits(rect, pos, nbits);
    const qint64 width = (xMax - xMin) / 20;
    const qint64 height = (yMax - yMin) / 20;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return false;
    header.version = static_cast<unsigned char>(head.at(3));
    header.compressed = compressed;
    header.width = int(width);
    header.height = int(height);
    return true;
}

bool ReadSwfHeader(const QString &path, TSwfHeader &header)
{
    header = TSwfHeader {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return ParseSwfHeader(file.read(kReadLimit), header);
}
