/*
 * Colours HTML in the code editor line by line with a small state machine. Each block starts in
 * the state the previous block ended in. Every case formats one run, advances i and may switch
 * state at a tag, quote or comment boundary. The final state is stored for the next block, so an
 * open comment, tag or quoted value continues there. IsKnownTag picks between the tag and
 * unknown-tag formats.
 */
#include "cwHtmlHighlighter.h"

#include <QSet>

namespace {

// Block states carried to the next line.
enum State { sText = 0, sComment = 1, sTag = 2, sDouble = 3, sSingle = 4 };

// Characters allowed in tag and attribute names; ':' and '.' admit prefixed names such as
// xml:lang.
bool NameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')
        || c == QLatin1Char(':') || c == QLatin1Char('.');
}

} // namespace

THtmlHighlighter::THtmlHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
    // m_formats is indexed by Role, so its seven entries follow the Role values; unknown tags
    // share the entity colour.
    m_formats[Text].setForeground(Qt::black);
    m_formats[Tag].setForeground(Qt::blue);
    m_formats[AttrName].setForeground(Qt::red);
    m_formats[AttrValue].setForeground(QColor(0, 0, 128)); // navy
    m_formats[Comment].setForeground(QColor(0, 128, 128)); // teal
    m_formats[Comment].setFontItalic(true);
    m_formats[Entity].setForeground(QColor(128, 128, 0)); // olive
    m_formats[UnknownTag].setForeground(QColor(128, 128, 0));
}

bool THtmlHighlighter::IsKnownTag(const QString &name)
{
    // Built once on the first call and shared by every highlighter; lookups lowercase the name, so
    // "DIV" and "!DOCTYPE" match.
    static const QSet<QString> tags = [] {
        const char *const list[] = {
            "!doctype", "a",        "abbr",       "address",  "area",     "article",  "aside",
            "audio",    "b",        "base",       "basefont", "bdi",      "bdo",      "bgsound",
            "big",      "blink",    "blockquote", "body",     "br",       "button",   "canvas",
            "caption",  "center",   "cite",       "code",     "col",      "colgroup", "data",
            "datalist", "dd",       "del",        "details",  "dfn",      "dialog",   "dir",
            "div",      "dl",       "dt",         "em",       "embed",    "fieldset", "figcaption",
            "figure",   "font",     "footer",     "form",     "frame",    "frameset", "h1",
            "h2",       "h3",       "h4",         "h5",       "h6",       "head",     "header",
            "hr",       "html",     "i",          "iframe",   "img",      "input",    "ins",
            "kbd",      "label",    "legend",     "li",       "link",     "main",     "map",
            "mark",     "marquee",  "menu",       "meta",     "meter",    "nav",      "nobr",
            "noframes", "noscript", "object",     "ol",       "optgroup", "option",   "output",
            "p",        "param",    "picture",    "pre",      "progress", "q",        "s",
            "samp",     "script",   "section",    "select",   "small",    "source",   "span",
            "strike",   "strong",   "style",      "sub",      "summary",  "sup",      "svg",
            "table",    "tbody",    "td",         "template", "textarea", "tfoot",    "th",
            "thead",    "time",     "title",      "tr",       "track",    "tt",       "u",
            "ul",       "var",      "video",      "wbr"};
        QSet<QString> set;
        for (const char *t : list)
            set.insert(QString::fromLatin1(t));
        return set;
    }();
    return tags.contains(name.toLower());
}

