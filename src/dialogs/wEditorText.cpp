/*
 * Runs a rich text editor dialog over a TRichText document, with a toolbar and context menu whose
 * actions call formatting methods, plus colour, picture and symbol pickers held as assignable
 * function members. LoadText fills the document from a web component element and resets the
 * modified flag and undo history; StoreText writes the document back and saves the user's font
 * choice. EditText sets the colours and site folder, loads, then runs the dialog modally;
 * PasteText does the same load, pastes the clipboard and stores without showing anything. A close
 * other than by OK or Cancel goes through reject, which offers to save modified text. A
 * module-level pointer records the current text editor and is cleared when that dialog is
 * destroyed.
 */
#include "wEditorText.h"

#include "cwRichServices.h"
#include "dwWebComponent.h"
#include "gwMessages.h"
#include "wEditorTextView.h"
#include "wInsertSymbol.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// Written by SetTextEditor and read by TextEditor; the destructor clears it only when it points at
// the dialog being destroyed, so a registered TfrmEditorText leaves no dangling pointer behind.
TTextEditorIntf *g_textEditor = nullptr;

// The stand-in for the hyperlink dialog: one address line.
class TAddressPrompt : public THyperlinkDialogIntf
{
public:
    // The constructor installs this as the default hyperlink dialog and SetHyperlinkDialog
    // replaces it; it asks only for the address, prefilled with info.url.
    bool Execute(QWidget *parent, TLinkInfo &info) override
    {
        bool ok = false;
        const QString url
            = QInputDialog::getText(parent, QStringLiteral("Hyperlink"), QStringLiteral("Address:"),
                                    QLineEdit::Normal, info.url, &ok);
        // On Cancel info is left untouched and false is returned; on OK the trimmed text replaces
        // the url, even when it is empty.
        if (ok)
            info.url = url.trimmed();
        return ok;
    }
};

// The point sizes offered in the size box, in this order; buildToolbar then selects 10.
const int kSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

} // namespace

TTextEditorIntf *TextEditor()
{
    return g_textEditor;
}

void SetTextEditor(TTextEditorIntf *editor)
{
    g_textEditor = editor;
}

// The window flags add maximize and close buttons to the dialog; every editor starts with an
// address-only hyperlink prompt.
TfrmEditorText::TfrmEditorText(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , m_hyperlinkDialog(std::make_unique<TAddressPrompt>())
{
    setWindowTitle(QStringLiteral("Text Editor"));
    // The edit widget must exist before buildActions, which connects the actions to its slots and
    // to its document's undo and redo signals.
    rvEditor = new TRichTextEdit(m_rich, this);
    buildActions();
    auto *bar = new QToolBar(this);
    buildToolbar(bar);

    // Neither button is default or auto-default, so the dialog's Enter handling never presses OK
    // from the keyboard.
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setDefault(false);
    btnOK->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(rvEditor, 1);
    layout->addLayout(buttons);

    // m_closedByButton is set before accept or reject so the overridden reject skips its save
    // prompt; OK stores before accepting, while Cancel calls the base reject directly and drops
    // the edits.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        m_closedByButton = true;
        StoreText();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        m_closedByButton = true;
        QDialog::reject();
    });
    connect(rvEditor, &QTextEdit::currentCharFormatChanged, this,
            &TfrmEditorText::charFormatChanged);
    connect(rvEditor, &QTextEdit::cursorPositionChanged, this, &TfrmEditorText::caretMoved);
    connect(rvEditor, &QTextEdit::selectionChanged, this, &TfrmEditorText::selectionChanged);
    connect(rvEditor, &TRichTextEdit::pictureDoubleClicked, this, &TfrmEditorText::ReplacePicture);
    rvEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    // selectionChanged runs first so the actions' enabled states match the current caret and
    // selection before the menu appears.
    connect(rvEditor, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        selectionChanged();
        QMenu menu(this);
        menu.addAction(ActionHyperLink);
        menu.addAction(ActionRemoveHyperLink);
        menu.addSeparator();
        menu.addAction(ActionCut);
        menu.addAction(ActionCopy);
        menu.addAction(ActionPaste);
        menu.addSeparator();
        menu.addAction(actBulletAndNubmer);
        menu.addAction(actSelectAll);
        menu.exec(rvEditor->viewport()->mapToGlobal(pos));
    });

    // Returns false on cancel and leaves colour as it was; otherwise the chosen colour is written
    // back through the reference.
    pickColor = [this](std::uint32_t &colour) {
        const QColor c = QColorDialog::getColor(ColourToQColor(colour), this);
        if (!c.isValid())
            return false;
        colour = QColorToColour(c);
        return true;
    };
    pickPictureFile = [this](const QString &current) {
        return QFileDialog::getOpenFileName(this, QString(), current,
                                            QStringLiteral("Pictures (*.gif *.jpg *.jpeg *.png "
                                                           "*.bmp *.ico)"));
    };
    // Succeeds only when the dialog is accepted and a non-zero character was chosen; font and
    // charset are written even when the character is 0.
    chooseSymbol = [this](char32_t &ch, QString &font, int &charset) {
        TfrmInsertSymbol dialog(this);
        dialog.SetCharsetChoice(true, true);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        ch = dialog.SymbolCharacter();
        font = dialog.GetSymbol().fontName;
        charset = dialog.GetSymbol().charset;
        return ch != 0;
    };

    // The size rule: at least 720 wide, 78 % of the screen, two thirds as high; kept on the
    // screen.
    const QRect screen = QGuiApplication::primaryScreen()
        ? QGuiApplication::primaryScreen()->availableGeometry()
        : QRect(0, 0, 1024, 768);
    // For example, a screen 1920 wide gives 1498 by 989; a screen 800 wide gives 720 by 475; on a
    // screen narrower than 720 the width is clamped to the screen.
    int w = std::max(720, int(std::lround(screen.width() * 0.78)));
    int h = int(std::lround(w * 0.66));
    resize(std::min(w, screen.width()), std::min(h, screen.height()));
    // Brings the toolbar and action states in line with the empty document before any text is
    // loaded.
    charFormatChanged();
    caretMoved();
    selectionChanged();
}

