/*
 * Turns the site's link style sheet between its XML form and CSS text. TXMLWebCssStyle binds to
 * the `css` element and keeps one TXMLWebCssObject per element child, in document order; each
 * record reads and writes the four state children of its `a` element through stateNode. The
 * CssText of each rule feeds StyleSheetText, and the escaping helpers keep names and font lists
 * from ending the declaration, selector or style element they are written into. Bind, ReadRules,
 * Assign and MergeStyles rebuild the record list and free the records handed out before, so
 * pointers from Rules or RuleByName must be fetched again afterwards.
 */
#include "dwWebCssStyle.h"

#include "gwErrors.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Indexed by TXMLWebCssObject::State, so this order must match the enum: link 0, hover 1, active
// 2, visited 3.
const std::array<const char *, 4> kStateNames = {"link", "hover", "active", "visited"};

QString attrText(pugi::xml_node node, const char *name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

void setAttrText(pugi::xml_node node, const char *name, const QString &value)
{
    pugi::xml_attribute attr = node.attribute(name);
    if (!attr)
        attr = node.append_attribute(name);
    attr.set_value(value.toUtf8().constData());
}

// States out of range give a null node, which readers treat as "not set" and writers as "nothing
// to do"; find_node returns the first descendant element with the state's name.
pugi::xml_node stateNode(pugi::xml_node rule, int state)
{
    if (state < 0 || state >= int(kStateNames.size()))
        return {};
    const char *name = kStateNames[size_t(state)];
    return rule.find_node([name](pugi::xml_node n) {
        return n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0;
    });
}

// True when style holds at least one of N, U, T, L or B; other letters are ignored.
bool hasDecoration(const QString &style)
{
    return std::any_of(style.begin(), style.end(),
                       [](QChar c) { return QStringLiteral("NUTLB").contains(c); });
}

// One character as a CSS escape: a backslash, its hexadecimal code and a space.
QString cssEscape(char32_t code)
{
    // The trailing space ends the escape so that a following hexadecimal digit is not read into
    // it: '"' becomes "\22 ".
    return QLatin1Char('\\') + QString::number(uint(code), 16) + QLatin1Char(' ');
}

// After trimming, a family is plain when it has only letters, digits, spaces, dots, underscores
// and hyphens, or is one single- or double-quoted name with no quote, backslash, <, >, & or
// control character inside.
bool isPlainFamily(const QString &family)
{
    static const QRegularExpression plain(
        QStringLiteral(R"(^(?:[\p{L}\p{N} ._-]+|'[^'"\\<>&\p{Cc}]*'|"[^'"\\<>&\p{Cc}]*")$)"));
    return plain.match(family.trimmed()).hasMatch();
}

bool anySet(const TCssFontInfo &s)
{
    return !s.fontname.isEmpty() || s.size != 0 || s.color != kNoColor || s.bgcolor != kNoColor
        || hasDecoration(s.style);
}

} // namespace

QString CssFontFamilyValue(const QString &fontname)
{
    // Each comma-separated part is checked on its own: "Arial, 'Times New Roman'" is kept as it
    // is, while "Arial;}" fails and is written inside double quotes, where the semicolon and brace
    // can no longer end anything.
    const QStringList families = fontname.split(QLatin1Char(','));
    if (std::all_of(families.begin(), families.end(), isPlainFamily))
        return fontname;
    // Anything else becomes one quoted family name, so that it cannot end the declaration,
    // the rule or the style element around it.
    QString quoted = QStringLiteral("\"");
    for (const char32_t code : fontname.toUcs4()) {
        if (code < 0x20 || code == 0x7f || code == '"' || code == '\\' || code == '<' || code == '>'
            || code == '&')
            quoted += cssEscape(code);
        else
            quoted += QString::fromUcs4(&code, 1);
    }
    return quoted + QLatin1Char('"');
}

QString CssClassSelectorName(const QString &name)
{
    QString text;
    for (const char32_t code : name.toUcs4()) {
        // Non-ASCII, hyphen, underscore and ASCII letters and digits pass; anything else is
        // escaped, so "my link" becomes "my\20 link".
        const bool plain = code >= 0x80 || code == '-' || code == '_'
            || (code >= '0' && code <= '9') || (code >= 'a' && code <= 'z')
            || (code >= 'A' && code <= 'Z');
        text += plain ? QString::fromUcs4(&code, 1) : cssEscape(code);
    }
    return text;
}

QString CleanFontName(const QString &fontname)
{
    QString text;
    for (const QChar c : fontname) {
        if (!c.isPrint() || QStringLiteral(";{}<>\\&@").contains(c))
            continue;
        text += c;
    }
    return text.trimmed();
}

