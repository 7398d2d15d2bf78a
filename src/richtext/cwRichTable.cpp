/*
 * Keeps the looks of rich-text tables as custom properties on Qt's table and cell formats, and
 * rebuilds Qt's own borders, padding, spacing, backgrounds, column widths and vertical alignment
 * from them. The Field tables pair each look member with a property id; readLook and writeLook
 * walk those tables, and TableLookOf, CellLookOf, SetTableLook and SetCellLook build on them.
 * ApplyTableLook turns the stored looks into layout. The grid commands work on the rectangle
 * SelectedCells reports, run inside one edit block, and mostly end with ApplyTableLook so that
 * widths and cell formats follow the changed grid. AdoptImportedTables gives tables read from HTML
 * the stored properties, and TableExtent measures a table on a cloned document.
 */
#include "cwRichTable.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include <memory>

namespace {

// Custom properties of the table and cell formats, one per value of the looks.
constexpr int kTableProp = QTextFormat::UserProperty + 20;
// Table ids run from +20 to +32 and cell ids from +40 to +47, so the two ranges and kTagProp (+39)
// never collide.
constexpr int kCellProp = QTextFormat::UserProperty + 40;
constexpr int kTagProp = QTextFormat::UserProperty + 39;

// Exactly one of colour and number is set in each entry; readLook and writeLook pick the member by
// whether colour is non-null.
template<typename Look> struct Field
{
    int id;
    // Colours travel through the property as qlonglong, so every 32-bit value, e.g. 0xFFFFFFFF,
    // keeps its bits rather than passing through int.
    std::uint32_t Look::*colour;
    int Look::*number;
};

// An entry's position fixes its property id, so reordering or inserting entries would read stored
// looks into different members.
const Field<TTableLook> kTableFields[] = {
    {kTableProp + 0, nullptr, &TTableLook::borderWidth},
    {kTableProp + 1, nullptr, &TTableLook::cellBorderWidth},
    {kTableProp + 2, nullptr, &TTableLook::cellPadding},
    {kTableProp + 3, nullptr, &TTableLook::cellSpacing},
    {kTableProp + 4, nullptr, &TTableLook::borderSpacing},
    {kTableProp + 5, &TTableLook::colour, nullptr},
    {kTableProp + 6, &TTableLook::borderColour, nullptr},
    {kTableProp + 7, &TTableLook::borderLight, nullptr},
    {kTableProp + 8, &TTableLook::cellBorderColour, nullptr},
    {kTableProp + 9, &TTableLook::cellBorderLight, nullptr},
    {kTableProp + 10, nullptr, &TTableLook::borderStyle},
    {kTableProp + 11, nullptr, &TTableLook::cellBorderStyle},
    {kTableProp + 12, nullptr, &TTableLook::width},
};

const Field<TCellLook> kCellFields[] = {
    {kCellProp + 0, &TCellLook::colour, nullptr},
    {kCellProp + 1, &TCellLook::borderColour, nullptr},
    {kCellProp + 2, &TCellLook::borderLight, nullptr},
    {kCellProp + 3, nullptr, &TCellLook::valign},
    {kCellProp + 4, nullptr, &TCellLook::bestWidth},
    {kCellProp + 5, &TCellLook::choiceB, nullptr},
    {kCellProp + 6, &TCellLook::choiceL, nullptr},
    {kCellProp + 7, &TCellLook::choiceD, nullptr},
};

template<typename Look, size_t N>
Look readLook(const QTextFormat &format, const Field<Look> (&fields)[N])
{
    // Members whose property is absent keep the struct's defaults; a bare Qt table therefore reads
    // as borderWidth 1 and cellSpacing 2.
    Look look;
    for (const Field<Look> &f : fields) {
        if (!format.hasProperty(f.id))
            continue;
        if (f.colour)
            look.*f.colour = std::uint32_t(format.property(f.id).toLongLong());
        else
            look.*f.number = format.intProperty(f.id);
    }
    return look;
}

// Every field is written, defaults included, so the first table id is present on any table that
// went through here; AdoptImportedTables relies on that.
template<typename Look, size_t N>
void writeLook(QTextFormat &format, const Look &look, const Field<Look> (&fields)[N])
{
    for (const Field<Look> &f : fields) {
        if (f.colour)
            format.setProperty(f.id, qlonglong(look.*f.colour));
        else
            format.setProperty(f.id, look.*f.number);
    }
}

// kRichNoColour is replaced by 0 before conversion, so a border always gets a concrete colour from
// ColourToQColor.
QBrush borderBrush(std::uint32_t colour)
{
    return QBrush(ColourToQColor(colour == kRichNoColour ? 0 : colour));
}

// BorderPlain and any unknown value both fall through to a solid border.
QTextFrameFormat::BorderStyle qtBorderStyle(int style)
{
    return style == BorderRaised ? QTextFrameFormat::BorderStyle_Outset
        : style == BorderLowered ? QTextFrameFormat::BorderStyle_Inset
                                 : QTextFrameFormat::BorderStyle_Solid;
}

// Cells whose top-left corner lies in the range, row by row.
QList<QTextTableCell> cellsOf(const TCellRange &r)
{
    // Walks every grid position of the range but keeps a cell only at its top-left corner, so a
    // 2x2 merged cell at (0,0) appears once.
    QList<QTextTableCell> out;
    for (int row = r.row; row < r.row + r.rows; ++row)
        for (int col = r.column; col < r.column + r.columns; ++col) {
            const QTextTableCell cell = r.table->cellAt(row, col);
            if (cell.isValid() && cell.row() == row && cell.column() == col)
                out << cell;
        }
    return out;
}

// New cells take the look of the cell they were made beside (its width stays its column's).
void copyLook(QTextTable *table, int row, int column, const QTextTableCell &from)
{
    // Returns silently when either cell is invalid, e.g. when the model position lies outside the
    // table.
    const QTextTableCell cell = table->cellAt(row, column);
    if (!cell.isValid() || !from.isValid())
        return;
    // The whole look is copied, bestWidth and the stored border choices included.
    TCellLook look = CellLookOf(from);
    QTextTableCellFormat f = cell.format().toTableCellFormat();
    writeLook(f, look, kCellFields);
    // cell is const here; the copy is a handle on the same table cell, so setting its format
    // changes the table.
    QTextTableCell(cell).setFormat(f);
}

} // namespace

