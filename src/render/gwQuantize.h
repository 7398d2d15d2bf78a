#pragma once

#include <QImage>
#include <QList>

#include <optional>
#include <vector>

// A picture as palette indices, ready for the GIF encoder.
struct TIndexedPicture
{
    int width = 0;
    int height = 0;
    QList<QRgb> palette; // at most 256 entries
    int keyIndex = -1;   // the transparent entry, or -1
    std::vector<uchar> indices;
};

// Reduces a picture to at most 256 colours. When it has that few the palette is exact;
// otherwise a median cut over the colours (optionally with Floyd-Steinberg error diffusion)
// chooses them. The key colour, when given, is always its own exact entry: key-coloured pixels
// are neither approximated nor touched by the diffusion, and no other pixel maps to it.
// Pixels with alpha below one half count as key-coloured when there is a key.
TIndexedPicture IndexPicture(const QImage &image, std::optional<QRgb> key, bool dither);