TXMLWebCssObject::TXMLWebCssObject(pugi::xml_node rule)
    : m_node(rule)
{
}

QString TXMLWebCssObject::Name() const
{
    return attrText(m_node, "cssname");
}

void TXMLWebCssObject::SetName(const QString &name)
{
    if (m_node)
        setAttrText(m_node, "cssname", name);
}

void TXMLWebCssObject::ReadState(int state, TCssFontInfo &settings) const
{
    // Reset first, so a missing state element or attribute leaves the defaults (size 0, kNoColor,
    // empty texts).
    settings = TCssFontInfo();
    const pugi::xml_node node = stateNode(m_node, state);
    if (!node)
        return;
    settings.fontname = attrText(node, "fontname");
    settings.style = attrText(node, "fontstyle");
    bool ok = false;
    const int size = attrText(node, "fontsize").trimmed().toInt(&ok);
    settings.size = ok ? size : 0;
    settings.color = HtmlToColor(attrText(node, "fontcolor"));
    settings.bgcolor = HtmlToColor(attrText(node, "bgcolor"));
}

TCssFontInfo TXMLWebCssObject::ReadState(int state) const
{
    TCssFontInfo settings;
    ReadState(state, settings);
    return settings;
}

void TXMLWebCssObject::WriteState(int state, const TCssFontInfo &settings)
{
    pugi::xml_node node = stateNode(m_node, state);
    if (!node)
        return;
    // All five attributes are written each time, unset values included, so the element always
    // holds the full set.
    setAttrText(node, "fontname", settings.fontname);
    setAttrText(node, "fontstyle", settings.style);
    setAttrText(node, "fontsize", QString::number(settings.size));
    setAttrText(node, "fontcolor", ColorToHtml(settings.color));
    setAttrText(node, "bgcolor", ColorToHtml(settings.bgcolor));
}

void TXMLWebCssObject::CleanFontNames()
{
    for (int state = 0; state < int(kStateNames.size()); ++state) {
        const pugi::xml_node node = stateNode(m_node, state);
        const QString name = attrText(node, "fontname");
        const QString clean = CleanFontName(name);
        if (node && clean != name)
            setAttrText(node, "fontname", clean);
    }
}

bool TXMLWebCssObject::SameAs(const TXMLWebCssObject &other) const
{
    for (int state = 0; state < int(kStateNames.size()); ++state) {
        // Only the four states' settings are compared, not the rule names.
        if (ReadState(state) != other.ReadState(state))
            return false;
    }
    return true;
}

QString TXMLWebCssObject::CssText() const
{
    // Written as link, visited, active, hover; these selectors weigh the same, so the later line
    // wins and hover overrides the others.
    static const std::array<int, 4> order = {StateLink, StateVisited, StateActive, StateHover};
    static const std::array<std::pair<QChar, const char *>, 5> decorations = {{
        {QLatin1Char('N'), " none"},
        {QLatin1Char('U'), " underline"},
        {QLatin1Char('T'), " line-through"},
        {QLatin1Char('L'), " overline"},
        {QLatin1Char('B'), " blink"},
    }};
    const QString name = Name();
    QString text;
    for (int state : order) {
        const TCssFontInfo s = ReadState(state);
        if (!anySet(s))
            continue;
        // Example: rule "nav" whose link state has size 12 and style "U" gives
        // a.nav:link{font-size:12px;text-decoration: underline;} and CR LF; with an empty name the
        // selector is a:link.
        text += QLatin1String("a");
        if (!name.isEmpty())
            text += QLatin1Char('.') + CssClassSelectorName(name);
        text += QLatin1Char(':') + QLatin1String(kStateNames[size_t(state)]) + QLatin1Char('{');
        if (!s.fontname.isEmpty())
            text += QLatin1String("font-family:") + CssFontFamilyValue(s.fontname)
                + QLatin1Char(';');
        if (s.size != 0)
            text += QLatin1String("font-size:") + QString::number(s.size) + QLatin1String("px;");
        if (s.color != kNoColor)
            text += QLatin1String("color:") + ColorToHtml(s.color) + QLatin1Char(';');
        if (s.bgcolor != kNoColor)
            text += QLatin1String("background:") + ColorToHtml(s.bgcolor) + QLatin1Char(';');
        if (hasDecoration(s.style)) {
            text += QLatin1String("text-decoration:");
            for (const auto &[letter, word] : decorations) {
                if (s.style.contains(letter))
                    text += QLatin1String(word);
            }
            text += QLatin1Char(';');
        }
        text += QLatin1String("}\r\n");
    }
    return text;
}

void TXMLWebCssStyle::Bind(pugi::xml_node css)
{
    m_css = css;
    ReadRules();
}

