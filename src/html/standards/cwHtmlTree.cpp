/*
 * Reads HTML fragments with the gumbo HTML5 parser into an owned THtmlNode tree, gives the writers
 * small editing operations on that tree, and writes it back out as HTML text. Parsing goes from
 * ParseHtmlFragment to Convert, which copies gumbo's nodes recursively and flattens nesting past
 * kMaxDepth. Writing goes from SerializeNode or SerializeChildren to Write, which escapes by
 * context and skips or unwraps the writer's own '#' elements. Each node owns its children through
 * unique_ptr and keeps a raw parent pointer that Append, Insert and Unwrap keep in step.
 */
#include "cwHtmlTree.h"

#include <gumbo.h>

#include <QByteArray>
#include <QSet>

namespace {

// Deeper nesting than this is not kept: the children of an element that deep join its parent.
constexpr int kMaxDepth = 256;

QString FromPiece(const char *data, size_t length)
{
    return QString::fromUtf8(data, qsizetype(length));
}

QString TagName(const GumboElement &element)
{
    // Known tags take gumbo's normalized lower-case name; unknown ones are cut out of the original
    // tag text, and an element with no original text becomes a span.
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromLatin1(gumbo_normalized_tagname(element.tag));
    GumboStringPiece piece = element.original_tag;
    if (!piece.data || piece.length == 0)
        return QStringLiteral("span");
    // Narrows the piece from the whole original tag text down to the tag name alone.
    gumbo_tag_from_original_text(&piece);
    return FromPiece(piece.data, piece.length).toLower();
}

void Convert(const GumboNode &from, THtmlNode &to, int depth)
{
    // The document node keeps its children in a different union member than elements and templates
    // do.
    const GumboVector &children
        = from.type == GUMBO_NODE_DOCUMENT ? from.v.document.children : from.v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const GumboNode &node = *static_cast<const GumboNode *>(children.data[i]);
        switch (node.type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            // Whitespace and CDATA become ordinary text nodes, so on writing they are escaped like
            // any other text.
            to.Append(THtmlNode::MakeText(QString::fromUtf8(node.v.text.text)));
            break;
        case GUMBO_NODE_COMMENT: {
            auto comment = std::make_unique<THtmlNode>();
            comment->kind = THtmlNode::Comment;
            comment->text = QString::fromUtf8(node.v.text.text);
            to.Append(std::move(comment));
            break;
        }
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            // Past the depth limit the element itself is left out and its children are converted
            // straight into the current parent at the same depth, so the tree is never deeper than
            // the limit.
            if (depth >= kMaxDepth) {
                Convert(node, to, depth);
                break;
            }
            auto element = THtmlNode::MakeElement(TagName(node.v.element));
            const GumboVector &attributes = node.v.element.attributes;
            for (unsigned a = 0; a < attributes.length; ++a) {
                const auto *attribute = static_cast<const GumboAttribute *>(attributes.data[a]);
                // Names are lower-cased, and only the first attribute of a name is kept.
                const QString name = QString::fromUtf8(attribute->name).toLower();
                if (!element->HasAttr(name))
                    element->attrs.append({name, QString::fromUtf8(attribute->value)});
            }
            Convert(node, *element, depth + 1);
            to.Append(std::move(element));
            break;
        }
        case GUMBO_NODE_DOCUMENT:
            break;
        }
    }
}

bool IsRawTextElement(const QString &tag)
{
    return tag == QLatin1String("script") || tag == QLatin1String("style");
}

