/*
 * Paints a light panel of the requested size with a border, film strips at top and bottom when
 * tall enough, the movie's file name in bold above the middle and its frame size and byte count
 * below.
 */
#include "cwFlashStill.h"

#include "gwFonts.h"

#include <QLocale>
#include <QPainter>

QImage DrawFlashStill(const QString &fileName, qint64 fileSize, int width, int height)
{
    // Sizes below 1 are raised to 1 so the image is never null; the text still shows the width and
    // height as given.
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    image.fill(QColor(0xe8, 0xe8, 0xec));
    QPainter p(&image);
    // A frame and a film strip along the top and bottom edges say "movie" at any size.
    p.setPen(QColor(0x80, 0x80, 0x90));
    p.drawRect(0, 0, image.width() - 1, image.height() - 1);
    // Strips appear only from 60 pixels of height; below that the text area spans the full height
    // less its margins.
    const int strip = image.height() >= 60 ? 10 : 0;
    if (strip > 0) {
        p.fillRect(1, 1, image.width() - 2, strip, QColor(0x50, 0x50, 0x5c));
        p.fillRect(1, image.height() - 1 - strip, image.width() - 2, strip,
                   QColor(0x50, 0x50, 0x5c));
        // Holes 6 pixels wide repeat every 14 pixels and stop 6 pixels before the right edge.
        // Example: width 40 gives holes at x = 6 and 20.
        for (int x = 6; x + 6 < image.width(); x += 14) {
            p.fillRect(x, 3, 6, strip - 4, QColor(0xe8, 0xe8, 0xec));
            p.fillRect(x, image.height() - strip + 1, 6, strip - 4, QColor(0xe8, 0xe8, 0xec));
        }
    }
    // The C locale keeps the number's form the same on every machine.
    const QString size = QStringLiteral("%1 x %2, %3 bytes")
                             .arg(width)
                             .arg(height)
                             .arg(QLocale::c().toString(fileSize));
    p.setPen(QColor(0x20, 0x20, 0x28));
    QFont bold = MakeFont(QStringLiteral("Arial"), 10, 1);
    p.setFont(bold);
    // The text area sits between the strips with 4-pixel side margins; the name fills its upper
    // half from the bottom up, and the size line starts a quarter line below the middle.
    const QRect area(4, strip + 2, image.width() - 8, image.height() - 2 * strip - 4);
    const int line = QFontMetrics(bold).height();
    QRect nameRect = area;
    nameRect.setHeight(area.height() / 2);
    p.drawText(nameRect, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWrapAnywhere,
               QStringLiteral("Flash: ") + fileName);
    p.setFont(MakeFont(QStringLiteral("Arial"), 9, 0));
    QRect sizeRect = area;
    sizeRect.setTop(area.top() + area.height() / 2 + std::max(0, line / 4));
    p.drawText(sizeRect, Qt::AlignHCenter | Qt::AlignTop, size);
    p.end();
    return image;
}
