/*
 * Runs the table editor, a rich text editor over m_rich whose document holds a web element's
 * table. CreateTable builds a new table and EditTable loads an existing element. Both run the
 * dialog through ExecTableDialog and, when it is accepted, StoreTable writes the document back and
 * measures it so the element can be resized. Toolbar and context-menu actions call the table
 * helpers and small property dialogs on the current cell range. UpdateActions re-enables the
 * actions after cursor and selection changes and after each command. Closing without OK or Cancel
 * asks before a modified table is dropped.
 */
#include "wEditorTable.h"

#include "cwRichServices.h"
#include "cwRichTable.h"
#include "dwWebComponent.h"
#include "gwMessages.h"
#include "wDialogKit.h"
#include "wEditorTextView.h"
#include "wTableColumnDrag.h"
#include "wTableDialogs.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTextBlock>
#include <QTextTable>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Empty until SetTableDialogAnswer sets it; a function-local static so it exists on first use.
std::function<bool(QDialog &)> &dialogAnswer()
{
    static std::function<bool(QDialog &)> answer;
    return answer;
}

// Only tables directly in the root frame are searched; the result is nullptr when there is none.
QTextTable *firstTable(const QTextDocument *doc)
{
    for (QTextFrame *f : doc->rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(f))
            return table;
    return nullptr;
}

} // namespace

bool ExecTableDialog(QDialog &dialog)
{
    // A set answer replaces the modal run for every dialog started here, including the editor
    // itself through runEditor; its result counts as the accepted state.
    if (dialogAnswer())
        return dialogAnswer()(dialog);
    return dialog.exec() == QDialog::Accepted;
}

void SetTableDialogAnswer(std::function<bool(QDialog &)> answer)
{
    // Passing an empty function brings back the modal exec.
    dialogAnswer() = std::move(answer);
}

TfrmEditorTable::TfrmEditorTable(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Table Editor"));
    // The editor must exist before buildActions, which connects actions to it and to its document.
    rvEditor = new TRichTextEdit(m_rich, this);
    auto *bar = new QToolBar(QStringLiteral("Table Toolbar"), this);
    buildActions(bar);
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    // Auto-default is off on both buttons, so neither becomes the dialog's default button for
    // Enter.
    ok->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(rvEditor, 1);
    layout->addLayout(buttons);
    // m_closedByButton tells reject that the close was deliberate, so it does not ask about
    // changes.
    connect(ok, &QPushButton::clicked, this, [this] {
        m_closedByButton = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_closedByButton = true;
        // QDialog::reject is called directly, which passes over this class's reject and its
        // question.
        QDialog::reject();
    });
    // Column widths are set by dragging a column border (owned by the editing component).
    new TTableColumnDrag(rvEditor, [this] { UpdateActions(); });
    // The actions are re-evaluated whenever the caret or the selection moves.
    connect(rvEditor, &QTextEdit::cursorPositionChanged, this, &TfrmEditorTable::UpdateActions);
    connect(rvEditor, &QTextEdit::selectionChanged, this, &TfrmEditorTable::UpdateActions);
    connect(rvEditor, &TRichTextEdit::pictureDoubleClicked, this, &TfrmEditorTable::ReplacePicture);
    rvEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(rvEditor, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // States are refreshed before the menu is built, so its entries match the current caret.
        UpdateActions();
        QMenu menu(this);
        for (QAction *a : {actCut, actCopy, actPaste})
            menu.addAction(a);
        menu.addSeparator();
        for (QAction *a : {actRowAbove, actRowBelow, actColLeft, actColRight})
            menu.addAction(a);
        menu.addSeparator();
        for (QAction *a : {actInsertRowCol, actDeleteRowCol, actSplit, actMerge})
            menu.addAction(a);
        menu.addSeparator();
        for (QAction *a :
             {actSelectTable, actSelectCell, actTableProp, actCellProp, actFont, actImage, actLink})
            menu.addAction(a);
        menu.exec(rvEditor->viewport()->mapToGlobal(pos));
    });
    resize(720, 480);
    UpdateActions();
}

TfrmEditorTable::~TfrmEditorTable()
{
    // The editing component goes before the document it shows.
    hide();
    // Members are destroyed before the QWidget base deletes child widgets, so without this delete
    // the editor would outlive m_rich.
    delete rvEditor;
    rvEditor = nullptr;
}

