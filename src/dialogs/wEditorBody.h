#pragma once

#include "PagePropertyRules.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TColorButton;
class TXMLWebPage;

// The window "Page Properties": shows TPagePropertyValues and writes them back through
// TPagePropertyRules on OK.
class TfrmEditorBody : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEditorBody(QWidget *parent = nullptr);

    void LoadFromPage(TXMLWebPage &page);
    TPagePropertyValues &values() { return m_values; }
    QTabWidget *tabs() const { return m_tabs; }
    // Reads the controls into values() (OK does it first).
    void ReadControls();
    void accept() override;

private:
    void showValues();
    void updateEnabling();
    QWidget *buildMeta();
    QWidget *buildBackground();
    QWidget *buildAppearance();
    QWidget *buildEffects();
    QWidget *buildHeader();

    TXMLWebPage *m_page = nullptr;
    TPagePropertyValues m_values;
    bool m_showing = false;
    QTabWidget *m_tabs = nullptr;
    QLineEdit *edtTitle, *edtAuthor;
    QPlainTextEdit *memKeywords, *memDescription;
    QCheckBox *chkGenerator;
    QCheckBox *chkImage, *chkFixed, *chkMusic, *chkForever;
    QLineEdit *edtImage, *edtMusic;
    QPushButton *btnImage, *btnMusic;
    QSpinBox *seLoop;
    QRadioButton *rbLeft, *rbCenter;
    TColorButton *m_colours[5];
    QComboBox *cbCharset;
    QLineEdit *edtCharsetCode;
    QComboBox *cbEvent, *cbEffect;
    QSpinBox *seDuration;
    QCheckBox *chkImageCopy;
    QPlainTextEdit *memHead;
    QLineEdit *edtBodyCode;
    QCheckBox *chkProtect;
    QLineEdit *edtPassword;
    QLabel *lblPasswordState;
    QPushButton *btnRemovePassword;
    QComboBox *cbFailed;
};

// Runs the dialog on the page: true when the user confirmed and the page was written.
bool ShowPageProperties(QWidget *parent, TXMLWebPage &page);
// Tests answer the dialog instead of a user.
void SetPagePropertyAnswer(std::function<bool(TfrmEditorBody &)> answer);
