// Tables in the rich text component: stored format, the two fragments, the table commands,
// the border rules and drawing.
#include "cwRichPicture.h"
#include "cwRichTable.h"
#include "cwRichText.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTextTable>

namespace {

const TRichHtmlCallbacks kCallbacks {[](const QString &data) { return data; },
                                     [](const QString &path) {
                                         return QStringLiteral("images:///")
                                             + path.mid(path.startsWith(QLatin1Char('/')) ? 1 : 0);
                                     }};

// Only the root frame's direct children are searched, so the first top-level table is found but a
// table nested in a cell is not; returns null when the document holds no table.
QTextTable *firstTable(const TRichText &t)
{
    for (QTextFrame *f : t.document()->rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(f))
            return table;
    return nullptr;
}

void typeInCell(QTextTable *table, int row, int column, const QString &text)
{
    // Inserting at the cell's last cursor position appends to whatever the cell already holds.
    QTextCursor c = table->cellAt(row, column).lastCursorPosition();
    c.insertText(text);
}

// "Intro", a 3 x 3 table 300 wide with a cell spanning two columns and one spanning two rows,
// a linked picture and a download link in cells, red borders; "After" below it.
QTextTable *buildTable(TRichText &t, const QString &picture)
{
    QTextCursor c(t.document());
    c.insertText(QStringLiteral("Intro"));
    // With width 300 over 3 columns, each cell gets a best width of 100, which shows up as
    // width=100 in the exported cells.
    QTextTable *table = InsertNewTable(c, 3, 3, 300);
    // "After" is typed at the document's end only once the table exists, so it lands in the block
    // below the table rather than before it.
    QTextCursor end(t.document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("After"));
    // The merges come before the typing, so "Wide" goes into the cell spanning columns 0 and 1,
    // and column 2 of rows 1 and 2 becomes one tall cell.
    table->mergeCells(0, 0, 1, 2);
    table->mergeCells(1, 2, 2, 1);
    typeInCell(table, 0, 0, QStringLiteral("Wide"));
    typeInCell(table, 0, 2, QStringLiteral("Top right"));
    QTextCursor inCell = table->cellAt(1, 0).firstCursorPosition();
    t.insertPicture(inCell, picture, QStringLiteral("page://p1"));
    typeInCell(table, 1, 1, QStringLiteral("File"));
    // The selection runs from the start of cell (1,1) to the end of its block, covering exactly
    // "File", which becomes the link text for the download target.
    QTextCursor link = table->cellAt(1, 1).firstCursorPosition();
    link.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    t.convertSelection(link, ConvSetHyperlink, {});
    t.setLinkData(link, QStringLiteral("download:///data/report.pdf"));
    typeInCell(table, 2, 0, QStringLiteral("Tall"));
    TTableLook look = TableLookOf(table);
    // Colour values hold red in the low byte: 0x0000FF exports as bordercolor "#FF0000", and the
    // 0x00FFFF cell background below exports as "#FFFF00".
    ApplyBorderChoices(look, 0x0000FF, kRichNoColour, kRichNoColour);
    SetTableLook(table, look);
    TCellLook cell = CellLookOf(table->cellAt(1, 2));
    ApplyCellChoices(cell, kRichNoColour, kRichNoColour, kRichNoColour, 0x00FFFF, CellTop);
    SetCellLook(table, table->cellAt(1, 2), cell);
    // ApplyTableLook runs after every table and cell look is set; extentAndPicture keeps the same
    // order before measuring and drawing.
    ApplyTableLook(table);
    return table;
}

struct Shape
{
    int rows;
    int columns;
    // Each entry is written only at the spanning cell's own top-left position, so a merged cell
    // appears once and not once for every grid position it covers.
    QList<QList<int>> spans; // row, column, row span, column span of every spanning cell
};

Shape shapeOf(const QTextTable *table)
{
    Shape s {table->rows(), table->columns(), {}};
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt returns the spanning cell for every position it covers; comparing its row and
            // column with r and c keeps only its anchor position.
            if (cell.row() == r && cell.column() == c
                && (cell.rowSpan() > 1 || cell.columnSpan() > 1))
                s.spans << QList<int> {r, c, cell.rowSpan(), cell.columnSpan()};
        }
    return s;
}

} // namespace