void TXMLWebCssStyle::ReadRules()
{
    // Only element children become rules; text and comment nodes are skipped.
    m_rules.clear();
    for (pugi::xml_node child = m_css.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            m_rules.push_back(std::make_unique<TXMLWebCssObject>(child));
    }
}

TXMLWebCssObject *TXMLWebCssStyle::Rules(int position) const
{
    QuillAssert(position >= 0 && position < RuleCount(), "Invalid Css Index");
    return m_rules[size_t(position)].get();
}

std::unique_ptr<TXMLWebCssObject> TXMLWebCssStyle::NewRule() const
{
    QuillAssert(bool(m_css), "QRX File Is NULL");
    auto rule = std::make_unique<TXMLWebCssObject>();
    rule->m_detached = std::make_unique<pugi::xml_document>();
    // The rule starts with an empty cssname and empty link, hover, active and visited children, so
    // WriteState finds every state.
    rule->m_node = rule->m_detached->append_child("a");
    rule->m_node.append_attribute("cssname");
    for (const char *state : kStateNames)
        rule->m_node.append_child(state);
    return rule;
}

int TXMLWebCssStyle::AddRule(std::unique_ptr<TXMLWebCssObject> rule)
{
    // On -1 the rule is destroyed with the parameter.
    if (!rule || !m_css)
        return -1;
    // A rule already in this document is moved to the end of `css`; any other is copied in and its
    // private document freed.
    if (!rule->m_detached && rule->m_node.root() == m_css.root()) {
        m_css.append_move(rule->m_node);
    } else {
        // pugixml nodes cannot change documents: the rule takes a copy in ours.
        rule->m_node = m_css.append_copy(rule->m_node);
        rule->m_detached.reset();
    }
    m_rules.push_back(std::move(rule));
    return RuleCount() - 1;
}

int TXMLWebCssStyle::RemoveRule(TXMLWebCssObject *rule)
{
    const auto it = std::find_if(m_rules.begin(), m_rules.end(),
                                 [rule](const auto &r) { return r.get() == rule; });
    // -1 when the rule is not in this list; otherwise its element leaves `css` and the record is
    // freed, so the pointer must not be used afterwards.
    if (!rule || it == m_rules.end())
        return -1;
    const int position = int(it - m_rules.begin());
    m_css.remove_child(rule->m_node);
    m_rules.erase(it);
    return position;
}

TXMLWebCssObject *TXMLWebCssStyle::RuleByName(const QString &name) const
{
    for (const auto &rule : m_rules) {
        if (rule->Name().compare(name, Qt::CaseInsensitive) == 0)
            return rule.get();
    }
    return nullptr;
}

QString TXMLWebCssStyle::StyleSheetText() const
{
    QString text;
    for (const auto &rule : m_rules)
        text += rule->CssText();
    if (text.isEmpty())
        return text;
    return QLatin1String("<style type=\"text/css\">\r\n") + text + QLatin1String("</style>\r\n");
}

void TXMLWebCssStyle::Assign(const TXMLWebCssStyle &other)
{
    Assign(other.m_css);
}

void TXMLWebCssStyle::Assign(pugi::xml_node otherCss)
{
    // Nothing changes when the current `css` has no parent, the other is null, or both are the
    // same node.
    pugi::xml_node parent = m_css.parent();
    if (!parent || !otherCss || otherCss == m_css)
        return;
    // The copy is inserted before the old element is removed, so a failed copy leaves the sheet
    // untouched; Bind then rebuilds all records.
    const pugi::xml_node copy = parent.insert_copy_after(otherCss, m_css);
    if (!copy)
        return;
    parent.remove_child(m_css);
    Bind(copy);
}

void TXMLWebCssStyle::MergeStyles(pugi::xml_node otherCss)
{
    if (!m_css || !otherCss || otherCss == m_css)
        return;
    TXMLWebCssStyle imported;
    imported.Bind(otherCss);
    for (const auto &rule : imported.m_rules) {
        QString name = rule->Name();
        bool present = false;
        // Walks numbered names until one is free or names an equal rule; an equal rule under any
        // of those names means the import is already present and is skipped.
        while (const TXMLWebCssObject *existing = RuleByName(name)) {
            if (existing->SameAs(*rule)) {
                present = true;
                break;
            }
            name = NextNumberedName(name);
        }
        if (present)
            continue;
        auto copy = std::make_unique<TXMLWebCssObject>(m_css.append_copy(rule->Node()));
        copy->SetName(name);
        copy->CleanFontNames();
        m_rules.push_back(std::move(copy));
    }
    // Rebuilds every record from `css`, so rule pointers taken before the merge are no longer
    // valid.
    ReadRules();
}
