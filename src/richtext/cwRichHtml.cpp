// The two HTML fragments of the rich text component. Both follow the same rules and differ
// only in the wrapper and in how font sizes are written; every run is written against text
// style 0, so text in the base style carries no tags at all.
#include "cwRichTable.h"
#include "cwRichText.h"

#include <QColor>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>

namespace {

// Every line end the writer emits is CR LF; loadFromHtml removes the ones that follow a tag.
const QString kCrLf = QStringLiteral("\r\n");

// Takes red from the low byte, then green, then blue, and upper-cases the result; for example
// 0x00FF8000 gives "#0080FF". kRichNoColour is written as "#000000". The result includes the
// surrounding quotes, so callers append it directly after "=".
QString htmlColour(std::uint32_t colour)
{
    const std::uint32_t c = colour == kRichNoColour ? 0 : colour;
    return QStringLiteral("\"#%1%2%3\"")
        .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Text content: markup characters escaped; a space after a space (or at the start of a
// paragraph) kept as a non-breaking one so that browsers do not collapse it.
void appendEscaped(QString &out, const QString &text, bool &lastWasSpace)
{
    // lastWasSpace carries over between calls, so a run that starts with a space right after a run
    // ending in one still gets &nbsp;. For example, "a  b" becomes "a &nbsp;b".
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        // An existing non-breaking space is written as an entity and counts as text, so a
        // following ordinary space stays ordinary.
        case 0x00A0:
            out += QLatin1String("&nbsp;");
            break;
        case 0x2028: // line break inside a paragraph
            out += QLatin1String("<br>") + kCrLf;
            // After a line break the next space is written as &nbsp;, the same as at the start of
            // a paragraph.
            lastWasSpace = true;
            continue;
        case ' ':
            out += lastWasSpace ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
            lastWasSpace = true;
            continue;
        default:
            out += ch;
        }
        lastWasSpace = false;
    }
}

// A value inside a double-quoted attribute.
QString attributeEscaped(QString value)
{
    // '&' is replaced first so that the ampersands of the entities added below are not escaped a
    // second time.
    value.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    value.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    value.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    return value;
}

// Opening and closing markup for one text run; both strings are empty when the run matches the
// base style.
struct RunTags
{
    QString open;
    QString close;
};

// Writes only what differs from base, so a run in style 0 gets no tags. For example, a bold italic
// run at size 14 in the Export form opens with <font class="ws14"><B><I> and closes with
// </I></B></font>.
RunTags runTags(const TTextStyle &s, const TTextStyle &base, RichHtmlForm form)
{
    QString font;
    if (s.size != base.size) {
        // The page's style text defines a ws class for the sizes of the size list only;
        // any other size is written as it is, so that the page shows the size edited.
        static const int listed[]
            = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
        // In the Export form a listed size uses its class, and any other size such as 13 becomes
        // font-size:13pt. The editing form always writes pixels through PointsToPixels.
        if (form == RichHtmlForm::Export
            && std::find(std::begin(listed), std::end(listed), s.size) != std::end(listed))
            font += QStringLiteral(" class=\"ws%1\"").arg(s.size);
        else if (form == RichHtmlForm::Export)
            font += QStringLiteral(" style=\"font-size:%1pt\"").arg(s.size);
        else
            font += QStringLiteral(" style=\"font-size:%1px\"").arg(PointsToPixels(s.size));
    }
    // Hyperlinks get neither a colour nor <U>, so the link markup alone decides how they look.
    if (!s.hyperlink && s.colour != base.colour)
        font += QStringLiteral(" color=") + htmlColour(s.colour);
    // Font names are compared without regard to case, so "arial" and "Arial" count as the same
    // face.
    if (s.fontName.compare(base.fontName, Qt::CaseInsensitive) != 0)
        font += QStringLiteral(" face=\"") + attributeEscaped(s.fontName) + QLatin1Char('"');
    // opened records every tag in the order it was opened; the loop at the end closes them in
    // reverse so the tags nest properly.
    QStringList opened;
    if (!font.isEmpty())
        opened << QStringLiteral("font");
    RunTags tags;
    if (!font.isEmpty())
        tags.open = QStringLiteral("<font") + font + QLatin1Char('>');
    auto add = [&](bool on, const char *name) {
        if (on) {
            tags.open += QStringLiteral("<%1>").arg(QLatin1String(name));
            opened << QLatin1String(name);
        }
    };
    add(s.bold && !base.bold, "B");
    add(s.underline && !base.underline && !s.hyperlink, "U");
    add(s.italic && !base.italic, "I");
    add(s.strikeOut && !base.strikeOut, "S");
    // Subscript and superscript are opened only if base is not already shifted the same way. In
    // the editing form that shift comes from the outer <SUB> or <SUP>.
    add(s.vshift < 0 && base.vshift >= 0, "sub");
    add(s.vshift > 0 && base.vshift <= 0, "sup");
    for (auto it = opened.crbegin(); it != opened.crend(); ++it)
        tags.close += QStringLiteral("</%1>").arg(*it);
    return tags;
}

// firstNumber is the number of the first item written under this tag; start is written only when
// it is not 1.
QString listOpenTag(const TListStyle &look, int firstNumber, const TRichHtmlCallbacks &cb)
{
    switch (look.kind) {
    case ListDecimal:
    case ListUpperAlpha:
    case ListLowerAlpha:
    case ListUpperRoman:
    case ListLowerRoman: {
        // Indexed directly by look.kind, so the order of these entries must follow the values of
        // the numbered list kinds.
        static const char *types[] = {"", "", " type=A", " type=a", " type=I", " type=i"};
        QString tag = QStringLiteral("<ol") + QLatin1String(types[look.kind]);
        if (firstNumber != 1)
            tag += QStringLiteral(" start=%1").arg(firstNumber);
        return tag + QLatin1Char('>');
    }
    case ListPicture: {
        // If no pictureLocation callback is set, the stored picture location is written unchanged.
        const QString src = cb.pictureLocation ? cb.pictureLocation(look.picture) : look.picture;
        return QStringLiteral("<ul style=\"list-style-image:url(") + attributeEscaped(src)
            + QStringLiteral(")\">");
    }
    default:
        // Any bullet other than these two values becomes a plain <ul>.
        if (look.bulletChar == 'o')
            return QStringLiteral("<ul type=circle>");
        if (look.bulletChar == 167)
            return QStringLiteral("<ul type=square>");
        return QStringLiteral("<ul>");
    }
}

// Writes the items of a frame (the document or a table cell) in document order.
struct THtmlWriter
{
    // Every member is a reference; out is the string saveHtml builds, and each method appends to
    // it.
    const TRichText &text;
    RichHtmlForm form;
    const TRichHtmlCallbacks &cb;
    const TTextStyle &base;
    QString &out;

