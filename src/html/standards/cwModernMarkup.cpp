/*
 * Rewrites obsolete presentational HTML in a THtmlNode tree into current elements and CSS. Old
 * tags become div, span, s, abbr, ul or pre, some are dropped, marquees become CSS animations, and
 * presentation attributes become declarations. Modernize walks the tree parents first and calls
 * Element on each element, which collects the node's attributes into a declaration string;
 * AddClassStyle hands that string to m_styles for a class name and adds it to the node's classes.
 * Table and Marquee handle their own attributes, and Marquee also adds keyframe rules to m_styles.
 * Ids given out are recorded in m_ids, which Modernize does not clear, so ids stay unique across
 * every tree passed to the same modernizer.
 */
#include "cwModernMarkup.h"

#include "cwHtmlTree.h"
#include "cwPageStyles.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

bool IsOneOf(const QString &tag, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        if (tag == QLatin1String(name))
            return true;
    return false;
}

// A length attribute as CSS: "120" gives "120px", "50%" stays; anything else is empty.
QString CssLength(const QString &value)
{
    // Examples: "120" and " 120px " give "120px", "12.5" gives "12.5px", "50%" stays "50%", and
    // "-3", "abc" and "x%" give empty.
    const QString text = value.trimmed();
    if (text.isEmpty())
        return QString();
    if (text.endsWith(QLatin1Char('%'))) {
        bool ok = false;
        text.chopped(1).toDouble(&ok);
        return ok ? text : QString();
    }
    QString number = text;
    if (number.endsWith(QLatin1String("px"), Qt::CaseInsensitive))
        number.chop(2);
    bool ok = false;
    const double pixels = number.toDouble(&ok);
    if (!ok || pixels < 0)
        return QString();
    return QString::number(pixels) + QLatin1String("px");
}

// A colour attribute as CSS: names and #rrggbb stay; bare hex digits get their '#'.
QString CssColour(const QString &value)
{
    // Examples: "ff0000" gets its '#', while "#ff0000" and "red" stay as they are.
    QString text = value.trimmed();
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{6}$"));
    if (hex.match(text).hasMatch())
        text.prepend(QLatin1Char('#'));
    // Any character other than letters, digits and '#' empties the result, so "rgb(1,2,3)" or a
    // value holding ';' never reaches a declaration.
    for (const QChar c : text)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('#')))
            return QString();
    return text;
}

QString Declaration(const char *property, const QString &value)
{
    // An empty value gives no declaration at all, so callers can add the result of a failed
    // conversion without checking it.
    return value.isEmpty()
        ? QString()
        : QString::fromLatin1(property) + QLatin1Char(':') + value + QLatin1Char(';');
}

bool IsNonNegativeInteger(const QString &value)
{
    // Digits only: "100" passes; "100px", "50%", "-1" and "" do not.
    if (value.isEmpty())
        return false;
    for (const QChar c : value)
        if (!c.isDigit())
            return false;
    return true;
}

// A font family list for CSS: each name quoted unless it is a generic family.
QString FontFamily(const QString &faces)
{
    static const QStringList generic
        = {QStringLiteral("serif"), QStringLiteral("sans-serif"), QStringLiteral("monospace"),
           QStringLiteral("cursive"), QStringLiteral("fantasy")};
    QStringList names;
    // Example: Arial, "Times New Roman", Serif gives "Arial","Times New Roman",serif. Quotes and
    // backslashes are removed from each name, so a name cannot end its own quoting.
    for (QString face : faces.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        face = face.trimmed();
        face.remove(QLatin1Char('"'));
        face.remove(QLatin1Char('\''));
        face.remove(QLatin1Char('\\'));
        if (face.isEmpty())
            continue;
        names.append(generic.contains(face.toLower()) ? face.toLower()
                                                      : QLatin1Char('"') + face + QLatin1Char('"'));
    }
    return names.join(QLatin1Char(','));
}

QString VerticalAlign(const QString &value)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("top") || v == QLatin1String("middle") || v == QLatin1String("bottom")
        || v == QLatin1String("baseline"))
        return v;
    if (v == QLatin1String("center"))
        return QStringLiteral("middle");
    return QString();
}

QString TextAlign(const QString &value)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("left") || v == QLatin1String("right") || v == QLatin1String("center")
        || v == QLatin1String("justify"))
        return v;
    if (v == QLatin1String("middle"))
        return QStringLiteral("center");
    return QString();
}

// The declarations for align on a picture, object or frame.
QString ReplacedAlign(const QString &value)
{
    // Left and right become floats with a small margin on the side facing the text, the other
    // known values map to a vertical alignment, and unknown ones map to nothing.
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("left"))
        return QStringLiteral("float:left; margin-right:3px;");
    if (v == QLatin1String("right"))
        return QStringLiteral("float:right; margin-left:3px;");
    if (v == QLatin1String("middle") || v == QLatin1String("absmiddle")
        || v == QLatin1String("center"))
        return QStringLiteral("vertical-align:middle;");
    if (v == QLatin1String("top") || v == QLatin1String("texttop"))
        return QStringLiteral("vertical-align:top;");
    if (v == QLatin1String("bottom") || v == QLatin1String("absbottom")
        || v == QLatin1String("baseline"))
        return QStringLiteral("vertical-align:baseline;");
    return QString();
}

