/*
 * Finds picture sizes from file headers without decoding, and loads whole pictures. headerSize
 * reads the first 64 bytes once and recognises GIF, PNG, JPEG, BMP, icon, EMF and placeable
 * metafile layouts by their signatures. For JPEG it hands the open file to jpegSize, which walks
 * the marker segments. ReadPictureSize tries the header first and only then falls back to
 * QImageReader. LoadPicture throws EQuillError where the size readers return false.
 */
#include "gwPictureIO.h"

#include "gwErrors.h"

#include <QFile>
#include <QImageReader>

#include <cstdlib>

namespace {

quint32 le16(const uchar *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8);
}
quint32 le32(const uchar *p)
{
    // Joins two 16-bit halves; the bytes 01 02 03 04 give 0x04030201.
    return le16(p) | (le16(p + 2) << 16);
}
quint32 be16(const uchar *p)
{
    return (quint32(p[0]) << 8) | quint32(p[1]);
}
quint32 be32(const uchar *p)
{
    return (be16(p) << 16) | be16(p + 2);
}

bool valid(int w, int h)
{
    return w > 0 && h > 0;
}

// JPEG: walk the markers up to the first start-of-frame, which holds the size.
bool jpegSize(QFile &f, int &w, int &h)
{
    // Skips the FF D8 start-of-image marker that headerSize already matched; the seek also undoes
    // the position its 64-byte read left behind.
    if (!f.seek(2))
        return false;
    // The count bounds the walk, so a file that never reaches a frame header still ends in false.
    for (int guard = 0; guard < 10000; ++guard) {
        char c = 0;
        do {
            if (!f.getChar(&c))
                return false;
        } while (uchar(c) != 0xFF);
        // Repeated FF bytes are fill before a marker, so the marker is the first byte after them.
        do {
            if (!f.getChar(&c))
                return false;
        } while (uchar(c) == 0xFF);
        const uchar marker = uchar(c);
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a length
        if (marker == 0xD9 || marker == 0xDA)
            return false; // end of image or scan data before any frame header
        uchar len[2];
        if (f.read(reinterpret_cast<char *>(len), 2) != 2)
            return false;
        // The length counts its own two bytes, so a value under 2 cannot describe a segment.
        const qint64 segment = be16(len);
        if (segment < 2)
            return false;
        // C4, C8 and CC share the C0..CF range without being frame headers, so they are skipped
        // like any other segment.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4
                           && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            uchar sof[5];
            if (f.read(reinterpret_cast<char *>(sof), 5) != 5)
                return false;
            // The frame header holds the sample precision byte, then the height, then the width,
            // each big-endian.
            h = int(be16(sof + 1));
            w = int(be16(sof + 3));
            return valid(w, h);
        }
        // Moves past the rest of the segment; its two length bytes have already been read.
        if (!f.seek(f.pos() + segment - 2))
            return false;
    }
    return false;
}

bool headerSize(const QString &path, int &w, int &h)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(64);
    const auto *p = reinterpret_cast<const uchar *>(head.constData());
    const qsizetype n = head.size();

    if (n >= 10 && (head.startsWith("GIF87a") || head.startsWith("GIF89a"))) {
        // The logical screen width and height follow the six signature bytes, little-endian.
        w = int(le16(p + 6));
        h = int(le16(p + 8));
        return valid(w, h);
    }
    if (n >= 24 && head.startsWith("\x89PNG\r\n\x1a\n") && head.mid(12, 4) == "IHDR") {
        // IHDR is the first chunk; its width and height sit at bytes 16 and 20, big-endian.
        w = int(be32(p + 16));
        h = int(be32(p + 20));
        return valid(w, h);
    }
    if (n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF)
        return jpegSize(f, w, h);
    if (n >= 26 && head.startsWith("BM")) {
        const quint32 dib = le32(p + 14);
        if (dib == 12) { // OS/2 core header: 16-bit sizes
            w = int(le16(p + 18));
            h = int(le16(p + 20));
        } else if (dib >= 40) {
            w = int(qint32(le32(p + 18)));
            h = std::abs(int(qint32(le32(p + 22)))); // negative: stored top-down
        } else {
            return false;
        }
        return valid(w, h);
    }
    if (n >= 22 && le16(p) == 0 && le16(p + 2) == 1 && le16(p + 4) > 0) {
        // Icon directory: the first entry is the picture the readers show; 0 means 256.
        w = p[6] ? p[6] : 256;
        h = p[7] ? p[7] : 256;
        // A 0 byte stands for 256, so neither side can be 0 and no size check is needed.
        return true;
    }
    if (n >= 44 && le32(p) == 1 && head.mid(40, 4) == " EMF") {
        // Enhanced metafile: the bounds in device pixels, both edges inclusive.
        const int left = int(qint32(le32(p + 8))), top = int(qint32(le32(p + 12)));
        const int right = int(qint32(le32(p + 16))), bottom = int(qint32(le32(p + 20)));
        w = right - left + 1;
        h = bottom - top + 1;
        return valid(w, h);
    }
    if (n >= 22 && le32(p) == 0x9AC6CDD7) {
        // Placeable metafile: the bounding box in logical units and the units per inch.
        const int left = qint16(le16(p + 6)), top = qint16(le16(p + 8));
        const int right = qint16(le16(p + 10)), bottom = qint16(le16(p + 12));
        const int inch = int(le16(p + 14));
        if (inch <= 0)
            return false;
        // Rounds to the nearest pixel at 96 per inch: a box 1440 units wide at 1440 units per inch
        // gives (1440*96+720)/1440 = 96.
        w = int((qint64(std::abs(right - left)) * 96 + inch / 2) / inch);
        h = int((qint64(std::abs(bottom - top)) * 96 + inch / 2) / inch);
        return valid(w, h);
    }
    return false;
}

} // namespace

bool ReadPictureSize(const QString &path, int &width, int &height)
{
    int w = 0, h = 0;
    if (headerSize(path, w, h)) {
        width = w;
        height = h;
        return true;
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    // A reader that cannot identify the content, or that reports no usable size, gives false and
    // leaves width and height untouched.
    if (!reader.canRead() || !size.isValid() || size.isEmpty())
        return false;
    width = size.width();
    height = size.height();
    return true;
}

QImage LoadPicture(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        throw EQuillError(QStringLiteral("Cannot read the picture %1: %2")
                              .arg(path, reader.errorString()));
    return image;
}

bool IsGifPicture(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(6);
    // Only the six signature bytes are checked, so a truncated GIF still counts.
    return head == "GIF87a" || head == "GIF89a";
}
