// The editing services of the rich text component: style conversion, alignment, hyperlink
// data, lists, pictures and symbols. Each is one undo step of the document.
#include "cwRichText.h"

#include <QTextBlock>
#include <QTextList>
#include <QTextTable>

namespace {

// The format a run takes for styleNo: its picture (if it is one) and hyperlink data kept.
QTextCharFormat runFormat(const TRichStyleTable &styles, const QTextCharFormat &old, int styleNo)
{
    // A picture keeps its own format, so its name and size survive; any other run starts blank, so
    // nothing of its old style outlives the new one.
    QTextCharFormat f = old.isImageFormat() ? old : QTextCharFormat();
    f.merge(styles.charFormat(styleNo));
    // Copied back after the merge, because a text run began blank and would otherwise lose its
    // link.
    if (old.hasProperty(PropLinkData))
        f.setProperty(PropLinkData, old.property(PropLinkData));
    return f;
}

// The document positions a selection covers: one range, or one per cell of a block of table
// cells (the positions between its first and last cell belong to other cells too).
QList<std::pair<int, int>> selectedRanges(const QTextCursor &cursor)
{
    // Only a block of cells counts as a table selection; a plain selection inside one cell is a
    // single range.
    QTextTable *table = cursor.hasComplexSelection() ? cursor.currentTable() : nullptr;
    if (!table)
        return {{cursor.selectionStart(), cursor.selectionEnd()}};
    int row = 0, rows = 0, column = 0, columns = 0;
    cursor.selectedTableCells(&row, &rows, &column, &columns);
    QList<std::pair<int, int>> out;
    for (int r = row; r < row + rows; ++r)
        for (int c = column; c < column + columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt on a position covered by a span returns the spanning cell, whose row and
            // column are its top-left. For a cell spanning columns 0 and 1, cellAt(r, 1) reports
            // column 0 and is skipped, so each cell is listed once.
            if (cell.row() == r && cell.column() == c) // a spanned cell once
                out.append({cell.firstPosition(), cell.lastPosition()});
        }
    return out;
}

// Every block from the one holding each range's start to the one holding its end, range by range,
// so a block of cells gives the blocks of each chosen cell and none between.
QList<QTextBlock> selectedBlocks(const QTextCursor &cursor)
{
    QList<QTextBlock> out;
    const QTextDocument *doc = cursor.document();
    for (const auto &[from, to] : selectedRanges(cursor)) {
        QTextBlock last = doc->findBlock(to);
        for (QTextBlock b = doc->findBlock(from); b.isValid(); b = b.next()) {
            out << b;
            if (b == last)
                break;
        }
    }
    return out;
}

} // namespace

// Gives each run of the selection the style that code makes of its own style, so runs of different
// styles convert independently. With no selection only the typing format changes. Returns the
// style number now in effect at the selection's end.
int TRichText::convertSelection(QTextCursor &cursor, int code, const TConversionArgs &args)
{
    const int a = cursor.selectionStart();
    const int b = cursor.selectionEnd();
    if (a == b) {
        const QTextCharFormat old = cursor.charFormat();
        // A run with no style number counts as style 0.
        const int no = m_styles.convert(std::max(0, styleNoOf(old)), code, args);
        QTextCharFormat f = runFormat(m_styles, old, no);
        if (code == ConvRemoveHyperlink)
            f.clearProperty(PropLinkData);
        cursor.setCharFormat(f);
        return no;
    }
    QList<std::pair<int, int>> ranges;
    QList<QTextCharFormat> formats;
    // The new formats are collected first and applied afterwards, so the fragments being walked
    // are not changed during the walk.
    for (const auto &[from, to] : selectedRanges(cursor)) {
        for (QTextBlock block = m_doc->findBlock(from); block.isValid() && block.position() < to;
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                // Clipped to the range: for the range 5..12 and a fragment at 0 of length 8, only
                // 5..8 is converted, and a fragment wholly outside gives s >= e and is skipped.
                const int s = std::max(from, frag.position());
                const int e = std::min(to, frag.position() + frag.length());
                if (s >= e)
                    continue;
                const QTextCharFormat old = frag.charFormat();
                const int no = m_styles.convert(std::max(0, styleNoOf(old)), code, args);
                QTextCharFormat f = runFormat(m_styles, old, no);
                if (code == ConvRemoveHyperlink)
                    f.clearProperty(PropLinkData);
                ranges.append({s, e});
                formats.append(f);
            }
        }
    }
    // All changes in one edit block, so the conversion is a single undo step.
    QTextCursor c(m_doc.get());
    c.beginEditBlock();
    for (int i = 0; i < ranges.size(); ++i) {
        c.setPosition(ranges[i].first);
        c.setPosition(ranges[i].second, QTextCursor::KeepAnchor);
        c.setCharFormat(formats[i]);
    }
    c.endEditBlock();
    QTextCursor probe(m_doc.get());
    // A cursor's character format is that of the character before it, so this reads the last
    // converted character.
    probe.setPosition(b);
    return std::max(0, styleNoOf(probe.charFormat()));
}

