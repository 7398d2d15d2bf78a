/*
 * Edits a WordArt's effect, texture and background in a dialog with a live preview. The
 * constructor builds the controls through spin, check and colour, which connect each to
 * controlsChanged at once, lays them out, then calls fillControls and controlsChanged.
 * fillControls copies m_art into the controls under m_filling; controlsChanged copies the controls
 * back into m_art and renders m_preview, so the two must cover the same fields.
 */
#include "wArtTextFormat.h"

#include "gwErrors.h"
#include "wDialogKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

TfrmArtTextFormat::TfrmArtTextFormat(const TArtText &art, const QString &textureFolder,
                                     QWidget *parent)
    : QDialog(parent)
    , m_art(art)
{
    setObjectName(QStringLiteral("frmArtTextFormat"));
    setWindowTitle(QStringLiteral("Format WordArt"));
    spAlpha = spin("spAlpha", 0, 100);
    spBlur = spin("spBlur", 0, 30);
    spNoise = spin("spNoise", 0, 100);
    spSpray = spin("spSpray", 0, 30);
    spAngle = spin("spAngle", -360, 360);
    cbOutline = check("cbOutline", QStringLiteral("Outline only"));
    spOutlineWidth = spin("spOutlineWidth", 0, 20);
    // At its minimum 0 the box shows "Auto" instead of a number.
    spOutlineWidth->setSpecialValueText(QStringLiteral("Auto"));
    btnOutlineColor = colour("btnOutlineColor", QStringLiteral("Letter Colors"));
    cbHorz = check("cbHorzMirror", QStringLiteral("Mirror left to right"));
    cbVert = check("cbVertMirror", QStringLiteral("Mirror top to bottom"));
    cbShadow = check("cbShadow", QStringLiteral("Shadow"));
    spShadowAlpha = spin("spShadowAlpha", 0, 100);
    spShadowBlur = spin("spShadowBlur", 0, 30);
    spShadowX = spin("spShadowOffsetX", -50, 50);
    spShadowY = spin("spShadowOffsetY", -50, 50);
    btnShadowColor = colour("btnShadowColor", QString());
    cbGradual = check("cbGradual", QStringLiteral("Gradient fill"));
    cbGradualStyle = new QComboBox;
    cbGradualStyle->setObjectName(QStringLiteral("cbGradualStyle"));
    // Each item's index is the stored GradualStyle value, so the order of these nine entries must
    // not change.
    cbGradualStyle->addItems({QStringLiteral("Left to right"), QStringLiteral("Right to left"),
                              QStringLiteral("Top to bottom"), QStringLiteral("Bottom to top"),
                              QStringLiteral("From the middle, sideways"),
                              QStringLiteral("From the middle, up and down"),
                              QStringLiteral("Diagonal down"), QStringLiteral("Diagonal up"),
                              QStringLiteral("From the centre")});
    btnStartColor = colour("btnGradualStartColor", QString());
    btnEndColor = colour("btnGradualEndColor", QString());
    cbTexture = check("cbTexture", QStringLiteral("Texture fill"));
    cbTextureMode = new QComboBox;
    cbTextureMode->setObjectName(QStringLiteral("cbTextureMode"));
    // Index 0, 1 or 2 is stored as TextureMode; keep this order.
    cbTextureMode->addItems(
        {QStringLiteral("Tiled"), QStringLiteral("Stretched"), QStringLiteral("Centred")});
    cbTextureFile = new QComboBox;
    cbTextureFile->setObjectName(QStringLiteral("cbTextureFile"));
    // Each file of the texture folder is listed by its base name, with its absolute path as item
    // data, sorted by name.
    for (const QFileInfo &f : QDir(textureFolder).entryInfoList(QDir::Files, QDir::Name))
        cbTextureFile->addItem(f.completeBaseName(), f.absoluteFilePath());
    // A current texture outside the folder is appended so it can still be shown and kept.
    if (!m_art.texturePath.isEmpty() && cbTextureFile->findData(m_art.texturePath) < 0)
        cbTextureFile->addItem(QFileInfo(m_art.texturePath).completeBaseName(), m_art.texturePath);
    cbAlignment = new QComboBox;
    cbAlignment->setObjectName(QStringLiteral("cbAlignment"));
    // Index 0, 1 or 2 is stored as Alignment; keep this order.
    cbAlignment->addItems(
        {QStringLiteral("Left"), QStringLiteral("Centre"), QStringLiteral("Right")});
    btnBgColor = colour("btnBgColor", QStringLiteral("Page Color"));

    auto *general = new QGroupBox(QStringLiteral("Letters"));
    auto *g = new QFormLayout(general);
    g->addRow(QStringLiteral("Opacity (%):"), spAlpha);
    g->addRow(QStringLiteral("Blur:"), spBlur);
    g->addRow(QStringLiteral("Noise:"), spNoise);
    g->addRow(QStringLiteral("Spray:"), spSpray);
    g->addRow(QStringLiteral("Angle:"), spAngle);
    g->addRow(QStringLiteral("Lines:"), cbAlignment);
    g->addRow(cbHorz);
    g->addRow(cbVert);
    g->addRow(QStringLiteral("Background:"), btnBgColor);
    auto *outline = new QGroupBox(QStringLiteral("Outline"));
    auto *o = new QFormLayout(outline);
    o->addRow(cbOutline);
    o->addRow(QStringLiteral("Width:"), spOutlineWidth);
    o->addRow(QStringLiteral("Color:"), btnOutlineColor);
    auto *shadow = new QGroupBox(QStringLiteral("Shadow"));
    auto *s = new QFormLayout(shadow);
    s->addRow(cbShadow);
    s->addRow(QStringLiteral("Opacity (%):"), spShadowAlpha);
    s->addRow(QStringLiteral("Blur:"), spShadowBlur);
    s->addRow(QStringLiteral("Color:"), btnShadowColor);
    s->addRow(QStringLiteral("Offset right:"), spShadowX);
    s->addRow(QStringLiteral("Offset down:"), spShadowY);
    auto *fill = new QGroupBox(QStringLiteral("Fill"));
    auto *f = new QFormLayout(fill);
    f->addRow(cbGradual);
    f->addRow(QStringLiteral("Style:"), cbGradualStyle);
    f->addRow(QStringLiteral("From:"), btnStartColor);
    f->addRow(QStringLiteral("To:"), btnEndColor);
    f->addRow(cbTexture);
    f->addRow(QStringLiteral("Picture:"), cbTextureFile);
    f->addRow(QStringLiteral("Placement:"), cbTextureMode);

    lblPreview = new QLabel;
    lblPreview->setObjectName(QStringLiteral("lblPreview"));
    lblPreview->setAlignment(Qt::AlignCenter);
    auto *previewScroll = new QScrollArea;
    previewScroll->setWidget(lblPreview);
    previewScroll->setWidgetResizable(true);
    previewScroll->setMinimumHeight(160);

    auto *grid = new QGridLayout;
    // Letters spans both rows in column 0, outline and shadow stack in column 1, and fill spans
    // both rows in column 2.
    grid->addWidget(general, 0, 0, 2, 1);
    grid->addWidget(outline, 0, 1);
    grid->addWidget(shadow, 1, 1);
    grid->addWidget(fill, 0, 2, 2, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    // Stretch 1 gives the preview any extra height.
    layout->addWidget(previewScroll, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The combo boxes are connected only after their items are added, so filling them does not
    // call controlsChanged.
    for (QComboBox *c : {cbGradualStyle, cbTextureMode, cbTextureFile, cbAlignment})
        connect(c, &QComboBox::currentIndexChanged, this, &TfrmArtTextFormat::controlsChanged);
    // Order matters: the controls take m_art's values first, then one explicit controlsChanged
    // renders the first preview, since fillControls suppresses the calls its setters trigger.
    fillControls();
    controlsChanged();
}

QSpinBox *TfrmArtTextFormat::spin(const char *name, int lo, int hi)
{
    auto *s = new QSpinBox;
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(lo, hi);
    // Every spin box, check box and colour button reports changes here, so any edit re-renders the
    // preview.
    connect(s, &QSpinBox::valueChanged, this, &TfrmArtTextFormat::controlsChanged);
    return s;
}

QCheckBox *TfrmArtTextFormat::check(const char *name, const QString &caption)
{
    auto *c = new QCheckBox(caption);
    c->setObjectName(QString::fromLatin1(name));
    connect(c, &QCheckBox::toggled, this, &TfrmArtTextFormat::controlsChanged);
    return c;
}

TColorButton *TfrmArtTextFormat::colour(const char *name, const QString &none)
{
    auto *b = new TColorButton(none, QStringLiteral("More Colors..."));
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &TColorButton::colourChosen, this, &TfrmArtTextFormat::controlsChanged);
    return b;
}

void TfrmArtTextFormat::fillControls()
{
    // Without this guard the first setValue would call controlsChanged, which reads every control,
    // most still holding old values, back into m_art and overwrites what is being loaded.
    m_filling = true;
    const TTextEffect &fx = m_art.effect;
    spAlpha->setValue(fx.Alpha);
    spBlur->setValue(fx.Blur);
    spNoise->setValue(fx.Noise);
    spSpray->setValue(fx.Spray);
    spAngle->setValue(fx.Angle);
    cbOutline->setChecked(fx.Outline);
    spOutlineWidth->setValue(fx.OutlineWidth);
    btnOutlineColor->setColour(fx.OutlineColor);
    cbHorz->setChecked(fx.HorzMirror);
    cbVert->setChecked(fx.VertMirror);
    cbShadow->setChecked(fx.Shadow);
    spShadowAlpha->setValue(fx.ShadowAlpha);
    spShadowBlur->setValue(fx.ShadowBlur);
    spShadowX->setValue(fx.ShadowOffsetX);
    spShadowY->setValue(fx.ShadowOffsetY);
    btnShadowColor->setColour(fx.ShadowColor);
    cbGradual->setChecked(fx.Gradual);
    // Stored indexes are clamped to the combo ranges of nine styles, three placements and three
    // alignments; a style of 12 shows as 8.
    cbGradualStyle->setCurrentIndex(std::clamp(fx.GradualStyle, 0, 8));
    btnStartColor->setColour(fx.GradualStartColor);
    btnEndColor->setColour(fx.GradualEndColor);
    cbTexture->setChecked(fx.Texture);
    cbTextureMode->setCurrentIndex(std::clamp(fx.TextureMode, 0, 2));
    // A path not in the list selects the first item.
    cbTextureFile->setCurrentIndex(std::max(0, cbTextureFile->findData(m_art.texturePath)));
    cbAlignment->setCurrentIndex(std::clamp(fx.Alignment, 0, 2));
    btnBgColor->setColour(m_art.bgColor);
    m_filling = false;
}

void TfrmArtTextFormat::controlsChanged()
{
    // Calls caused by fillControls' own setter calls are ignored.
    if (m_filling)
        return;
    TTextEffect &fx = m_art.effect;
    fx.Alpha = spAlpha->value();
    fx.Blur = spBlur->value();
    fx.Noise = spNoise->value();
    fx.Spray = spSpray->value();
    fx.Angle = spAngle->value();
    fx.Outline = cbOutline->isChecked();
    fx.OutlineWidth = spOutlineWidth->value();
    fx.OutlineColor = btnOutlineColor->colour();
    fx.HorzMirror = cbHorz->isChecked();
    fx.VertMirror = cbVert->isChecked();
    fx.Shadow = cbShadow->isChecked();
    fx.ShadowAlpha = spShadowAlpha->value();
    fx.ShadowBlur = spShadowBlur->value();
    fx.ShadowOffsetX = spShadowX->value();
    fx.ShadowOffsetY = spShadowY->value();
    fx.ShadowColor = btnShadowColor->colour();
    fx.Gradual = cbGradual->isChecked();
    // Combo indexes are stored as they are, matching the ranges clamped when filling.
    fx.GradualStyle = cbGradualStyle->currentIndex();
    fx.GradualStartColor = btnStartColor->colour();
    fx.GradualEndColor = btnEndColor->colour();
    fx.Texture = cbTexture->isChecked();
    fx.TextureMode = cbTextureMode->currentIndex();
    fx.Alignment = cbAlignment->currentIndex();
    m_art.bgColor = btnBgColor->colour();
    // With no texture files at all, currentData is invalid and gives an empty path.
    const QString texture = cbTextureFile->currentData().toString();
    // The texture is applied only while texture fill is on and the chosen path differs, so
    // unchecking keeps the previous texture path.
    if (fx.Texture && texture != m_art.texturePath)
        m_art.SetTexture(texture);
    // A render failing with EQuillError clears m_preview and shows the message in place of the
    // picture.
    try {
        m_preview = m_art.RenderBitmap();
        // Setting the pixmap replaces any error text left in the label.
        lblPreview->setPixmap(QPixmap::fromImage(m_preview));
    } catch (const EQuillError &error) {
        m_preview = QImage();
        lblPreview->setText(error.message());
    }
}