bool HoldsBlocks(const THtmlNode &node)
{
    // Only direct element children count, except that a nested font is searched too, since it may
    // itself become a div.
    for (const auto &child : node.children) {
        if (child->kind != THtmlNode::Element)
            continue;
        if (IsOneOf(child->tag,
                    {"div",    "p",      "table",   "ul",      "ol",       "dl",         "h1",
                     "h2",     "h3",     "h4",      "h5",      "h6",       "blockquote", "pre",
                     "hr",     "center", "form",    "address", "fieldset", "listing",    "xmp",
                     "dir",    "menu",   "marquee", "section", "article",  "nav",        "header",
                     "footer", "aside",  "figure",  "main"}))
            return true;
        // A font inside a font passes its blocks on.
        if (child->tag == QLatin1String("font") && HoldsBlocks(*child))
            return true;
    }
    return false;
}

bool IsInHead(const THtmlNode &node)
{
    // Walks up through every ancestor, so a style anywhere below body, however deep, is not in the
    // head.
    for (const THtmlNode *up = node.parent; up; up = up->parent)
        if (up->IsElement("head"))
            return true;
    return false;
}

// An object that passes its settings as parameters (obsolete) becomes an embed of the same
// type and file with the parameters as attributes; false when it names no file.
bool ObjectToEmbed(THtmlNode &node)
{
    // Parameter names are trimmed and lower-cased; values are kept as written.
    QList<std::pair<QString, QString>> params;
    for (const auto &child : node.children)
        if (child->IsElement("param"))
            params.append({child->Attr(QStringLiteral("name")).trimmed().toLower(),
                           child->Attr(QStringLiteral("value"))});
    // An object without parameters is left unchanged and handled as an object by Element.
    if (params.isEmpty())
        return false;
    // The data attribute wins; otherwise the first of movie, src, filename or url, in parameter
    // order, gives the file.
    QString source = node.Attr(QStringLiteral("data"));
    for (const auto &[name, value] : params)
        if (source.isEmpty()
            && (name == QLatin1String("movie") || name == QLatin1String("src")
                || name == QLatin1String("filename") || name == QLatin1String("url")))
            source = value;
    if (source.isEmpty()) {
        // Nothing to show: the parameters go, the fallback content stays.
        std::erase_if(node.children, [](const auto &child) { return child->IsElement("param"); });
        // With no type or data either, the object becomes "#unwrap", so only its fallback content
        // is written.
        if (!node.HasAttr(QStringLiteral("type")) && !node.HasAttr(QStringLiteral("data")))
            node.tag = QStringLiteral("#unwrap");
        return false;
    }
    node.tag = QStringLiteral("embed");
    // The fallback content is dropped, since an embed is a void element and would not write it.
    node.children.clear();
    QList<std::pair<QString, QString>> attrs;
    attrs.append({QStringLiteral("src"), source});
    for (const char *name : {"type", "width", "height", "id", "class", "style", "title"}) {
        const QString key = QString::fromLatin1(name);
        if (node.HasAttr(key))
            attrs.append({key, node.Attr(key)});
    }
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_.-]*$"));
    for (const auto &[name, value] : params) {
        const bool taken = std::any_of(attrs.cbegin(), attrs.cend(),
                                       [&name](const auto &attr) { return attr.first == name; });
        // A parameter becomes an attribute only when its name is plain, not already set, and not
        // one of the excluded names. Example: params movie=a.swf and quality=high give an embed
        // with src=a.swf and quality=high.
        if (!taken && plain.match(name).hasMatch() && name != QLatin1String("movie")
            && name != QLatin1String("filename") && name != QLatin1String("url")
            && name != QLatin1String("name") && name != QLatin1String("hidden"))
            attrs.append({name, value});
    }
    node.attrs = attrs;
    return true;
}

int MarqueeNumber(const THtmlNode &node, const char *name, int fallback)
{
    bool ok = false;
    const int value = node.Attr(QString::fromLatin1(name)).trimmed().toInt(&ok);
    // A value that is not an integer, such as "50%" or "", gives the fallback.
    return ok ? value : fallback;
}

} // namespace

QString FontSizeKeyword(const QString &size)
{
    static const char *const keywords[]
        = {"x-small", "small", "medium", "large", "x-large", "xx-large", "xxx-large"};
    QString text = size.trimmed();
    if (text.isEmpty())
        return QString();
    int relative = 0;
    if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) {
        relative = text.startsWith(QLatin1Char('+')) ? 1 : -1;
        text.remove(0, 1);
    }
    bool ok = false;
    int value = text.toInt(&ok);
    if (!ok)
        return QString();
    // Sizes 1 to 7 index the keywords, and a signed size is relative to 3. Examples: "3" gives
    // medium, "+2" gives 5 (x-large), "-1" gives 2 (small), and "9" clamps to 7 (xxx-large).
    if (relative != 0)
        value = 3 + relative * value;
    value = std::clamp(value, 1, 7);
    return QString::fromLatin1(keywords[value - 1]);
}