TfrmEditorText::~TfrmEditorText()
{
    if (g_textEditor == this)
        g_textEditor = nullptr;
    // The editing component goes first: hiding the window moves the focus out of it, and it
    // must not reach the document, which m_rich frees before the dialog's base is torn down.
    hide();
    delete rvEditor;
    rvEditor = nullptr;
}

void TfrmEditorText::buildActions()
{
    // Shortcuts use WidgetWithChildrenShortcut, so they fire only while focus is inside this
    // dialog; each action is added to the dialog itself, so its shortcut works even when it is not
    // on the toolbar.
    auto make = [this](const QString &text, const QKeySequence &key = {}, bool checkable = false) {
        auto *a = new QAction(text, this);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        a->setCheckable(checkable);
        addAction(a);
        return a;
    };
    actUndo = make(QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    actRedo = make(QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    ActionCut = make(QStringLiteral("C&ut"), QKeySequence(Qt::CTRL | Qt::Key_X));
    ActionCopy = make(QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    ActionPaste = make(QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    ActionBold = make(QStringLiteral("&Bold"), {}, true);
    ActionItalic = make(QStringLiteral("&Italic"), {}, true);
    ActionUnderLine = make(QStringLiteral("&Underline"), {}, true);
    ActionLeftAlign = make(QStringLiteral("Align Left"), {}, true);
    ActionMiddleAlign = make(QStringLiteral("Align Center"), {}, true);
    ActionRightAlign = make(QStringLiteral("Align Right"), {}, true);
    ActionJustify = make(QStringLiteral("Justify"), {}, true);
    // The group makes the four alignment actions exclusive; left starts checked.
    m_alignGroup = new QActionGroup(this);
    for (QAction *a : {ActionLeftAlign, ActionMiddleAlign, ActionRightAlign, ActionJustify})
        m_alignGroup->addAction(a);
    ActionLeftAlign->setChecked(true);
    ActionBulletList = make(QStringLiteral("Unordered List"), {}, true);
    ActionNumberList = make(QStringLiteral("Ordered List"), {}, true);
    actBulletAndNubmer = make(QStringLiteral("Bullets and Numbering..."), {}, true);
    ActionHyperLink = make(QStringLiteral("Set &Hyperlink"));
    ActionRemoveHyperLink = make(QStringLiteral("&Remove Hyperlink"));
    ActionInsertSymbol = make(QStringLiteral("Insert Symbol"));
    actSelectAll = make(QStringLiteral("Select &All"), QKeySequence(Qt::CTRL | Qt::Key_A));

    connect(actUndo, &QAction::triggered, rvEditor, &QTextEdit::undo);
    connect(actRedo, &QAction::triggered, rvEditor, &QTextEdit::redo);
    connect(ActionCut, &QAction::triggered, rvEditor, &QTextEdit::cut);
    connect(ActionCopy, &QAction::triggered, rvEditor, &QTextEdit::copy);
    connect(ActionPaste, &QAction::triggered, rvEditor, &QTextEdit::paste);
    connect(ActionBold, &QAction::triggered, this, [this] { ApplyConversion(ConvBold); });
    connect(ActionItalic, &QAction::triggered, this, [this] { ApplyConversion(ConvItalic); });
    connect(ActionUnderLine, &QAction::triggered, this, [this] { ApplyConversion(ConvUnderline); });
    // Maps the triggered action to an alignment value; any action in the group other than center,
    // right and left falls through to justify.
    connect(m_alignGroup, &QActionGroup::triggered, this, [this](QAction *a) {
        ApplyAlignment(a == ActionMiddleAlign      ? AlignCenterValue
                           : a == ActionRightAlign ? AlignRightValue
                           : a == ActionLeftAlign  ? AlignLeftValue
                                                   : AlignJustifyValue);
    });
    connect(ActionBulletList, &QAction::triggered, this, &TfrmEditorText::ToggleBulletList);
    connect(ActionNumberList, &QAction::triggered, this, &TfrmEditorText::ToggleNumberList);
    connect(actBulletAndNubmer, &QAction::triggered, this, &TfrmEditorText::BulletsAndNumbering);
    connect(ActionHyperLink, &QAction::triggered, this, &TfrmEditorText::SetHyperlink);
    connect(ActionRemoveHyperLink, &QAction::triggered, this, &TfrmEditorText::RemoveHyperlink);
    connect(ActionInsertSymbol, &QAction::triggered, this, &TfrmEditorText::InsertSymbol);
    connect(actSelectAll, &QAction::triggered, this, [this] {
        rvEditor->selectAll();
        rvEditor->viewport()->update();
    });
    // Undo and redo follow the document's availability signals; they start disabled because the
    // fresh document has nothing to undo yet.
    connect(rvEditor->document(), &QTextDocument::undoAvailable, actUndo, &QAction::setEnabled);
    connect(rvEditor->document(), &QTextDocument::redoAvailable, actRedo, &QAction::setEnabled);
    actUndo->setEnabled(false);
    actRedo->setEnabled(false);
}

// Builds a drop-down with a default entry, a palette grid and a "More Colors" entry; background
// selects ChooseBackground, otherwise ChooseColor. The default is kRichNoColour for the background
// and m_defaultColour for text.
QToolButton *TfrmEditorText::colourButton(const QString &caption, bool background)
{
    auto *button = new QToolButton(this);
    button->setText(caption);
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    menu->addAction(QStringLiteral("Default Color"), this, [this, background] {
        if (background)
            ChooseBackground(kRichNoColour);
        else
            ChooseColor(m_defaultColour);
    });
    // The palette: a grid of common colours.
    auto *grid = new QWidget(menu);
    auto *gl = new QGridLayout(grid);
    gl->setSpacing(2);
    static const char *colours[]
        = {"#000000", "#993300", "#333300", "#003300", "#003366", "#000080", "#333399", "#333333",
           "#800000", "#FF6600", "#808000", "#008000", "#008080", "#0000FF", "#666699", "#808080",
           "#FF0000", "#FF9900", "#99CC00", "#339966", "#33CCCC", "#3366FF", "#800080", "#969696",
           "#FF00FF", "#FFCC00", "#FFFF00", "#00FF00", "#00FFFF", "#00CCFF", "#993366", "#C0C0C0",
           "#FF99CC", "#FFCC99", "#FFFF99", "#CCFFCC", "#CCFFFF", "#99CCFF", "#CC99FF", "#FFFFFF"};
    // Forty palette cells, eight per row: entry 13, for example, lands in row 1, column 5.
    for (int i = 0; i < 40; ++i) {
        const QColor c(QLatin1String(colours[i]));
        auto *cell = new QToolButton(grid);
        QPixmap pix(14, 14);
        pix.fill(c);
        cell->setIcon(pix);
        cell->setAutoRaise(true);
        // The menu is closed explicitly because clicking a button inside a widget action does not
        // close its menu.
        connect(cell, &QToolButton::clicked, this, [this, c, background, menu] {
            menu->close();
            if (background)
                ChooseBackground(QColorToColour(c));
            else
                ChooseColor(QColorToColour(c));
        });
        gl->addWidget(cell, i / 8, i % 8);
    }
    auto *wa = new QWidgetAction(menu);
    wa->setDefaultWidget(grid);
    menu->addAction(wa);
    // Starts from the current background or font colour, with kRichNoColour replaced by 0x00FFFFFF
    // so the dialog opens on a real colour; nothing changes if pickColor is empty or cancelled.
    menu->addAction(QStringLiteral("More Colors.."), this, [this, background] {
        std::uint32_t c = background ? m_rich.backgroundColour() : m_fontColour;
        if (c == kRichNoColour)
            c = 0x00FFFFFF;
        if (pickColor && pickColor(c)) {
            if (background)
                ChooseBackground(c);
            else
                ChooseColor(c);
        }
    });
    button->setMenu(menu);
    return button;
}

// Draws a 20 by 20 icon: the glyph fills the top 15 rows and the colour strip fills rows 16 to 19;
// the font colour button gets "A", the background button gets the other glyph.
void TfrmEditorText::updateColourIcon(QToolButton *button, std::uint32_t colour)
{
    QPixmap pix(20, 20);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    p.drawText(QRect(0, 0, 20, 15), Qt::AlignCenter,
               button == bColorButton ? QStringLiteral("A") : QStringLiteral("\u25a7"));
    // The current colour as a strip 4 pixels high; no colour as an empty frame.
    if (colour == kRichNoColour) {
        p.setPen(Qt::gray);
        p.drawRect(0, 16, 19, 3);
    } else {
        p.fillRect(0, 16, 20, 4, ColourToQColor(colour));
    }
    button->setIcon(pix);
}

void TfrmEditorText::buildToolbar(QToolBar *bar)
{
    bar->addAction(actUndo);
    bar->addAction(actRedo);
    bar->addSeparator();
    bar->addAction(ActionCut);
    bar->addAction(ActionCopy);
    bar->addAction(ActionPaste);
    bar->addSeparator();
    // Editable but NoInsert: typed font names are applied but never added to the list.
    lsFonts = new QComboBox(bar);
    lsFonts->setEditable(true);
    lsFonts->setInsertPolicy(QComboBox::NoInsert);
    lsFonts->addItems(ScreenFontFamilies());
    lsFonts->setMinimumContentsLength(14);
    bar->addWidget(lsFonts);
    lsSize = new QComboBox(bar);
    for (int s : kSizes)
        lsSize->addItem(QString::number(s));
    lsSize->setCurrentText(QStringLiteral("10"));
    bar->addWidget(lsSize);
    bColorButton = colourButton(QStringLiteral("Font &Color"), false);
    bColorButton->setToolTip(QStringLiteral("Font Color"));
    bar->addWidget(bColorButton);
    bEditorBgColor = colourButton(QStringLiteral("&Background Color"), true);
    bEditorBgColor->setToolTip(QStringLiteral("Editor Background Color"));
    bar->addWidget(bEditorBgColor);
    updateColourIcon(bColorButton, m_fontColour);
    updateColourIcon(bEditorBgColor, kRichNoColour);
    bar->addSeparator();
    bar->addAction(ActionBold);
    bar->addAction(ActionItalic);
    bar->addAction(ActionUnderLine);
    bar->addSeparator();
    bar->addAction(ActionLeftAlign);
    bar->addAction(ActionMiddleAlign);
    bar->addAction(ActionRightAlign);
    bar->addAction(ActionJustify);
    bar->addSeparator();
    bar->addAction(ActionBulletList);
    bar->addAction(ActionNumberList);
    bar->addAction(actBulletAndNubmer);
    bar->addSeparator();
    bar->addAction(ActionHyperLink);
    bar->addAction(ActionInsertSymbol);

    // activated fires only on a user choice, not on setCurrentText, so LoadText can update the
    // boxes without reapplying the font or size.
    connect(lsFonts, &QComboBox::activated, this, [this] { ChooseFont(lsFonts->currentText()); });
    connect(lsSize, &QComboBox::activated, this, [this] { ChooseSize(lsSize->currentText()); });
}

// Kept both for the "Default Color" entry and for new texts, and passed on to the document.
void TfrmEditorText::SetDefaultTextColor(std::uint32_t colour)
{
    m_defaultColour = colour;
    m_rich.setDefaultTextColour(colour);
}

void TfrmEditorText::SetHyperlinkDialog(std::unique_ptr<THyperlinkDialogIntf> dialog)
{
    m_hyperlinkDialog = std::move(dialog);
}

// The element is remembered for StoreText; the user's font is read again on every load.
void TfrmEditorText::LoadText(TXMLWebComponent &element)
{
    m_element = &element;
    const TUserFont font = ReadUserFont();
    m_userFont = font.name;
    m_userSize = font.size;
    // The global LoadText reports whether the element already held text, which selects one of the
    // two branches below.
    const bool hasText = ::LoadText(m_rich, element, m_siteFolder);
    if (!hasText) {
        // A new text starts in the user's font and size.
        m_rich.setDefaultTextColour(m_defaultColour);
        m_chosenFont = m_userFont;
        m_chosenSize = m_userSize;
        // Copies text style 0, swaps in the user's font and size, then finds or adds a matching
        // style, so typing at the caret uses the user's font.
        TTextStyle s = m_rich.styles().text(0);
        s.fontName = m_userFont;
        s.size = m_userSize;
        const int no = m_rich.styles().findOrAddText(s);
        rvEditor->setCurrentCharFormat(m_rich.styles().charFormat(no));
        lsFonts->setCurrentText(m_userFont);
        lsSize->setCurrentText(QString::number(m_userSize));
    } else {
        // Text without a colour of its own shows in the page's text colour, as it is
        // published.
        m_rich.rebaseTextColour(m_defaultColour);
        rvEditor->moveCursor(QTextCursor::Start);
    }
    // Loading must not count as an edit: clearing the modified flag and the undo stacks makes
    // reject's prompt and undo history start from the loaded text.
    updateColourIcon(bEditorBgColor, m_rich.backgroundColour());
    ChooseBackground(m_rich.backgroundColour());
    m_rich.document()->setModified(false);
    m_rich.document()->clearUndoRedoStacks();
    charFormatChanged();
    caretMoved();
    selectionChanged();
}

// Returns false when no element was loaded; otherwise the user's font is saved whether or not the
// store succeeded.
bool TfrmEditorText::StoreText()
{
    if (!m_element)
        return false;
    const bool stored = ::StoreText(m_rich, *m_element, m_siteFolder);
    WriteUserFont({m_userFont, m_userSize});
    return stored;
}

bool TfrmEditorText::EditText(TXMLWebComponent &element, std::uint32_t textColour,
                              std::uint32_t linkColour, const QString &siteFolder)
{
    SetDefaultTextColor(textColour);
    // A link colour of kRichNoColour falls back to 0x00FF0000, the same value the table editor
    // starts with.
    SetLinkColor(linkColour == kRichNoColour ? 0x00FF0000 : linkColour);
    SetSiteFolder(siteFolder);
    LoadText(element);
    // Reset on every run, so reject's save prompt applies to this session.
    m_closedByButton = false;
    return exec() == QDialog::Accepted;
}

// Shows nothing: returns the document's height at the element's width after storing the pasted
// text.
int TfrmEditorText::PasteText(TXMLWebComponent &element, std::uint32_t textColour,
                              const QString &siteFolder)
{
    SetDefaultTextColor(textColour);
    SetSiteFolder(siteFolder);
    LoadText(element);
    rvEditor->paste();
    // Marked modified so the pasted content is treated as a change when stored.
    m_rich.document()->setModified(true);
    StoreText();
    return m_rich.documentHeight(element.Width());
}

// The editor takes focus every time the window is shown, so typing starts at once.
void TfrmEditorText::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    rvEditor->setFocus();
}

// Reached by Escape or the window's close button. Unmodified text closes without asking; otherwise
// Cancel keeps the dialog open, Yes stores and accepts, and any other answer falls through to the
// base reject and discards the edits.
void TfrmEditorText::reject()
{
    if (!m_closedByButton && m_rich.document()->isModified()) {
        const int answer = AskSaveObjectChanges(QStringLiteral("this text object"));
        if (answer == TMessageService::Cancel)
            return;
        m_closedByButton = true;
        if (answer == TMessageService::Yes) {
            StoreText();
            accept();
            return;
        }
    }
    QDialog::reject();
}

// Focus is moved only while the window is visible.
void TfrmEditorText::focusEditor()
{
    if (isVisible())
        rvEditor->setFocus();
}
