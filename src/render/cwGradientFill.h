#pragma once

#include "gwCommonFunc.h"

#include <QPainter>
#include <QRect>
#include <QRgb>

// The fill effects of shapes: fill styles 1 to 18 (odd from colour1 to colour2, even the same
// effect with the colours exchanged). The effect is drawn into its own bitmap and copied onto
// the canvas at rect's top-left corner, so the canvas's clipping still applies. Any other
// style paints nothing. The fill effects samples of the dialogs use it too.
void GradientFill(QPainter &canvas, int fillStyle, QRgb colour1, const QRect &rect, QRgb colour2);

// The effect alone, as a bitmap of width x height.
QImage GradientImage(int fillStyle, QRgb colour1, int width, int height, QRgb colour2);

// MulDiv (a * b / c, halves away from zero) comes from gwCommonFunc.h.