TTableLook TableLookOf(const QTextTable *table)
{
    TTableLook look = readLook(table->format(), kTableFields);
    // The tag is a string, so it is stored outside the Field table under its own id.
    look.tag = table->format().stringProperty(kTagProp);
    return look;
}

TCellLook CellLookOf(const QTextTableCell &cell)
{
    return readLook(cell.format(), kCellFields);
}

void SetTableLook(QTextTable *table, const TTableLook &look)
{
    QTextTableFormat f = table->format();
    writeLook(f, look, kTableFields);
    f.setProperty(kTagProp, look.tag);
    table->setFormat(f);
    // Storing alone changes nothing visible; the apply step rebuilds Qt's formats from what was
    // just stored.
    ApplyTableLook(table);
}

void SetCellLook(QTextTable *table, const QTextTableCell &cell, const TCellLook &look)
{
    // All cell fields are rewritten, so a look read with CellLookOf and partly changed keeps its
    // other members.
    QTextTableCellFormat f = cell.format().toTableCellFormat();
    writeLook(f, look, kCellFields);
    QTextTableCell(cell).setFormat(f);
    Q_UNUSED(table);
}

void ApplyTableLook(QTextTable *table)
{
    const TTableLook look = TableLookOf(table);
    QTextTableFormat f = table->format();
    f.setBorder(look.borderWidth);
    f.setBorderBrush(
        borderBrush(look.borderStyle == BorderPlain ? look.borderColour : look.borderLight));
    f.setBorderStyle(qtBorderStyle(look.borderStyle));
    f.setBorderCollapse(false);
    f.setCellPadding(look.cellPadding);
    f.setCellSpacing(look.cellSpacing);
    // The table's outer margin is always zero, whatever the looks hold.
    f.setMargin(0);
    if (look.colour == kRichNoColour)
        f.clearBackground();
    else
        f.setBackground(ColourToQColor(look.colour));
    // A width of 0 or less gives a default QTextLength, leaving Qt to size the table from its
    // columns.
    f.setWidth(look.width > 0 ? QTextLength(QTextLength::FixedLength, look.width) : QTextLength());

    // A column is as wide as the best width of its first cell that spans it alone.
    QList<QTextLength> widths;
    for (int col = 0; col < table->columns(); ++col) {
        QTextLength width;
        for (int row = 0; row < table->rows(); ++row) {
            const QTextTableCell cell = table->cellAt(row, col);
            // Skips cells spanning several columns and positions covered by a cell that starts in
            // an earlier row.
            if (cell.columnSpan() != 1 || cell.row() != row)
                continue;
            // Example: row 0 spans two columns and row 1 is a single cell with bestWidth 120, so
            // the column gets a fixed 120; with no positive width it stays default.
            const int best = CellLookOf(cell).bestWidth;
            if (best > 0) {
                width = QTextLength(QTextLength::FixedLength, best);
                break;
            }
        }
        widths << width;
    }
    f.setColumnWidthConstraints(widths);
    table->setFormat(f);

    for (int row = 0; row < table->rows(); ++row)
        for (int col = 0; col < table->columns(); ++col) {
            QTextTableCell cell = table->cellAt(row, col);
            // Each cell is formatted once, at its top-left grid position.
            if (cell.row() != row || cell.column() != col)
                continue;
            const TCellLook c = CellLookOf(cell);
            QTextTableCellFormat cf = cell.format().toTableCellFormat();
            if (c.colour == kRichNoColour)
                cf.clearBackground();
            else
                cf.setBackground(ColourToQColor(c.colour));
            // Border width and style come from the table look for every cell; only the background
            // and the border colour can differ per cell.
            cf.setBorder(look.cellBorderWidth);
            cf.setBorderStyle(qtBorderStyle(look.cellBorderStyle));
            // A cell's own border colour wins; kRichNoColour falls back to the table's
            // cellBorderColour.
            cf.setBorderBrush(borderBrush(c.borderColour != kRichNoColour ? c.borderColour
                                                                          : look.cellBorderColour));
            // A cell without an alignment of its own sits in the middle, as in a browser.
            cf.setVerticalAlignment(c.valign == CellTop          ? QTextCharFormat::AlignTop
                                        : c.valign == CellBottom ? QTextCharFormat::AlignBottom
                                                                 : QTextCharFormat::AlignMiddle);
            cell.setFormat(cf);
        }
}

