#pragma once

#include "cwElementAttrs.h"
#include "gwRenderColor.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QSize>
#include <QString>

class TXMLWebComponent;

// The contrast ratio of two colours by their relative luminance, 1 to 21.
double ContrastRatio(QRgb a, QRgb b);

// One button of a navigation bar.
struct TNavBarRecord
{
    QString caption; // navtextN
    QString link; // navurlN
    QString target; // navtargetN
    int state = 0; // navstateN
    int currentState = 0; // the look used when drawn with look -1
};

// A navigation bar: a row or column of picture buttons with captions, each drawn in a normal
// and a mouse-over look. Reads and writes the element, draws buttons onto any canvas (the
// bar editor's live view) and renders the GIF pairs the page shows as rollovers.
class TNavBar
{
public:
    // Button list.
    int Count() const { return int(m_buttons.size()); }
    TNavBarRecord &Item(int index) { return m_buttons[index]; }
    const TNavBarRecord &Item(int index) const { return m_buttons[index]; }
    void Add(const TNavBarRecord &record) { m_buttons.append(record); }
    void Insert(int index, const TNavBarRecord &record) { m_buttons.insert(index, record); }
    void Delete(int index) { m_buttons.removeAt(index); }
    void Clear() { m_buttons.clear(); }
    void MoveUp(int index);
    void MoveDown(int index);

    void SetVertical(bool vertical) { m_vertical = vertical; }
    bool Vertical() const { return m_vertical; }
    void SetSpacing(int spacing) { m_spacing = spacing; }
    int Spacing() const { return m_spacing; }
    void SetButtonWidth(int width) { m_buttonWidth = width; }
    void SetButtonHeight(int height) { m_buttonHeight = height; }
    // The normal picture's size when one is loaded, else the stored size.
    bool PictureSetsSize() const { return !m_normal.isNull(); }
    // The normal picture's colour where captions are centred (over white where it is
    // see-through); invalid without a picture.
    QColor CaptionBackground() const;
    // Keeps the caption colour when it stands out against CaptionBackground() by 4.5:1, else
    // takes black or white, whichever stands out more.
    void MakeCaptionReadable();
    int ButtonWidth() const;
    int ButtonHeight() const;
    QSize BarSize() const; // trailing spacing included
    void SetActiveColor(TColor colour) { m_activeColor = colour; }
    TColor ActiveColor() const { return m_activeColor; }
    void SetSoundPath(const QString &path) { m_soundPath = path; }
    QString SoundPath() const { return m_soundPath; }
    void SetFont(const QString &name, int points, TColor colour, int style);
    QString FontName() const { return m_fontName; }
    int FontSize() const { return m_fontSize; }
    TColor FontColor() const { return m_fontColor; }
    int FontStyle() const { return m_fontStyle; }
    int HorMargin() const { return m_horMargin; }
    int VerMargin() const { return m_verMargin; }
    void SetMargins(int horizontal, int vertical);

    // Unreadable or missing pictures leave the picture empty.
    void SetNormalPicture(const QString &path);
    void SetMouseOverPicture(const QString &path);
    QString NormalPicturePath() const { return m_normalPath; }
    QString MouseOverPicturePath() const { return m_mouseOverPath; }

    void LoadFromElement(TXMLWebComponent &element);
    void LoadFromAttrs(TElementAttrs element);
    void SaveToElement(TXMLWebComponent &element) const;
    void SaveToAttrs(TElementAttrs element) const;

    // look: 0 normal, 1 mouse-over, -1 the button's current state.
    void DrawButton(QPainter &canvas, int x, int look, int index, int y) const;
    // One button in one look on the key colour, as it goes into its GIF.
    QImage ButtonBitmap(int index, int look) const;
    QRgb KeyColour() const;
    // Writes base + N + "i.gif" (normal) and base + N + "a.gif" (mouse-over) for every
    // button and returns base, a new name "Nav?????" in folder.
    QString RenderGifs(const QString &folder) const;
    // The same files under a given base (a path without the "N" + "i.gif" ending).
    void RenderGifsAt(const QString &base) const;

private:
    int m_buttonWidth = 1;
    int m_buttonHeight = 1;
    QList<TNavBarRecord> m_buttons;
    QString m_fontName = QStringLiteral("Tahoma");
    int m_fontSize = 10;
    TColor m_fontColor = 0x808080;
    int m_fontStyle = 1;
    bool m_vertical = true;
    int m_spacing = 5;
    int m_horMargin = 0;
    int m_verMargin = 0;
    QString m_normalPath;
    QString m_mouseOverPath;
    QString m_soundPath;
    TColor m_activeColor = kNoColor;
    QImage m_normal;
    QImage m_mouseOver;
    bool m_normalIsGif = false;
    bool m_mouseOverIsGif = false;
};
