#include "cwObsoleteMarkup.h"

#include <gumbo.h>

#include <QByteArray>
#include <QList>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// The parser's time grows with the text times its nesting depth: deeply nested markup from a
// project someone sent could keep the check busy for minutes. Only this much of each piece is
// read; what it finds there is what the whole piece holds at that point.
constexpr qsizetype kMostRead = 128 * 1024;

// One parse of a text as the content of an element of the given kind.
class TParse
{
public:
    TParse(const QByteArray &text, GumboTag context)
    {
        m_options = kGumboDefaultOptions;
        m_options.fragment_context = context;
        m_options.max_errors = 0; // only the tree is wanted
        m_output = gumbo_parse_with_options(&m_options, text.constData(), size_t(text.size()));
    }
    ~TParse() { gumbo_destroy_output(&m_options, m_output); }
    TParse(const TParse &) = delete;
    TParse &operator=(const TParse &) = delete;

    // Calls visit for every node, parents before children, without recursion (typed HTML may
    // nest as deep as it likes).
    template<typename Visit> void Walk(Visit visit) const
    {
        std::vector<const GumboNode *> pending {m_output->document};
        while (!pending.empty()) {
            const GumboNode *node = pending.back();
            pending.pop_back();
            visit(*node);
            const GumboVector *children = nullptr;
            if (node->type == GUMBO_NODE_DOCUMENT)
                children = &node->v.document.children;
            else if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE)
                children = &node->v.element.children;
            if (!children)
                continue;
            for (unsigned i = children->length; i > 0; --i)
                pending.push_back(static_cast<const GumboNode *>(children->data[i - 1]));
        }
    }

private:
    GumboOptions m_options;
    GumboOutput *m_output = nullptr;
};

bool IsHtmlElement(const GumboNode &node)
{
    return (node.type == GUMBO_NODE_ELEMENT || node.type == GUMBO_NODE_TEMPLATE)
        && node.v.element.tag_namespace == GUMBO_NAMESPACE_HTML;
}

QString NameOf(GumboTag tag)
{
    return QString::fromLatin1(gumbo_normalized_tagname(tag));
}

// The HTML Living Standard's list of obsolete elements.
const QStringList &ObsoleteElementNames()
{
    static const QStringList names {
        "applet",  "acronym",  "basefont", "bgsound",  "big",     "blink",    "center",
        "dir",     "font",     "frame",    "frameset", "isindex", "keygen",   "listing",
        "marquee", "menuitem", "nextid",   "nobr",     "noembed", "noframes", "plaintext",
        "rb",      "rtc",      "spacer",   "strike",   "tt",      "xmp"};
    return names;
}

} // namespace

QStringList ObsoleteElements(const QString &html)
{
    static const QSet<QString> obsolete(ObsoleteElementNames().cbegin(),
                                        ObsoleteElementNames().cend());
    const QByteArray text = html.toUtf8().left(kMostRead);
    QList<std::pair<size_t, QString>> found; // where in the text, which element

    // The page's content as a browser builds it. A browser rewrites <isindex> into a small
    // form; the parser marks what it made so.
    const TParse body(text, GUMBO_TAG_BODY);
    QList<std::pair<size_t, size_t>> rawText; // text the parser did not read as markup
    body.Walk([&](const GumboNode &node) {
        if (node.type == GUMBO_NODE_TEXT || node.type == GUMBO_NODE_CDATA
            || node.type == GUMBO_NODE_WHITESPACE || node.type == GUMBO_NODE_COMMENT) {
            const GumboText &t = node.v.text;
            if (t.original_text.data)
                rawText.append({t.start_pos.offset, t.start_pos.offset + t.original_text.length});
            return;
        }
        if (!IsHtmlElement(node))
            return;
        const GumboElement &element = node.v.element;
        if (node.parse_flags & GUMBO_INSERTION_FROM_ISINDEX)
            found.append({element.start_pos.offset, QStringLiteral("isindex")});
        else if (obsolete.contains(NameOf(element.tag)))
            found.append({element.start_pos.offset, NameOf(element.tag)});
    });

    // Frames: a page's content drops <frame> and <frameset>, so they are looked for in a
    // second reading as the content of a frameset. That reading does not know where scripts
    // and the like begin, so what the first reading took for text does not count.
    std::sort(rawText.begin(), rawText.end());
    const TParse frames(text, GUMBO_TAG_FRAMESET);
    frames.Walk([&](const GumboNode &node) {
        if (!IsHtmlElement(node) || !node.v.element.original_tag.data)
            return;
        const GumboTag tag = node.v.element.tag;
        if (tag != GUMBO_TAG_FRAME && tag != GUMBO_TAG_FRAMESET)
            return;
        const size_t at = node.v.element.start_pos.offset;
        // The last stretch of text starting at or before the tag (stretches do not overlap).
        auto after
            = std::upper_bound(rawText.cbegin(), rawText.cend(), at,
                               [](size_t offset, const auto &r) { return offset < r.first; });
        const bool inText = after != rawText.cbegin() && at < std::prev(after)->second;
        if (!inText)
            found.append({at, NameOf(tag)});
    });

    std::stable_sort(found.begin(), found.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList names;
    for (const auto &entry : found)
        if (!names.contains(entry.second))
            names.append(entry.second);
    return names;
}