// Each selected block gets the paragraph style that matches its own in everything but the
// alignment. An unknown style number starts from the first paragraph style.
void TRichText::setAlignment(QTextCursor &cursor, int alignment)
{
    QTextCursor c(m_doc.get());
    c.beginEditBlock();
    for (const QTextBlock &b : selectedBlocks(cursor)) {
        const QTextBlockFormat old = b.blockFormat();
        const int no = old.intProperty(PropParaStyleNo);
        TParaStyle copy = m_styles.paraStyles.value(no, m_styles.paraStyles.first());
        copy.alignment = alignment;
        QTextBlockFormat f = old;
        // Merged over the old format so that list membership, indent and other block properties
        // stay.
        f.merge(blockFormat(m_styles.findOrAddPara(copy)));
        c.setPosition(b.position());
        c.setBlockFormat(f);
    }
    c.endEditBlock();
}

// Sets or, with empty data, clears the link data on every run of the selection without touching
// its style. An empty selection changes nothing.
void TRichText::setLinkData(QTextCursor &cursor, const QString &data)
{
    const int a = cursor.selectionStart();
    const int b = cursor.selectionEnd();
    if (a == b)
        return;
    QList<std::pair<int, int>> ranges;
    QList<QTextCharFormat> formats;
    // Same collect-then-apply walk as in convertSelection, over the one range from a to b.
    for (QTextBlock block = m_doc->findBlock(a); block.isValid() && block.position() < b;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const int s = std::max(a, frag.position());
            const int e = std::min(b, frag.position() + frag.length());
            if (s >= e)
                continue;
            QTextCharFormat f = frag.charFormat();
            if (data.isEmpty())
                f.clearProperty(PropLinkData);
            else
                f.setProperty(PropLinkData, data);
            ranges.append({s, e});
            formats.append(f);
        }
    }
    QTextCursor c(m_doc.get());
    c.beginEditBlock();
    for (int i = 0; i < ranges.size(); ++i) {
        c.setPosition(ranges[i].first);
        c.setPosition(ranges[i].second, QTextCursor::KeepAnchor);
        c.setCharFormat(formats[i]);
    }
    c.endEditBlock();
}

QString TRichText::linkDataAt(const QTextCursor &cursor)
{
    // The run at the caret: the one the caret is in, else the one just before it.
    QTextCursor probe(cursor.document());
    // With a selection its start is the caret.
    const int pos = cursor.hasSelection() ? cursor.selectionStart() : cursor.position();
    probe.setPosition(pos);
    QString data = probe.charFormat().property(PropLinkData).toString();
    // The format at pos is the one of the character before pos; the format at pos + 1 is the one
    // of the character at pos, taken only inside pos's block, so a link in the next paragraph is
    // never reported. pos + 1 must stay below characterCount to be a valid position.
    if (data.isEmpty() && pos + 1 < cursor.document()->characterCount()) {
        probe.setPosition(pos + 1);
        const QTextBlock b = probe.block();
        if (b.contains(pos))
            data = probe.charFormat().property(PropLinkData).toString();
    }
    return data;
}