void TfrmEditorTable::buildActions(QToolBar *bar)
{
    // Each action is also added to the dialog, so shortcuts work for actions that appear only in
    // the context menu. WidgetWithChildrenShortcut limits them to this window.
    auto make = [this](const QString &text, const QKeySequence &key = {}) {
        auto *a = new QAction(text, this);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        addAction(a);
        return a;
    };
    actUndo = make(QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    actRedo = make(QStringLiteral("Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    actCut = make(QStringLiteral("C&ut"), QKeySequence(Qt::CTRL | Qt::Key_X));
    actCopy = make(QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    actPaste = make(QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    actInsertRowCol = make(QStringLiteral("Insert Rows or Columns.."));
    actRowAbove = make(QStringLiteral("Insert Row Above"));
    actRowBelow = make(QStringLiteral("Insert Row Below"));
    actColLeft = make(QStringLiteral("Insert Column Left"));
    actColRight = make(QStringLiteral("Insert Col Right"));
    actDeleteRowCol = make(QStringLiteral("Delete Rows or Columns.."));
    actSplit = make(QStringLiteral("Split Cell..."));
    actMerge = make(QStringLiteral("Merge Cells"));
    actSelectTable = make(QStringLiteral("Select T&able"));
    actSelectCell = make(QStringLiteral("&Select Cell"));
    actTableProp = make(QStringLiteral("&Table Properties.."));
    actCellProp = make(QStringLiteral("C&ell Properties.."));
    actFont = make(QStringLiteral("Font Properties.."));
    actImage = make(QStringLiteral("Insert Image..."));
    actLink = make(QStringLiteral("Set HyperLink"));
    actSpell = make(QStringLiteral("Spell Check"));
    actSpell->setVisible(false);

    connect(actUndo, &QAction::triggered, rvEditor, &QTextEdit::undo);
    connect(actRedo, &QAction::triggered, rvEditor, &QTextEdit::redo);
    connect(actCut, &QAction::triggered, rvEditor, &QTextEdit::cut);
    connect(actCopy, &QAction::triggered, rvEditor, &QTextEdit::copy);
    connect(actPaste, &QAction::triggered, rvEditor, &QTextEdit::paste);
    connect(actInsertRowCol, &QAction::triggered, this, &TfrmEditorTable::InsertRowsOrColumns);
    connect(actRowAbove, &QAction::triggered, this, [this] { InsertOne(true, false); });
    connect(actRowBelow, &QAction::triggered, this, [this] { InsertOne(true, true); });
    connect(actColLeft, &QAction::triggered, this, [this] { InsertOne(false, false); });
    connect(actColRight, &QAction::triggered, this, [this] { InsertOne(false, true); });
    connect(actDeleteRowCol, &QAction::triggered, this, &TfrmEditorTable::DeleteRowsOrColumns);
    connect(actSplit, &QAction::triggered, this, &TfrmEditorTable::SplitCell);
    connect(actMerge, &QAction::triggered, this, &TfrmEditorTable::MergeCells);
    connect(actSelectTable, &QAction::triggered, this, &TfrmEditorTable::SelectTable);
    connect(actSelectCell, &QAction::triggered, this, &TfrmEditorTable::SelectCell);
    connect(actTableProp, &QAction::triggered, this, [this] { TableProperties(false); });
    connect(actCellProp, &QAction::triggered, this, [this] { TableProperties(true); });
    connect(actFont, &QAction::triggered, this, &TfrmEditorTable::FontProperties);
    connect(actImage, &QAction::triggered, this, &TfrmEditorTable::InsertImage);
    connect(actLink, &QAction::triggered, this, &TfrmEditorTable::SetHyperlink);
    // Undo and Redo follow the document's own availability signals.
    connect(rvEditor->document(), &QTextDocument::undoAvailable, actUndo, &QAction::setEnabled);
    connect(rvEditor->document(), &QTextDocument::redoAvailable, actRedo, &QAction::setEnabled);

    for (QAction *a : {actUndo, actRedo, actCut, actCopy, actPaste})
        bar->addAction(a);
    bar->addSeparator();
    for (QAction *a : {actInsertRowCol, actDeleteRowCol, actSplit, actMerge})
        bar->addAction(a);
    bar->addSeparator();
    for (QAction *a : {actSelectTable, actSelectCell, actTableProp, actCellProp, actFont})
        bar->addAction(a);
    bar->addSeparator();
    bar->addAction(actImage);
    bar->addAction(actLink);
}

void TfrmEditorTable::SetDefaultTextColor(std::uint32_t colour)
{
    // Kept for later LoadTable and CreateTable calls, and applied to the current document now.
    m_defaultColour = colour;
    m_rich.setDefaultTextColour(colour);
}

void TfrmEditorTable::SetHyperlinkDialog(std::unique_ptr<THyperlinkDialogIntf> dialog)
{
    m_hyperlinkDialog = std::move(dialog);
}

void TfrmEditorTable::UpdateActions()
{
    const QTextCursor c = rvEditor->textCursor();
    TCellRange range;
    // inTable is SelectedCells' answer; range then holds the table and the cell block used below.
    const bool inTable = SelectedCells(c, range);
    const bool selected = c.hasSelection();
    actCut->setEnabled(selected);
    actCopy->setEnabled(selected);
    actPaste->setEnabled(rvEditor->canPaste());
    for (QAction *a : {actInsertRowCol, actDeleteRowCol, actSplit, actRowAbove, actRowBelow,
                       actColLeft, actColRight, actSelectCell, actCellProp})
        a->setEnabled(inTable);
    // Select Table needs only a current table, not a cell range.
    actSelectTable->setEnabled(c.currentTable() != nullptr);
    // Merging needs a cell selection spanning more than one cell, such as 1 x 2 or 2 x 1.
    actMerge->setEnabled(inTable && c.hasComplexSelection()
                         && (range.rows > 1 || range.columns > 1));
    // Links are made inside one cell; with the caret on a link, also without a selection.
    const bool linked = !TRichText::linkDataAt(c).isEmpty();
    // Example: the caret in a cell with no selection and not on a link gives inTable true and
    // selected and linked false, so Set HyperLink is disabled. Outside any table it stays enabled.
    actLink->setEnabled(!c.hasComplexSelection() && (selected || linked || !inTable));
}

void TfrmEditorTable::LoadTable(TXMLWebComponent &element)
{
    // The element pointer is kept for StoreTable, so the element must outlive this use of the
    // dialog.
    m_element = &element;
    // Text without a colour of its own shows in the page's text colour, as it is published.
    if (::LoadText(m_rich, element, m_siteFolder))
        m_rich.rebaseTextColour(m_defaultColour);
    else
        m_rich.setDefaultTextColour(m_defaultColour);
    rvEditor->moveCursor(QTextCursor::Start);
    // The caret starts in the first cell of the first top-level table, or at the document start
    // when there is none.
    if (QTextTable *table = firstTable(m_rich.document()))
        rvEditor->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    // Loading counts as no change and cannot be undone, so reject asks only about real edits.
    m_rich.document()->setModified(false);
    m_rich.document()->clearUndoRedoStacks();
    UpdateActions();
}

void TfrmEditorTable::StoreTable()
{
    // Without a loaded or created element, nothing is stored.
    if (!m_element)
        return;
    ::StoreText(m_rich, *m_element, m_siteFolder);
    // CreateTable and EditTable use the measured table size to size the element.
    m_tableSize = TableExtent(*m_rich.document());
}

bool TfrmEditorTable::runEditor()
{
    // Reset on every run, so a close by button in an earlier run does not silence reject's
    // question.
    m_closedByButton = false;
    return ExecTableDialog(*this);
}

bool TfrmEditorTable::CreateTable(TXMLWebComponent &element, int rows, int columns, int width)
{
    m_element = &element;
    // Any earlier content is dropped, and the default text colour is applied again.
    m_rich.clear();
    m_rich.setDefaultTextColour(m_defaultColour);
    QTextCursor c(m_rich.document());
    // Undo is off while the table is built, so the new table itself cannot be undone.
    m_rich.document()->setUndoRedoEnabled(false);
    InsertNewTable(c, rows, columns, width);
    m_rich.document()->setUndoRedoEnabled(true);
    rvEditor->setTextCursor(c);
    // Marked as modified, so closing without OK asks whether to keep the new table.
    m_rich.document()->setModified(true);
    UpdateActions();
    if (!runEditor())
        return false;
    StoreTable();
    // The element gets 15 pixels beyond the table each way; a 300 x 120 table makes a 315 x 135
    // element.
    element.SetWidth(m_tableSize.width() + 15);
    element.SetHeight(m_tableSize.height() + 15);
    return true;
}

bool TfrmEditorTable::EditTable(TXMLWebComponent &element)
{
    LoadTable(element);
    if (!runEditor())
        return false;
    StoreTable();
    // An existing element only grows, and only where the table is larger. A 200-wide element
    // holding a 250-wide table becomes 260 wide, while a 300-wide one stays 300.
    if (element.Width() < m_tableSize.width())
        element.SetWidth(m_tableSize.width() + 10);
    if (element.Height() < m_tableSize.height())
        element.SetHeight(m_tableSize.height() + 15);
    return true;
}

void TfrmEditorTable::reject()
{
    // Esc and the window's close button end here: a changed table is not dropped unasked.
    if (!m_closedByButton && m_rich.document()->isModified()) {
        // Yes accepts, which makes CreateTable or EditTable store the table. No falls through to
        // the plain reject, and Cancel keeps the dialog open.
        const int answer = AskSaveObjectChanges(QStringLiteral("this table object"));
        if (answer == TMessageService::Cancel)
            return;
        // Marks the question as answered before closing.
        m_closedByButton = true;
        if (answer == TMessageService::Yes) {
            accept();
            return;
        }
    }
    QDialog::reject();
}

void TfrmEditorTable::InsertRowsOrColumns()
{
    TCellRange range;
    // These commands need the caret in a cell.
    if (!SelectedCells(rvEditor->textCursor(), range))
        return;
    TfrmTableSelectRowCol dialog(TfrmTableSelectRowCol::Insert, this);
    if (!ExecTableDialog(dialog))
        return;
    QTextCursor c = rvEditor->textCursor();
    // Rows() chooses rows over columns. The new ones go after the caret's cell unless Before was
    // chosen.
    if (dialog.Rows())
        InsertTableRows(c, dialog.Count(), !dialog.Before());
    else
        InsertTableColumns(c, dialog.Count(), !dialog.Before());
    UpdateActions();
}

void TfrmEditorTable::InsertOne(bool rows, bool after)
{
    QTextCursor c = rvEditor->textCursor();
    if (rows)
        InsertTableRows(c, 1, after);
    else
        InsertTableColumns(c, 1, after);
    UpdateActions();
}

void TfrmEditorTable::DeleteRowsOrColumns()
{
    TCellRange range;
    if (!SelectedCells(rvEditor->textCursor(), range))
        return;
    TfrmTableSelectRowCol dialog(TfrmTableSelectRowCol::Delete, this);
    if (!ExecTableDialog(dialog))
        return;
    QTextCursor c = rvEditor->textCursor();
    if (dialog.Rows())
        DeleteTableRows(c, dialog.Count());
    else
        DeleteTableColumns(c, dialog.Count());
    UpdateActions();
}

void TfrmEditorTable::SplitCell()
{
    TCellRange range;
    if (!SelectedCells(rvEditor->textCursor(), range))
        return;
    TfrmTableSelectRowCol dialog(TfrmTableSelectRowCol::Split, this);
    if (!ExecTableDialog(dialog))
        return;
    QTextCursor c = rvEditor->textCursor();
    // Rows() picks the split direction. Afterwards the caret goes back to the top-left cell of the
    // range read before the split.
    SplitTableCells(c, dialog.Count(), dialog.Rows());
    rvEditor->setTextCursor(range.table->cellAt(range.row, range.column).firstCursorPosition());
    UpdateActions();
}

void TfrmEditorTable::MergeCells()
{
    TCellRange range;
    QTextCursor c = rvEditor->textCursor();
    if (!SelectedCells(c, range))
        return;
    // The caret returns to the merged block's top-left cell only when the merge succeeded.
    if (MergeTableCells(c))
        rvEditor->setTextCursor(range.table->cellAt(range.row, range.column).firstCursorPosition());
    UpdateActions();
}

void TfrmEditorTable::SelectTable()
{
    QTextTable *table = rvEditor->textCursor().currentTable();
    if (!table)
        return;
    // The selection runs from the start of the first cell to the end of the last, covering the
    // whole table.
    QTextCursor c = table->cellAt(0, 0).firstCursorPosition();
    c.setPosition(
        table->cellAt(table->rows() - 1, table->columns() - 1).lastCursorPosition().position(),
        QTextCursor::KeepAnchor);
    rvEditor->setTextCursor(c);
    UpdateActions();
}

void TfrmEditorTable::SelectCell()
{
    TCellRange range;
    if (!SelectedCells(rvEditor->textCursor(), range))
        return;
    // Only the range's first cell is selected, even when the selection covered several.
    const QTextTableCell cell = range.table->cellAt(range.row, range.column);
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    rvEditor->setTextCursor(c);
    UpdateActions();
}

void TfrmEditorTable::TableProperties(bool cellsTab)
{
    QTextCursor c = rvEditor->textCursor();
    QTextTable *table = c.currentTable();
    if (!table)
        return;
    TCellRange range;
    const bool cells = SelectedCells(c, range);
    // Cell Properties needs a cell range; Table Properties needs only a table.
    if (cellsTab && !cells)
        return;
    TTableLook look = TableLookOf(table);
    TTablePropValues v;
    v.borderWidth = look.borderWidth;
    v.cellPadding = look.cellPadding;
    v.cellSpacing = look.cellSpacing;
    v.colour = look.colour;
    // The tag holds three dash-separated numbers for the border choices; any other form keeps the
    // defaults.
    const QStringList tag = look.tag.split(QLatin1Char('-'));
    if (tag.size() == 3) {
        v.b = tag[0].toUInt();
        v.l = tag[1].toUInt();
        v.d = tag[2].toUInt();
    }
    TCellLook first;
    if (cells) {
        first = CellLookOf(table->cellAt(range.row, range.column));
        const int paraNo = c.blockFormat().intProperty(PropParaStyleNo);
        // The horizontal choice is the paragraph style's alignment plus one, and anything above 3
        // shows as 0. Example: alignment 0 gives 1.
        v.horizontal = m_rich.styles().paraStyles.value(paraNo).alignment + 1;
        if (v.horizontal > 3)
            v.horizontal = 0;
        // The vertical choice is the cell's valign plus one when it lies between CellTop and
        // CellBottom, and 0 otherwise.
        v.vertical = first.valign >= CellTop && first.valign <= CellBottom ? first.valign + 1 : 0;
        v.cellB = first.choiceB;
        v.cellL = first.choiceL;
        v.cellD = first.choiceD;
        v.cellColour = first.colour;
    }
    TfrmTableProperty dialog(cells, this);
    dialog.SetValues(v);
    if (cellsTab)
        dialog.ShowCellsTab();
    if (!ExecTableDialog(dialog))
        return;
    const TTablePropValues n = dialog.Values();
    // All changes form one edit block, so a single Undo reverts them.
    c.beginEditBlock();
    look.cellPadding = n.cellPadding;
    // Cell spacing also sets border spacing, and border width also sets the cell border width.
    look.cellSpacing = look.borderSpacing = n.cellSpacing;
    look.borderWidth = look.cellBorderWidth = n.borderWidth;
    look.colour = n.colour;
    ApplyBorderChoices(look, n.b, n.l, n.d);
    if (cells) {
        if (n.horizontal > 0) {
            // Choices 1, 2 and 3 map to left, right and centre; 0 leaves the alignment as it is.
            static const int alignments[] = {AlignLeftValue, AlignRightValue, AlignCenterValue};
            m_rich.setAlignment(c, alignments[n.horizontal - 1]);
        }
        look.cellBorderStyle = BorderLowered;
        // Vertical choice 0 resets the cells to CellDefault; any other choice is taken minus one.
        const int valign = n.vertical == 0 ? CellDefault : n.vertical - 1;
        for (int row = range.row; row < range.row + range.rows; ++row)
            for (int col = range.column; col < range.column + range.columns; ++col) {
                const QTextTableCell cell = table->cellAt(row, col);
                // A spanned cell answers cellAt for every position it covers. Only its own
                // top-left position applies the change, so each cell is changed once.
                if (cell.row() != row || cell.column() != col)
                    continue;
                TCellLook cl = CellLookOf(cell);
                ApplyCellChoices(cl, n.cellB, n.cellL, n.cellD, n.cellColour, valign);
                SetCellLook(table, cell, cl);
            }
    }
    SetTableLook(table, look);
    c.endEditBlock();
}

void TfrmEditorTable::FontProperties()
{
    QTextCursor c = rvEditor->textCursor();
    // std::max turns a negative style number into style 0.
    const TTextStyle &s
        = m_rich.styles().text(std::max(0, TRichText::styleNoOf(rvEditor->currentCharFormat())));
    TTableFontValues v;
    v.fontName = s.fontName;
    v.size = s.size;
    v.bold = s.bold;
    v.italic = s.italic;
    v.underline = s.underline;
    v.colour = s.colour;
    v.alignment
        = m_rich.styles().paraStyles.value(c.blockFormat().intProperty(PropParaStyleNo)).alignment;
    TfrmTableFont dialog(this);
    dialog.SetValues(v);
    if (!ExecTableDialog(dialog))
        return;
    const TTableFontValues n = dialog.Values();
    c.beginEditBlock();
    // Each property goes through its own conversion on the selection. Bold, italic and underline
    // read the checked flag, which is set just before each call.
    TConversionArgs args;
    args.fontName = n.fontName;
    args.fontSize = n.size;
    args.colour = n.colour;
    args.linkColour = m_linkColour;
    m_rich.convertSelection(c, ConvFontName, args);
    m_rich.convertSelection(c, ConvFontSize, args);
    m_rich.convertSelection(c, ConvColour, args);
    args.checked = n.bold;
    m_rich.convertSelection(c, ConvBold, args);
    args.checked = n.italic;
    m_rich.convertSelection(c, ConvItalic, args);
    args.checked = n.underline;
    m_rich.convertSelection(c, ConvUnderline, args);
    m_rich.setAlignment(c, n.alignment);
    c.endEditBlock();
    // With no selection, the caret's format is made current so that text typed next uses the new
    // font.
    if (!c.hasSelection())
        rvEditor->setCurrentCharFormat(c.charFormat());
}

void TfrmEditorTable::InsertImage()
{
    const QString chosen
        = ChooseFile(this, QString(), kPictureFilter, QString(), TRememberedFolder::Image);
    if (chosen.isEmpty())
        return;
    // The file is decoded once as a check. A failure shows an error and inserts nothing.
    if (QImage(chosen).isNull()) {
        AskMessageBox(QStringLiteral("Cannot read picture from file ") + chosen,
                      {TMessageService::Ok}, TMessageService::Error);
        return;
    }
    QTextCursor c = rvEditor->textCursor();
    m_rich.insertPicture(c, chosen);
    rvEditor->setTextCursor(c);
}

void TfrmEditorTable::ReplacePicture(int position)
{
    const QString current = rvEditor->pictureAt(position);
    // The chooser starts at the current picture's path.
    const QString chosen
        = ChooseFile(this, QString(), kPictureFilter, current, TRememberedFolder::Image);
    if (chosen.isEmpty())
        return;
    rvEditor->replacePicture(position, chosen);
}

QTextCursor TfrmEditorTable::linkTarget()
{
    QTextCursor c = rvEditor->textCursor();
    if (!c.hasSelection()) {
        // Without a selection, the word under the caret becomes the link text.
        c.select(QTextCursor::WordUnderCursor);
        if (!c.hasSelection()) {
            // A picture at the caret is its own word.
            c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            if (!c.charFormat().isImageFormat())
                c.clearSelection();
        }
        // The widened selection is shown in the editor, so the user sees what gets linked.
        rvEditor->setTextCursor(c);
    }
    return c;
}

void TfrmEditorTable::SetHyperlink()
{
    // Link data is read at the caret before linkTarget may widen the selection.
    const QString oldData = TRichText::linkDataAt(rvEditor->textCursor());
    QTextCursor c = linkTarget();
    // Nothing happens when there is no link text or no hyperlink dialog set through
    // SetHyperlinkDialog.
    if (!c.hasSelection() || !m_hyperlinkDialog)
        return;
    // An existing link's data fills the dialog; otherwise it starts blank.
    TLinkInfo info = oldData.isEmpty() ? TLinkInfo {} : DecodeLinkInfo(oldData);
    if (!m_hyperlinkDialog->Execute(this, info))
        return;
    // The second argument says whether a link was already there. An empty URL passes empty link
    // data.
    m_rich.applyHyperlink(c, !oldData.isEmpty(),
                          info.url.isEmpty() ? QString() : EncodeLinkInfo(info), m_linkColour);
    UpdateActions();
}
