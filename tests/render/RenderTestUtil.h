#pragma once

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QtTest>

#include <gif_lib.h>

// Shared checks for picture tests: decoded-pixel comparisons, never file bytes.

// Transparent palette index of a GIF file as giflib reads it (-1 when none, -2 on error).
inline int GifTransparentIndex(const QString &path)
{
    int error = 0;
    GifFileType *gif = DGifOpenFileName(path.toLocal8Bit().constData(), &error);
    if (!gif)
        return -2;
    int index = -2;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        GraphicsControlBlock gcb;
        index = DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK ? gcb.TransparentColor : -1;
    }
    DGifCloseFile(gif, &error);
    return index;
}

// The picture as ImageMagick decodes it, as ARGB32 (null when it cannot).
inline QImage MagickDecode(const QString &path)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        return {};
    QProcess p;
    p.start(convert, {QStringLiteral("-format"), QStringLiteral("%w %h\n"), path + "[0]",
                      QStringLiteral("-write"), QStringLiteral("info:-"),
                      QStringLiteral("rgba:-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QByteArray out = p.readAllStandardOutput();
    const qsizetype nl = out.indexOf('\n');
    const QList<QByteArray> size = out.left(nl).split(' ');
    if (size.size() != 2)
        return {};
    const int w = size[0].toInt(), h = size[1].toInt();
    const QByteArray rgba = out.mid(nl + 1);
    if (rgba.size() != qsizetype(w) * h * 4)
        return {};
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto *q = reinterpret_cast<const uchar *>(rgba.constData()) + (y * w + x) * 4;
            image.setPixel(x, y, qRgba(q[0], q[1], q[2], q[3]));
        }
    return image;
}

// Largest per-channel difference between two pictures of the same size, transparent pixels
// compared by transparency only; -1 when the sizes differ.
inline int PixelDistance(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            const bool tp = qAlpha(p) < 128, tq = qAlpha(q) < 128;
            if (tp || tq) {
                if (tp != tq)
                    return 255;
                continue;
            }
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

// Share of pixels (0..1) that differ by more than tolerance in some channel.
inline double DifferingShare(const QImage &a, const QImage &b, int tolerance)
{
    if (a.size() != b.size())
        return 1.0;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 bad = 0;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            const bool tp = qAlpha(p) < 128, tq = qAlpha(q) < 128;
            if (tp != tq || (!tp && (std::abs(qRed(p) - qRed(q)) > tolerance
                                     || std::abs(qGreen(p) - qGreen(q)) > tolerance
                                     || std::abs(qBlue(p) - qBlue(q)) > tolerance)))
                ++bad;
        }
    return double(bad) / double(qint64(x.width()) * x.height());
}

// Compares with an expected picture; on failure writes the actual one beside it as
// <name>.actual.png so that the two can be looked at together.
inline bool MatchesExpected(const QImage &actual, const QString &expectedPath, int tolerance,
                            double share)
{
    const QImage expected(expectedPath);
    const bool ok = !expected.isNull() && DifferingShare(actual, expected, tolerance) <= share;
    if (!ok) {
        QString out = expectedPath;
        out.replace(QRegularExpression(QStringLiteral("\\.png$")), QStringLiteral(".actual.png"));
        actual.save(out);
        qWarning("picture differs from %s; actual written to %s", qPrintable(expectedPath),
                 qPrintable(out));
    }
    return ok;
}
