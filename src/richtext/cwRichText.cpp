/*
 * Keeps a rich text as a QTextDocument whose runs, paragraphs and lists carry numbers into a
 * TRichStyleTable as format properties, and turns those numbers back into Qt formats. Edits that
 * touch many runs first gather them as segments with segmentsOf and only then set formats through
 * a cursor, so fragments are not iterated while they are being split or merged. Style changes
 * reach the text through refreshStyles and applyStyleTo, while text from elsewhere gets its style
 * numbers through normalise. Layout queries and drawing work on a clone, so the live document's
 * text width is left as it is.
 */
#include "cwRichText.h"

#include "cwRichTable.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>

#include <algorithm>
#include <cmath>

namespace {

// One run's share of a range: document positions [start, end), with the character format of the
// fragment it comes from.
struct Segment
{
    int start;
    int end;
    QTextCharFormat format;
};

// The parts of runs that [a, b) covers, in document order.
QList<Segment> segmentsOf(const QTextDocument *doc, int a, int b)
{
    QList<Segment> out;
    // Starts at the block holding a and stops at the first block beginning at or after b; each
    // fragment is clipped to the range, so a fragment at 5 of length 10 with [8, 12) gives the
    // segment [8, 12), and one ending at 8 gives none.
    for (QTextBlock block = doc->findBlock(a); block.isValid() && block.position() < b;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const int s = std::max(a, frag.position());
            const int e = std::min(b, frag.position() + frag.length());
            if (s < e)
                out.append({s, e, frag.charFormat()});
        }
    }
    return out;
}

} // namespace

// nearbyint rounds in the default rounding mode, to nearest with halves to even: 9 points give 12
// pixels, and 1.875 points give 2.5 and so 2.
int PointsToPixels(double points)
{
    return int(std::nearbyint(points * 4.0 / 3.0));
}

QString Base64Lines(const QByteArray &data)
{
    const QByteArray b64 = data.toBase64();
    QString out;
    // Room for the Base64 text plus a CR LF per full 76-character line and two more characters,
    // enough for every append below.
    out.reserve(b64.size() + b64.size() / 76 * 2 + 2);
    // Breaks go only between lines: 152 Base64 characters give two lines joined by one CR LF, with
    // none after the last.
    for (qsizetype i = 0; i < b64.size(); i += 76) {
        if (i > 0)
            out += QLatin1String("\r\n");
        out += QLatin1String(b64.mid(i, 76));
    }
    return out;
}

QByteArray FromBase64Lines(const QString &text)
{
    QByteArray compact = text.toLatin1();
    // CR, LF, spaces and tabs are dropped first, because the strict decoding below rejects any
    // character outside the Base64 alphabet.
    compact.removeIf([](char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; });
    auto result = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    // Any other invalid character makes the result empty, which a caller cannot tell apart from
    // empty input.
    return result ? *result : QByteArray();
}

TRichText::TRichText()
    : m_doc(std::make_unique<QTextDocument>())
{
    // The constructor relies on clear to fill the style table and give the empty document its
    // default font and first-block formats.
    clear();
}

TRichText::~TRichText() = default;

void TRichText::clear()
{
    // Style 0's colour is read before the table is reset and written back after it, so clearing
    // keeps the default text colour; with no text styles yet it is 0.
    const std::uint32_t colour = m_styles.textStyles.isEmpty() ? 0 : m_styles.text(0).colour;
    m_doc->clear();
    // Undo is off while the empty document gets its formats and on again afterwards, so this
    // set-up never becomes an undo step; setModified(false) then marks the cleared text as
    // unchanged.
    m_doc->setUndoRedoEnabled(false);
    m_styles.reset();
    // Style 2's font name is set only when a QGuiApplication runs, not under a plain
    // QCoreApplication.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        m_styles.textStyles[2].fontName = UnicodeStyleFont();
    m_styles.textStyles[0].colour = colour;
    m_doc->setDocumentMargin(0);
    m_doc->setIndentWidth(40);
    // The default font, the first block's format, its block char format and the caret's format all
    // come from style 0 and paragraph style 0, so typing into the empty text uses them.
    m_doc->setDefaultFont(m_styles.charFormat(0).font());
    QTextCursor c(m_doc.get());
    c.setBlockFormat(blockFormat(0));
    c.setBlockCharFormat(m_styles.charFormat(0));
    c.setCharFormat(m_styles.charFormat(0));
    m_doc->setUndoRedoEnabled(true);
    m_doc->setModified(false);
    m_background = kRichNoColour;
    m_keepCaches = false;
}

