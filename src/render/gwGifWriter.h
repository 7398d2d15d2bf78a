#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// Writing GIF89a pictures with giflib. Every renderer saves through here.
struct TGifOptions
{
    std::optional<QRgb> key; // the transparent colour; always kept exact
    bool dither = false; // error diffusion when the palette has to be reduced
};

// A picture for a GIF with a transparent key colour: pixels at most half opaque become the
// key, and an opaque pixel that happens to have the key colour is moved one step (its blue
// channel), so no drawn pixel turns transparent.
QImage FlattenOnKey(const QImage &picture, QRgb key);

QByteArray EncodeGif(const QImage &image, const TGifOptions &options = {});

// Encodes in memory and then replaces path in one step, so a failed write leaves any older
// file intact. Throws EQuillError with the reason when the picture cannot be written. While
// an export holds its pictures (THeldFilesScope) the bytes are held instead of written.
void SaveGif(const QImage &image, const QString &path, const TGifOptions &options = {});