// In text, & < and > are escaped and quotes stay; in attribute values, & and " are escaped and < >
// stay, since values are always written in double quotes. A no-break space becomes &nbsp; in both.
QString EscapeText(const QString &text, bool inAttribute)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case 0xa0:
            out += QLatin1String("&nbsp;");
            break;
        case '"':
            if (inAttribute)
                out += QLatin1String("&quot;");
            else
                out += c;
            break;
        case '<':
            if (inAttribute)
                out += c;
            else
                out += QLatin1String("&lt;");
            break;
        case '>':
            if (inAttribute)
                out += c;
            else
                out += QLatin1String("&gt;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Text inside script or style as it stands, except that it cannot end its element early.
QString RawElementText(const QString &tag, const QString &text)
{
    // Example: in a script, "a</SCRIPT>b" becomes "a<\/SCRIPT>b". The search ignores case and
    // resumes at at + 3, just past the inserted "<\/", because the replacement is one character
    // longer.
    QString out = text;
    const QString end = QLatin1String("</") + tag;
    for (qsizetype at = out.indexOf(end, 0, Qt::CaseInsensitive); at >= 0;
         at = out.indexOf(end, at + 3, Qt::CaseInsensitive)) {
        out.replace(at, 2, QLatin1String("<\\/"));
    }
    return out;
}

void Write(const THtmlNode &node, QString &out, int depth);

void WriteChildren(const THtmlNode &node, QString &out, int depth)
{
    for (const auto &child : node.children)
        Write(*child, out, depth + 1);
}

void Write(const THtmlNode &node, QString &out, int depth)
{
    switch (node.kind) {
    case THtmlNode::Text:
        // Text is written raw only when its direct parent is script or style; everywhere else it
        // is escaped.
        if (node.parent && node.parent->kind == THtmlNode::Element
            && IsRawTextElement(node.parent->tag))
            out += RawElementText(node.parent->tag, node.text);
        else
            out += EscapeText(node.text, false);
        return;
    case THtmlNode::Comment: {
        QString text = node.text;
        // A comment cannot hold its own end.
        text.replace(QLatin1String("--"), QLatin1String("- -"));
        // A trailing dash would join the closing "-->" into a longer run of dashes, so a space is
        // put between them.
        if (text.endsWith(QLatin1Char('-')))
            text += QLatin1Char(' ');
        out += QLatin1String("<!--") + text + QLatin1String("-->");
        return;
    }
    // Raw nodes carry ready markup and are written unchanged.
    case THtmlNode::Raw:
        out += node.text;
        return;
    case THtmlNode::Element:
        break;
    }
    // The writer's own elements: "#drop" writes nothing, its children included; any other '#' name
    // writes only its children.
    if (node.tag == QLatin1String("#drop"))
        return;
    if (node.tag.startsWith(QLatin1Char('#'))) {
        WriteChildren(node, out, depth);
        return;
    }
    out += QLatin1Char('<') + node.tag;
    for (const auto &[name, value] : node.attrs) {
        out += QLatin1Char(' ') + name;
        // An empty value writes the bare attribute name, except for alt and value, which are
        // written as ="" so the empty string survives.
        if (!value.isEmpty() || name == QLatin1String("alt") || name == QLatin1String("value"))
            out += QLatin1String("=\"") + EscapeText(value, true) + QLatin1Char('"');
    }
    out += QLatin1Char('>');
    // Void elements get no children and no end tag, even when the tree holds children under them.
    if (IsVoidElement(node.tag))
        return;
    // Past this depth the children are left out but the end tag is still written, so the output
    // stays balanced.
    if (depth < kMaxDepth * 2)
        WriteChildren(node, out, depth);
    out += QLatin1String("</") + node.tag + QLatin1Char('>');
}

} // namespace

std::unique_ptr<THtmlNode> THtmlNode::MakeElement(const QString &tag)
{
    auto node = std::make_unique<THtmlNode>();
    node->kind = Element;
    node->tag = tag;
    return node;
}

std::unique_ptr<THtmlNode> THtmlNode::MakeText(const QString &text)
{
    auto node = std::make_unique<THtmlNode>();
    node->kind = Text;
    node->text = text;
    return node;
}

std::unique_ptr<THtmlNode> THtmlNode::MakeRaw(const QString &markup)
{
    auto node = std::make_unique<THtmlNode>();
    node->kind = Raw;
    node->text = markup;
    return node;
}

bool THtmlNode::HasAttr(const QString &name) const
{
    for (const auto &attr : attrs)
        if (attr.first == name)
            return true;
    return false;
}

QString THtmlNode::Attr(const QString &name) const
{
    for (const auto &attr : attrs)
        if (attr.first == name)
            return attr.second;
    return QString();
}

void THtmlNode::SetAttr(const QString &name, const QString &value)
{
    for (auto &attr : attrs) {
        if (attr.first == name) {
            attr.second = value;
            return;
        }
    }
    attrs.append({name, value});
}

