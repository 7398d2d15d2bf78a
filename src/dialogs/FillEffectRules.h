#pragma once

#include "gwCommonFunc.h"

#include <QByteArray>
#include <QString>

class TXMLWebComponent;

// The rules of "Fill Effects" without its window: the two colours, the gradient group and
// variant (style = group * 4 + variant + 1; group 4 holds styles 17 and 18 only), the picture
// and its display mode, the page shown, and what OK writes into an attached element.
class TFillEffectRules
{
public:
    void SetFromColor(TColor colour)
    {
        m_from = colour == kNoColor ? RGBColor(255, 255, 255) : colour;
    }
    void SetToColor(TColor colour) { m_to = colour; }
    void SetFillStyle(int style);
    void LoadFill(TXMLWebComponent &element);

    // The user's side.
    void ChooseGroup(int group);
    void ChooseVariant(int variant);
    void ShowPicturePage(bool picture) { m_picturePage = picture; }
    void SetPicture(const QString &path) { m_picture = path; }
    void SetStretched(bool stretched) { m_stretched = stretched; }

    TColor FromColor() const { return m_from; }
    TColor ToColor() const { return m_to; }
    int Group() const { return m_group; }
    int Variant() const { return m_variant; }
    // Samples shown in the 2 x 2 block: 4, or 2 for the last group.
    int SampleCount() const { return m_group == 4 ? 2 : 4; }
    int StyleOfSample(int variant) const { return m_group * 4 + variant + 1; }
    bool PicturePage() const { return m_picturePage; }
    QString Picture() const { return m_picture; }
    bool Stretched() const { return m_stretched; }
    // "&OK" is off while the picture page shows an empty path.
    bool OkEnabled() const { return !m_picturePage || !m_picture.isEmpty(); }
    // -1 for the picture page, else the chosen gradient style.
    int FillStyleResult() const;
    // Reads and decodes the picture once: empty, or a message naming the file and why it
    // cannot be used. OK asks before closing, so that Apply never meets an unreadable file.
    QString ReadPicture();
    // Writes the attached element, if any (after OK).
    void Apply();

private:
    TXMLWebComponent *m_element = nullptr;
    TColor m_from = RGBColor(255, 255, 255);
    TColor m_to = RGBColor(128, 128, 128);
    int m_group = 1;
    int m_variant = 0;
    bool m_picturePage = false;
    QString m_picture;
    bool m_stretched = false;
    QString m_bytesOf; // the picture m_pictureBytes were read from
    QByteArray m_pictureBytes;
};
