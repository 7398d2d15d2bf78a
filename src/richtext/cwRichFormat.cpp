// The stored format of the rich text component. After the magic header and a version number
// come the style tables, the background, the list table (style and first number of each
// numbering sequence) and the items of the document: paragraphs with their runs and tables
// with their cells, each cell holding items of its own. Version 1 texts hold paragraphs only
// and load unchanged.
#include "cwRichTable.h"
#include "cwRichText.h"

#include <QDataStream>

#include <QIODevice>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <algorithm>

namespace {

// The explicit length keeps the trailing zero byte in the header; isStoredFormat compares the
// whole header.
const QByteArray kMagic("QMRT\x1a\x0d\x0a\x00", 8);
// load accepts versions from kOldestVersion to kVersion; tables need version 2.
constexpr quint16 kVersion = 2;
constexpr quint16 kOldestVersion = 1;
// Tables are at most this many rows or columns; anything larger is a broken text.
constexpr qint32 kMaxTableLines = 999;
// Borders, padding and spacing (pixels), and table and cell widths.
constexpr qint32 kMaxTableLine = 99;
constexpr qint32 kMaxTableWidth = 9999;
// Font sizes (points) and list indents (pixels) a stored text may ask for.
constexpr qint32 kMinPointSize = 1;
constexpr qint32 kMaxPointSize = 400;
constexpr qint32 kMaxIndent = 2000;

// Each item and each run starts with one of these tag bytes.
enum BlockRecord : quint8 { RecordParagraph = 0, RecordTable = 1 };
enum RunRecord : quint8 { RunText = 0, RunPicture = 1 };

// Each bit of a text style's flags word; a bit that a stored text leaves clear reads as false.
enum StyleFlag : quint16 {
    FlagBold = 1,
    FlagItalic = 2,
    FlagUnderline = 4,
    FlagStrike = 8,
    FlagHyperlink = 16,
    FlagUnicode = 32,
    FlagProtected = 64,
    FlagStandard = 128,
};

// The field order here and in readStyle must match exactly: the stream has no field names.
void writeStyle(QDataStream &out, const TTextStyle &s)
{
    quint16 flags = (s.bold ? FlagBold : 0) | (s.italic ? FlagItalic : 0)
        | (s.underline ? FlagUnderline : 0) | (s.strikeOut ? FlagStrike : 0)
        | (s.hyperlink ? FlagHyperlink : 0) | (s.unicode ? FlagUnicode : 0)
        | (s.protectedFont ? FlagProtected : 0) | (s.standard ? FlagStandard : 0);
    // vshift is stored in one signed byte.
    out << s.name << s.fontName << qint32(s.size) << quint32(s.colour) << flags << qint8(s.vshift)
        << qint32(s.charset) << qint32(s.returnTo);
}

// Only the point size is clamped; the other fields come back as stored. For example, a stored size
// of 0 reads as 1 and 1000 as 400.
TTextStyle readStyle(QDataStream &in)
{
    TTextStyle s;
    qint32 size, charset, returnTo;
    quint32 colour;
    quint16 flags;
    qint8 vshift;
    in >> s.name >> s.fontName >> size >> colour >> flags >> vshift >> charset >> returnTo;
    s.size = std::clamp(size, kMinPointSize, kMaxPointSize);
    s.colour = colour;
    s.bold = flags & FlagBold;
    s.italic = flags & FlagItalic;
    s.underline = flags & FlagUnderline;
    s.strikeOut = flags & FlagStrike;
    s.hyperlink = flags & FlagHyperlink;
    s.unicode = flags & FlagUnicode;
    s.protectedFont = flags & FlagProtected;
    s.standard = flags & FlagStandard;
    s.vshift = vshift;
    s.charset = charset;
    s.returnTo = returnTo;
    return s;
}

// Same field order as readList.
void writeList(QDataStream &out, const TListStyle &l)
{
    out << qint32(l.kind) << l.fontName << qint32(l.fontSize) << qint32(l.bulletChar) << l.format
        << qint32(l.firstIndent) << qint32(l.markerIndent) << qint32(l.leftIndent) << l.picture
        << qint32(l.pictureWidth) << qint32(l.pictureHeight);
}

// Font size and the three indents are clamped; an indent of -5 reads as 0 and 5000 as 2000.
TListStyle readList(QDataStream &in)
{
    TListStyle l;
    qint32 kind, size, ch, first, marker, left, pw, ph;
    in >> kind >> l.fontName >> size >> ch >> l.format >> first >> marker >> left >> l.picture >> pw
        >> ph;
    l.kind = kind;
    l.fontSize = std::clamp(size, kMinPointSize, kMaxPointSize);
    l.bulletChar = ch;
    l.firstIndent = std::clamp(first, 0, kMaxIndent);
    l.markerIndent = std::clamp(marker, 0, kMaxIndent);
    l.leftIndent = std::clamp(left, 0, kMaxIndent);
    l.pictureWidth = pw;
    l.pictureHeight = ph;
    return l;
}

// Same field order as readTableLook.
void writeTableLook(QDataStream &out, const TTableLook &t)
{
    out << qint32(t.borderWidth) << qint32(t.cellBorderWidth) << qint32(t.cellPadding)
        << qint32(t.cellSpacing) << qint32(t.borderSpacing) << quint32(t.colour)
        << quint32(t.borderColour) << quint32(t.borderLight) << quint32(t.cellBorderColour)
        << quint32(t.cellBorderLight) << qint32(t.borderStyle) << qint32(t.cellBorderStyle) << t.tag
        << qint32(t.width);
}

// Rebuilds the whole look from the clamped values; the initializer follows TTableLook's member
// order.
TTableLook readTableLook(QDataStream &in)
{
    TTableLook t;
    qint32 bw, cbw, pad, sp, bsp, bs, cbs, w;
    quint32 c, bc, bl, cbc, cbl;
    in >> bw >> cbw >> pad >> sp >> bsp >> c >> bc >> bl >> cbc >> cbl >> bs >> cbs >> t.tag >> w;
    // Sizes within what the dialogs allow: they reach the layout and the element's size.
    const auto line = [](qint32 v) { return std::clamp(v, 0, kMaxTableLine); };
    t = {line(bw),  line(cbw),
         line(pad), line(sp),
         line(bsp), c,
         bc,        bl,
         cbc,       cbl,
         bs,        cbs,
         t.tag,     std::clamp(w, 0, kMaxTableWidth)};
    return t;
}

// Same field order as readCellLook.
void writeCellLook(QDataStream &out, const TCellLook &c)
{
    out << quint32(c.colour) << quint32(c.borderColour) << quint32(c.borderLight)
        << qint32(c.valign) << qint32(c.bestWidth) << quint32(c.choiceB) << quint32(c.choiceL)
        << quint32(c.choiceD);
}

// Only the preferred cell width is clamped, to 0 to kMaxTableWidth.
TCellLook readCellLook(QDataStream &in)
{
    quint32 colour, border, light, b, l, d;
    qint32 valign, best;
    in >> colour >> border >> light >> valign >> best >> b >> l >> d;
    return {colour, border, light, valign, std::clamp(best, 0, kMaxTableWidth), b, l, d};
}

// Counts in the stream are checked against what is left of it, so that a broken text cannot
// make the reader allocate without bound.
bool plausible(QDataStream &in, qint32 count)
{
    // Each counted item takes at least one byte, so a count larger than the bytes left cannot be
    // real: 1,000,000 items with 200 bytes left fail here.
    return count >= 0 && in.status() == QDataStream::Ok && count <= in.device()->bytesAvailable();
}

// Writes the items of a frame (the document or a table cell): its paragraphs and tables.
struct TItemWriter
{
    const TRichText &text;
    QDataStream &out;
    // The lists in the order save wrote them; a paragraph stores its list's index here.
    const QList<QTextList *> &lists;