// Puts the selected blocks into one list of the given look. With continueAdjacent it joins a list
// of that look touching the selection. Otherwise it picks a list style entry for a new list. A
// positive startAt other than a plain new list from 1 begins a new list at that number.
void TRichText::applyList(QTextCursor &cursor, const TListStyle &look, bool continueAdjacent,
                          int startAt, bool neverContinueOther)
{
    const QList<QTextBlock> blocks = selectedBlocks(cursor);
    if (blocks.isEmpty())
        return;
    // The list to join: one of the same look next to the selection.
    QTextList *join = nullptr;
    if (continueAdjacent) {
        QList<QTextBlock> around;
        around << blocks.first().previous() << blocks << blocks.last().next();
        for (const QTextBlock &b : around) {
            QTextList *l = b.isValid() ? b.textList() : nullptr;
            // A block outside any known list style (number below 0) is never joined.
            if (l && listStyle(listStyleNoOf(l)) == look && listStyleNoOf(l) >= 0) {
                join = l;
                break;
            }
        }
    }
    int styleNo = -1;
    if (join) {
        styleNo = listStyleNoOf(join);
    } else if (look.numbered() && neverContinueOther) {
        QSet<int> used;
        for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next())
            if (b.textList() && !blocks.contains(b))
                used.insert(listStyleNoOf(b.textList()));
        for (int i = 0; i < m_styles.listStyles.size() && styleNo < 0; ++i)
            if (m_styles.listStyles[i] == look && !used.contains(i))
                styleNo = i;
        if (styleNo < 0) {
            m_styles.listStyles << look;
            styleNo = int(m_styles.listStyles.size()) - 1;
        }
    } else if (look.numbered()) {
        m_styles.listStyles << look;
        styleNo = int(m_styles.listStyles.size()) - 1;
    } else {
        styleNo = m_styles.findOrAddList(look);
    }
    // A new list starting at 1 records no restart.
    const bool restart = startAt > 0 && !(join == nullptr && startAt == 1);
    QTextCursor c(m_doc.get());
    c.beginEditBlock();
    // Blocks leave any list other than the one joined before they are added.
    for (const QTextBlock &b : blocks) {
        if (QTextList *l = b.textList(); l && l != join) {
            // Qt keeps the old list's indent in the paragraph; the new list brings its own.
            l->remove(b);
            QTextBlockFormat f = b.blockFormat();
            f.setIndent(0);
            c.setPosition(b.position());
            c.setBlockFormat(f);
        }
    }
    // A restart never adds to the joined list; the first block creates the new one and the rest
    // are added to it.
    QTextList *target = restart ? nullptr : join;
    for (const QTextBlock &b : blocks) {
        // Blocks already in the joined list stay where they are.
        if (b.textList() == target && target)
            continue;
        if (!target) {
            c.setPosition(b.position());
            target = c.createList(listFormat(styleNo, restart ? startAt : 1));
        } else {
            target->add(b);
        }
    }
    c.endEditBlock();
}

// Takes every selected block out of its list and clears the indent the list left, as applyList
// does; blocks in no list are untouched.
void TRichText::removeList(QTextCursor &cursor)
{
    QTextCursor c(m_doc.get());
    c.beginEditBlock();
    for (const QTextBlock &b : selectedBlocks(cursor)) {
        if (QTextList *l = b.textList()) {
            l->remove(b);
            QTextBlockFormat f = b.blockFormat();
            f.setIndent(0);
            c.setPosition(b.position());
            c.setBlockFormat(f);
        }
    }
    c.endEditBlock();
}

void TRichText::insertPicture(QTextCursor &cursor, const QString &path, const QString &linkData)
{
    // The image is registered as a document resource under its path, so the document shows it
    // without loading it again.
    const QImage img(path);
    m_doc->addResource(QTextDocument::ImageResource, QUrl(path), img);
    QTextImageFormat f;
    f.merge(m_styles.charFormat(std::max(0, styleNoOf(cursor.charFormat()))));
    f.setName(path);
    // A picture that did not load keeps no size of its own.
    if (!img.isNull()) {
        f.setWidth(img.width());
        f.setHeight(img.height());
    }
    if (!linkData.isEmpty())
        f.setProperty(PropLinkData, linkData);
    cursor.insertImage(f);
}

// Inserts one character in a style based on the caret's style, with the given font and charset,
// marked unicode and protected and not standard.
void TRichText::insertSymbol(QTextCursor &cursor, char32_t code, const QString &fontName,
                             int charset)
{
    const QTextCharFormat previous = cursor.charFormat();
    TTextStyle style = m_styles.text(std::max(0, styleNoOf(previous)));
    style.fontName = fontName;
    style.charset = charset;
    style.unicode = true;
    style.protectedFont = true;
    style.standard = false;
    const int no = m_styles.findOrAddText(style);
    QTextCharFormat f = runFormat(m_styles, previous, no);
    cursor.beginEditBlock();
    // A code point above the 16-bit range becomes two UTF-16 units here.
    cursor.insertText(QString::fromUcs4(&code, 1), f);
    cursor.endEditBlock();
    // The typing format is restored, so text typed next is not in the symbol's font.
    cursor.setCharFormat(previous);
}

// Changes the hyperlink style and the link data of the selection together in one edit block.
// Removal needs hadLink and empty data, and any non-empty data sets the link. Without an old link,
// empty data changes nothing.
void TRichText::applyHyperlink(QTextCursor &cursor, bool hadLink, const QString &data,
                               std::uint32_t linkColour)
{
    TConversionArgs args;
    args.linkColour = linkColour;
    cursor.beginEditBlock();
    if (hadLink && data.isEmpty()) {
        convertSelection(cursor, ConvRemoveHyperlink, args);
        setLinkData(cursor, QString());
    } else if (!data.isEmpty()) {
        convertSelection(cursor, ConvSetHyperlink, args);
        setLinkData(cursor, data);
    }
    cursor.endEditBlock();
}