class TestRichTable : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_picture;

private slots:
    void initTestCase()
    {
        // A small real image file is needed because storedRoundTrip compares picturePaths with
        // this path; the temporary directory is removed along with the test object.
        QImage img(12, 8, QImage::Format_RGB32);
        img.fill(Qt::green);
        m_picture = m_dir.filePath(QStringLiteral("pic.png"));
        QVERIFY(img.save(m_picture));
    }

    void storedRoundTrip()
    {
        TRichText a;
        QTextTable *table = buildTable(a, m_picture);
        // A list inside a cell travels with it.
        QTextCursor c = table->cellAt(2, 1).firstCursorPosition();
        c.insertText(QStringLiteral("one"));
        a.applyList(c, TListStyle::numberedLook(), false, 4, true);
        // The test expects save, load and save again to give identical bytes, with the list in
        // cell (2,1), the spans, the looks and the picture path all surviving the trip.
        const QByteArray bytes = a.save();
        TRichText b;
        QVERIFY(b.load(bytes));
        QCOMPARE(b.save(), bytes);
        QCOMPARE(b.saveHtml(RichHtmlForm::Export, kCallbacks),
                 a.saveHtml(RichHtmlForm::Export, kCallbacks));
        QCOMPARE(b.document()->toPlainText(), a.document()->toPlainText());
        QTextTable *loaded = firstTable(b);
        QVERIFY(loaded);
        QCOMPARE(shapeOf(loaded).spans, shapeOf(table).spans);
        QCOMPARE(TableLookOf(loaded), TableLookOf(table));
        QCOMPARE(CellLookOf(loaded->cellAt(1, 2)), CellLookOf(table->cellAt(1, 2)));
        QCOMPARE(b.picturePaths(), QStringList {m_picture});
    }

    // Texts stored before tables existed have the same layout under version 1.
    void versionOneStillLoads()
    {
        TRichText a;
        QTextCursor c(a.document());
        c.insertText(QStringLiteral("Old text\nsecond line"));
        QByteArray bytes = a.save();
        // Bytes 8 and 9 hold the format version big-endian, here 2; setting byte 9 to 1 relabels
        // the same data as version 1.
        QCOMPARE(bytes.mid(8, 2), QByteArray("\x00\x02", 2));
        bytes[9] = 1;
        TRichText b;
        QVERIFY(b.load(bytes));
        QCOMPARE(b.document()->toPlainText(), QStringLiteral("Old text\nsecond line"));

        // A version 1 text cannot hold a table: such data is broken, not half read.
        TRichText withTable;
        buildTable(withTable, m_picture);
        QByteArray forged = withTable.save();
        forged[9] = 1;
        // b still holds the loaded old text at this point; the test expects a failed load to leave
        // it empty instead of keeping the old content or a partial table.
        QVERIFY(!b.load(forged));
        QVERIFY(b.isEmpty());
    }

    void brokenTables_data()
    {
        QTest::addColumn<int>("cut");
        QTest::newRow("a quarter") << 1;
        QTest::newRow("half") << 2;
        QTest::newRow("three quarters") << 3;
    }
    void brokenTables()
    {
        QFETCH(int, cut);
        TRichText a;
        buildTable(a, m_picture);
        const QByteArray bytes = a.save();
        // The cut is a quarter, a half or three quarters of the stored bytes, so the data ends
        // inside the table part; each truncation must fail and leave the text empty.
        const qsizetype at = bytes.size() * cut / 4;
        TRichText b;
        QVERIFY(!b.load(bytes.left(at)));
        QVERIFY(b.isEmpty());
    }

    void exportFragment()
    {
        TRichText t;
        buildTable(t, QStringLiteral("/pics/a.gif"));
        // Covered grid positions produce no td: row 0 has the colspan cell and one more, and row 2
        // has two cells because column 2 is taken by the rowspan cell. Empty cells are written as
        // &nbsp;, and the colspan cell keeps width=100 even though it spans two columns.
        const QString expected = QStringLiteral(
            "<div class=\"qrxd\">\r\n"
            "<div>Intro</div>\r\n"
            "<table border=1 cellpadding=1 cellspacing=2 bordercolor=\"#FF0000\">\r\n"
            "<tr>\r\n"
            "<td colspan=2 width=100>\r\n<div>Wide</div>\r\n</td>\r\n"
            "<td width=100>\r\n<div>Top right</div>\r\n</td>\r\n"
            "</tr>\r\n"
            "<tr>\r\n"
            "<td width=100>\r\n<div><a href=\"page://p1\"><img src=\"images:///pics/a.gif\""
            " border=\"0\"></a></div>\r\n</td>\r\n"
            "<td width=100>\r\n<div><a href=\"download:///data/report.pdf\">File</a></div>\r\n"
            "</td>\r\n"
            "<td rowspan=2 width=100 valign=top bgcolor=\"#FFFF00\">\r\n<div>&nbsp;</div>\r\n"
            "</td>\r\n"
            "</tr>\r\n"
            "<tr>\r\n"
            "<td width=100>\r\n<div>Tall</div>\r\n</td>\r\n"
            "<td width=100>\r\n<div>&nbsp;</div>\r\n</td>\r\n"
            "</tr>\r\n"
            "</table>\r\n"
            "<div>After</div>\r\n"
            "</div>\r\n");
        QCOMPARE(t.saveHtml(RichHtmlForm::Export, kCallbacks), expected);
    }

    void editingFragmentRaisedBorder()
    {
        TRichText t;
        QTextCursor c(t.document());
        // Width 0 still gives each cell a best width of 100, as the "no width" row of
        // newTableWidths also expects.
        InsertNewTable(c, 1, 2, 0);
        typeInCell(firstTable(t), 0, 1, QStringLiteral("x"));
        const QString html = t.saveHtml(RichHtmlForm::Editing, kCallbacks);
        // The Editing form adds bordercolorlight and bordercolordark for the raised default
        // border, which the Export form of buildTable's plain red border does not show.
        QVERIFY2(html.contains(QStringLiteral(
                     "<table border=1 cellpadding=1 cellspacing=2 bordercolor=\"#808080\" "
                     "bordercolorlight=\"#C0C0C0\" bordercolordark=\"#808080\">\r\n<tr>\r\n"
                     "<td width=100>\r\n<div>&nbsp;</div>\r\n</td>\r\n<td width=100>\r\n"
                     "<div>x</div>\r\n</td>\r\n</tr>\r\n</table>\r\n")),
                 qPrintable(html));
        QVERIFY(html.startsWith(QStringLiteral("<FONT ")));
    }

    void newTableWidths_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("cellWidth");
        // Cell width is the table width divided by the column count with integer division: 401
        // over 4 gives 100, 300 over 2 gives 150, and width 0 falls back to 100.
        QTest::newRow("400 over 4") << 4 << 400 << 100;
        QTest::newRow("no width") << 4 << 0 << 100;
        QTest::newRow("401 over 4") << 4 << 401 << 100;
        QTest::newRow("300 over 2") << 2 << 300 << 150;
    }
    void newTableWidths()
    {
        QFETCH(int, columns);
        QFETCH(int, width);
        QFETCH(int, cellWidth);
        TRichText t;
        QTextCursor c(t.document());
        QTextTable *table = InsertNewTable(c, 3, columns, width);
        QCOMPARE(table->rows(), 3);
        QCOMPARE(table->columns(), columns);
        for (int col = 0; col < columns; ++col)
            QCOMPARE(CellLookOf(table->cellAt(2, col)).bestWidth, cellWidth);
        // After InsertNewTable the caller's cursor sits in cell (0,0), ready for typing.
        QCOMPARE(table->cellAt(c).row(), 0); // editing starts in the first cell
        QCOMPARE(table->cellAt(c).column(), 0);
        const TTableLook look = TableLookOf(table);
        QCOMPARE(look.borderStyle, int(BorderRaised));
        QCOMPARE(look.cellBorderStyle, int(BorderLowered));
        QCOMPARE(look.borderColour, 0x808080u);
        QCOMPARE(look.borderLight, 0xC0C0C0u);
    }

    void borderChoices_data()
    {
        QTest::addColumn<uint>("b");
        QTest::addColumn<uint>("l");
        QTest::addColumn<uint>("d");
        QTest::addColumn<uint>("border");
        QTest::addColumn<uint>("light");
        QTest::addColumn<uint>("cellLight");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("tag");
        // The three inputs are the b, l and d choices. The tag joins them in decimal with dashes,
        // so 0xFF gives 255 and 0x10 gives 16.
        const uint none = kRichNoColour;
        QTest::newRow("all default")
            << none << none << none << 0x808080u << 0xC0C0C0u << 0xC0C0C0u << int(BorderRaised)
            << QStringLiteral("536870911-536870911-536870911");
        // With only b set, border and light both take b and the style becomes plain. Adding d
        // makes d the border colour and keeps the style raised. Setting only l changes the light
        // colour alone and keeps the grey default border.
        QTest::newRow("red only") << 0xFFu << none << none << 0xFFu << 0xFFu << 0xFFu
                                  << int(BorderPlain) << QStringLiteral("255-536870911-536870911");
        QTest::newRow("red with dark") << 0xFFu << none << 0x10u << 0x10u << 0xFFu << 0xFFu
                                       << int(BorderRaised) << QStringLiteral("255-536870911-16");
        QTest::newRow("light only")
            << none << 0x20u << none << 0x808080u << 0x20u << 0x20u << int(BorderRaised)
            << QStringLiteral("536870911-32-536870911");
    }
    void borderChoices()
    {
        QFETCH(uint, b);
        QFETCH(uint, l);
        QFETCH(uint, d);
        TTableLook look;
        ApplyBorderChoices(look, b, l, d);
        QTEST(uint(look.borderColour), "border");
        // In every row the cell border colour follows the table border colour.
        QCOMPARE(look.cellBorderColour, look.borderColour);
        QTEST(uint(look.borderLight), "light");
        QTEST(uint(look.cellBorderLight), "cellLight");
        QTEST(look.borderStyle, "style");
        QTEST(look.tag, "tag");
    }

    void cellChoices()
    {
        TCellLook look;
        ApplyCellChoices(look, kRichNoColour, kRichNoColour, kRichNoColour, kRichNoColour,
                         CellDefault);
        // With all choices unset, the cell's light colour stays unset as well.
        QCOMPARE(look.valign, int(CellDefault));
        QCOMPARE(look.borderLight, kRichNoColour);
        // The same mapping as for tables: d becomes the border colour and b the light colour.
        // choiceB and choiceD keep the raw choices, and the fourth colour becomes the cell
        // background.
        ApplyCellChoices(look, 0xFF, kRichNoColour, 0x10, 0xEEEEEE, CellBottom);
        QCOMPARE(look.borderColour, 0x10u);
        QCOMPARE(look.borderLight, 0xFFu);
        QCOMPARE(look.choiceB, 0xFFu);
        QCOMPARE(look.choiceD, 0x10u);
        QCOMPARE(look.colour, 0xEEEEEEu);
    }

    // Each row: a command on a fresh 3 x 3 table with the caret (or selection) at the given
    // cells, and the table's shape afterwards.
    void commands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QList<int>>("selection"); // row, column, rows, columns
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<QList<int>>>("spans");
        using L = QList<int>;
        using LL = QList<QList<int>>;
        // Inserting 2 rows above row 1 gives 5 rows. A count of 5 deleted from row 1 leaves 1 row,
        // because only rows 1 and 2 exist below it.
        QTest::newRow("rows above") << "rowsAbove" << L {1, 1, 1, 1} << 2 << 5 << 3 << LL {};
        QTest::newRow("rows below") << "rowsBelow" << L {2, 0, 1, 1} << 1 << 4 << 3 << LL {};
        QTest::newRow("columns left") << "colsLeft" << L {0, 0, 1, 1} << 1 << 3 << 4 << LL {};
        QTest::newRow("columns right") << "colsRight" << L {0, 2, 1, 1} << 3 << 3 << 6 << LL {};
        QTest::newRow("delete rows") << "deleteRows" << L {1, 0, 1, 1} << 5 << 1 << 3 << LL {};
        QTest::newRow("delete columns") << "deleteCols" << L {0, 1, 1, 1} << 1 << 3 << 2 << LL {};
        QTest::newRow("merge 2x2") << "merge" << L {0, 0, 2, 2} << 0 << 3 << 3 << LL {{0, 0, 2, 2}};
        QTest::newRow("merge whole row")
            << "merge" << L {1, 0, 1, 3} << 0 << 3 << 3 << LL {{1, 0, 1, 3}};
        // A merge over two full rows leaves one row without a cell of its own: it goes.
        QTest::newRow("merge two rows")
            << "merge" << L {0, 0, 2, 3} << 0 << 2 << 3 << LL {{0, 0, 1, 3}};
        // Merging columns 1 and 2 over all rows removes one column, so the merged cell's span
        // becomes 3 x 1.
        QTest::newRow("merge two columns")
            << "merge" << L {0, 1, 3, 2} << 0 << 3 << 2 << LL {{0, 1, 3, 1}};
        // Splitting cell (1,1) into 2 columns adds a grid column, so cells (0,1) and (2,1) now
        // span 2 columns. Splitting (0,0) into 3 rows adds two grid rows, which (0,1) and (0,2)
        // now span.
        QTest::newRow("split into columns")
            << "splitCols" << L {1, 1, 1, 1} << 2 << 3 << 4 << LL {{0, 1, 1, 2}, {2, 1, 1, 2}};
        QTest::newRow("split into rows")
            << "splitRows" << L {0, 0, 1, 1} << 3 << 5 << 3 << LL {{0, 1, 3, 1}, {0, 2, 3, 1}};
    }
    void commands()
    {
        QFETCH(QString, command);
        QFETCH(QList<int>, selection);
        QFETCH(int, count);
        TRichText t;
        QTextCursor c(t.document());
        QTextTable *table = InsertNewTable(c, 3, 3, 300);
        // Each cell holds its row and column digits, so the plain-text comparison after undo
        // checks where every piece of text ended up.
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col)
                typeInCell(table, r, col, QStringLiteral("%1%2").arg(r).arg(col));
        // A block of more than one cell is selected from the first cell's first position to the
        // last cell's last position; a single cell gets just a caret. The comma chains the two
        // cursor steps under the if.
        if (selection[2] * selection[3] > 1)
            c = table->cellAt(selection[0], selection[1]).firstCursorPosition(),
            c.setPosition(
                table->cellAt(selection[0] + selection[2] - 1, selection[1] + selection[3] - 1)
                    .lastCursorPosition()
                    .position(),
                QTextCursor::KeepAnchor);
        else
            c = table->cellAt(selection[0], selection[1]).firstCursorPosition();
        const QString before = t.document()->toPlainText();
        bool done = false;
        if (command == QLatin1String("rowsAbove"))
            done = InsertTableRows(c, count, false);
        else if (command == QLatin1String("rowsBelow"))
            done = InsertTableRows(c, count, true);
        else if (command == QLatin1String("colsLeft"))
            done = InsertTableColumns(c, count, false);
        else if (command == QLatin1String("colsRight"))
            done = InsertTableColumns(c, count, true);
        else if (command == QLatin1String("deleteRows"))
            done = DeleteTableRows(c, count);
        else if (command == QLatin1String("deleteCols"))
            done = DeleteTableColumns(c, count);
        else if (command == QLatin1String("merge"))
            done = MergeTableCells(c);
        else if (command == QLatin1String("splitCols"))
            done = SplitTableCells(c, count, false);
        else if (command == QLatin1String("splitRows"))
            done = SplitTableCells(c, count, true);
        QVERIFY(done);
        QTextTable *after = firstTable(t);
        QVERIFY(after);
        QTEST(after->rows(), "rows");
        QTEST(after->columns(), "columns");
        QTEST(shapeOf(after).spans, "spans");
        // Every new cell has the look of a table cell (its width among them).
        for (int r = 0; r < after->rows(); ++r)
            for (int col = 0; col < after->columns(); ++col)
                QVERIFY(CellLookOf(after->cellAt(r, col)).bestWidth > 0);
        // One undo step each brings the table back as it was.
        t.document()->undo();
        QCOMPARE(t.document()->toPlainText(), before);
    }

    void commandsNeedATable()
    {
        TRichText t;
        QTextCursor c(t.document());
        c.insertText(QStringLiteral("no table"));
        TCellRange range;
        // With the cursor outside any table, selecting cells and every command must report failure
        // rather than act on the document.
        QVERIFY(!SelectedCells(c, range));
        QVERIFY(!InsertTableRows(c, 1, true));
        QVERIFY(!MergeTableCells(c));
        QVERIFY(!SplitTableCells(c, 2, true));
    }

    void extentAndPicture()
    {
        TRichText t;
        QTextCursor c(t.document());
        QTextTable *table = InsertNewTable(c, 2, 3, 300);
        TCellLook cell = CellLookOf(table->cellAt(0, 0));
        cell.colour = 0x0000FF; // red
        SetCellLook(table, table->cellAt(0, 0), cell);
        ApplyTableLook(table);
        const QSize extent = TableExtent(*t.document());
        // The table is 300 wide; the upper bound leaves room for borders and spacing without
        // allowing a table laid out much wider.
        QVERIFY2(extent.width() >= 300 && extent.width() < 340,
                 qPrintable(QString::number(extent.width())));
        QVERIFY(extent.height() > 20 && extent.height() < 80);
        const QImage img = RenderRichTextImage(t, 400, 100, kRichNoColour, 0x00FFFFFF);
        int red = 0;
        // Cell (0,0) is about 100 wide at the top left, so the 120 x 30 area sampled should
        // contain several hundred pixels of its red background.
        for (int x = 0; x < 120; ++x)
            for (int y = 0; y < 30; ++y)
                red += img.pixelColor(x, y) == QColor(Qt::red);
        QVERIFY2(red > 500, qPrintable(QString::number(red)));
    }

    // Column borders as the table editor's pointer finds them: one on the right of every
    // column (also under a row of merged cells), each with its column's width; a new width
    // moves the border by the difference, and one undo brings it back.
    void columnBorders()
    {
        TRichText t;
        QTextCursor c(t.document());
        QTextTable *table = InsertNewTable(c, 3, 3, 300);
        table->mergeCells(0, 0, 1, 2);
        // The layout gets a fixed text width before the table's box is measured and the scan's end
        // is worked out from it.
        t.document()->setTextWidth(1000);
        const QRectF box = t.document()->documentLayout()->frameBoundingRect(table);
        // The middle height of a 3-row table falls in row 1, so every scanned x sees the borders
        // of unmerged cells.
        const qreal y = box.center().y();
        auto borders = [&] {
            QList<std::pair<int, qreal>> found; // column, x
            const qreal right = t.document()->documentLayout()->frameBoundingRect(table).right();
            // Stepping 0.5 with a tolerance of 0.25 hits each border at least once. Consecutive
            // hits on the same column are kept only once, so each border yields a single entry.
            for (qreal x = 0; x < right + 10; x += 0.5) {
                const TColumnBorder b = ColumnBorderAt(*t.document(), QPointF(x, y), 0.25);
                if (b.table == table && (found.isEmpty() || found.last().first != b.column))
                    found.append({b.column, b.x});
            }
            return found;
        };
        const auto before = borders();
        QCOMPARE(before.size(), 3);
        for (int col = 0; col < 3; ++col) {
            QCOMPARE(before[col].first, col);
            QCOMPARE(ColumnBorderAt(*t.document(), QPointF(before[col].second, y)).width, 100);
        }
        // A point below the table finds no border, so the table pointer is null.
        QCOMPARE(ColumnBorderAt(*t.document(), QPointF(before[0].second, box.bottom() + 5)).table,
                 nullptr);
        QVERIFY(SetTableColumnWidth(table, 0, 160));
        const auto after = borders();
        QCOMPARE(after.size(), 3);
        // Widening column 0 from 100 to 160 moves its own border and every border to its right by
        // 60.
        QCOMPARE(qRound(after[0].second - before[0].second), 60);
        QCOMPARE(qRound(after[2].second - before[2].second), 60);
        QCOMPARE(ColumnBorderAt(*t.document(), QPointF(after[0].second, y)).width, 160);
        // The merged cell spans more than that column and keeps its own width.
        QCOMPARE(CellLookOf(table->cellAt(0, 0)).bestWidth, 100);
        QCOMPARE(CellLookOf(table->cellAt(2, 0)).bestWidth, 160);
        t.document()->undo();
        QCOMPARE(borders(), before);
    }
};

int main(int argc, char **argv)
{
    // The tests lay out and draw documents into images, and Qt's text layout and painting need a
    // QGuiApplication for that.
    QGuiApplication app(argc, argv);
    TestRichTable test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_richtable.moc"
