/*
 * Implements the WordArt text dialog: font, size and style controls above a text box, a live
 * rendered preview, and buttons that open the effects dialog and the preset gallery. Font name and
 * size live in m_fontName and m_size, and the three style checkboxes hold the style bits.
 * Current() combines them with the text and the effects held in m_art, and every change funnels
 * through textFontChanged or showPreview to repaint the preview from Current(). The sub-dialogs go
 * through Run, which a test hook can answer in place of exec.
 */
#include "wEditorArtText.h"

#include "dwWebComponent.h"
#include "gwErrors.h"
#include "gwFolders.h"
#include "wArtTextFormat.h"
#include "wArtTextSelect.h"
#include "wDialogKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The test hook Run calls in place of exec; it is empty until SetDialogAnswer sets it.
std::function<bool(QDialog &)> &DialogAnswer()
{
    static std::function<bool(QDialog &)> answer;
    return answer;
}

bool Run(QDialog &dialog)
{
    if (DialogAnswer())
        return DialogAnswer()(dialog);
    return dialog.exec() == QDialog::Accepted;
}

// Enter in the size box applies the size and goes no further (it would press OK).
class TSizeKeys : public QObject
{
public:
    using QObject::QObject;
    // Must be set before the filter sees a key press; the constructor assigns it before installing
    // the filter.
    std::function<void()> apply;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                apply();
                // Returning true consumes the key, so the dialog's default OK button never
                // receives it.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void TfrmEditorArtText::SetDialogAnswer(std::function<bool(QDialog &)> answer)
{
    DialogAnswer() = std::move(answer);
}

TfrmEditorArtText::TfrmEditorArtText(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditorArtText"));
    setWindowTitle(QStringLiteral("Edit WordArt Text"));
    cbFont = new TFontCombo;
    cbSize = new QComboBox;
    cbSize->setEditable(true);
    cbSize->setObjectName(QStringLiteral("cbSize"));
    btnBold = new QCheckBox(QStringLiteral("Bold"));
    btnItalic = new QCheckBox(QStringLiteral("Italic"));
    btnUnderline = new QCheckBox(QStringLiteral("Underline"));
    auto *btnGallery = new QPushButton(QStringLiteral("WordArt Gallery"));
    edtText = new QPlainTextEdit;
    edtText->setObjectName(QStringLiteral("edtText"));
    lblPreview = new QLabel;
    lblPreview->setAlignment(Qt::AlignCenter);
    auto *previewScroll = new QScrollArea;
    previewScroll->setWidget(lblPreview);
    previewScroll->setWidgetResizable(true);
    previewScroll->setMinimumHeight(120);
    auto *btnFormat = new QPushButton(QStringLiteral("Format..."));
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    box->addButton(btnFormat, QDialogButtonBox::ActionRole);

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Font:")), 0, 0);
    top->addWidget(new QLabel(QStringLiteral("Size:")), 0, 1);
    top->addWidget(cbFont, 1, 0);
    top->addWidget(cbSize, 1, 1);
    auto *styles = new QHBoxLayout;
    styles->addWidget(btnBold);
    styles->addWidget(btnItalic);
    styles->addWidget(btnUnderline);
    styles->addStretch();
    styles->addWidget(btnGallery);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(styles);
    layout->addWidget(new QLabel(QStringLiteral("Text:")));
    layout->addWidget(edtText, 1);
    layout->addWidget(previewScroll);
    layout->addWidget(box);
    resize(560, 460);

    // A new text: Tahoma 20 (the nearest face when it is not installed), "Your Text Here".
    m_fontName = QStringLiteral("Tahoma");
    m_size = 20;
    edtText->setPlainText(QStringLiteral("Your Text Here"));
    // The placeholder text is selected so the first keystroke replaces it.
    edtText->selectAll();
    m_art.fontName = m_fontName;
    m_art.fontSize = m_size;
    // This runs before the currentTextChanged connection below, so it does not call SetFontName.
    cbFont->setFontName(m_fontName);
    textFontChanged();

    auto *keys = new TSizeKeys(this);
    keys->apply = [this] { SetSizeText(cbSize->currentText()); };
    // An editable combo's key presses reach its inner line edit, so the filter is installed on
    // both.
    cbSize->installEventFilter(keys);
    if (cbSize->lineEdit())
        cbSize->lineEdit()->installEventFilter(keys);
    connect(box, &QDialogButtonBox::accepted, this, &TfrmEditorArtText::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btnFormat, &QPushButton::clicked, this, &TfrmEditorArtText::btnFormatClick);
    connect(btnGallery, &QPushButton::clicked, this, &TfrmEditorArtText::btnGalleryClick);
    connect(cbFont, &QFontComboBox::currentTextChanged, this, &TfrmEditorArtText::SetFontName);
    // textActivated fires only on a user pick or Enter, not on the programmatic list rebuilds in
    // textFontChanged.
    connect(cbSize, &QComboBox::textActivated, this, &TfrmEditorArtText::SetSizeText);
    for (QCheckBox *b : {btnBold, btnItalic, btnUnderline})
        connect(b, &QCheckBox::toggled, this, &TfrmEditorArtText::textFontChanged);
    connect(edtText, &QPlainTextEdit::textChanged, this, &TfrmEditorArtText::showPreview);
}

void TfrmEditorArtText::Assign(const TArtText &preset)
{
    m_art = preset;
    showPreview();
}

void TfrmEditorArtText::LoadArtText(TXMLWebComponent &element)
{
    m_art.LoadFromElement(element);
    edtText->setPlainText(m_art.text);
    m_fontName = m_art.fontName;
    // A stored size of zero or less falls back to 20.
    m_size = m_art.fontSize > 0 ? m_art.fontSize : 20;
    // Blocked so the combo's possibly substituted text does not overwrite the loaded m_fontName
    // through SetFontName.
    const QSignalBlocker block(cbFont);
    cbFont->setFontName(m_fontName);
    // Each checkbox change also fires textFontChanged through its connection; the explicit call
    // below covers the case where none changed.
    btnBold->setChecked(m_art.fontStyle & 1);
    btnItalic->setChecked(m_art.fontStyle & 2);
    btnUnderline->setChecked(m_art.fontStyle & 4);
    textFontChanged();
}

void TfrmEditorArtText::SetText(const QString &text)
{
    edtText->setPlainText(text);
}

QString TfrmEditorArtText::Text() const
{
    return edtText->toPlainText();
}

void TfrmEditorArtText::SetFontName(const QString &name)
{
    m_fontName = name;
    textFontChanged();
}

void TfrmEditorArtText::SetSizeText(const QString &text)
{
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    // Anything that is not a positive integer becomes 36: for example, " 24 " gives 24, while "0"
    // or "abc" gives 36.
    m_size = ok && size > 0 ? size : 36;
    textFontChanged();
}

int TfrmEditorArtText::FontStyle() const
{
    // Bits 1, 2 and 4 come from the checkboxes; bit 8 is carried over unchanged from m_art.
    return (btnBold->isChecked() ? 1 : 0) | (btnItalic->isChecked() ? 2 : 0)
        | (btnUnderline->isChecked() ? 4 : 0) | (m_art.fontStyle & 8);
}

void TfrmEditorArtText::textFontChanged()
{
    // The size list offers the font's sizes.
    const QSignalBlocker block(cbSize);
    // Fonts with no listed sizes get Qt's standard sizes instead.
    QList<int> sizes = QFontDatabase::pointSizes(m_fontName);
    if (sizes.isEmpty())
        sizes = QFontDatabase::standardSizes();
    cbSize->clear();
    for (int s : sizes)
        cbSize->addItem(QString::number(s));
    // The current size is put back as text even when it is not in the new list.
    cbSize->setCurrentText(QString::number(m_size));
    QFont font(m_fontName);
    // Only the text box's font is clamped to 1..72 points: a size of 200 shows at 72 here, but
    // m_size, and therefore Current(), keeps 200.
    font.setPointSize(std::clamp(m_size, 1, 72));
    font.setBold(btnBold->isChecked());
    font.setItalic(btnItalic->isChecked());
    font.setUnderline(btnUnderline->isChecked());
    edtText->setFont(font);
    showPreview();
}

TArtText TfrmEditorArtText::Current() const
{
    // Built as a copy, so the preview can show unsaved edits without touching m_art.
    TArtText art = m_art;
    art.fontName = m_fontName;
    art.fontSize = m_size;
    art.fontStyle = FontStyle();
    art.text = Text();
    return art;
}

void TfrmEditorArtText::showPreview()
{
    try {
        lblPreview->setPixmap(QPixmap::fromImage(Current().RenderBitmap()));
    } catch (const EQuillError &error) {
        // A render failure shows the error message in place of the picture.
        lblPreview->setText(error.message());
    }
}

void TfrmEditorArtText::btnFormatClick()
{
    TfrmArtTextFormat format(Current(), ResourceFolder() + QStringLiteral("Texture"), this);
    if (!Run(format))
        return;
    const TArtText &chosen = format.ArtText();
    // Only the effect, the background and, when the effect uses one, the texture are taken from
    // the format dialog; its text and font are ignored.
    m_art.effect = chosen.effect;
    m_art.bgColor = chosen.bgColor;
    if (chosen.effect.Texture)
        m_art.SetTexture(chosen.texturePath);
    showPreview();
}

void TfrmEditorArtText::btnGalleryClick()
{
    TfrmArtTextSelector gallery(this);
    // A library that fails to load ends the click silently.
    if (!gallery.LoadLibrary(ComponentFolder() + QStringLiteral("arttext/WordArt.Lib")))
        return;
    if (Run(gallery) && gallery.Chosen())
        Assign(*gallery.Chosen());
}

void TfrmEditorArtText::accept()
{
    // A blank text leaves the dialog open without any message.
    if (Text().trimmed().isEmpty())
        return;
    // A size typed without Enter counts too.
    if (cbSize->currentText().trimmed() != QString::number(m_size))
        SetSizeText(cbSize->currentText());
    // m_art is committed only here; ArtText() before OK still holds the loaded or preset values.
    m_art = Current();
    QDialog::accept();
}
