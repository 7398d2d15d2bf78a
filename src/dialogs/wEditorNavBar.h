#pragma once

#include "cwNavBar.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TColorButton;
class TFontCombo;
class TNavBarView;
class TNavLook;
class TNavStyle;
class TXMLWebComponent;
class TXMLWebSite;

// "Navigation Bar": the buttons (captions, links through the Hyperlink dialog, targets), the
// caption font and colours, the layout, the button pictures and a live view with hover. It
// owns its bar; on OK the caller writes it into the element.
class TfrmEditorNavBar : public QDialog
{
    Q_OBJECT
public:
    // site gives the default buttons (one per page) and the pages the links may name.
    explicit TfrmEditorNavBar(const TXMLWebSite *site, QWidget *parent = nullptr);

    // An existing bar: read from the element, controls filled.
    void LoadNavBar(TXMLWebComponent &element);
    // Takes a look from the style library (pictures, direction) and shows it.
    void ApplyLook(const TNavStyle &style, const TNavLook &look);
    // "&Style" becomes "&Back" when the editor follows the style chooser.
    void SetStyleCaption(const QString &caption);
    // A new bar: the caption colour stands out against the style's picture (TNavBar).
    void MakeCaptionReadable();
    // Where "&Style" finds the library (the component folder's navbar/all.nav).
    void SetLibraryPath(const QString &path) { m_libraryPath = path; }

    TNavBar &bar() { return m_bar; }
    QString StyleName() const { return m_styleName; }
    QString LookId() const { return m_lookId; }
    int SelectedButton() const;
    void SelectButton(int index);

    // Button list commands, as the buttons do them.
    void AddButton();
    void DeleteButton();
    void MoveButton(int by);
    void SetCaption(const QString &caption);
    void SetLink(const QString &link, const QString &target);

    void accept() override;

private:
    void fillControls();
    void showButton();
    void controlsChanged();
    void refreshList();
    void btnLinkClick();
    void btnStyleClick();
    void browsePicture(QLineEdit *field, bool mouseOver);

    const TXMLWebSite *m_site;
    TNavBar m_bar;
    QString m_styleName;
    QString m_lookId;
    QString m_libraryPath;
    bool m_filling = false;

    QListWidget *lstButtons;
    QLineEdit *edtCaption;
    QLineEdit *edtLink;
    QComboBox *cbTarget;
    TFontCombo *cbFont;
    QSpinBox *spSize;
    QCheckBox *btnBold, *btnItalic, *btnUnderline;
    TColorButton *btnTextColor, *btnOverColor;
    QRadioButton *rbVertical, *rbHorizontal;
    QSpinBox *spSpace, *spWidth, *spHeight, *spHorMargin, *spVerMargin;
    QLineEdit *edtNormal, *edtOver, *edtSound;
    QPushButton *btnStyle;
    TNavBarView *m_view;
};