QString TModernizer::TakeId(const QString &wanted)
{
    // Example: with "box" and "box-2" taken, "box" gives "box-3". The chosen id is recorded, so
    // later calls avoid it too.
    QString id = wanted.isEmpty() ? QStringLiteral("qm-id") : wanted;
    if (m_ids.contains(id)) {
        int n = 2;
        while (m_ids.contains(wanted + QLatin1Char('-') + QString::number(n)))
            ++n;
        id = wanted + QLatin1Char('-') + QString::number(n);
    }
    m_ids.insert(id);
    return id;
}

void TModernizer::Modernize(THtmlNode &root)
{
    ForEachElement(root, [this](THtmlNode &node) { Element(node); });
    // Claims hold for one tree: its nodes go with it, and their addresses are reused.
    m_claimed.clear();
}

void TModernizer::AddClassStyle(THtmlNode &node, const QString &declarations)
{
    // Whitespace-only declarations add no class; otherwise m_styles names a class for these
    // declarations, and the name is appended to the node's existing classes.
    if (declarations.trimmed().isEmpty())
        return;
    const QString name = m_styles.ClassFor(declarations);
    const QString classes = node.Attr(QStringLiteral("class")).trimmed();
    node.SetAttr(QStringLiteral("class"),
                 classes.isEmpty() ? name : classes + QLatin1Char(' ') + name);
}

void TModernizer::ConvertNameToId(THtmlNode &node)
{
    // The name is removed in every case. It becomes the id only when the node has no id and the
    // name is not already taken; otherwise it is lost.
    const QString name = node.TakeAttr(QStringLiteral("name"));
    if (name.isEmpty() || node.HasAttr(QStringLiteral("id")))
        return;
    // An anchor keeps its name as its id (links to it name it); a taken one cannot be kept.
    if (!m_ids.contains(name)) {
        m_ids.insert(name);
        node.SetAttr(QStringLiteral("id"), name);
    }
}