    // Picks </ol> or </ul> from the list style of the open list, and does nothing when no list is
    // open. On return openList is always null.
    void closeList(QTextList *&openList)
    {
        if (openList)
            out += (text.listStyle(TRichText::listStyleNoOf(openList)).numbered()
                        ? QStringLiteral("</ol>")
                        : QStringLiteral("</ul>"))
                + kCrLf;
        openList = nullptr;
    }

    // openList is local to one frame, so a list never stays open across a table boundary or into a
    // cell. Child frames that are not tables are skipped.
    void items(QTextFrame::iterator it, QTextFrame::iterator end)
    {
        QTextList *openList = nullptr;
        for (; it != end; ++it) {
            if (auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
                closeList(openList);
                writeTable(table);
            } else if (!it.currentFrame()) {
                block(it.currentBlock(), openList);
            }
        }
        // Closes a list that runs up to the end of the frame.
        closeList(openList);
    }

    void writeTable(QTextTable *table)
    {
        const TTableLook look = TableLookOf(table);
        out += QStringLiteral("<table border=%1 cellpadding=%2 cellspacing=%3")
                   .arg(look.borderWidth)
                   .arg(look.cellPadding)
                   .arg(look.cellSpacing);
        if (look.width > 0)
            out += QStringLiteral(" width=%1").arg(look.width);
        if (look.colour != kRichNoColour)
            out += QStringLiteral(" bgcolor=") + htmlColour(look.colour);
        // The border colour is always written, while the light and dark colours are written only
        // for non-plain border styles. Dark reuses the border colour.
        out += QStringLiteral(" bordercolor=") + htmlColour(look.borderColour);
        if (look.borderStyle != BorderPlain)
            out += QStringLiteral(" bordercolorlight=") + htmlColour(look.borderLight)
                + QStringLiteral(" bordercolordark=") + htmlColour(look.borderColour);
        out += QLatin1Char('>') + kCrLf;
        for (int row = 0; row < table->rows(); ++row) {
            out += QStringLiteral("<tr>") + kCrLf;
            for (int col = 0; col < table->columns(); ++col) {
                const QTextTableCell cell = table->cellAt(row, col);
                // cellAt returns the spanning cell for every grid position it covers. For example,
                // a cell spanning columns 0 and 1 comes back at column 1 with column() 0 and is
                // skipped there, so each merged cell is written once at its top-left position.
                if (cell.row() != row || cell.column() != col)
                    continue;
                const TCellLook c = CellLookOf(cell);
                QString td = QStringLiteral("<td");
                if (cell.columnSpan() > 1)
                    td += QStringLiteral(" colspan=%1").arg(cell.columnSpan());
                if (cell.rowSpan() > 1)
                    td += QStringLiteral(" rowspan=%1").arg(cell.rowSpan());
                if (c.bestWidth > 0)
                    td += QStringLiteral(" width=%1").arg(c.bestWidth);
                static const char *valign[] = {" valign=top", " valign=middle", " valign=bottom"};
                // A valign value outside CellTop..CellBottom writes no valign attribute.
                if (c.valign >= CellTop && c.valign <= CellBottom)
                    td += QLatin1String(valign[c.valign]);
                if (c.colour != kRichNoColour)
                    td += QStringLiteral(" bgcolor=") + htmlColour(c.colour);
                if (c.borderColour != kRichNoColour)
                    td += QStringLiteral(" bordercolor=") + htmlColour(c.borderColour);
                if (c.borderLight != kRichNoColour)
                    td += QStringLiteral(" bordercolorlight=") + htmlColour(c.borderLight);
                out += td + QLatin1Char('>') + kCrLf;
                // Cell contents go through items again, so tables nested in cells are written the
                // same way, with their own list state.
                items(cell.begin(), cell.end());
                out += QStringLiteral("</td>") + kCrLf;
            }
            out += QStringLiteral("</tr>") + kCrLf;
        }
        out += QStringLiteral("</table>") + kCrLf;
    }

