#pragma once

#include "gwCommonFunc.h"

#include <QColor>

// Colours as the document stores them (0x00bbggrr, kNoColor for none) to and from QRgb; the
// renderers convert at their edges and draw in QRgb.
inline QRgb ColorRefToRgb(TColor c)
{
    return qRgb(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff));
}

inline TColor RgbToColorRef(QRgb c)
{
    return RGBColor(qRed(c), qGreen(c), qBlue(c));
}
