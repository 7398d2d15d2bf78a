#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

class TRichText;

// Text as a picture: the document formatted to width, drawn over a width x height bitmap
// filled with fill (or with the transparent colour when fill is kRichNoColour), cut at the
// height, in 24 bits. transparent is the colour that stays see-through in the GIF.
QImage RenderRichTextImage(const TRichText &text, int width, int height, std::uint32_t fill,
                           std::uint32_t transparent);

// Saves a 24-bit picture as a GIF whose pixels of colour transparent are see-through.
// Throws EQuillError when the file cannot be written.
void SaveTextGif(const QImage &image, std::uint32_t transparent, const QString &path);