void AdoptImportedTables(QTextDocument *document)
{
    QList<QTextTable *> tables;
    // A cursor at each block reports the table that block sits in, so every cell block yields its
    // table; contains() drops the repeats.
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        if (QTextTable *t = c.currentTable(); t && !tables.contains(t))
            tables << t;
    }
    for (QTextTable *table : tables) {
        const QTextTableFormat f = table->format();
        // kTableProp is the id of the first table field, which writeLook always sets, so tables
        // already carrying looks are left as they are.
        if (f.hasProperty(kTableProp))
            continue;
        TTableLook look;
        // Qt's single border value feeds both the table and the cell border widths; likewise
        // spacing feeds cellSpacing and borderSpacing.
        look.borderWidth = look.cellBorderWidth = qRound(f.border());
        look.cellPadding = qRound(f.cellPadding());
        look.cellSpacing = look.borderSpacing = qRound(f.cellSpacing());
        if (f.background().style() != Qt::NoBrush)
            look.colour = QColorToColour(f.background().color());
        if (f.width().type() == QTextLength::FixedLength)
            look.width = qRound(f.width().rawValue());
        // Only an explicitly set border brush switches to a plain border in that colour; otherwise
        // the raised and lowered defaults stay.
        if (f.hasProperty(QTextFormat::FrameBorderBrush)
            && f.borderBrush().style() != Qt::NoBrush) {
            look.borderColour = look.cellBorderColour = QColorToColour(f.borderBrush().color());
            look.borderStyle = BorderPlain;
        }
        // The column constraints are taken before ApplyTableLook replaces them with widths derived
        // from the cells' bestWidth, so they are moved into the cells first.
        const QList<QTextLength> widths = f.columnWidthConstraints();
        QTextTableFormat stored = f;
        writeLook(stored, look, kTableFields);
        stored.setProperty(kTagProp, QString());
        table->setFormat(stored);
        for (int row = 0; row < table->rows(); ++row)
            for (int col = 0; col < table->columns(); ++col) {
                QTextTableCell cell = table->cellAt(row, col);
                if (cell.row() != row || cell.column() != col)
                    continue;
                const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                TCellLook cl;
                if (cf.background().style() != Qt::NoBrush)
                    cl.colour = QColorToColour(cf.background().color());
                // AlignMiddle and any other alignment become CellCenter; with no property the cell
                // keeps CellDefault, which ApplyTableLook also draws in the middle.
                if (cf.hasProperty(QTextFormat::TextVerticalAlignment))
                    cl.valign = cf.verticalAlignment() == QTextCharFormat::AlignTop ? CellTop
                        : cf.verticalAlignment() == QTextCharFormat::AlignBottom    ? CellBottom
                                                                                    : CellCenter;
                // Only single-column cells take the column's fixed width; constraints {Fixed 80,
                // Percentage 50} give column 0 cells 80 and column 1 cells 0.
                if (cell.columnSpan() == 1 && col < widths.size()
                    && widths[col].type() == QTextLength::FixedLength)
                    cl.bestWidth = qRound(widths[col].rawValue());
                QTextTableCellFormat own = cf;
                writeLook(own, cl, kCellFields);
                cell.setFormat(own);
            }
        ApplyTableLook(table);
    }
}

