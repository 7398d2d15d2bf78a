/*
 * Reads and writes art text settings as element attributes and renders the text through the
 * effects engine. LoadFromAttrs fills the effect, font, colours and text from the node and takes
 * the page colour from the node's ancestors. If the texture file is missing, it restores it from
 * the embedded PictureData before loading it. SaveToAttrs writes the same attributes back and
 * embeds the texture file when texture is on. Measure, DrawAt and RenderBitmap all start from
 * drawn(), which renders afresh on every call. RenderBitmap lays the letters' soft edges on the
 * matte colour, and RenderGif saves that bitmap with the matte as its transparent key.
 */
#include "cwArtText.h"

#include "gwCommonFunc.h"
#include "gwErrors.h"
#include "gwFonts.h"
#include "gwGifWriter.h"
#include "gwPictureIO.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Attributes read only when present keep the previous value otherwise.
void readIfPresent(const TElementAttrs &e, const char *name, int &value)
{
    // Has tests only presence, so an attribute that is present but malformed still sets 0.
    if (e.Has(name))
        value = e.Number(name);
}
void readIfPresent(const TElementAttrs &e, const char *name, TColor &value)
{
    if (e.Has(name))
        value = TColor(e.Number(name));
}

// The background colour of the page an element node stands on: the nearest ancestor with a
// `backgroundcolor`; none for a node on no page (a gallery preset).
TColor PageColorOf(pugi::xml_node node)
{
    // The search starts at the parent, so the node's own backgroundcolor is not read; the first
    // ancestor holding the attribute wins, whatever its value.
    for (pugi::xml_node n = node.parent(); n; n = n.parent())
        if (const pugi::xml_attribute a = n.attribute("backgroundcolor"))
            return HtmlToColor(QString::fromUtf8(a.value()));
    return kNoColor;
}

} // namespace

void TArtText::LoadFromNode(pugi::xml_node node, const QString &workFolder)
{
    LoadFromAttrs(TElementAttrs(node), workFolder);
}

void TArtText::LoadFromAttrs(TElementAttrs e, const QString &workFolder)
{
    TTextEffect &fx = effect;
    // Alpha and the shadow, gradient-colour, outline and alignment values keep what the object
    // held when absent; the on/off flags and the other numbers read 0 when absent.
    readIfPresent(e, "Alpha", fx.Alpha);
    fx.Blur = e.Number("Blur");
    fx.Noise = e.Number("Noise");
    fx.Spray = e.Number("Spray");
    fx.Angle = e.Number("Angle");
    // Flags are stored as numbers; any non-zero value counts as on.
    fx.Outline = e.Number("Outline") != 0;
    fx.HorzMirror = e.Number("HorzMirror") != 0;
    fx.VertMirror = e.Number("VertMirror") != 0;
    fx.Shadow = e.Number("Shadow") != 0;
    readIfPresent(e, "ShadowAlpha", fx.ShadowAlpha);
    readIfPresent(e, "ShadowBlur", fx.ShadowBlur);
    readIfPresent(e, "ShadowColor", fx.ShadowColor);
    readIfPresent(e, "ShadowOffsetX", fx.ShadowOffsetX);
    readIfPresent(e, "ShadowOffsetY", fx.ShadowOffsetY);
    fx.Gradual = e.Number("Gradual") != 0;
    fx.GradualStyle = e.Number("GradualStyle");
    readIfPresent(e, "GradualStartColor", fx.GradualStartColor);
    readIfPresent(e, "GradualEndColor", fx.GradualEndColor);
    fx.Texture = e.Number("Texture") != 0;
    fx.TextureMode = e.Number("TextureMode");
    readIfPresent(e, "OutlineWidth", fx.OutlineWidth);
    readIfPresent(e, "OutlineColor", fx.OutlineColor);
    readIfPresent(e, "Alignment", fx.Alignment);

    fontName = e.Text("fontname");
    fontSize = e.Number("fontsize");
    fontColor = TColor(e.Number("fontcolor"));
    fontStyle = e.Number("fontstyle");
    // Without a colour of its own the text takes the page's (a mend: read as black before).
    bgColor = e.Has("textbgcolor") ? TColor(e.Number("textbgcolor")) : kNoColor;
    // pageColor is read afresh on each load and is not written by SaveToAttrs.
    pageColor = PageColorOf(e.Node());
    text = e.Text("text");

    // The old texture is dropped first, so a load without a texture leaves none; texturePath keeps
    // its previous value when Texture is off or TexturePicture is empty.
    m_texture = QImage();
    const QString stored = e.Text("TexturePicture");
    if (fx.Texture && !stored.isEmpty()) {
        texturePath = stored;
        // Stored paths are absolute; a relative one (as in the gallery presets) names no file.
        if (!QFileInfo(texturePath).isAbsolute() || !FileExists(texturePath)) {
            // The project carries the texture; put it back into the work folder under its
            // own (cleaned) file name.
            const QString folder = workFolder.isEmpty() ? WorkFolder() : workFolder;
            const QString data = e.Text("PictureData");
            // With no folder at all, texturePath stays the stored path and nothing is restored.
            if (!folder.isEmpty()) {
                // Only the stored path's file name is kept. Example: a stored /old/pics/tex.jpg
                // with folder /work is placed under /work as tex.jpg.
                texturePath = ConfinedPath(folder, ExtractFileName(stored));
                // Blank PictureData writes nothing; the path still moves to the work folder, and
                // the picture loads only if a file is already there.
                if (!data.trimmed().isEmpty())
                    Base64TextToFile(data, texturePath, wmScratch);
            }
        }
        // LoadPicture is not guarded here, so an unreadable texture file throws out of the load,
        // unlike in SetTexture.
        if (FileExists(texturePath))
            m_texture = LoadPicture(texturePath);
    }
}

