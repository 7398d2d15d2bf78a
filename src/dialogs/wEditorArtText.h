#pragma once

#include "cwArtText.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class TFontCombo;
class TXMLWebComponent;

// "Edit WordArt Text": the text and its font; "Format..." edits the effects, "WordArt
// Gallery" takes another preset's effects. The text box holds the text and the font until
// OK, when they go into the dialog's art text.
class TfrmEditorArtText : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEditorArtText(QWidget *parent = nullptr);

    // A new text from a gallery preset: its effects, background and texture; the text box
    // keeps its text and font.
    void Assign(const TArtText &preset);
    // An existing element: everything from the element.
    void LoadArtText(TXMLWebComponent &element);
    const TArtText &ArtText() const { return m_art; }
    TArtText &ArtText() { return m_art; }

    void SetText(const QString &text);
    QString Text() const;
    void SetFontName(const QString &name);
    // A typed size: a number, else 36.
    void SetSizeText(const QString &text);
    int FontSize() const { return m_size; }
    int FontStyle() const;
    // The art text with the text box's text and font, as OK would leave it.
    TArtText Current() const;
    // The effects dialog; its OK brings the effects, background and texture.
    void btnFormatClick();
    void btnGalleryClick();
    // Stays open when the text is only blanks.
    void accept() override;

    // Tests answer the dialogs the buttons open; empty: they run modally.
    static void SetDialogAnswer(std::function<bool(QDialog &)> answer);

private:
    void textFontChanged();
    void showPreview();

    TArtText m_art;
    QString m_fontName;
    int m_size = 20;
    TFontCombo *cbFont;
    QComboBox *cbSize;
    QCheckBox *btnBold, *btnItalic, *btnUnderline;
    QPlainTextEdit *edtText;
    QLabel *lblPreview;
};