void ApplyBorderChoices(TTableLook &look, std::uint32_t b, std::uint32_t l, std::uint32_t d)
{
    // Example: b set, l and d kRichNoColour gives all four colours b and a plain border; all three
    // unset give light 0xC0C0C0, dark 0x808080 and raised/lowered borders.
    const bool noB = b == kRichNoColour;
    const bool noL = l == kRichNoColour;
    const bool noD = d == kRichNoColour;
    look.borderColour = look.cellBorderColour = look.borderLight = look.cellBorderLight
        = noB ? 0 : b;
    // A chosen light colour replaces b; with neither b nor l chosen, light falls back to the
    // default grey.
    if (!noL)
        look.borderLight = look.cellBorderLight = l;
    else if (noB)
        look.borderLight = look.cellBorderLight = 0xC0C0C0;
    if (!noD)
        look.borderColour = look.cellBorderColour = d;
    else if (noB)
        look.borderColour = look.cellBorderColour = 0x808080;
    // Plain borders draw cells in one colour, so the cell light colour follows the cell border
    // colour.
    if (noL && noD && !noB) {
        look.borderStyle = BorderPlain;
        look.cellBorderLight = look.cellBorderColour;
    } else {
        look.borderStyle = BorderRaised;
        look.cellBorderStyle = BorderLowered;
    }
    // The tag records the three raw choices as decimal numbers, e.g. b 0xFF0000 gives
    // "16711680-…-…".
    look.tag = QStringLiteral("%1-%2-%3").arg(b).arg(l).arg(d);
}

void ApplyCellChoices(TCellLook &look, std::uint32_t b, std::uint32_t l, std::uint32_t d,
                      std::uint32_t colour, int valign)
{
    look.valign = valign;
    look.borderColour = b;
    // Without a light choice the light colour follows b; a dark choice then overrides
    // borderColour. With b and d both unset, borderColour stays kRichNoColour and ApplyTableLook
    // falls back to the table's colour.
    look.borderLight = l != kRichNoColour ? l : b;
    if (d != kRichNoColour)
        look.borderColour = d;
    look.colour = colour;
    // The raw choices are stored alongside the derived colours, separate from them.
    look.choiceB = b;
    look.choiceL = l;
    look.choiceD = d;
}

QTextTable *InsertNewTable(QTextCursor &cursor, int rows, int columns, int width)
{
    // Counts are kept to 1..99, so 0 rows become 1 and 150 columns become 99.
    rows = std::clamp(rows, 1, 99);
    columns = std::clamp(columns, 1, 99);
    cursor.beginEditBlock();
    QTextTable *table = cursor.insertTable(rows, columns);
    QTextTableFormat f = table->format();
    // Writing the default table look marks the new table as having looks, so AdoptImportedTables
    // leaves it.
    writeLook(f, TTableLook(), kTableFields);
    table->setFormat(f);
    TCellLook cell;
    // Integer division: width 600 over 4 columns gives 150 per cell, 100 over 3 gives 33; width 0
    // gives 100.
    cell.bestWidth = width > 0 ? width / columns : 100;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col) {
            QTextTableCell c = table->cellAt(row, col);
            QTextTableCellFormat cf = c.format().toTableCellFormat();
            writeLook(cf, cell, kCellFields);
            c.setFormat(cf);
        }
    ApplyTableLook(table);
    cursor.endEditBlock();
    // The cursor is moved only after endEditBlock, so the block is closed on the cursor that
    // opened it.
    cursor = table->cellAt(0, 0).firstCursorPosition();
    return table;
}