void TArtText::SaveToAttrs(TElementAttrs e) const
{
    const TTextEffect &fx = effect;
    // Every attribute is written each time, with flags as 0 or 1, so a saved element holds a full
    // set.
    e.SetNumber("Alpha", fx.Alpha);
    e.SetNumber("Blur", fx.Blur);
    e.SetNumber("Noise", fx.Noise);
    e.SetNumber("Spray", fx.Spray);
    e.SetNumber("Angle", fx.Angle);
    e.SetNumber("Outline", fx.Outline);
    e.SetNumber("HorzMirror", fx.HorzMirror);
    e.SetNumber("VertMirror", fx.VertMirror);
    e.SetNumber("Shadow", fx.Shadow);
    e.SetNumber("ShadowAlpha", fx.ShadowAlpha);
    e.SetNumber("ShadowBlur", fx.ShadowBlur);
    e.SetNumber("ShadowColor", fx.ShadowColor);
    e.SetNumber("ShadowOffsetX", fx.ShadowOffsetX);
    e.SetNumber("ShadowOffsetY", fx.ShadowOffsetY);
    e.SetNumber("Gradual", fx.Gradual);
    e.SetNumber("GradualStyle", fx.GradualStyle);
    e.SetNumber("GradualStartColor", fx.GradualStartColor);
    e.SetNumber("GradualEndColor", fx.GradualEndColor);
    e.SetNumber("Texture", fx.Texture);
    e.SetNumber("TextureMode", fx.TextureMode);
    e.SetNumber("OutlineWidth", fx.OutlineWidth);
    e.SetNumber("OutlineColor", fx.OutlineColor);
    e.SetNumber("Alignment", fx.Alignment);
    e.SetText("fontname", fontName);
    e.SetNumber("fontsize", fontSize);
    e.SetNumber("fontcolor", fontColor);
    e.SetNumber("fontstyle", fontStyle);
    e.SetNumber("textbgcolor", bgColor);
    e.SetText("text", text);
    // With texture on, PictureData is replaced only when the file exists; a vanished file leaves
    // any earlier PictureData in place.
    if (fx.Texture) {
        e.SetText("TexturePicture", texturePath);
        if (FileExists(texturePath))
            e.SetText("PictureData", FileToBase64Text(texturePath));
    } else {
        // With texture off both attributes go, so a later load finds no texture.
        e.Remove("TexturePicture");
        e.Remove("PictureData");
    }
}

QImage TArtText::drawn() const
{
    // This renders from scratch on each call; Measure, DrawAt and RenderBitmap each render again.
    return RenderTextEffects(text, MakeFont(fontName, fontSize, fontStyle),
                             ColorRefToRgb(fontColor), effect, m_texture);
}

QSize TArtText::Measure() const
{
    // Example: a drawn text of 40 x 12 measures 42 x 14, the size RenderBitmap also gives.
    return drawn().size() + QSize(2, 2);
}

void TArtText::DrawAt(QPainter &canvas, const QPoint &point) const
{
    canvas.drawImage(point, drawn());
}

void TArtText::SetTexture(const QString &path)
{
    // The path is kept even when the picture cannot be loaded, so SaveToAttrs still writes it.
    texturePath = path;
    m_texture = QImage();
    try {
        if (FileExists(path))
            m_texture = LoadPicture(path);
    } catch (const EQuillError &) {
        // A load error leaves no texture instead of leaving the call.
        m_texture = QImage();
    }
}

TColor TArtText::MatteColor() const
{
    // The top byte is masked off so only the colour channels count: the element's own bgColor
    // wins, then the page colour, then white.
    if (bgColor != kNoColor)
        return bgColor & 0xFFFFFF;
    return pageColor != kNoColor ? (pageColor & 0xFFFFFF) : 0xFFFFFF;
}

QImage TArtText::RenderBitmap() const
{
    const QImage letters = drawn();
    const QRgb matte = ColorRefToRgb(MatteColor());
    // Soft edges are laid on the matte; what the letters do not touch stays clear and becomes
    // the matte colour, which is the transparent one.
    QImage laid(letters.size() + QSize(2, 2), QImage::Format_ARGB32);
    laid.fill(Qt::transparent);
    for (int y = 0; y < letters.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(letters.constScanLine(y));
        // Rows and columns are shifted by one, which puts the letters 1 pixel in from each edge of
        // the picture, 2 pixels larger each way.
        auto *out = reinterpret_cast<QRgb *>(laid.scanLine(y + 1)) + 1;
        for (int x = 0; x < letters.width(); ++x) {
            const int a = qAlpha(in[x]);
            if (a == 0)
                continue;
            // The matte is added by the share the letter leaves uncovered, capped at 255, and the
            // pixel is written opaque. Example: a 128, letter red 100, matte red 255 gives 100 +
            // 127 = 227.
            const auto over = [a](int c, int m) { return std::min(255, c + m * (255 - a) / 255); };
            out[x] = qRgb(over(qRed(in[x]), qRed(matte)), over(qGreen(in[x]), qGreen(matte)),
                          over(qBlue(in[x]), qBlue(matte)));
        }
    }
    // Pixels left transparent, including the border, become the matte here.
    return FlattenOnKey(laid, matte);
}

bool TArtText::RenderGif(const QString &path) const
{
    TGifOptions options;
    // The GIF key is the matte, so the letters' clear surroundings turn transparent.
    options.key = ColorRefToRgb(MatteColor());
    options.dither = true;
    SaveGif(RenderBitmap(), path, options);
    return true;
}
