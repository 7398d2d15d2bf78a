#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

// Colours as the document stores them: 0x00bbggrr (red in the low byte), with kNoColor for
// "not set". The renderers convert at their edges and draw in QRgb.
inline constexpr std::uint32_t kNoColor = 0x1FFFFFFF;

inline QRgb ColorRefToRgb(std::uint32_t c)
{
    return qRgb(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff));
}

inline std::uint32_t RgbToColorRef(QRgb c)
{
    return std::uint32_t(qRed(c)) | (std::uint32_t(qGreen(c)) << 8)
           | (std::uint32_t(qBlue(c)) << 16);
}

// "#rrggbb" to a colour; anything of six characters or fewer, or "transparent", is no colour.
std::uint32_t ColorTextToRef(const QString &text);