    // The items are collected first because their count is written before them.
    void items(QTextFrame::iterator it, QTextFrame::iterator end)
    {
        QList<QTextFrame::iterator> all;
        for (; it != end; ++it)
            all << it;
        out << qint32(all.size());
        for (const QTextFrame::iterator &item : all) {
            if (auto *table = qobject_cast<QTextTable *>(item.currentFrame()))
                writeTable(table);
            else if (!item.currentFrame())
                paragraph(item.currentBlock());
            else
                paragraph(QTextBlock()); // frames of other kinds are not made by the editor
        }
    }

    // Writes the look, the size and the spans, then each cell that is the top-left of its span,
    // row by row, with its look and items. readTable merges the spans first and walks the cells in
    // the same order.
    void writeTable(QTextTable *table)
    {
        out << quint8(RecordTable);
        writeTableLook(out, TableLookOf(table));
        out << qint32(table->rows()) << qint32(table->columns());
        QList<QTextTableCell> cells;
        for (int row = 0; row < table->rows(); ++row)
            for (int col = 0; col < table->columns(); ++col) {
                const QTextTableCell cell = table->cellAt(row, col);
                if (cell.row() == row && cell.column() == col)
                    cells << cell;
            }
        QList<QTextTableCell> spanning;
        for (const QTextTableCell &cell : cells)
            if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                spanning << cell;
        out << qint32(spanning.size());
        for (const QTextTableCell &cell : spanning)
            out << qint32(cell.row()) << qint32(cell.column()) << qint32(cell.rowSpan())
                << qint32(cell.columnSpan());
        for (const QTextTableCell &cell : cells) {
            writeCellLook(out, CellLookOf(cell));
            items(cell.begin(), cell.end());
        }
    }