    void block(const QTextBlock &b, QTextList *&openList)
    {
        QTextList *list = b.textList();
        // A block whose list differs from the open one closes the open list and opens its own.
        // This includes a list that resumes after a table or another list.
        if (list != openList) {
            closeList(openList);
            // The start number is that of the first block met. For example, a list with start 1
            // that resumes at its fourth item (itemNumber 3) reopens with start=4, so the visible
            // numbering continues.
            if (list)
                out += listOpenTag(text.listStyle(TRichText::listStyleNoOf(list)),
                                   TRichText::listStartOf(list) + list->itemNumber(b), cb)
                    + kCrLf;
            openList = list;
        }
        const auto &paraStyles = text.styles().paraStyles;
        const int paraNo = b.blockFormat().intProperty(PropParaStyleNo);
        // An unknown paragraph style number falls back to the first paragraph style.
        const int align = paraStyles.value(paraNo, paraStyles.first()).alignment;
        if (list) {
            static const char *li[]
                = {"<li>", "<li style=\"text-align:right\">", "<li style=\"text-align:center\">",
                   "<li style=\"text-align:justify\">"};
            // Alignment is clamped to 0..3, so any value outside the table maps to the nearest
            // entry instead of reading past it.
            out += QLatin1String(li[std::clamp(align, 0, 3)]);
        } else {
            static const char *div[]
                = {"<div>", "<div align=right>", "<div align=center>", "<div align=justify>"};
            out += QLatin1String(div[std::clamp(align, 0, 3)]);
        }
        // Starting as true makes a leading space of the paragraph come out as &nbsp;.
        bool lastWasSpace = true;
        bool any = false;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat cf = frag.charFormat();
            // A negative style number from the format is treated as style 0.
            const TTextStyle &s = text.styles().text(std::max(0, TRichText::styleNoOf(cf)));
            const QString linkData = cf.property(PropLinkData).toString();
            // A link is written only when the run has link data and a linkUrl callback is set; an
            // empty URL from the callback also writes no <a>.
            const QString href
                = (!linkData.isEmpty() && cb.linkUrl) ? cb.linkUrl(linkData) : QString();
            // Pictures take no run tags, but they can still sit inside a link.
            const RunTags tags = cf.isImageFormat() ? RunTags {} : runTags(s, base, form);
            out += tags.open;
            if (!href.isEmpty())
                out += QStringLiteral("<a href=\"") + href + QStringLiteral("\">");
            if (cf.isImageFormat()) {
                const QTextImageFormat img = cf.toImageFormat();
                QString src = cb.pictureLocation ? cb.pictureLocation(img.name()) : img.name();
                src.replace(QLatin1Char('\\'), QLatin1Char('/'));
                // Only the quote is escaped: the page writer finds picture locations by their path.
                src.replace(QLatin1Char('"'), QLatin1String("&quot;"));
                QString tag = QStringLiteral("<img src=\"") + src + QLatin1Char('"');
                if (img.width() > 0)
                    tag += QStringLiteral(" width=\"%1\"").arg(qRound(img.width()));
                if (img.height() > 0)
                    tag += QStringLiteral(" height=\"%1\"").arg(qRound(img.height()));
                tag += QStringLiteral(" border=\"0\">");
                // Each picture is one character, and adjacent pictures with the same format share
                // one fragment, so the tag is repeated once per character.
                for (int i = 0; i < frag.length(); ++i)
                    out += tag;
                lastWasSpace = false;
            } else {
                appendEscaped(out, frag.text(), lastWasSpace);
            }
            if (!href.isEmpty())
                out += QStringLiteral("</a>");
            out += tags.close;
            any = true;
        }
        // A paragraph with no fragments still gets content, so it is not written as an empty
        // element.
        if (!any)
            out += QStringLiteral("&nbsp;");
        out += (list ? QStringLiteral("</li>") : QStringLiteral("</div>")) + kCrLf;
    }
};

} // namespace