QString THtmlNode::TakeAttr(const QString &name)
{
    for (qsizetype i = 0; i < attrs.size(); ++i) {
        if (attrs.at(i).first == name) {
            const QString value = attrs.at(i).second;
            attrs.removeAt(i);
            return value;
        }
    }
    return QString();
}

THtmlNode *THtmlNode::Append(std::unique_ptr<THtmlNode> child)
{
    // The parent pointer is set here; code that moves children into a vector by itself must set it
    // on its own.
    child->parent = this;
    children.push_back(std::move(child));
    return children.back().get();
}

THtmlNode *THtmlNode::Insert(size_t index, std::unique_ptr<THtmlNode> child)
{
    child->parent = this;
    // An index past the end appends: with three children, index 10 inserts at 3.
    index = std::min(index, children.size());
    children.insert(children.begin() + qsizetype(index), std::move(child));
    return children[index].get();
}

size_t THtmlNode::IndexInParent() const
{
    // Returns 0 for the first child, and also for a node with no parent or one not found among its
    // parent's children, so 0 alone does not prove the node is first.
    if (!parent)
        return 0;
    for (size_t i = 0; i < parent->children.size(); ++i)
        if (parent->children[i].get() == this)
            return i;
    return 0;
}

void THtmlNode::Unwrap()
{
    THtmlNode *owner = parent;
    if (!owner)
        return;
    const size_t at = IndexInParent();
    // The children are moved out before the erase, because erasing from the owner destroys this
    // node and its members; after that only the locals owner, at and moved are used.
    std::vector<std::unique_ptr<THtmlNode>> moved = std::move(children);
    children.clear();
    owner->children.erase(owner->children.begin() + qsizetype(at)); // destroys this
    size_t index = at;
    // The children go in at this node's old position, in their own order, with their parent
    // pointers moved to the owner.
    for (auto &child : moved) {
        child->parent = owner;
        owner->children.insert(owner->children.begin() + qsizetype(index++), std::move(child));
    }
}

QString THtmlNode::TextContent() const
{
    // Only Text nodes contribute: comments and raw markup have no children and add nothing.
    if (kind == Text)
        return text;
    QString all;
    for (const auto &child : children)
        all += child->TextContent();
    return all;
}

QString EscapeMarkup(const QString &text)
{
    QString out = text;
    // The ampersand is replaced first, so the ampersands of the entities added after it are not
    // escaped again.
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return out;
}

bool IsVoidElement(const QString &tag)
{
    static const QSet<QString> voids
        = {QStringLiteral("area"),    QStringLiteral("base"),  QStringLiteral("br"),
           QStringLiteral("col"),     QStringLiteral("embed"), QStringLiteral("hr"),
           QStringLiteral("img"),     QStringLiteral("input"), QStringLiteral("link"),
           QStringLiteral("meta"),    QStringLiteral("param"), QStringLiteral("source"),
           QStringLiteral("track"),   QStringLiteral("wbr"),   QStringLiteral("basefont"),
           QStringLiteral("bgsound"), QStringLiteral("frame"), QStringLiteral("keygen")};
    return voids.contains(tag);
}

std::unique_ptr<THtmlNode> ParseHtmlFragment(const QString &html)
{
    auto root = THtmlNode::MakeElement(QStringLiteral("#fragment"));
    // Empty input returns an empty fragment without running the parser.
    if (html.isEmpty())
        return root;
    const QByteArray bytes = html.toUtf8();
    GumboOptions options = kGumboDefaultOptions;
    // The fragment is parsed as if inside a body element, following the HTML5 fragment algorithm.
    options.fragment_context = GUMBO_TAG_BODY;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    options.max_errors = 0; // the writer needs no error list
    GumboOutput *output
        = gumbo_parse_with_options(&options, bytes.constData(), size_t(bytes.size()));
    if (output && output->root)
        Convert(*output->root, *root, 0);
    // The output is freed with the same options it was parsed with; the converted tree holds only
    // its own copied strings.
    if (output)
        gumbo_destroy_output(&options, output);
    return root;
}

QString SerializeChildren(const THtmlNode &node)
{
    QString out;
    // Depth starts at 0 for the node itself, so its children are written at depth 1, as through
    // SerializeNode.
    WriteChildren(node, out, 0);
    return out;
}

QString SerializeNode(const THtmlNode &node)
{
    QString out;
    Write(node, out, 0);
    return out;
}