void TRichText::setDefaultTextColour(std::uint32_t colour)
{
    m_styles.textStyles[0].colour = colour;
    refreshStyles();
}

void TRichText::rebaseTextColour(std::uint32_t colour)
{
    const std::uint32_t old = m_styles.text(0).colour;
    if (old == colour)
        return;
    // Only styles that are not hyperlinks and share style 0's old colour change: with old colour A
    // and new B, a style in A becomes B and one in C keeps C.
    for (TTextStyle &s : m_styles.textStyles)
        if (!s.hyperlink && s.colour == old)
            s.colour = colour;
    refreshStyles();
}

void TRichText::refreshStyles()
{
    QTextCursor c(m_doc.get());
    // applyStyleTo with -1 re-merges every styled run; the loop then gives each block's char
    // format its style's look, style 0 when the block has none, with undo restored to its previous
    // state.
    applyStyleTo(c, -1);
    const bool undo = m_doc->isUndoRedoEnabled();
    m_doc->setUndoRedoEnabled(false);
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        const int no = styleNoOf(b.charFormat());
        c.setPosition(b.position());
        SetBlockCharFormat(c, m_styles.charFormat(std::max(0, no)));
    }
    m_doc->setUndoRedoEnabled(undo);
}

bool TRichText::isEmpty() const
{
    // characterCount includes the closing paragraph separator, so 1 means no text; a list on the
    // first block still counts as content.
    return m_doc->characterCount() <= 1 && !m_doc->firstBlock().textList();
}

int TRichText::styleNoOf(const QTextCharFormat &format)
{
    // -1 marks a format without a style number; callers skip such runs or clamp the number to 0.
    return format.hasProperty(PropStyleNo) ? format.intProperty(PropStyleNo) : -1;
}

int TRichText::listStyleNoOf(const QTextList *list)
{
    if (!list || !list->format().hasProperty(PropListStyleNo))
        return -1;
    return list->format().intProperty(PropListStyleNo);
}

int TRichText::listStartOf(const QTextList *list)
{
    // A list without a start property numbers from 1, the same start normalise stores for lists it
    // adopts.
    if (!list || !list->format().hasProperty(PropListStart))
        return 1;
    return list->format().intProperty(PropListStart);
}

TListStyle TRichText::listStyle(int styleNo) const
{
    if (styleNo < 0 || styleNo >= m_styles.listStyles.size())
        return TListStyle::bulletLook();
    return m_styles.listStyles[styleNo];
}

QTextListFormat TRichText::listFormat(int listStyleNo, int start) const
{
    const TListStyle look = listStyle(listStyleNo);
    QTextListFormat f;
    switch (look.kind) {
    case ListDecimal:
        f.setStyle(QTextListFormat::ListDecimal);
        break;
    case ListUpperAlpha:
        f.setStyle(QTextListFormat::ListUpperAlpha);
        break;
    case ListLowerAlpha:
        f.setStyle(QTextListFormat::ListLowerAlpha);
        break;
    case ListUpperRoman:
        f.setStyle(QTextListFormat::ListUpperRoman);
        break;
    case ListLowerRoman:
        f.setStyle(QTextListFormat::ListLowerRoman);
        break;
    case ListPicture:
        // Drawn by the editor; Qt has no picture markers.
        f.setStyle(QTextListFormat::ListStyleUndefined);
        f.setProperty(PropPicturePath, look.picture);
        break;
    default:
        // Bullets are chosen by bulletChar: 'o' gives a circle, 167 a square, any other a disc;
        // normalise maps Qt circles and squares back to these same characters.
        f.setStyle(look.bulletChar == 'o'       ? QTextListFormat::ListCircle
                       : look.bulletChar == 167 ? QTextListFormat::ListSquare
                                                : QTextListFormat::ListDisc);
    }
    // Qt 6.4 numbers every list from 1: a list starting elsewhere gets its numbers from
    // drawListMarkers.
    if (look.numbered() && start != 1)
        f.setStyle(QTextListFormat::ListStyleUndefined);
    if (look.numbered())
        f.setNumberSuffix(look.format.mid(look.format.indexOf(QLatin1Char('s')) + 1));
    f.setIndent(1);
    // listStyleNoOf and listStartOf read these two properties back from the list.
    f.setProperty(PropListStyleNo, listStyleNo);
    f.setProperty(PropListStart, start);
    return f;
}