bool SelectedCells(const QTextCursor &cursor, TCellRange &range)
{
    QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    // The range is reset before filling, so no values from the caller's earlier use remain.
    range = {};
    range.table = table;
    if (cursor.hasComplexSelection()) {
        // A selection over several cells is reported by Qt as a rectangle; an empty one counts as
        // no selection.
        cursor.selectedTableCells(&range.row, &range.rows, &range.column, &range.columns);
        return range.rows > 0 && range.columns > 0;
    }
    const QTextTableCell cell = table->cellAt(cursor);
    if (!cell.isValid())
        return false;
    range.row = cell.row();
    range.column = cell.column();
    // Without such a selection the caret's cell gives the range with its spans, e.g. rows 2 for a
    // cell merged over two rows.
    range.rows = cell.rowSpan();
    range.columns = cell.columnSpan();
    return true;
}

bool MoveToNextCell(QTextCursor &cursor, bool back)
{
    QTextTable *table = cursor.currentTable();
    const QTextTableCell cell = table ? table->cellAt(cursor.position()) : QTextTableCell();
    if (!cell.isValid())
        return false;
    // Cells follow each other in the document in reading order, each spanned cell once.
    QTextTableCell next = table->cellAt(back ? cell.firstPosition() - 1 : cell.lastPosition() + 1);
    if (!next.isValid()) {
        if (back)
            return false;
        // The new row's index is taken before insertion: the row just below every row this cell
        // covers.
        const int row = cell.row() + cell.rowSpan();
        QTextCursor at = cell.firstCursorPosition();
        // With a caret alone in the cell, inserting below uses this cell's rows, matching the
        // index above.
        if (!InsertTableRows(at, 1, true))
            return false;
        next = table->cellAt(row, 0);
    }
    cursor = next.firstCursorPosition();
    // The anchor sits at the cell's start and the position at its end, so the cell's content is
    // selected.
    cursor.setPosition(next.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return true;
}

bool InsertTableRows(QTextCursor &cursor, int count, bool below)
{
    TCellRange r;
    if (!SelectedCells(cursor, r) || count < 1)
        return false;
    // Example: rows 2–3 selected (row 2, rows 2): below gives at 4 and model 3; above gives at 2
    // and model 2, which after inserting count rows sits at 2 + count.
    const int at = below ? r.row + r.rows : r.row;
    const int model = below ? r.row + r.rows - 1 : r.row;
    cursor.beginEditBlock();
    r.table->insertRows(at, count);
    const int shifted = below ? model : model + count;
    for (int row = at; row < at + count; ++row)
        for (int col = 0; col < r.table->columns(); ++col)
            if (r.table->cellAt(row, col).row() == row)
                copyLook(r.table, row, col, r.table->cellAt(shifted, col));
    ApplyTableLook(r.table);
    cursor.endEditBlock();
    return true;
}

bool InsertTableColumns(QTextCursor &cursor, int count, bool right)
{
    TCellRange r;
    if (!SelectedCells(cursor, r) || count < 1)
        return false;
    // Mirrors InsertTableRows across columns: the model column is the selection's edge column,
    // moved right by count when inserting on its left.
    const int at = right ? r.column + r.columns : r.column;
    const int model = right ? r.column + r.columns - 1 : r.column;
    cursor.beginEditBlock();
    r.table->insertColumns(at, count);
    const int shifted = right ? model : model + count;
    for (int col = at; col < at + count; ++col)
        for (int row = 0; row < r.table->rows(); ++row)
            if (r.table->cellAt(row, col).column() == col)
                copyLook(r.table, row, col, r.table->cellAt(row, shifted));
    ApplyTableLook(r.table);
    cursor.endEditBlock();
    return true;
}

namespace {

// Removes count rows (or columns) from the selected cell's on; a table left without any goes
// as a whole.
bool DeleteTableLines(QTextCursor &cursor, int count, bool columns)
{
    TCellRange r;
    if (!SelectedCells(cursor, r) || count < 1)
        return false;
    QTextTable *table = r.table;
    const int lines = columns ? table->columns() : table->rows();
    const int from = columns ? r.column : r.row;
    // Example: 5 rows, from row 3, count 10 is cut to 2.
    count = std::min(count, lines - from);
    cursor.beginEditBlock();
    if (count >= lines) {
        QTextCursor c(cursor.document());
        // The selection reaches one position outside the table on each side, so the table frame
        // goes with its cells.
        c.setPosition(table->firstPosition() - 1);
        c.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    } else {
        if (columns)
            table->removeColumns(from, count);
        else
            table->removeRows(from, count);
        ApplyTableLook(table);
    }
    cursor.endEditBlock();
    return true;
}

} // namespace

bool DeleteTableRows(QTextCursor &cursor, int count)
{
    return DeleteTableLines(cursor, count, false);
}

bool DeleteTableColumns(QTextCursor &cursor, int count)
{
    return DeleteTableLines(cursor, count, true);
}

bool SplitTableCells(QTextCursor &cursor, int count, bool intoRows)
{
    TCellRange r;
    // Splitting needs at least two parts.
    if (!SelectedCells(cursor, r) || count < 2)
        return false;
    QTextTable *table = r.table;
    QList<QTextTableCell> cells = cellsOf(r);
    // From the bottom right, so that added rows and columns do not move the cells still to do.
    std::reverse(cells.begin(), cells.end());
    cursor.beginEditBlock();
    for (const QTextTableCell &found : cells) {
        const int row = found.row();
        const int col = found.column();
        const int rs = found.rowSpan();
        const int cs = found.columnSpan();
        // Example: a one-row cell split into 3 rows gives have 1, add 2, and 2 rows inserted below
        // it.
        const int have = intoRows ? rs : cs;
        if (have < count) {
            const int add = count - have;
            const int at = intoRows ? row + rs : col + cs;
            if (intoRows)
                table->insertRows(at, add);
            else
                table->insertColumns(at, add);
            // The other cells of the grown line keep their size: each absorbs the new cells
            // beside it.
            const int lines = intoRows ? table->columns() : table->rows();
            // Steps along the line just before the new ones, by each cell's span, so each cell is
            // handled once.
            for (int k = 0; k < lines;) {
                const QTextTableCell before
                    = intoRows ? table->cellAt(at - 1, k) : table->cellAt(k, at - 1);
                const int step = std::max(1, intoRows ? before.columnSpan() : before.rowSpan());
                const bool inside
                    = intoRows ? (k >= col && k < col + cs) : (k >= row && k < row + rs);
                const QTextTableCell added = intoRows ? table->cellAt(at, k) : table->cellAt(k, at);
                const bool fresh = intoRows ? added.row() == at : added.column() == at;
                if (!inside && fresh) {
                    if (intoRows)
                        table->mergeCells(before.row(), before.column(), before.rowSpan() + add,
                                          before.columnSpan());
                    else
                        table->mergeCells(before.row(), before.column(), before.rowSpan(),
                                          before.columnSpan() + add);
                }
                // New cells under the split cell take its look before they are merged into it.
                if (inside && fresh) {
                    for (int j = 0; j < add; ++j)
                        copyLook(table, intoRows ? at + j : k, intoRows ? k : at + j, found);
                }
                k += step;
            }
            // The cell itself now spans the new lines too.
            table->mergeCells(row, col, intoRows ? count : rs, intoRows ? cs : count);
        }
        // Example: a cell spanning 6 rows split into 3 gives band 2; the top part keeps rows 0–1
        // and parts start at rows 2 and 4.
        const QTextTableCell grown = table->cellAt(row, col);
        table->splitCell(row, col, intoRows ? grown.rowSpan() / count : grown.rowSpan(),
                         intoRows ? grown.columnSpan() : grown.columnSpan() / count);
        // splitCell leaves the rest as single cells; put the parts back together as even bands.
        const int band = (intoRows ? grown.rowSpan() : grown.columnSpan()) / count;
        for (int part = 1; part < count; ++part) {
            const int pr = intoRows ? row + part * band : row;
            const int pc = intoRows ? col : col + part * band;
            table->mergeCells(pr, pc, intoRows ? band : grown.rowSpan(),
                              intoRows ? grown.columnSpan() : band);
            // Each part takes the look of the first part.
            copyLook(table, pr, pc, table->cellAt(row, col));
        }
    }
    ApplyTableLook(table);
    cursor.endEditBlock();
    return true;
}

bool MergeTableCells(QTextCursor &cursor)
{
    TCellRange r;
    // A single cell, or a caret outside a table, is nothing to merge.
    if (!SelectedCells(cursor, r) || (r.rows == 1 && r.columns == 1))
        return false;
    QTextTable *table = r.table;
    cursor.beginEditBlock();
    table->mergeCells(r.row, r.column, r.rows, r.columns);
    const QTextTableCell merged = table->cellAt(r.row, r.column);
    // If Qt did not give the merged cell exactly the range's spans, the selection was not a
    // rectangle of whole cells.
    if (merged.rowSpan() != r.rows || merged.columnSpan() != r.columns) {
        cursor.endEditBlock(); // not a rectangle of whole cells
        return false;
    }
    // Rows and columns in which no cell begins any more carry nothing of their own and go.
    // Qt cannot remove a row under a cell that spans columns (nor a column under one that
    // spans rows), so the merged content is lifted out, the range taken apart into single
    // cells, the lines removed, and the rest merged again around the content.
    auto rowIsOwnless = [&](int row) {
        for (int col = 0; col < table->columns(); ++col)
            if (table->cellAt(row, col).row() == row)
                return false;
        return true;
    };
    auto columnIsOwnless = [&](int col) {
        for (int row = 0; row < table->rows(); ++row)
            if (table->cellAt(row, col).column() == col)
                return false;
        return true;
    };
    QList<int> goneRows, goneColumns;
    // The first row and column of the range hold the merged cell's start, so the checks begin one
    // past them.
    for (int row = r.row + 1; row < r.row + r.rows; ++row)
        if (rowIsOwnless(row))
            goneRows << row;
    for (int col = r.column + 1; col < r.column + r.columns; ++col)
        if (columnIsOwnless(col))
            goneColumns << col;
    if (!goneRows.isEmpty() || !goneColumns.isEmpty()) {
        QTextCursor sel = merged.firstCursorPosition();
        sel.setPosition(merged.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        // The content is kept as a fragment, then removed, so splitting and removing lines cannot
        // lose it.
        const QTextDocumentFragment content = sel.selection();
        sel.removeSelectedText();
        table->splitCell(r.row, r.column, 1, 1);
        // Removed from the highest index down, so earlier indices stay valid: rows {3,4} go as 4,
        // then 3.
        for (auto it = goneRows.crbegin(); it != goneRows.crend(); ++it)
            table->removeRows(*it, 1);
        for (auto it = goneColumns.crbegin(); it != goneColumns.crend(); ++it)
            table->removeColumns(*it, 1);
        // Example: a 3x2 merge whose rows 2 and 3 are ownless leaves rows 1, so it is merged again
        // as 1x2; a 1x1 result needs no merge.
        const int rows = r.rows - int(goneRows.size());
        const int columns = r.columns - int(goneColumns.size());
        if (rows > 1 || columns > 1)
            table->mergeCells(r.row, r.column, rows, columns);
        QTextCursor into = table->cellAt(r.row, r.column).firstCursorPosition();
        into.insertFragment(content);
    }
    ApplyTableLook(table);
    cursor.endEditBlock();
    return true;
}

void SetBlockCharFormat(QTextCursor &cursor, const QTextCharFormat &format)
{
    QTextTable *table = cursor.currentTable();
    const int at = cursor.block().position();
    // A block is the first of its cell when its position equals the cell's first position;
    // elsewhere the format is simply set.
    if (!table || table->cellAt(at).firstPosition() != at) {
        cursor.setBlockCharFormat(format);
        return;
    }
    QTextCharFormat text = format;
    // The vertical alignment is dropped and the rest merged, so the cell's own alignment and other
    // values stay.
    text.clearProperty(QTextFormat::TextVerticalAlignment);
    cursor.mergeBlockCharFormat(text);
}

QSize TableExtent(const QTextDocument &document)
{
    // The clone is laid out instead of the caller's document, and the unique_ptr deletes it on
    // return.
    std::unique_ptr<QTextDocument> copy(document.clone());
    // A very wide text width lets the table reach its natural width instead of being squeezed.
    copy->setTextWidth(10000);
    // Only top-level frames are searched; without a table the result is an invalid QSize.
    for (QTextFrame *frame : copy->rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            const QRectF box = copy->documentLayout()->frameBoundingRect(table);
            // Sizes are rounded up, so a 120.2-pixel-wide box gives 121.
            return QSize(qCeil(box.width()), qCeil(box.height()));
        }
    }
    return {};
}
