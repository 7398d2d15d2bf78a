#pragma once

#include "cwElementAttrs.h"
#include "gwRenderColor.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

class TXMLWebComponent;

// Draws rectangle, rounded rectangle and ellipse elements (fill, border, transparent corners)
// and saves them as GIF pictures. Colours are 0x00bbggrr values as the document stores them.
class TWebShape
{
public:
    int width = 100;
    int height = 60;
    int radius = 20;
    int fillstyle = 0;
    std::uint32_t fromcolor = 0xFFFFFF;
    std::uint32_t tocolor = 0x808080;
    int spborder = 0;
    int borderwidth = 1;
    std::uint32_t bordercolor = 0;
    int shapetype = 0;
    QString fillimage; // the fill picture of fillstyle -1
    int fillmode = 0; // 1: the fill picture stretched, else tiled

    void LoadFromElement(TXMLWebComponent &element);
    void LoadFromAttrs(TElementAttrs element);

    // Draws the shape and saves it as a GIF at path. Returns 1 when, instead, it pointed the
    // element's previewfile at its fill picture (a rectangle filled with a picture), else 0.
    int RenderGif(const QString &path);

    // The drawn bitmap (null when width or height is 0) and its transparent key colour, if any.
    QImage Render(std::optional<QRgb> *transparent = nullptr) const;
    QRgb KeyColour() const;

private:
    std::optional<TElementAttrs> m_element;
};
