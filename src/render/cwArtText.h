#pragma once

#include "cwElementAttrs.h"
#include "cwTextEffects.h"
#include "gwRenderColor.h"

#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>

class TXMLWebComponent;

// Art text: a short text with decorative effects, drawn by our effects engine and published
// as a GIF whose background colour is transparent. Holds the text, its font, the effect
// settings, the background colour and the texture picture; copying copies all of them.
class TArtText
{
public:
    TTextEffect effect;
    QString fontName = QStringLiteral("Arial");
    int fontSize = 10; // points
    TColor fontColor = 0; // black
    int fontStyle = 0; // 1 bold, 2 italic, 4 underline, 8 strike-out
    QString text;
    // The matte the letters' soft edges are laid on, and the picture's transparent colour.
    // kNoColor: the colour of the page the element stands on (pageColor), else white.
    TColor bgColor = 0xFFFFFF;
    QString texturePath;
    // The background colour of the page holding the element; read with it, never stored.
    TColor pageColor = kNoColor;

    TColor MatteColor() const;

    // Reads the settings; a texture file that is gone is written again from PictureData into
    // workFolder (the editing window's work folder when empty). Throws EQuillError when the
    // texture file exists but is not a readable picture.
    void LoadFromElement(TXMLWebComponent &element, const QString &workFolder = {});
    void LoadFromNode(pugi::xml_node node, const QString &workFolder = {});
    void LoadFromAttrs(TElementAttrs element, const QString &workFolder = {});
    void SaveToElement(TXMLWebComponent &element) const;
    void SaveToAttrs(TElementAttrs element) const;

    // The drawn text's size as the engine measures it, plus 2 pixels each way.
    QSize Measure() const;
    // The text with all effects at point, without background.
    void DrawAt(QPainter &canvas, const QPoint &point) const;
    // The picture: (measured + 2) pixels, background colour, the text 1 pixel in.
    QImage RenderBitmap() const;
    bool RenderGif(const QString &path) const;

    const QImage &TextureImage() const { return m_texture; }
    // A texture picture chosen by the user; one that cannot be read leaves no texture.
    void SetTexture(const QString &path);

private:
    QImage drawn() const;
    QImage m_texture;
};