void THtmlHighlighter::highlightBlock(const QString &text)
{
    // The first block has no previous state (-1) and starts in text.
    int state = previousBlockState() < 0 ? sText : previousBlockState();
    const int n = int(text.size());
    int i = 0;
    // Formats [from, to) and skips empty runs, so callers can pass ranges that found nothing.
    auto set = [&](int from, int to, Role role) {
        if (to > from)
            setFormat(from, to - from, m_formats[role]);
    };
    while (i < n) {
        switch (state) {
        case sComment: {
            // Searching from i means a comment opened by "<!--" is formatted from its '<'.
            const int end = int(text.indexOf(QLatin1String("-->"), i));
            // Without "-->" the rest of the line is comment, and the state stays sComment for the
            // next line.
            if (end < 0) {
                set(i, n, Comment);
                i = n;
            } else {
                set(i, end + 3, Comment);
                i = end + 3;
                state = sText;
            }
            break;
        }
        case sDouble:
        case sSingle: {
            const QChar quote = state == sDouble ? QLatin1Char('"') : QLatin1Char('\'');
            // Only the matching quote closes the value: an apostrophe inside a double-quoted value
            // stays part of it.
            const int end = int(text.indexOf(quote, i));
            if (end < 0) {
                set(i, n, AttrValue);
                i = n;
            } else {
                set(i, end + 1, AttrValue);
                i = end + 1;
                state = sTag;
            }
            break;
        }
        case sTag: {
            const QChar c = text.at(i);
            // "/>" ends a self-closing tag; a '/' alone falls to the last branch and is skipped
            // unformatted.
            if (c == QLatin1Char('>')
                || (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('>'))) {
                const int len = c == QLatin1Char('>') ? 1 : 2;
                set(i, i + len, Tag);
                i += len;
                state = sText;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                state = c == QLatin1Char('"') ? sDouble : sSingle;
                set(i, i + 1, AttrValue);
                ++i;
            } else if (c == QLatin1Char('=')) {
                set(i, i + 1, Tag);
                ++i;
                // An unquoted value runs to the next blank or '>'.
                if (i < n && text.at(i) != QLatin1Char('"') && text.at(i) != QLatin1Char('\'')
                    && !text.at(i).isSpace()) {
                    // For width=100> the run "100" becomes a value and the '>' is left to end the
                    // tag; after a quote or blank nothing happens here and the loop goes on in the
                    // tag state.
                    int end = i;
                    while (end < n && !text.at(end).isSpace() && text.at(end) != QLatin1Char('>'))
                        ++end;
                    set(i, end, AttrValue);
                    i = end;
                }
            } else if (NameChar(c)) {
                int end = i;
                while (end < n && NameChar(text.at(end)))
                    ++end;
                set(i, end, AttrName);
                i = end;
            } else {
                ++i;
            }
            break;
        }
        default: { // text
            const QChar c = text.at(i);
            if (c == QLatin1Char('<')) {
                // Only switches state without moving i; the comment case then formats from this
                // '<'.
                if (text.mid(i, 4) == QLatin1String("<!--")) {
                    state = sComment;
                    break;
                }
                int end = i + 1;
                // A '/' or '!' after '<' belongs to the tag mark, so "</p>" and "<!doctype" yield
                // the names "p" and "doctype".
                if (end < n
                    && (text.at(end) == QLatin1Char('/') || text.at(end) == QLatin1Char('!')))
                    ++end;
                const int nameStart = end;
                while (end < n && NameChar(text.at(end)))
                    ++end;
                // A '<' not followed by a name, as in "a < b", is plain text.
                if (end == nameStart) {
                    set(i, i + 1, Text);
                    ++i;
                    break;
                }
                QString name = text.mid(nameStart, end - nameStart);
                // Restores the '!' so "!doctype" is looked up as listed.
                if (text.at(nameStart - 1) == QLatin1Char('!'))
                    name.prepend(QLatin1Char('!'));
                set(i, end, IsKnownTag(name) ? Tag : UnknownTag);
                i = end;
                state = sTag;
            } else if (c == QLatin1Char('&')) {
                int end = i + 1;
                while (end < n
                       && (text.at(end).isLetterOrNumber() || text.at(end) == QLatin1Char('#')))
                    ++end;
                // "&amp;" becomes one entity run of five characters; "&;" or a '&' without ';' is
                // formatted as a single text character and scanning goes on after it.
                if (end < n && text.at(end) == QLatin1Char(';') && end > i + 1) {
                    set(i, end + 1, Entity);
                    i = end + 1;
                } else {
                    set(i, i + 1, Text);
                    ++i;
                }
            } else {
                // Plain text runs to the next '<' or '&' so each of those gets its own pass.
                int end = i;
                while (end < n && text.at(end) != QLatin1Char('<')
                       && text.at(end) != QLatin1Char('&'))
                    ++end;
                set(i, end, Text);
                i = end;
            }
            break;
        }
        }
    }
    // When the stored state changes, QSyntaxHighlighter rehighlights the next block too, which is
    // how an open comment spreads down.
    setCurrentBlockState(state);
}