QString FileUrlToPath(const QString &url)
{
    if (!url.startsWith(QLatin1String("file:///"), Qt::CaseInsensitive))
        return url;
    QString path = url.mid(8);
    // A drive letter path stays as it is; anything else is absolute from the root.
    if (!(path.size() > 1 && path[1] == QLatin1Char(':')))
        path.prepend(QLatin1Char('/'));
    return path;
}

QString TRichText::saveHtml(RichHtmlForm form, const TRichHtmlCallbacks &cb) const
{
    // Both forms write against text style 0, the same base that runTags compares each run with.
    const TTextStyle &base = m_styles.text(0);
    QString out;
    // Reserves room for about two output characters per document character plus the wrapper, so
    // that appends rarely reallocate.
    out.reserve(m_doc->characterCount() * 2 + 256);
    if (form == RichHtmlForm::Export) {
        out += QStringLiteral("<div class=\"qrxd\">") + kCrLf;
    } else {
        // No colour on the wrapper: text in the base colour takes the page's text colour in
        // the editing view, as it does on the written page, whatever the page's colour was
        // when the text was stored.
        out += QStringLiteral("<FONT style=\"font-size:%1px\" face=\"%2\">")
                   .arg(PointsToPixels(base.size))
                   .arg(attributeEscaped(base.fontName));
        // A shifted base is opened inside the FONT here and closed in the reverse order at the
        // end, matching runTags, which then adds no <sub> or <sup> for runs with the same shift.
        if (base.vshift < 0)
            out += QStringLiteral("<SUB>");
        else if (base.vshift > 0)
            out += QStringLiteral("<SUP>");
    }

    THtmlWriter writer {*this, form, cb, base, out};
    // Writing starts at the root frame; tables and their cells are reached through writeTable.
    writer.items(m_doc->rootFrame()->begin(), m_doc->rootFrame()->end());

    if (form == RichHtmlForm::Export) {
        out += QStringLiteral("</div>") + kCrLf;
    } else {
        if (base.vshift < 0)
            out += QStringLiteral("</SUB>");
        else if (base.vshift > 0)
            out += QStringLiteral("</SUP>");
        out += QStringLiteral("</FONT>");
    }
    return out;
}