QTextBlockFormat TRichText::blockFormat(int paraStyleNo) const
{
    QTextBlockFormat f;
    // An out-of-range number falls back to paragraph style 0, and the property stores the number
    // used, not the one asked for.
    const int no = (paraStyleNo >= 0 && paraStyleNo < m_styles.paraStyles.size()) ? paraStyleNo : 0;
    switch (m_styles.paraStyles[no].alignment) {
    case AlignRightValue:
        // AlignAbsolute keeps left and right from swapping in right-to-left layout.
        f.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        break;
    case AlignCenterValue:
        f.setAlignment(Qt::AlignHCenter);
        break;
    case AlignJustifyValue:
        f.setAlignment(Qt::AlignJustify);
        break;
    default:
        f.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    }
    f.setProperty(PropParaStyleNo, no);
    return f;
}

// Re-applies style formats to every run that uses styleNo (-1: all runs), e.g. after style
// 0's colour changed.
void TRichText::applyStyleTo(QTextCursor &cursor, int styleNo)
{
    // Every segment is gathered before any format is set, because setCharFormat splits and merges
    // the fragments being walked.
    const QList<Segment> segs = segmentsOf(m_doc.get(), 0, m_doc->characterCount());
    const bool undo = m_doc->isUndoRedoEnabled();
    m_doc->setUndoRedoEnabled(false);
    for (const Segment &s : segs) {
        const int no = styleNoOf(s.format);
        // Runs without a style number are left alone; with styleNo >= 0 only that style's runs
        // change.
        if (no < 0 || (styleNo >= 0 && no != styleNo))
            continue;
        QTextCharFormat f = s.format;
        // merge lets the style's properties win while keeping properties only the run has, such as
        // link data.
        f.merge(m_styles.charFormat(no));
        cursor.setPosition(s.start);
        cursor.setPosition(s.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(f);
    }
    // The default font follows style 0, so text without formats matches it.
    m_doc->setDefaultFont(m_styles.charFormat(0).font());
    m_doc->setUndoRedoEnabled(undo);
}

void TRichText::normalise()
{
    AdoptImportedTables(m_doc.get());
    const QList<Segment> segs = segmentsOf(m_doc.get(), 0, m_doc->characterCount());
    QTextCursor c(m_doc.get());
    for (const Segment &s : segs) {
        const int no = styleNoOf(s.format);
        // Runs whose number indexes the table keep it; runs with no number or one past the end get
        // a style read from their format against style 0, numbered by findOrAddText.
        if (no >= 0 && no < m_styles.textStyles.size())
            continue;
        const TTextStyle style = TRichStyleTable::styleOfFormat(s.format, m_styles.text(0));
        const int newNo = m_styles.findOrAddText(style);
        QTextCharFormat f = s.format;
        f.merge(m_styles.charFormat(newNo));
        // An anchor without link data takes its href as link data, so imported links keep their
        // target.
        if (s.format.isAnchor() && !s.format.hasProperty(PropLinkData))
            f.setProperty(PropLinkData, s.format.anchorHref());
        c.setPosition(s.start);
        c.setPosition(s.end, QTextCursor::KeepAnchor);
        c.setCharFormat(f);
    }
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat bf = b.blockFormat();
        if (!bf.hasProperty(PropParaStyleNo)
            || bf.intProperty(PropParaStyleNo) >= m_styles.paraStyles.size()) {
            TParaStyle p;
            const Qt::Alignment a = bf.alignment();
            // HCenter is tested before Justify and Right; any other alignment, AlignLeft included,
            // becomes left.
            p.alignment = (a & Qt::AlignHCenter) ? AlignCenterValue
                : (a & Qt::AlignJustify)         ? AlignJustifyValue
                : (a & Qt::AlignRight)           ? AlignRightValue
                                                 : AlignLeftValue;
            c.setPosition(b.position());
            // mergeBlockFormat keeps the block's other properties and adds the alignment and
            // paragraph style number.
            c.mergeBlockFormat(blockFormat(m_styles.findOrAddPara(p)));
        }
        // Lists that already carry a list style number are kept; others get a look from their Qt
        // style and a fresh format starting at 1.
        if (QTextList *list = b.textList(); list && listStyleNoOf(list) < 0) {
            TListStyle look = TListStyle::bulletLook();
            switch (list->format().style()) {
            case QTextListFormat::ListDecimal:
                look = TListStyle::numberedLook();
                break;
            case QTextListFormat::ListUpperAlpha:
                look = TListStyle::numberedLook();
                look.kind = ListUpperAlpha;
                break;
            case QTextListFormat::ListLowerAlpha:
                look = TListStyle::numberedLook();
                look.kind = ListLowerAlpha;
                break;
            case QTextListFormat::ListUpperRoman:
                look = TListStyle::numberedLook();
                look.kind = ListUpperRoman;
                break;
            case QTextListFormat::ListLowerRoman:
                look = TListStyle::numberedLook();
                look.kind = ListLowerRoman;
                break;
            case QTextListFormat::ListCircle:
                look.fontName = QStringLiteral("Courier New");
                look.bulletChar = 'o';
                look.fontSize = 12;
                break;
            case QTextListFormat::ListSquare:
                look.fontName = QStringLiteral("Wingdings");
                look.bulletChar = 167;
                look.fontSize = 13;
                break;
            default:
                break;
            }
            list->setFormat(listFormat(m_styles.findOrAddList(look), 1));
        }
    }
}

