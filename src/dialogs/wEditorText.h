#pragma once

#include "cwRichText.h"
#include "gwLinks.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QPushButton;
class QToolButton;
class TRichTextEdit;
class TXMLWebComponent;

// The hyperlink dialog as the text editor sees it. Until the full dialog exists a minimal
// address prompt serves.
class THyperlinkDialogIntf
{
public:
    virtual ~THyperlinkDialogIntf() = default;
    // Shows the dialog filled from info; false when cancelled.
    virtual bool Execute(QWidget *parent, TLinkInfo &info) = 0;
};

// How the editing window reaches the shared text editor (tests give a fake).
class TTextEditorIntf
{
public:
    virtual ~TTextEditorIntf() = default;
    // Shows the editor modally on element; true when the user confirmed and it was stored.
    virtual bool EditText(TXMLWebComponent &element, std::uint32_t textColour,
                          std::uint32_t linkColour, const QString &siteFolder)
        = 0;
    // Loads element, pastes the clipboard's text and stores it without showing the window;
    // returns the height of the text at the element's width.
    virtual int PasteText(TXMLWebComponent &element, std::uint32_t textColour,
                          const QString &siteFolder)
        = 0;
};
TTextEditorIntf *TextEditor();
void SetTextEditor(TTextEditorIntf *editor);

// The window "Text Editor": the rich text component with its toolbar, made once and shown
// modally for each text or marquee element.
class TfrmEditorText : public QDialog, public TTextEditorIntf
{
    Q_OBJECT
public:
    explicit TfrmEditorText(QWidget *parent = nullptr);
    ~TfrmEditorText() override;

    // The caller's colours for the next use (0x00bbggrr).
    void SetDefaultTextColor(std::uint32_t colour);
    void SetLinkColor(std::uint32_t colour) { m_linkColour = colour; }
    void LoadText(TXMLWebComponent &element);
    bool StoreText();
    void SetSiteFolder(const QString &folder) { m_siteFolder = folder; }

    bool EditText(TXMLWebComponent &element, std::uint32_t textColour, std::uint32_t linkColour,
                  const QString &siteFolder) override;
    int PasteText(TXMLWebComponent &element, std::uint32_t textColour,
                  const QString &siteFolder) override;

    TRichText &Rich() { return m_rich; }
    TRichTextEdit *Editor() const { return rvEditor; }
    void SetHyperlinkDialog(std::unique_ptr<THyperlinkDialogIntf> dialog);
    // Seams for the colour and picture pickers (the shared colour dialog, a file dialog).
    std::function<bool(std::uint32_t &colour)> pickColor;
    std::function<QString(const QString &current)> pickPictureFile;
    // Runs the symbol and list dialogs; tests replace them.
    std::function<bool(char32_t &ch, QString &font, int &charset)> chooseSymbol;

    // Commands (also reachable from the toolbar and the context menu).
    void ApplyConversion(int code);
    void ApplyAlignment(int alignment);
    void SetHyperlink();
    void RemoveHyperlink();
    void ToggleBulletList();
    void ToggleNumberList();
    void BulletsAndNumbering(); // opens TfrmEditorListStyle
    void ApplyListChoice(const struct TListChoice &choice);
    void InsertSymbol();
    void ReplacePicture(int position);
    void ChooseFont(const QString &name);
    void ChooseSize(const QString &text);
    void ChooseColor(std::uint32_t colour);
    void ChooseBackground(std::uint32_t colour);

    QAction *actUndo, *actRedo, *ActionCut, *ActionCopy, *ActionPaste;
    QAction *ActionBold, *ActionItalic, *ActionUnderLine;
    QAction *ActionLeftAlign, *ActionMiddleAlign, *ActionRightAlign, *ActionJustify;
    QAction *ActionBulletList, *ActionNumberList, *actBulletAndNubmer;
    QAction *ActionHyperLink, *ActionRemoveHyperLink, *ActionInsertSymbol, *actSelectAll;
    QComboBox *lsFonts = nullptr;
    QComboBox *lsSize = nullptr;
    QToolButton *bColorButton = nullptr;
    QToolButton *bEditorBgColor = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    std::uint32_t FontColor() const { return m_fontColour; }
    QString UserFont() const { return m_userFont; }
    int UserFontSize() const { return m_userSize; }

public slots:
    // Esc and the window's close button: a changed text is not dropped unasked.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildActions();
    void buildToolbar(class QToolBar *bar);
    QToolButton *colourButton(const QString &caption, bool background);
    void updateColourIcon(QToolButton *button, std::uint32_t colour);
    void charFormatChanged();
    void caretMoved();
    void selectionChanged();
    void focusEditor();
    QTextCursor selectRunAtCaretIfEmpty();

    TRichText m_rich;
    TRichTextEdit *rvEditor = nullptr;
    QActionGroup *m_alignGroup = nullptr;
    TXMLWebComponent *m_element = nullptr;
    std::unique_ptr<THyperlinkDialogIntf> m_hyperlinkDialog;
    QString m_siteFolder;
    QString m_userFont = QStringLiteral("Arial");
    int m_userSize = 10;
    QString m_chosenFont = QStringLiteral("Arial");
    int m_chosenSize = 10;
    std::uint32_t m_defaultColour = 0;
    std::uint32_t m_linkColour = 0x00FF0000;
    std::uint32_t m_fontColour = 0;
    bool m_updating = false;
    bool m_closedByButton = false;
};
