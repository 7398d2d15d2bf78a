#include "gwGifWriter.h"

#include "gwErrors.h"
#include "gwHeldFiles.h"
#include "gwQuantize.h"

#include "gwSafeFiles.h"

#include <gif_lib.h>

namespace {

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
    ColorMapObject *map = GifMakeMapObject(1 << bits, nullptr);
    if (!map)
        throw EQuillError(QStringLiteral("GIF encoding failed: out of memory"));
    for (int i = 0; i < indexed.palette.size(); ++i) {
        map->Colors[i].Red = GifByteType(qRed(indexed.palette[i]));
        map->Colors[i].Green = GifByteType(qGreen(indexed.palette[i]));
        map->Colors[i].Blue = GifByteType(qBlue(indexed.palette[i]));
    }

    QByteArray out;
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
    ok = ok && EGifPutImageDesc(gif, 0, 0, indexed.width, indexed.height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < indexed.height; ++y) {
        auto *row = const_cast<GifByteType *>(indexed.indices.data() + size_t(y) * indexed.width);
        ok = EGifPutLine(gif, row, indexed.width) == GIF_OK;
    }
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