void TRichText::loadPictures()
{
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QString name = f.toImageFormat().name();
            // A picture is added only when the document has no resource under its name yet, read
            // from that name as a file path.
            if (m_doc->resource(QTextDocument::ImageResource, QUrl(name)).isNull()) {
                QImage img(name);
                m_doc->addResource(QTextDocument::ImageResource, QUrl(name), img);
            }
        }
    }
}

QStringList TRichText::picturePaths() const
{
    QStringList out;
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                out << it.fragment().charFormat().toImageFormat().name();
    }
    return out;
}

void TRichText::renamePicture(const QString &from, const QString &to)
{
    const QList<Segment> segs = segmentsOf(m_doc.get(), 0, m_doc->characterCount());
    QTextCursor c(m_doc.get());
    for (const Segment &s : segs) {
        if (!s.format.isImageFormat() || s.format.toImageFormat().name() != from)
            continue;
        QTextImageFormat f = s.format.toImageFormat();
        f.setName(to);
        c.setPosition(s.start);
        c.setPosition(s.end, QTextCursor::KeepAnchor);
        c.setCharFormat(f);
    }
    // Picture bullets keep their path in the style table, not in the text, so they are renamed
    // there too.
    for (int i = 0; i < m_styles.listStyles.size(); ++i)
        if (m_styles.listStyles[i].picture == from)
            m_styles.listStyles[i].picture = to;
}

int TRichText::documentHeight(int width) const
{
    // The height of the clone laid out at width, rounded up.
    std::unique_ptr<QTextDocument> copy(m_doc->clone());
    copy->setTextWidth(width);
    return qCeil(copy->size().height());
}

int TRichText::fitHeight(int width) const
{
    std::unique_ptr<QTextDocument> copy(m_doc->clone());
    copy->setTextWidth(width);
    QAbstractTextDocumentLayout *layout = copy->documentLayout();
    qreal stacked = 0;
    // Walks the root frame's direct children: a table counts with its frame's bounding rect, a
    // paragraph with its block's, so blocks 20 and 30 high and a 100-high table stack to 150, and
    // a document height of 152 would give 152.
    for (auto it = copy->rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *frame = it.currentFrame())
            stacked += layout->frameBoundingRect(frame).height();
        else
            stacked += layout->blockBoundingRect(it.currentBlock()).height();
    }
    return qCeil(std::max(stacked, copy->size().height()));
}

void TRichText::drawInto(QImage &image, int width) const
{
    std::unique_ptr<QTextDocument> copy(m_doc->clone());
    // Each picture is read again from its path and registered in the clone before layout.
    for (const QString &path : picturePaths())
        copy->addResource(QTextDocument::ImageResource, QUrl(path), QImage(path));
    copy->setTextWidth(width);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setClipRect(QRect(0, 0, image.width(), image.height()));
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(0, 0, image.width(), image.height());
    // Text without a colour of its own draws black, and both the painter and the paint context are
    // clipped to the image's size.
    ctx.palette.setColor(QPalette::Text, Qt::black);
    copy->documentLayout()->draw(&p, ctx);
    // Markers Qt leaves out are drawn last, over the laid-out copy, at the image's origin.
    drawListMarkers(p, *copy, QPointF(0, 0));
}
