#pragma once

#include "cwArtText.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class TColorButton;

// "Format...": every effect of an art text, its background colour and texture, with a live
// preview drawn by the renderer itself. Works on its own copy; on OK the caller takes the
// effect settings, the background colour and (with the texture on) the texture path.
class TfrmArtTextFormat : public QDialog
{
    Q_OBJECT
public:
    // textureFolder: where the texture list comes from (Resource/Texture).
    TfrmArtTextFormat(const TArtText &art, const QString &textureFolder, QWidget *parent = nullptr);
    const TArtText &ArtText() const { return m_art; }
    // The preview as shown: the renderer's picture of the current settings.
    QImage PreviewImage() const { return m_preview; }
    // Reads every control into the copy and draws the preview again.
    void controlsChanged();

private:
    void fillControls();
    QSpinBox *spin(const char *name, int lo, int hi);
    QCheckBox *check(const char *name, const QString &caption);
    TColorButton *colour(const char *name, const QString &none);

    TArtText m_art;
    QImage m_preview;
    bool m_filling = false;
    QSpinBox *spAlpha, *spBlur, *spNoise, *spSpray, *spAngle, *spOutlineWidth;
    QSpinBox *spShadowAlpha, *spShadowBlur, *spShadowX, *spShadowY;
    QCheckBox *cbOutline, *cbHorz, *cbVert, *cbShadow, *cbGradual, *cbTexture;
    QComboBox *cbGradualStyle, *cbTextureMode, *cbTextureFile, *cbAlignment;
    TColorButton *btnOutlineColor, *btnShadowColor, *btnStartColor, *btnEndColor, *btnBgColor;
    QLabel *lblPreview;
};