void TRichText::loadFromHtml(
    const QString &html,
    const std::function<QString(const QString &, const QString &, const QString &, const QString &)>
        &encodeLink)
{
    // The document is cleared first, so the import replaces any existing content.
    clear();
    // Qt's importer keeps only href and title of an anchor: every anchor's href becomes a
    // numbered token first, and the token is turned into link data afterwards.
    static const QRegularExpression anchor(QStringLiteral("<a\\s([^>]*)>"),
                                           QRegularExpression::CaseInsensitiveOption);
    // An attribute value may be double-quoted, single-quoted or bare; only one of captures 2 to 4
    // matches, so joining the three yields the value.
    static const QRegularExpression attr(
        QStringLiteral("([a-zA-Z-]+)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"));
    QStringList links;
    QString prepared;
    qsizetype last = 0;
    for (auto it = anchor.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString url, target, cssClass, title;
        for (auto at = attr.globalMatch(m.captured(1)); at.hasNext();) {
            const QRegularExpressionMatch a = at.next();
            const QString name = a.captured(1).toLower();
            QString value = a.captured(2) + a.captured(3) + a.captured(4);
            // &quot; is undone before &amp; so that an escaped "&amp;quot;" comes back as "&quot;"
            // and not as a quote.
            value.replace(QLatin1String("&quot;"), QLatin1String("\""));
            value.replace(QLatin1String("&amp;"), QLatin1String("&"));
            if (name == QLatin1String("href"))
                url = value;
            else if (name == QLatin1String("target"))
                target = value;
            else if (name == QLatin1String("class"))
                cssClass = value;
            else if (name == QLatin1String("title"))
                title = value;
        }
        prepared += html.mid(last, m.capturedStart() - last);
        prepared += QStringLiteral("<a href=\"qmlink:%1\">").arg(links.size());
        // An entry is added for every anchor, even one without href, so the token number always
        // equals the entry's index in links.
        links << (url.isEmpty() ? QString() : encodeLink(url, target, cssClass, title));
        last = m.capturedEnd();
    }
    prepared += html.mid(last);
    // Line ends after tags are layout of the written fragment, not text.
    prepared.replace(QStringLiteral(">\r\n"), QStringLiteral(">"));

    // The outer FONT of the editing form names text style 0.
    static const QRegularExpression outer(QStringLiteral("^\\s*<FONT\\s([^>]*)>"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Only a FONT at the very start counts as the base; Export input, which starts with a div,
    // leaves style 0 unchanged.
    if (const QRegularExpressionMatch m = outer.match(prepared); m.hasMatch()) {
        TTextStyle &base = m_styles.textStyles[0];
        for (auto at = attr.globalMatch(m.captured(1)); at.hasNext();) {
            const QRegularExpressionMatch a = at.next();
            const QString name = a.captured(1).toLower();
            const QString value = a.captured(2) + a.captured(3) + a.captured(4);
            if (name == QLatin1String("face") && !value.isEmpty()) {
                base.fontName = value;
            } else if (name == QLatin1String("color") && QColor(value).isValid()) {
                base.colour = QColorToColour(QColor(value));
            } else if (name == QLatin1String("style")) {
                static const QRegularExpression px(QStringLiteral("font-size:\\s*(\\d+)px"));
                // Pixels become points at three quarters. For example, 16px gives 12 and 13px
                // gives qRound(9.75), which is 10.
                if (const QRegularExpressionMatch pm = px.match(value); pm.hasMatch())
                    base.size = qRound(pm.captured(1).toInt() * 3.0 / 4.0);
            }
        }
        // Sets the document default font from the updated style 0 before the fragment is inserted.
        m_doc->setDefaultFont(m_styles.charFormat(0).font());
    }
    QTextCursor c(m_doc.get());
    // Undo is off for the whole import and is turned back on at the end, together with clearing
    // the modified flag.
    m_doc->setUndoRedoEnabled(false);
    c.insertFragment(QTextDocumentFragment::fromHtml(prepared));
    // The fragment's outer FONT is the base style; runs equal to it become style 0.
    const QString token = QStringLiteral("qmlink:");
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        // Ranges and formats are collected first and applied after the scan, since changing
        // formats while iterating could split or merge the fragments being visited.
        QList<std::pair<int, int>> ranges;
        QList<QTextCharFormat> formats;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextCharFormat f = it.fragment().charFormat();
            if (!f.isAnchor() || !f.anchorHref().startsWith(token))
                continue;
            const int index = f.anchorHref().mid(token.size()).toInt();
            // An index with no entry, or an anchor that had no href, gives empty data; the anchor
            // is then only removed, with no link data or underline.
            const QString data = links.value(index);
            f.setAnchor(false);
            f.clearProperty(QTextFormat::AnchorHref);
            if (!data.isEmpty()) {
                f.setProperty(PropLinkData, data);
                f.setFontUnderline(true);
            }
            ranges.append({it.fragment().position(), it.fragment().length()});
            formats << f;
        }
        for (int i = 0; i < ranges.size(); ++i) {
            c.setPosition(ranges[i].first);
            c.setPosition(ranges[i].first + ranges[i].second, QTextCursor::KeepAnchor);
            c.setCharFormat(formats[i]);
        }
    }
    // Picture locations of the editing form are file URLs; the document keeps local paths.
    QList<std::pair<int, QTextImageFormat>> pictures;
    // Pictures are collected before any format is changed, for the same reason as the links; each
    // one covers exactly one position.
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures.append(
                    {it.fragment().position(), it.fragment().charFormat().toImageFormat()});
    for (auto &[pos, img] : pictures) {
        img.setName(FileUrlToPath(img.name()));
        c.setPosition(pos);
        c.setPosition(pos + 1, QTextCursor::KeepAnchor);
        c.setCharFormat(img);
    }
    // Qt's importer drops the first number and the picture bullet of a list: both are taken
    // from the list tags, which open the lists in document order.
    static const QRegularExpression listTag(QStringLiteral("<(ol|ul)(\\s[^>]*)?>"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression startAttr(QStringLiteral("start\\s*=\\s*\"?(\\d+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression imageAttr(
        QStringLiteral("list-style-image:\\s*url\\(['\"]?([^'\")]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QList<std::pair<int, QString>> listTags;
    // Tags are matched in the prepared text, so the pairs come in the order the lists open; start
    // defaults to 1 and the picture to empty.
    for (auto it = listTag.globalMatch(prepared); it.hasNext();) {
        const QString attrs = it.next().captured(2);
        const QRegularExpressionMatch sm = startAttr.match(attrs);
        const QRegularExpressionMatch im = imageAttr.match(attrs);
        listTags.append({sm.hasMatch() ? sm.captured(1).toInt() : 1,
                         im.hasMatch() ? im.captured(1) : QString()});
    }
    // Lists are collected after normalise(), in order of their first block, and paired with the
    // tags by index; surplus entries on either side are ignored.
    normalise();
    QList<QTextList *> lists;
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next())
        if (QTextList *l = b.textList(); l && !lists.contains(l))
            lists << l;
    for (int i = 0; i < lists.size() && i < listTags.size(); ++i) {
        int styleNo = listStyleNoOf(lists[i]);
        if (!listTags[i].second.isEmpty()) {
            // A picture bullet builds a new bullet style sized from the image file, and
            // findOrAddList supplies its number. An image that does not load gives width and
            // height 0.
            TListStyle look = TListStyle::bulletLook();
            look.kind = ListPicture;
            look.picture = listTags[i].second;
            if (look.picture.startsWith(QLatin1String("file:///"), Qt::CaseInsensitive))
                look.picture = FileUrlToPath(look.picture);
            const QImage img(look.picture);
            look.pictureWidth = img.width();
            look.pictureHeight = img.height();
            look.leftIndent = img.width() + 24 + 10;
            styleNo = m_styles.findOrAddList(look);
        }
        // The list format is always set again, so every list gets its style number and the first
        // number from its tag.
        lists[i]->setFormat(listFormat(styleNo, listTags[i].first));
    }
    m_doc->setUndoRedoEnabled(true);
    m_doc->setModified(false);
}
