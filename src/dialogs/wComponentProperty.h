#pragma once

#include "ComponentPropertyRules.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class TColorButton;
class TXMLWebComponent;
class TXMLWebPage;
class TXMLWebSite;

// "Add Param": one name/value pair of a plug-in parameter list or a menu's options.
class TfrmAddParam : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAddParam(QWidget *parent = nullptr);
    void setFirstLabel(const QString &text);
    QLineEdit *EditName = nullptr;
    QLineEdit *EditValue = nullptr;
    void accept() override;

private:
    QLabel *m_nameLabel = nullptr;
};

// The window of the element "Properties" dialog. It shows TComponentPropertyValues in its
// tabs and writes them back through TComponentPropertyRules on OK.
class TfrmComProperty : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmComProperty(QWidget *parent = nullptr);

    // The page gives the forms of a form field; it may be null for other kinds.
    void LoadFromElement(TXMLWebComponent &element, const TXMLWebPage *page);
    // "&Colors and Borders...": the second tab in front.
    void ShowSecondPage();
    TComponentPropertyValues &values() { return m_values; }
    QTabWidget *tabs() const { return m_tabs; }
    // Reads the controls into values() (done by OK; tests call it to see what OK would write).
    void ReadControls();

    // Seam for "Add Param": shows it and returns OK.
    std::function<bool(TfrmAddParam &)> runAddParam;

    void accept() override;

private:
    QWidget *buildGeneral();
    QWidget *buildColors();
    QWidget *buildConvert();
    QWidget *buildImage();
    QWidget *buildFlash();
    QWidget *buildMarquee();
    QWidget *buildRule();
    QWidget *buildHtml();
    QWidget *buildForm();
    QWidget *buildBookmark();
    QWidget *buildPlugIn();
    QWidget *buildParameters();
    QTreeWidget *makePairList(QWidget *parent, const QString &first, const QString &second,
                              bool options);
    void showValues();
    void updateEnabling();
    void updateFillFace();
    void browseImage(QLineEdit *field, QLabel *sizeLabel);

    TXMLWebComponent *m_element = nullptr;
    TComponentPropertyValues m_values;
    QTabWidget *m_tabs = nullptr;
    QWidget *m_pages[ptTabCount] = {};
    // General
    QLineEdit *edtLeft, *edtTop, *edtWidth, *edtHeight;
    // Colors and Borders
    QStackedWidget *m_borderPages;
    QComboBox *cbBorderStyle;
    QSpinBox *RxBorderWidth;
    TColorButton *btnBorderColor;
    TColorButton *btnFillColor;
    QCheckBox *cbOutline;
    QSpinBox *RxOutlineWidth;
    TColorButton *btnOutlineColor;
    QAction *m_fillEffects = nullptr;
    QLabel *lblRound;
    QSpinBox *rseRound;
    // Convert to Image
    QCheckBox *chkTxtToPic;
    QLineEdit *edtTxtAlt;
    // Image
    QLineEdit *edtImage, *edtImageAlt, *edtImageExport;
    QLabel *lblImageSize;
    QCheckBox *chkImageExport;
    // Flash
    QLineEdit *edtFlash, *edtFlashVars, *edtFlashExport;
    QComboBox *cbWmode;
    QCheckBox *chkLoopMovie, *chkAutoPlay, *chkFlashExport;
    // Marquee
    QComboBox *cbBehavior;
    QPushButton *btnDirection[4];
    QSpinBox *seDelay, *seAmount, *seLoop;
    // Horizontal Rule
    QSpinBox *seHrSize;
    QCheckBox *chkShading, *chkUsingImage;
    TColorButton *btnRuleColor;
    QLineEdit *edtRuleImage;
    QPushButton *btnRuleBrowse;
    // Html
    QCheckBox *chkNoLimit;
    // Form
    QStackedWidget *m_formPages;
    QLineEdit *edtFormName, *edtAction, *edtEnctype;
    QComboBox *cbFormTarget, *cbMethod;
    QComboBox *cbBelongsTo;
    QLineEdit *edtFieldName, *edtFieldValue, *edtMaxLength, *edtFieldImage, *edtFieldExport;
    QPlainTextEdit *memoValue;
    QComboBox *cbButtonType, *cbInputType, *cbInitialState;
    QLabel *lblFieldImageSize;
    QCheckBox *chkFieldExport;
    QTreeWidget *lvOptions;
    QFormLayout *m_fieldForm = nullptr;
    QHBoxLayout *m_fieldImageRow = nullptr;
    // Bookmark
    QLineEdit *edtBookName;
    // Plug-in
    QLineEdit *edtPlugSrc, *edtNoEmbed, *edtCodebase;
    QCheckBox *chkHideEmbed, *chkAutoStart, *chkPlugLoop, *chkShowControls;
    QTreeWidget *lvParams;
};

// Runs the dialog on the element: true when the user confirmed and it was written.
// secondPage: opened on "Colors and Borders".
// values: when given, receives what the dialog held on OK (the Flash file and the movie size
// the caller applies).
bool ShowComponentProperties(QWidget *parent, TXMLWebComponent &element, const TXMLWebPage *page,
                             bool secondPage, TComponentPropertyValues *values = nullptr);
// Tests answer the dialog instead of a user.
void SetComponentPropertyAnswer(std::function<bool(TfrmComProperty &)> answer);
