#pragma once

#include "cwRichStyles.h"

#include <QPointF>
#include <QSize>
#include <QString>
#include <QTextCursor>

#include <cstdint>

class QTextTable;
class QTextTableCell;

// Tables of the rich text component. The values the table editor edits live as custom
// properties on Qt's table and cell formats (so that undo, copy and the stored format keep
// them); ApplyTableLook turns them into what Qt lays out and draws.

enum RichBorderStyle { BorderPlain = 0, BorderRaised = 1, BorderLowered = 2 };
// Vertical alignment of a cell as the editor numbers it.
enum RichCellAlign { CellTop = 0, CellCenter = 1, CellBottom = 2, CellDefault = 3 };

struct TTableLook
{
    int borderWidth = 1;
    int cellBorderWidth = 1;
    int cellPadding = 1;
    int cellSpacing = 2;
    int borderSpacing = 2;
    std::uint32_t colour = kRichNoColour;
    std::uint32_t borderColour = 0x808080;
    std::uint32_t borderLight = 0xC0C0C0;
    std::uint32_t cellBorderColour = 0x808080;
    std::uint32_t cellBorderLight = 0xC0C0C0;
    int borderStyle = BorderRaised;
    int cellBorderStyle = BorderLowered;
    QString tag; // the three border choices "B-L-D", empty until the properties were set
    int width = 0; // pixels; 0: as wide as its columns
    bool operator==(const TTableLook &) const = default;
};

struct TCellLook
{
    std::uint32_t colour = kRichNoColour;
    std::uint32_t borderColour = kRichNoColour;
    std::uint32_t borderLight = kRichNoColour;
    int valign = CellDefault;
    int bestWidth = 0; // pixels; 0: no width of its own
    std::uint32_t choiceB = kRichNoColour; // the three border choices of the cells tab
    std::uint32_t choiceL = kRichNoColour;
    std::uint32_t choiceD = kRichNoColour;
    bool operator==(const TCellLook &) const = default;
};

TTableLook TableLookOf(const QTextTable *table);
TCellLook CellLookOf(const QTextTableCell &cell);
// Stores the table's look and lays the table out from it and its cells' looks.
void SetTableLook(QTextTable *table, const TTableLook &look);
// Stores a cell's look; ApplyTableLook (or SetTableLook) afterwards shows it.
void SetCellLook(QTextTable *table, const QTextTableCell &cell, const TCellLook &look);
// Qt's formats (borders, padding, spacing, colours, column widths, alignment) from the looks.
void ApplyTableLook(QTextTable *table);

// Tables that came from HTML (a paste, a text rebuilt from its cached HTML) take looks from
// what Qt read: border, padding, spacing, colours, widths and alignment.
void AdoptImportedTables(QTextDocument *document);

// The border choices of the table properties (kRichNoColour: "Default Color") applied to look.
void ApplyBorderChoices(TTableLook &look, std::uint32_t b, std::uint32_t l, std::uint32_t d);
// The cell border choices and the other values of the cells tab applied to look.
void ApplyCellChoices(TCellLook &look, std::uint32_t b, std::uint32_t l, std::uint32_t d,
                      std::uint32_t colour, int valign);

// A new table at the cursor in the look of a new table; width 0 gives every cell 100 pixels.
// The cursor ends in the first cell.
QTextTable *InsertNewTable(QTextCursor &cursor, int rows, int columns, int width);

// The cells a cursor selects: the table and the rectangle (the caret's cell without a
// selection). False outside a table.
struct TCellRange
{
    QTextTable *table = nullptr;
    int row = 0;
    int column = 0;
    int rows = 1;
    int columns = 1;
};
bool SelectedCells(const QTextCursor &cursor, TCellRange &range);

// Tab in a table: the cursor selects what the next cell holds (the previous one going back);
// going on from the last cell first adds a row like it (one undo step). False outside a table
// and going back from the first cell.
bool MoveToNextCell(QTextCursor &cursor, bool back);

// The table commands, each one undo step. Counts are at least 1.
bool InsertTableRows(QTextCursor &cursor, int count, bool below);
bool InsertTableColumns(QTextCursor &cursor, int count, bool right);
bool DeleteTableRows(QTextCursor &cursor, int count);
bool DeleteTableColumns(QTextCursor &cursor, int count);
bool SplitTableCells(QTextCursor &cursor, int count, bool intoRows);
// Merges the selected cells, then removes rows and columns that are left without a cell of
// their own.
bool MergeTableCells(QTextCursor &cursor);

// Sets the char format of the cursor's block. The first block of a table cell carries the
// cell's own format (spans, colours, alignment) in that place: there the text properties are
// merged in and the cell's values stay.
void SetBlockCharFormat(QTextCursor &cursor, const QTextCharFormat &format);

// A column border of a laid-out table, for resizing columns with the mouse: the border on
// the right of column, at x (document coordinates), and the column's width as laid out
// (cell padding and border included, as a cell's best width counts it).
struct TColumnBorder
{
    QTextTable *table = nullptr;
    int column = -1;
    qreal x = 0;
    int width = 0;
};
// The column border within tolerance pixels of pos (document coordinates) in the tables of
// document (laid out); table null when there is none.
TColumnBorder ColumnBorderAt(QTextDocument &document, QPointF pos, qreal tolerance = 3);
// Gives every cell that spans only that column the best width (pixels, at least 8) as one
// undo step, and lays the table out again.
bool SetTableColumnWidth(QTextTable *table, int column, int width);

// The laid-out size of the first table of the document at its natural width.
QSize TableExtent(const QTextDocument &document);