    // A missing block is written as an empty paragraph: style 0, no list, block style 0, no runs.
    void paragraph(const QTextBlock &b)
    {
        out << quint8(RecordParagraph);
        if (!b.isValid()) {
            out << qint32(0) << qint32(-1) << qint32(0) << qint32(0);
            return;
        }
        // A block in no list gives indexOf -1, which load reads as no list.
        out << qint32(b.blockFormat().intProperty(PropParaStyleNo))
            << qint32(lists.indexOf(b.textList()))
            << qint32(std::max(0, TRichText::styleNoOf(b.charFormat())));
        QList<QTextFragment> frags;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            frags << it.fragment();
        out << qint32(frags.size());
        for (const QTextFragment &f : frags) {
            const QTextCharFormat cf = f.charFormat();
            const qint32 styleNo = std::max(0, TRichText::styleNoOf(cf));
            const QString link = cf.property(PropLinkData).toString();
            if (cf.isImageFormat()) {
                const QTextImageFormat img = cf.toImageFormat();
                // A run of several equal pictures is one fragment: one record per picture.
                for (int i = 0; i < f.length(); ++i)
                    out << quint8(RunPicture) << styleNo << link << img.name()
                        << qint32(qRound(img.width())) << qint32(qRound(img.height()));
            } else {
                // Each text fragment is one run: its style number, its link data and its text.
                out << quint8(RunText) << styleNo << link << f.text();
            }
        }
    }
};

// Reads items into the frame the cursor is in. Each frame starts with an empty paragraph of
// its own and every table is followed by one: the next paragraph record fills that one.
struct TItemReader
{
    const TRichText &text;
    QDataStream &in;
    const QList<std::pair<qint32, qint32>> &listDefs;
    QList<QTextList *> lists;
    quint16 version;
    // Cells all tables may still make: at most one per byte of the stored text, so that spans
    // and padding cannot make a few bytes build millions of cells.
    qint64 cellBudget = 0;

    // Reads count items into the cursor's frame. fresh is true while the cursor's block is the
    // empty one waiting for the next paragraph. A table is refused there, so every frame begins
    // with a paragraph and no two tables follow each other directly. Tables nest at most eight
    // deep. Any other record ends the load.
    bool items(QTextCursor &c, qint32 count, int depth)
    {
        bool fresh = true;
        for (qint32 i = 0; i < count; ++i) {
            quint8 record = 0;
            in >> record;
            if (in.status() != QDataStream::Ok)
                return false;
            if (record == RecordParagraph) {
                if (!paragraph(c, fresh))
                    return false;
                fresh = false;
            } else if (record == RecordTable && version >= 2 && depth < 8 && !fresh) {
                if (!readTable(c, depth))
                    return false;
                // The empty block that follows a table is now waiting for the next paragraph.
                fresh = true;
            } else {
                return false;
            }
        }
        return in.status() == QDataStream::Ok;
    }