void TModernizer::Element(THtmlNode &node)
{
    // Runs before the tag is read, so a converted object is handled as an embed below, and one
    // turned into "#unwrap" stops at the next check.
    if (node.tag == QLatin1String("object"))
        ObjectToEmbed(node);
    const QString tag = node.tag;
    // Elements named by the writer, such as "#drop", "#unwrap" and "#fragment", take no changes.
    if (tag.startsWith(QLatin1Char('#')))
        return;
    // Claimed nodes keep their id as it is and do not register it here. Example: id="my box"
    // becomes "my_box", or "my_box-2" when "my_box" is already taken.
    if (node.HasAttr(QStringLiteral("id")) && !m_claimed.contains(&node)) {
        QString id = node.Attr(QStringLiteral("id"));
        // An id is one word; an empty one is none.
        for (QChar &c : id)
            if (c.isSpace())
                c = QLatin1Char('_');
        node.SetAttr(QStringLiteral("id"), id);
        if (id.isEmpty())
            node.TakeAttr(QStringLiteral("id"));
        else if (m_ids.contains(id))
            node.SetAttr(QStringLiteral("id"), TakeId(id));
        else
            m_ids.insert(id);
    }
    // Attributes no current browser or checker takes, on any element.
    for (const char *name : {"language", "datasrc", "datafld", "dataformatas"})
        node.TakeAttr(QString::fromLatin1(name));
    if (node.HasAttr(QStringLiteral("style"))) {
        // CleanDeclarations decides what stays; when nothing does, the attribute is removed rather
        // than written empty.
        const QString style = CleanDeclarations(node.Attr(QStringLiteral("style")));
        if (style.isEmpty())
            node.TakeAttr(QStringLiteral("style"));
        else
            node.SetAttr(QStringLiteral("style"), style);
    }

    QString css;
    if (tag == QLatin1String("font")) {
        // A font around blocks was a block itself; a span may not hold them.
        node.tag = HoldsBlocks(node) ? QStringLiteral("div") : QStringLiteral("span");
        css += Declaration("font-family", FontFamily(node.TakeAttr(QStringLiteral("face"))));
        // Example: size="+1" gives font-size:large.
        css += Declaration("font-size", FontSizeKeyword(node.TakeAttr(QStringLiteral("size"))));
        css += Declaration("color", CssColour(node.TakeAttr(QStringLiteral("color"))));
        node.TakeAttr(QStringLiteral("point-size"));
    } else if (tag == QLatin1String("center")) {
        node.tag = QStringLiteral("div");
        const QString classes = node.Attr(QStringLiteral("class")).trimmed();
        node.SetAttr(QStringLiteral("class"),
                     classes.isEmpty() ? QStringLiteral("qm-center")
                                       : classes + QLatin1String(" qm-center"));
    } else if (tag == QLatin1String("strike")) {
        node.tag = QStringLiteral("s");
    } else if (tag == QLatin1String("tt")) {
        node.tag = QStringLiteral("span");
        css += QLatin1String("font-family:monospace;");
    } else if (tag == QLatin1String("big")) {
        node.tag = QStringLiteral("span");
        css += QLatin1String("font-size:larger;");
    } else if (tag == QLatin1String("nobr")) {
        node.tag = QStringLiteral("span");
        css += QLatin1String("white-space:nowrap;");
    } else if (tag == QLatin1String("blink") || tag == QLatin1String("spacer")) {
        node.tag = QStringLiteral("span");
    } else if (tag == QLatin1String("acronym")) {
        node.tag = QStringLiteral("abbr");
    } else if (tag == QLatin1String("dir") || tag == QLatin1String("menu")) {
        node.tag = QStringLiteral("ul");
    } else if (IsOneOf(tag, {"listing", "xmp", "plaintext"})) {
        node.tag = QStringLiteral("pre");
    } else if (IsOneOf(tag,
                       {"basefont", "bgsound", "noembed", "noframes", "isindex", "keygen", "nextid",
                        "applet", "frame", "frameset"})) {
        // Dropped elements return before any attribute work, and "#drop" also keeps their whole
        // content from being written.
        node.tag = QStringLiteral("#drop");
        return;
    } else if (tag == QLatin1String("marquee")) {
        // Marquee writes its own classes and returns, so the presentation attributes below are not
        // turned into CSS for it.
        Marquee(node);
        return;
    } else if (tag == QLatin1String("table")) {
        // The table's own declarations join those built from its align, bgcolor and background
        // below.
        css += Table(node);
    }

    // Presentation attributes.
    const QString align = node.TakeAttr(QStringLiteral("align"));
    // The alignment is read against the tag after renaming, so a font that became a div gets
    // text-align; a legend loses its align with no replacement.
    if (!align.isEmpty()) {
        if (IsOneOf(node.tag, {"img", "object", "embed", "iframe", "input", "applet"})) {
            css += ReplacedAlign(align);
        } else if (node.tag == QLatin1String("table")) {
            const QString v = align.trimmed().toLower();
            // A centred table is centred by auto margins; left or right floats it.
            if (v == QLatin1String("center"))
                css += QLatin1String("margin-left:auto; margin-right:auto;");
            else if (v == QLatin1String("left") || v == QLatin1String("right"))
                css += QLatin1String("float:") + v + QLatin1Char(';');
        } else if (node.tag == QLatin1String("hr")) {
            const QString v = align.trimmed().toLower();
            // An hr is pushed to one side by an auto margin on the other.
            if (v == QLatin1String("left"))
                css += QLatin1String("margin-left:0; margin-right:auto;");
            else if (v == QLatin1String("right"))
                css += QLatin1String("margin-left:auto; margin-right:0;");
        } else if (node.tag == QLatin1String("caption")) {
            const QString v = align.trimmed().toLower();
            // On a caption, bottom moves the caption below the table; other values align its text.
            if (v == QLatin1String("bottom"))
                css += QLatin1String("caption-side:bottom;");
            else
                css += Declaration("text-align", TextAlign(v));
        } else if (node.tag != QLatin1String("legend")) {
            css += Declaration("text-align", TextAlign(align));
        }
    }
    // valign is removed from every element and gives a declaration only for top, middle, center,
    // bottom and baseline.
    css += Declaration("vertical-align", VerticalAlign(node.TakeAttr(QStringLiteral("valign"))));
    if (IsOneOf(node.tag, {"body", "table", "tr", "td", "th", "thead", "tbody", "tfoot"})) {
        css += Declaration("background-color", CssColour(node.TakeAttr(QStringLiteral("bgcolor"))));
        // CssUrl formats the trimmed value; an empty or blank background adds nothing.
        const QString background = node.TakeAttr(QStringLiteral("background"));
        if (!background.trimmed().isEmpty())
            css += QLatin1String("background-image:") + CssUrl(background.trimmed())
                + QLatin1Char(';');
    }
    // Cell sizes always move to CSS, integer or not, unlike pictures below, which keep integer
    // sizes as attributes.
    if (IsOneOf(node.tag, {"td", "th"})) {
        if (node.HasAttr(QStringLiteral("nowrap"))) {
            node.TakeAttr(QStringLiteral("nowrap"));
            css += QLatin1String("white-space:nowrap;");
        }
        css += Declaration("width", CssLength(node.TakeAttr(QStringLiteral("width"))));
        css += Declaration("height", CssLength(node.TakeAttr(QStringLiteral("height"))));
        // abbr and scope are still valid on header cells.
        for (const char *name : {"axis", "char", "charoff", "bordercolor"})
            node.TakeAttr(QString::fromLatin1(name));
        if (node.tag == QLatin1String("td")) {
            node.TakeAttr(QStringLiteral("abbr"));
            node.TakeAttr(QStringLiteral("scope"));
        }
    } else if (IsOneOf(node.tag, {"tr", "thead", "tbody", "tfoot", "col", "colgroup"})) {
        // Covers both col and colgroup.
        if (node.tag.startsWith(QLatin1String("col")))
            css += Declaration("width", CssLength(node.TakeAttr(QStringLiteral("width"))));
        css += Declaration("height", CssLength(node.TakeAttr(QStringLiteral("height"))));
        for (const char *name : {"char", "charoff", "bordercolor"})
            node.TakeAttr(QString::fromLatin1(name));
    } else if (node.tag == QLatin1String("hr")) {
        const QString size = node.TakeAttr(QStringLiteral("size")).trimmed();
        const QString colour = CssColour(node.TakeAttr(QStringLiteral("color")));
        const bool noshade = node.HasAttr(QStringLiteral("noshade"));
        node.TakeAttr(QStringLiteral("noshade"));
        css += Declaration("width", CssLength(node.TakeAttr(QStringLiteral("width"))));
        bool ok = false;
        const int pixels = size.toInt(&ok);
        // Example: size="5" color="red" gives a red bar 5px high, and noshade alone gives a gray
        // bar 2px high. A size of 0 or less with colour gives 1px, and a shaded size="5" gives
        // height:3px.
        if (!colour.isEmpty() || noshade) {
            // A coloured or unshaded rule is a solid bar of its height.
            css += QLatin1String("border:none; background-color:")
                + (colour.isEmpty() ? QStringLiteral("gray") : colour) + QLatin1Char(';');
            if (!colour.isEmpty())
                css += QLatin1String("color:") + colour + QLatin1Char(';');
            css += QLatin1String("height:") + QString::number(ok ? std::max(pixels, 1) : 2)
                + QLatin1String("px;");
        } else if (ok && pixels > 0) {
            // A shaded rule: its border is the bevel, the height in between.
            css += QLatin1String("height:") + QString::number(std::max(pixels - 2, 0))
                + QLatin1String("px;");
        }
    } else if (node.tag == QLatin1String("img") || node.tag == QLatin1String("input")) {
        const QString border = node.TakeAttr(QStringLiteral("border")).trimmed();
        bool ok = false;
        const int width = border.toInt(&ok);
        // Only a positive integer border gives CSS; border="0" or a bad value is just removed.
        if (ok && width > 0)
            css += QLatin1String("border:") + QString::number(width) + QLatin1String("px solid;");
        // One length applies to both sides: hspace="10" gives margin-left:10px;
        // margin-right:10px;.
        const QString hspace = CssLength(node.TakeAttr(QStringLiteral("hspace")));
        if (!hspace.isEmpty())
            css += QLatin1String("margin-left:") + hspace + QLatin1String("; margin-right:")
                + hspace + QLatin1Char(';');
        const QString vspace = CssLength(node.TakeAttr(QStringLiteral("vspace")));
        if (!vspace.isEmpty())
            css += QLatin1String("margin-top:") + vspace + QLatin1String("; margin-bottom:")
                + vspace + QLatin1Char(';');
        for (const char *name : {"width", "height"}) {
            const QString key = QString::fromLatin1(name);
            if (!node.HasAttr(key))
                continue;
            const QString value = node.Attr(key).trimmed();
            // Integer sizes stay as trimmed attributes, and others move to CSS. Example:
            // width="100" stays, width="50%" becomes width:50%, and width="auto" is dropped
            // because CssLength gives nothing.
            if (IsNonNegativeInteger(value)) {
                node.SetAttr(key, value);
            } else {
                node.TakeAttr(key);
                css += Declaration(name, CssLength(value));
            }
        }
        for (const char *name : {"longdesc", "lowsrc", "dynsrc", "loop", "start", "galleryimg"})
            node.TakeAttr(QString::fromLatin1(name));
        if (node.tag == QLatin1String("img")) {
            ConvertNameToId(node);
            // An empty alt is added when it is missing, and Write keeps it as alt="" even though
            // the value is empty.
            if (!node.HasAttr(QStringLiteral("alt")))
                node.SetAttr(QStringLiteral("alt"), QString());
        } else if (node.Attr(QStringLiteral("type"))
                           .compare(QLatin1String("image"), Qt::CaseInsensitive)
                       == 0
                   && node.Attr(QStringLiteral("alt")).trimmed().isEmpty()) {
            // A picture button needs a text; its field name or value is the best there is.
            QString text = node.Attr(QStringLiteral("value")).trimmed();
            if (text.isEmpty())
                text = node.Attr(QStringLiteral("name")).trimmed();
            // Example: with neither a value nor a name, the alt is "Submit".
            node.SetAttr(QStringLiteral("alt"), text.isEmpty() ? QStringLiteral("Submit") : text);
        }
    } else if (node.tag == QLatin1String("a")) {
        ConvertNameToId(node);
        for (const char *name : {"charset", "coords", "shape", "rev", "methods", "urn"})
            node.TakeAttr(QString::fromLatin1(name));
    } else if (node.tag == QLatin1String("iframe")) {
        const QString frameBorder = node.TakeAttr(QStringLiteral("frameborder")).trimmed();
        // Only "0" or "no", in any case, removes the frame's border; other values are just
        // dropped.
        if (frameBorder == QLatin1String("0")
            || frameBorder.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
            css += QLatin1String("border:none;");
        const QString scrolling = node.TakeAttr(QStringLiteral("scrolling")).trimmed().toLower();
        if (scrolling == QLatin1String("no"))
            css += QLatin1String("overflow:hidden;");
        // A frame's name stays: it is the target of links.
        for (const char *name :
             {"marginwidth", "marginheight", "allowtransparency", "longdesc", "hspace", "vspace"})
            node.TakeAttr(QString::fromLatin1(name));
        // Same rule as for pictures: integer sizes stay as attributes, other present values move
        // to CSS.
        for (const char *name : {"width", "height"}) {
            const QString key = QString::fromLatin1(name);
            const QString value = node.Attr(key).trimmed();
            if (node.HasAttr(key) && !IsNonNegativeInteger(value)) {
                node.TakeAttr(key);
                css += Declaration(name, CssLength(value));
            }
        }
    } else if (node.tag == QLatin1String("object")) {
        for (const char *name : {"classid", "codebase", "codetype", "archive", "declare", "standby",
                                 "border", "hspace", "vspace"})
            node.TakeAttr(QString::fromLatin1(name));
        // A type of application/x-oleobject is removed; any other type is kept.
        if (node.Attr(QStringLiteral("type"))
                .compare(QLatin1String("application/x-oleobject"), Qt::CaseInsensitive)
            == 0)
            node.TakeAttr(QStringLiteral("type"));
        ConvertNameToId(node);
    } else if (node.tag == QLatin1String("param")) {
        node.TakeAttr(QStringLiteral("type"));
        node.TakeAttr(QStringLiteral("valuetype"));
    } else if (node.tag == QLatin1String("embed")) {
        ConvertNameToId(node);
        for (const char *name : {"hspace", "vspace"})
            node.TakeAttr(QString::fromLatin1(name));
        // hidden="false" is removed; any other value becomes the bare attribute, which Write
        // outputs without a value.
        if (node.HasAttr(QStringLiteral("hidden"))) {
            const QString hidden = node.Attr(QStringLiteral("hidden")).trimmed().toLower();
            if (hidden == QLatin1String("false"))
                node.TakeAttr(QStringLiteral("hidden"));
            else
                node.SetAttr(QStringLiteral("hidden"), QString());
        }
        for (const char *name : {"width", "height"}) {
            const QString key = QString::fromLatin1(name);
            const QString value = node.Attr(key).trimmed();
            if (node.HasAttr(key) && !IsNonNegativeInteger(value)) {
                node.TakeAttr(key);
                css += Declaration(name, CssLength(value));
            }
        }
        // Any other attribute is allowed on embed when its name is plain XML.
        static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_.-]*$"));
        // Runs backwards so that removing an entry does not shift the ones still to be checked.
        for (qsizetype i = node.attrs.size() - 1; i >= 0; --i)
            if (!plain.match(node.attrs.at(i).first).hasMatch())
                node.attrs.removeAt(i);
    } else if (node.tag == QLatin1String("script")) {
        const QString type = node.Attr(QStringLiteral("type")).trimmed().toLower();
        // Only the JavaScript types are removed, since a script without a type runs as JavaScript;
        // other types stay.
        if (type == QLatin1String("text/javascript") || type == QLatin1String("javascript"))
            node.TakeAttr(QStringLiteral("type"));
        node.TakeAttr(QStringLiteral("charset"));
        node.TakeAttr(QStringLiteral("event"));
        node.TakeAttr(QStringLiteral("for"));
    } else if (node.tag == QLatin1String("style")) {
        // Style sheets belong in the head: the page writer moves them there.
        if (m_hoistStyles && !IsInHead(node)) {
            // The whole element, tags included, is saved for the page writer and this node is
            // dropped. This happens before the type is removed, so the saved markup keeps its
            // type.
            m_hoisted.append(SerializeNode(node));
            node.tag = QStringLiteral("#drop");
            return;
        }
        if (node.Attr(QStringLiteral("type"))
                .trimmed()
                .compare(QLatin1String("text/css"), Qt::CaseInsensitive)
            == 0)
            node.TakeAttr(QStringLiteral("type"));
    } else if (node.tag == QLatin1String("ul") || node.tag == QLatin1String("li")) {
        const QString type = node.Attr(QStringLiteral("type")).trimmed().toLower();
        // A ul always loses its type, while an li loses it only for the three bullet types, so
        // numbered li types stay. Either way, only those three become list-style-type.
        if (node.tag == QLatin1String("ul") || type == QLatin1String("disc")
            || type == QLatin1String("circle") || type == QLatin1String("square")) {
            node.TakeAttr(QStringLiteral("type"));
            if (type == QLatin1String("disc") || type == QLatin1String("circle")
                || type == QLatin1String("square"))
                css += QLatin1String("list-style-type:") + type + QLatin1Char(';');
        }
        node.TakeAttr(QStringLiteral("compact"));
    } else if (node.tag == QLatin1String("ol") || node.tag == QLatin1String("dl")) {
        node.TakeAttr(QStringLiteral("compact"));
    } else if (node.tag == QLatin1String("br")) {
        const QString clear = node.TakeAttr(QStringLiteral("clear")).trimmed().toLower();
        // all and both clear both sides, left and right are kept, and other values are just
        // removed.
        if (clear == QLatin1String("all") || clear == QLatin1String("both"))
            css += QLatin1String("clear:both;");
        else if (clear == QLatin1String("left") || clear == QLatin1String("right"))
            css += QLatin1String("clear:") + clear + QLatin1Char(';');
    } else if (node.tag == QLatin1String("pre")) {
        css += Declaration("width", CssLength(node.TakeAttr(QStringLiteral("width"))));
    } else if (node.tag == QLatin1String("form")) {
        node.TakeAttr(QStringLiteral("accept"));
    } else if (node.tag == QLatin1String("option")) {
        // An empty option without a label gets its value as the label, or a single space when the
        // value is empty too.
        if (node.TextContent().isEmpty() && !node.HasAttr(QStringLiteral("label")))
            node.SetAttr(QStringLiteral("label"),
                         node.Attr(QStringLiteral("value")).isEmpty()
                             ? QStringLiteral(" ")
                             : node.Attr(QStringLiteral("value")));
    } else if (IsOneOf(node.tag, {"div", "p", "span", "h1", "h2", "h3", "h4", "h5", "h6"})) {
        // Names were never valid here and address nothing.
        if (node.tag != QLatin1String("div") || !node.HasAttr(QStringLiteral("id")))
            node.TakeAttr(QStringLiteral("name"));
    }
    // Reached by every element that did not return early, even one with no declarations, which
    // AddClassStyle then ignores.
    AddClassStyle(node, css);
}

