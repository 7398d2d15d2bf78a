#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>

// The effect settings of art text. Colours are 0x00bbggrr values as the document stores them.
// Ranges (values outside are clamped when drawing):
//   Alpha, ShadowAlpha   opacity in percent, 0..100
//   Blur, ShadowBlur     blur radius in pixels, 0..30
//   Noise                grain of the letters' colour, 0..100
//   Spray                how far letter pixels scatter, in pixels, 0..30
//   Angle                rotation in degrees, counter-clockwise
//   GradualStyle         0 left to right, 1 right to left, 2 top to bottom, 3 bottom to top,
//                        4 from the vertical centre line out to both sides, 5 from the
//                        horizontal centre line out to top and bottom, 6 top-left to
//                        bottom-right, 7 top-right to bottom-left, 8 from the centre outwards
//   OutlineWidth         the outline's pen width in pixels, 0..20; 0 follows the font size
//   OutlineColor         the outline's own colour; 0x1FFFFFFF (none): the letters' colours
//   Alignment            lines of a text of several lines: 0 left, 1 centred, 2 right
//   TextureMode          0 tiled from the text's top-left, 1 stretched over the text,
//                        2 centred (tiled outwards from the middle)
struct TTextEffect
{
    int Alpha = 100;
    int Blur = 0;
    int Noise = 0;
    int Spray = 0;
    int Angle = 0;
    bool Outline = false;
    bool HorzMirror = false;
    bool VertMirror = false;
    bool Shadow = false;
    int ShadowAlpha = 60;
    int ShadowBlur = 3;
    std::uint32_t ShadowColor = 0x808080;
    int ShadowOffsetX = 3;
    int ShadowOffsetY = 3;
    bool Gradual = false;
    int GradualStyle = 0;
    std::uint32_t GradualStartColor = 0x0000FF;
    std::uint32_t GradualEndColor = 0xFF0000;
    bool Texture = false;
    int TextureMode = 0;
    int OutlineWidth = 0;
    std::uint32_t OutlineColor = 0x1FFFFFFF;
    int Alignment = 0;

    bool operator==(const TTextEffect &) const = default;
};

// Our anti-aliased text effects engine: lays a text out in a font, applies the effects and
// gives the result as a premultiplied ARGB picture with a clear background. Its size is the
// text's measured size; the same settings always give the same pixels (noise and spray use a
// fixed seed).
QImage RenderTextEffects(const QString &text, const QFont &font, QRgb colour,
                         const TTextEffect &effect, const QImage &texture);