    // Rejects sizes outside 1 to kMaxTableLines before anything is built. Both sides are at most
    // 999, so rows * cols cannot overflow.
    bool readTable(QTextCursor &c, int depth)
    {
        const TTableLook look = readTableLook(in);
        qint32 rows = 0, cols = 0, spans = 0;
        in >> rows >> cols >> spans;
        if (in.status() != QDataStream::Ok || rows < 1 || cols < 1 || rows > kMaxTableLines
            || cols > kMaxTableLines || !plausible(in, spans) || !plausible(in, rows * cols))
            return false;
        // For example, with 500 cells of budget left, a 20 by 30 table needs 600 and fails.
        cellBudget -= qint64(rows) * cols;
        if (cellBudget < 0)
            return false;
        c.movePosition(QTextCursor::EndOfBlock);
        QTextTable *table = c.insertTable(rows, cols);
        for (qint32 i = 0; i < spans; ++i) {
            qint32 r, col, rs, cs;
            in >> r >> col >> rs >> cs;
            // Each span must lie inside the table: a span of 2 rows starting at the last row
            // fails.
            if (in.status() != QDataStream::Ok || r < 0 || col < 0 || rs < 1 || cs < 1
                || r + rs > rows || col + cs > cols)
                return false;
            table->mergeCells(r, col, rs, cs);
        }
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col) {
                QTextTableCell cell = table->cellAt(row, col);
                // Cells covered by another's span were not written.
                if (cell.row() != row || cell.column() != col)
                    continue;
                const TCellLook cellLook = readCellLook(in);
                qint32 count = 0;
                in >> count;
                // Every written cell holds at least its own paragraph, so a count of 0 is broken
                // data.
                if (!plausible(in, count) || count == 0)
                    return false;
                QTextCursor inCell = cell.firstCursorPosition();
                if (!items(inCell, count, depth + 1))
                    return false;
                SetCellLook(table, table->cellAt(row, col), cellLook);
            }
        SetTableLook(table, look);
        // The cursor moves past the table, into the empty block that follows it.
        c.setPosition(table->lastPosition() + 1);
        return true;
    }

    // Fills the waiting block when fresh, else starts a new one. It then attaches the block to its
    // list, creating the list on its first paragraph from its style and first number. A list
    // number out of range leaves the block in no list.
    bool paragraph(QTextCursor &c, bool fresh)
    {
        qint32 paraNo, listNo, blockStyle, runs;
        in >> paraNo >> listNo >> blockStyle >> runs;
        if (in.status() != QDataStream::Ok || !plausible(in, runs))
            return false;
        const QTextCharFormat blockChar = text.styles().charFormat(blockStyle);
        if (fresh) {
            c.setBlockFormat(text.blockFormat(paraNo));
            SetBlockCharFormat(c, blockChar);
        } else {
            c.insertBlock(text.blockFormat(paraNo), blockChar);
        }
        if (listNo >= 0 && listNo < lists.size()) {
            if (!lists[listNo])
                lists[listNo] = c.createList(
                    text.listFormat(listDefs[listNo].first, listDefs[listNo].second));
            else
                lists[listNo]->add(c.block());
        }
        for (qint32 ri = 0; ri < runs; ++ri) {
            quint8 kind = 0;
            qint32 styleNo;
            QString link;
            in >> kind >> styleNo >> link;
            QTextCharFormat f = text.styles().charFormat(styleNo);
            if (!link.isEmpty())
                f.setProperty(PropLinkData, link);
            // Run text is inserted at the cursor, after the runs already read.
            if (kind == RunText) {
                QString runText;
                in >> runText;
                c.insertText(runText, f);
            } else if (kind == RunPicture) {
                QString path;
                qint32 w, h;
                in >> path >> w >> h;
                QTextImageFormat img;
                img.merge(f);
                img.setName(path);
                // A stored size of 0 or below leaves the picture at its own size.
                if (w > 0)
                    img.setWidth(w);
                if (h > 0)
                    img.setHeight(h);
                c.insertImage(img);
            } else {
                return false;
            }
            // The stream is checked after each run, so reading stops at the first short or broken
            // field.
            if (in.status() != QDataStream::Ok)
                return false;
        }
        return true;
    }
};

} // namespace