QString TModernizer::Table(THtmlNode &node)
{
    QString table;
    QString cells;
    const bool hasBorder = node.HasAttr(QStringLiteral("border"));
    const QString border = node.TakeAttr(QStringLiteral("border")).trimmed();
    bool ok = false;
    // Examples: border="2" gives 2, a bare border gives 1, and border="x" or no border gives 0 and
    // no border CSS.
    int borderWidth = border.toInt(&ok);
    if (!ok) // a border attribute without a value is a border of one pixel
        borderWidth = hasBorder && border.isEmpty() ? 1 : 0;
    const QString borderColour = CssColour(node.TakeAttr(QStringLiteral("bordercolor")));
    // Example: border="2" bordercolor="red" gives the table border:2px solid red; and each marked
    // cell border:1px solid red;. Without a colour, the table is outset and the cells inset.
    if (borderWidth > 0) {
        table += QLatin1String("border:") + QString::number(borderWidth)
            + (borderColour.isEmpty()
                   ? QStringLiteral("px outset;")
                   : QString(QLatin1String("px solid ") + borderColour + QLatin1Char(';')));
        cells += borderColour.isEmpty()
            ? QStringLiteral("border:1px inset;")
            : QString(QLatin1String("border:1px solid ") + borderColour + QLatin1Char(';'));
    }
    const QString spacing = node.TakeAttr(QStringLiteral("cellspacing")).trimmed();
    // A cellspacing that CssLength rejects adds nothing, but the attribute is removed either way.
    if (!spacing.isEmpty()) {
        const QString length = CssLength(spacing);
        if (!length.isEmpty())
            table += QLatin1String("border-spacing:") + length + QLatin1Char(';');
    }
    const QString padding = node.TakeAttr(QStringLiteral("cellpadding")).trimmed();
    if (!padding.isEmpty()) {
        const QString length = CssLength(padding);
        if (!length.isEmpty())
            cells += QLatin1String("padding:") + length + QLatin1Char(';');
    }
    table += Declaration("width", CssLength(node.TakeAttr(QStringLiteral("width"))));
    table += Declaration("height", CssLength(node.TakeAttr(QStringLiteral("height"))));
    for (const char *name : {"summary", "datapagesize", "frame", "rules", "hspace", "vspace"})
        node.TakeAttr(QString::fromLatin1(name));
    // With no cell declarations, no class is made and the cells stay untouched.
    if (cells.isEmpty())
        return table;
    // The cells of this table only, not those of tables inside them.
    const QString cellClass = m_styles.ClassFor(cells);
    // Appends the shared class to each td and th directly in the row; other children are skipped.
    auto mark = [&cellClass](THtmlNode &row) {
        for (auto &cell : row.children) {
            if (cell->kind != THtmlNode::Element
                || (cell->tag != QLatin1String("td") && cell->tag != QLatin1String("th")))
                continue;
            const QString classes = cell->Attr(QStringLiteral("class")).trimmed();
            cell->SetAttr(QStringLiteral("class"),
                          classes.isEmpty() ? cellClass : classes + QLatin1Char(' ') + cellClass);
        }
    };
    // Only rows directly under the table, or under its tbody, thead or tfoot, are marked.
    for (auto &child : node.children) {
        if (child->kind != THtmlNode::Element)
            continue;
        if (child->tag == QLatin1String("tr")) {
            mark(*child);
        } else if (IsOneOf(child->tag, {"tbody", "thead", "tfoot"})) {
            for (auto &row : child->children)
                if (row->IsElement("tr"))
                    mark(*row);
        }
    }
    return table;
}

