/*
 * Renders a rich text into a 24-bit bitmap and writes it as a GIF whose transparent colour is
 * keyed out, or as PNG when the GIF writer header is absent; RenderRichTextImage checks the size,
 * fills the background and draws the text, and SaveTextGif takes the same transparent colour it
 * was given.
 */
#include "cwRichPicture.h"

#include "cwRichText.h"
#include "gwErrors.h"
#include "gwPictureLimits.h"

#if __has_include("gwGifWriter.h")
#include "gwGifWriter.h"
#define QUILL_HAVE_GIF_WRITER 1
#endif

QImage RenderRichTextImage(const TRichText &text, int width, int height, std::uint32_t fill,
                           std::uint32_t transparent)
{
    CheckPictureSize(width, height); // the element's size, as the project states it
    QImage image(width, height, QImage::Format_RGB32);
    // A null image means the allocation failed, which is reported as an EQuillError instead of
    // drawing into nothing.
    if (image.isNull())
        throw EQuillError(QStringLiteral("Not enough memory for a picture of %1 x %2 pixels.")
                              .arg(width)
                              .arg(height));
    // With no fill colour, the background becomes the transparent colour, so it is keyed out in
    // the GIF.
    image.fill(ColourToQColor(fill == kRichNoColour ? transparent : fill));
    text.drawInto(image, width);
    return image.convertToFormat(QImage::Format_RGB888);
}

void SaveTextGif(const QImage &image, std::uint32_t transparent, const QString &path)
{
#ifdef QUILL_HAVE_GIF_WRITER
    TGifOptions options;
    options.key = ColourToQColor(transparent).rgb();
    SaveGif(image, path, options);
#else
    // Until the GIF writer is available the picture is kept losslessly as PNG data.
    Q_UNUSED(transparent);
    // QImage::save returns false on failure, which is turned into an EQuillError like the GIF
    // path.
    if (!image.save(path, "PNG"))
        throw EQuillError(QStringLiteral("Cannot write ") + path);
#endif
}