bool TRichText::isStoredFormat(const QByteArray &data)
{
    return data.startsWith(kMagic);
}

// Writes, in this order: header, version, text, paragraph and list styles, background, the list
// table, then the items. The stream version is fixed, so the encoding does not change with the Qt
// version.
QByteArray TRichText::save() const
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out.writeRawData(kMagic.constData(), int(kMagic.size()));
    out << kVersion;
    out << qint32(m_styles.textStyles.size());
    for (const TTextStyle &s : m_styles.textStyles)
        writeStyle(out, s);
    out << qint32(m_styles.paraStyles.size());
    for (const TParaStyle &p : m_styles.paraStyles)
        out << p.name << qint32(p.alignment) << p.protectedTable << p.standard;
    out << qint32(m_styles.listStyles.size());
    for (const TListStyle &l : m_styles.listStyles)
        writeList(out, l);
    out << quint32(m_background);

    // Lists in the order of their first item.
    QList<QTextList *> lists;
    // A list's index here is the number its paragraphs store.
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next())
        if (QTextList *l = b.textList(); l && !lists.contains(l))
            lists << l;
    out << qint32(lists.size());
    for (QTextList *l : lists)
        out << qint32(listStyleNoOf(l)) << qint32(listStartOf(l));

    TItemWriter writer {*this, out, lists};
    writer.items(m_doc->rootFrame()->begin(), m_doc->rootFrame()->end());
    return data;
}

// Clears first, so any failure leaves an empty text. The tables are read into a local copy and
// installed only once the item count has been read. A failure while reading items clears again.
bool TRichText::load(const QByteArray &data)
{
    clear();
    if (!isStoredFormat(data))
        return false;
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_6_4);
    in.skipRawData(int(kMagic.size()));
    quint16 version = 0;
    in >> version;
    if (version < kOldestVersion || version > kVersion)
        return false;

    TRichStyleTable styles;
    // Cleared so the stored tables are the whole of them.
    styles.textStyles.clear();
    styles.paraStyles.clear();
    qint32 n = 0;
    in >> n;
    // At least one text and one paragraph style are required; style 0 gives the default font
    // below.
    if (!plausible(in, n) || n == 0)
        return false;
    for (qint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i)
        styles.textStyles << readStyle(in);
    in >> n;
    if (!plausible(in, n) || n == 0)
        return false;
    for (qint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
        TParaStyle p;
        qint32 align;
        in >> p.name >> align >> p.protectedTable >> p.standard;
        p.alignment = align;
        styles.paraStyles << p;
    }
    in >> n;
    if (!plausible(in, n))
        return false;
    for (qint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i)
        styles.listStyles << readList(in);
    quint32 background = 0;
    in >> background;
    QList<std::pair<qint32, qint32>> listDefs;
    in >> n;
    if (!plausible(in, n))
        return false;
    for (qint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
        qint32 style, start;
        in >> style >> start;
        listDefs.append({style, start});
    }
    qint32 itemCount = 0;
    in >> itemCount;
    if (!plausible(in, itemCount) || itemCount == 0)
        return false;
    // Installed before the items are read, because the reader takes its formats from this text's
    // styles.
    m_styles = styles;
    m_background = background;

    const bool undo = m_doc->isUndoRedoEnabled();
    // Building the document is not recorded for undo; the old setting is restored after.
    m_doc->setUndoRedoEnabled(false);
    QTextCursor c(m_doc.get());
    // One slot per list definition, empty until its first paragraph creates the list.
    TItemReader reader {*this,   in,         listDefs, QList<QTextList *>(listDefs.size(), nullptr),
                        version, data.size()};
    const bool ok = reader.items(c, itemCount, 0);
    m_doc->setUndoRedoEnabled(undo);
    if (!ok || in.status() != QDataStream::Ok) {
        clear();
        return false;
    }
    // Style 0 sets the document's default font, and the freshly loaded text counts as unmodified.
    m_doc->setDefaultFont(m_styles.charFormat(0).font());
    m_doc->setModified(false);
    return true;
}

QString TRichText::saveBase64() const
{
    return Base64Lines(save());
}

bool TRichText::loadBase64(const QString &text)
{
    return load(FromBase64Lines(text));
}