void TModernizer::Marquee(THtmlNode &node)
{
    // A moving line of content: a clipping box and an inner box moved by a CSS animation at the
    // same speed (scrollamount pixels every scrolldelay milliseconds), in the same direction,
    // with the same behaviour and number of loops.
    const QString direction = node.Attr(QStringLiteral("direction")).trimmed().toLower();
    const QString behaviour = node.Attr(QStringLiteral("behavior")).trimmed().toLower();
    const int width = MarqueeNumber(node, "width", 0);
    const int height = MarqueeNumber(node, "height", 0);
    // The speed inputs are bounded: scrollamount is at least 1 pixel and scrolldelay at least 60
    // ms, and a non-integer value takes the default.
    const int amount = std::max(1, MarqueeNumber(node, "scrollamount", 6));
    const int delay = std::max(60, MarqueeNumber(node, "scrolldelay", 85));
    const int loop = MarqueeNumber(node, "loop", -1);
    const bool vertical = direction == QLatin1String("up") || direction == QLatin1String("down");
    const bool backwards
        = direction == QLatin1String("right") || direction == QLatin1String("down");
    // Without a size, the box is taken as 600 pixels wide or 200 high.
    const int span = vertical ? (height > 0 ? height : 200) : (width > 0 ? width : 600);
    // The content's own size is known only to the browser: the distance is taken as twice the
    // box for a scroll, the box for a slide or an alternation.
    const QString text = node.TextContent().simplified();
    // Horizontally, the content is guessed at 8 pixels a character and at least half the box;
    // vertically, at the box height.
    const int contentGuess = vertical ? span : std::max(span / 2, int(text.size()) * 8);
    const int distance
        = behaviour == QLatin1String("alternate") || behaviour == QLatin1String("slide")
        ? span
        : span + contentGuess;
    // Time is distance over speed. Example with defaults and a width of 600: the content guess is
    // 300, the distance 900, and the speed 6/85 pixels a millisecond, so 900 × 85 / 6 = 12750 ms,
    // or 12.75 s. It is never less than half a second.
    const double seconds = std::max(0.5, distance / (double(amount) / delay) / 1000.0);

    const QString axis = vertical ? QStringLiteral("translateY") : QStringLiteral("translateX");
    const QString outside = QString::number(span) + QLatin1String("px");
    QString from;
    QString to;
    QString extra;
    // A percentage in translate is of the moving box itself, so -100% puts it just out of sight on
    // the near side, and the box width puts it just past the far side.
    if (behaviour == QLatin1String("alternate")) {
        from = QStringLiteral("0");
        to = QLatin1String("calc(") + outside + QLatin1String(" - 100%)");
        extra = QStringLiteral(" alternate");
    } else if (behaviour == QLatin1String("slide")) {
        // A slide stops where it ends (forwards); backwards, it stops with its far edge at the
        // box's far edge.
        from = backwards ? QStringLiteral("-100%") : outside;
        to = backwards ? QLatin1String("calc(") + outside + QLatin1String(" - 100%)")
                       : QStringLiteral("0");
        extra = QStringLiteral(" forwards");
    } else {
        from = backwards ? QStringLiteral("-100%") : outside;
        // A scroll runs from fully outside one side to fully outside the other; leftward or upward
        // is used for any direction other than right or down.
        to = backwards ? outside : QStringLiteral("-100%");
    }
    // The counter is a member that is never reset here, so each marquee this modernizer handles
    // gets its own keyframes.
    const QString name = QStringLiteral("qm-marquee") + QString::number(++m_marquees);
    m_styles.AddRawRule(QLatin1String("@keyframes ") + name + QLatin1String(" { from { transform:")
                        + axis + QLatin1Char('(') + from + QLatin1String(") } to { transform:")
                        + axis + QLatin1Char('(') + to + QLatin1String(") } }"));
    // A slide runs once; otherwise a positive loop gives its count, and -1, 0 or a missing loop
    // gives infinite.
    const QString count = behaviour == QLatin1String("slide")
        ? QStringLiteral("1")
        : (loop > 0 ? QString::number(loop) : QStringLiteral("infinite"));

    // The outer box clips. A missing width fills the container, and a missing height lets the
    // content set it.
    QString box = QStringLiteral("display:inline-block; overflow:hidden; vertical-align:bottom;");
    if (width > 0)
        box += QLatin1String("width:") + QString::number(width) + QLatin1String("px;");
    else
        box += QLatin1String("width:100%;");
    if (height > 0)
        box += QLatin1String("height:") + QString::number(height) + QLatin1String("px;");
    QString inner = QLatin1String("animation:") + name + QLatin1Char(' ')
        + QString::number(seconds, 'f', 2) + QLatin1String("s linear ") + count + extra
        + QLatin1Char(';');
    inner += vertical ? QStringLiteral("display:block;")
                      : QStringLiteral("display:inline-block; white-space:nowrap;");

    // Every marquee attribute is removed, bgcolor included, which gets no declaration.
    for (const char *attribute :
         {"width", "height", "behavior", "direction", "scrollamount", "scrolldelay", "loop",
          "truespeed", "hspace", "vspace", "bgcolor"})
        node.TakeAttr(QString::fromLatin1(attribute));
    node.tag = QStringLiteral("div");
    const QString classes = node.Attr(QStringLiteral("class")).trimmed();
    node.SetAttr(QStringLiteral("class"),
                 classes.isEmpty() ? QStringLiteral("qm-marquee")
                                   : classes + QLatin1String(" qm-marquee"));
    AddClassStyle(node, box);
    auto moving = THtmlNode::MakeElement(QStringLiteral("div"));
    // The children are moved by hand, so their parent pointers are set here; the emptied slots are
    // then cleared before the inner box is appended.
    for (auto &child : node.children) {
        child->parent = moving.get();
        moving->children.push_back(std::move(child));
    }
    node.children.clear();
    AddClassStyle(*moving, inner);
    // ForEachElement visits the node's children after this returns, so the new inner div and the
    // moved content are still modernized.
    node.Append(std::move(moving));
}
