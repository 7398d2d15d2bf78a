#pragma once

#include "cwRichText.h"
#include "wEditorText.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QToolBar;
class TRichTextEdit;
class TXMLWebComponent;

// Runs a modal dialog of the table editor (the editor window included): true for OK. Tests
// install an answer that fills the dialog and returns the button instead of a user.
bool ExecTableDialog(QDialog &dialog);
void SetTableDialogAnswer(std::function<bool(QDialog &)> answer);

// The window "Table Editor": the rich text component with a table in its document, the
// table commands and their dialogs. One window per edit; the element changes only on OK.
class TfrmEditorTable : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEditorTable(QWidget *parent = nullptr);
    ~TfrmEditorTable() override;

    void SetDefaultTextColor(std::uint32_t colour);
    void SetLinkColor(std::uint32_t colour) { m_linkColour = colour; }
    void SetSiteFolder(const QString &folder) { m_siteFolder = folder; }
    void SetHyperlinkDialog(std::unique_ptr<THyperlinkDialogIntf> dialog);

    // A new table in element: the editor shows a rows x columns table; on OK the element
    // gets its texts and the table's size + 15 both ways. False on Cancel (nothing written).
    bool CreateTable(TXMLWebComponent &element, int rows, int columns, int width);
    // Edits element's table; on OK stores it and grows the element to fit. False on Cancel.
    bool EditTable(TXMLWebComponent &element);

    void LoadTable(TXMLWebComponent &element);
    // Stores the document into the element; the table's laid-out size is kept.
    void StoreTable();
    QSize TableSize() const { return m_tableSize; }

    TRichText &Rich() { return m_rich; }
    TRichTextEdit *Editor() const { return rvEditor; }

    // Commands (toolbar and context menu).
    void InsertRowsOrColumns();
    void InsertOne(bool rows, bool after);
    void DeleteRowsOrColumns();
    void SplitCell();
    void MergeCells();
    void SelectTable();
    void SelectCell();
    void TableProperties(bool cellsTab);
    void FontProperties();
    void InsertImage();
    void ReplacePicture(int position);
    void SetHyperlink();
    void UpdateActions();

    QAction *actUndo, *actRedo, *actCut, *actCopy, *actPaste;
    QAction *actInsertRowCol, *actRowAbove, *actRowBelow, *actColLeft, *actColRight;
    QAction *actDeleteRowCol, *actSplit, *actMerge, *actSelectTable, *actSelectCell;
    QAction *actTableProp, *actCellProp, *actFont, *actImage, *actLink, *actSpell;

public slots:
    void reject() override;

private:
    void buildActions(QToolBar *bar);
    bool runEditor();
    QTextCursor linkTarget();

    TRichText m_rich;
    TRichTextEdit *rvEditor = nullptr;
    TXMLWebComponent *m_element = nullptr;
    std::unique_ptr<THyperlinkDialogIntf> m_hyperlinkDialog;
    QString m_siteFolder;
    std::uint32_t m_defaultColour = 0;
    std::uint32_t m_linkColour = 0x00FF0000;
    QSize m_tableSize;
    bool m_closedByButton = false;
};
