// Column widths of tables set by dragging a column border in the table editor.
#include "cwRichTable.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>

namespace {

// The laid-out content box of a column: the first block of the first cell that spans that
// column alone; an empty rectangle when every cell of the column spans others too.
QRectF columnContent(QTextDocument &document, QTextTable *table, int column)
{
    for (int row = 0; row < table->rows(); ++row) {
        const QTextTableCell cell = table->cellAt(row, column);
        if (cell.row() != row || cell.column() != column || cell.columnSpan() != 1)
            continue;
        return document.documentLayout()->blockBoundingRect(cell.firstCursorPosition().block());
    }
    return {};
}

void collectTables(QTextFrame *frame, QList<QTextTable *> &out)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            out << table;
        collectTables(child, out);
    }
}

} // namespace

TColumnBorder ColumnBorderAt(QTextDocument &document, QPointF pos, qreal tolerance)
{
    QList<QTextTable *> tables;
    collectTables(document.rootFrame(), tables);
    // Inner tables first: their borders lie inside the cells of the outer ones.
    for (auto it = tables.crbegin(); it != tables.crend(); ++it) {
        QTextTable *table = *it;
        const QRectF box = document.documentLayout()->frameBoundingRect(table);
        if (pos.y() < box.top() || pos.y() > box.bottom())
            continue;
        const TTableLook look = TableLookOf(table);
        // From a cell's content to its outer edge: padding and the cell's border.
        const qreal edge = look.cellPadding + look.cellBorderWidth;
        for (int column = 0; column < table->columns(); ++column) {
            const QRectF content = columnContent(document, table, column);
            if (content.isEmpty())
                continue;
            // The middle of the spacing between this cell and the next one.
            const qreal x = content.right() + edge + look.cellSpacing / 2.0;
            if (qAbs(pos.x() - x) <= tolerance)
                return {table, column, x, qRound(content.width() + 2 * edge)};
        }
    }
    return {};
}

bool SetTableColumnWidth(QTextTable *table, int column, int width)
{
    if (!table || column < 0 || column >= table->columns())
        return false;
    width = std::max(width, 8);
    QTextCursor cursor = table->firstCursorPosition();
    cursor.beginEditBlock();
    bool any = false;
    for (int row = 0; row < table->rows(); ++row) {
        const QTextTableCell cell = table->cellAt(row, column);
        if (cell.row() != row || cell.column() != column || cell.columnSpan() != 1)
            continue;
        TCellLook look = CellLookOf(cell);
        look.bestWidth = width;
        SetCellLook(table, cell, look);
        any = true;
    }
    ApplyTableLook(table);
    cursor.endEditBlock();
    return any;
}
