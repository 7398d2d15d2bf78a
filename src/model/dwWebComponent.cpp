/*
 * Provides the data layer shared by element records. It holds tables from kind numbers to element
 * names and link support, and a strict integer parser for attribute text. Its QuillXml helpers
 * pass names and values to pugixml, move nodes between documents and write XML to a QIODevice.
 * TXMLWebComponent is a handle on a Component node: it either points into a page's document or
 * owns a detached document holding its node, and SetNode keeps that document only while the node
 * lives in it. Cached text (rich data, editing HTML, export HTML) lives in an old attribute, or in
 * a child element once a flag attribute reads 1.
 */
#include "dwWebComponent.h"

#include "gwErrors.h"

#include <QIODevice>

#include <climits>
#include <cstring>

namespace {

struct KindInfo
{
    const char *name;
    bool link;
};

// Indexed by kind number, with ctKindCount entries; entry 0 is the fallback name for kinds out of
// range.
const KindInfo kKinds[ctKindCount] = {
    {"unknow", false},  {"body", false},    {"text", true},      {"image", true},
    {"shape", true},    {"nav", false},     {"flash", false},    {"marquee", true},
    {"js", false},      {"hr", true},       {"roundrect", true}, {"ellipse", true},
    {"html", false},    {"rollimg", true},  {"form", false},     {"table", false},
    {"bookmark", false}, {"embed", false},  {"iFrame", false},   {"art", true},
    {"publishfile", false}, {"slideshow", false},
};

// Form type n (1 to 9) is stored at n - 1. FormTypeName(3) gives formtext, and any other number
// gives form.
const char *const kFormTypes[] = {"form",         "formbutton", "formtext",
                                  "textarea",     "formcheckbox", "formradio",
                                  "formimage",    "formhidden", "formselect"};

} // namespace

const char *ComponentKindName(int kind)
{
    return kind >= 0 && kind < ctKindCount ? kKinds[kind].name : kKinds[0].name;
}

bool ComponentKindHasLink(int kind)
{
    // Kinds out of range have no link.
    return kind >= 0 && kind < ctKindCount && kKinds[kind].link;
}

const char *FormTypeName(int formType)
{
    return formType >= 1 && formType <= 9 ? kFormTypes[formType - 1] : kFormTypes[0];
}

bool ParseAttrInt(const char *s, int &result)
{
    if (!s)
        return false;
    // Only spaces are skipped, before and after; a tab or any other character makes the text
    // invalid. For example, " -12 " gives -12, while "12px", "-" and "" fail.
    while (*s == ' ')
        ++s;
    bool negative = false;
    if (*s == '-' || *s == '+') {
        negative = *s == '-';
        ++s;
    }
    if (*s < '0' || *s > '9')
        return false;
    long long value = 0;
    while (*s >= '0' && *s <= '9') {
        value = value * 10 + (*s - '0');
        // Allowing one past INT_MAX lets "-2147483648" reach INT_MIN; "2147483648" passes here and
        // fails the range check below. The early stop also keeps long runs of digits from
        // overflowing.
        if (value > (long long) INT_MAX + 1)
            return false;
        ++s;
    }
    while (*s == ' ')
        ++s;
    if (*s)
        return false;
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        return false;
    result = int(value);
    return true;
}

int ParseAttrInt(const char *text)
{
    int value = 0;
    // Failure reads as 0, so "abc" and "0" cannot be told apart here.
    return ParseAttrInt(text, value) ? value : 0;
}

namespace QuillXml {

XmlName::XmlName(QAnyStringView name)
    : m_ptr(m_buf)
{
    // All-ASCII names shorter than the buffer are copied into m_buf without allocating; the size
    // check leaves room for the terminator.
    const bool fits = name.visit([this](auto view) {
        using View = decltype(view);
        const qsizetype n = view.size();
        if (n >= qsizetype(sizeof m_buf))
            return false;
        for (qsizetype i = 0; i < n; ++i) {
            const auto c = view[i];
            unsigned code;
            if constexpr (std::is_same_v<View, QStringView>)
                code = c.unicode();
            else if constexpr (std::is_same_v<View, QLatin1StringView>)
                code = uchar(c.toLatin1());
            else
                code = 0; // UTF-8 bytes are copied as they are
            if (code >= 0x80)
                return false;
            if constexpr (std::is_same_v<View, QStringView>)
                m_buf[i] = char(code);
            else if constexpr (std::is_same_v<View, QLatin1StringView>)
                m_buf[i] = char(code);
            else
                m_buf[i] = char(c);
        }
        m_buf[n] = 0;
        return true;
    });
    // Names that are too long or not ASCII fall back to a std::string, and m_ptr then points into
    // it.
    if (!fits) {
        m_long = name.toString().toStdString();
        m_ptr = m_long.c_str();
    }
}

QString ToQString(const char *utf8)
{
    // Null and empty input both give a null QString.
    return utf8 && *utf8 ? QString::fromUtf8(utf8, qsizetype(std::strlen(utf8))) : QString();
}

namespace {
// Calls sink(const char *utf8, size_t size) with value as UTF-8, converting only when needed.
template<typename Sink>
void WithUtf8(QAnyStringView value, Sink &&sink)
{
    value.visit([&sink](auto view) {
        if constexpr (std::is_same_v<decltype(view), QUtf8StringView>) {
            // UTF-8 views reach the sink without copying; other views are converted into a
            // QByteArray that lives until the sink returns.
            sink(reinterpret_cast<const char *>(view.data()), size_t(view.size()));
        } else {
            const QByteArray utf8 = view.toString().toUtf8();
            sink(utf8.constData(), size_t(utf8.size()));
        }
    });
}
} // namespace

void SetValue(pugi::xml_attribute attr, QAnyStringView value)
{
    WithUtf8(value, [&attr](const char *data, size_t size) { attr.set_value(data, size); });
}

void SetText(pugi::xml_node node, QAnyStringView value)
{
    // The node's text lives in its first text child; create one when missing.
    pugi::xml_node text = node.first_child();
    // Element and comment children are skipped, so in <x><b/>hi</x> the text "hi" is replaced.
    // When there is no text child, one is appended after the existing children.
    while (text && text.type() != pugi::node_pcdata && text.type() != pugi::node_cdata)
        text = text.next_sibling();
    if (!text)
        text = node.append_child(pugi::node_pcdata);
    WithUtf8(value, [&text](const char *data, size_t size) { text.set_value(data, size); });
}

pugi::xml_node MoveChild(pugi::xml_node parent, pugi::xml_node node)
{
    // Within one document the node is moved as it is. Across documents it is copied and the
    // original removed, so the returned node replaces the argument, which must not be used
    // afterwards.
    if (node.root() == parent.root())
        return parent.append_move(node);
    pugi::xml_node copy = parent.append_copy(node);
    if (pugi::xml_node from = node.parent())
        from.remove_child(node);
    return copy;
}

pugi::xml_node ReplaceChild(pugi::xml_node old, pugi::xml_node replacement)
{
    pugi::xml_node parent = old.parent();
    pugi::xml_node placed;
    if (replacement.root() == old.root()) {
        // The replacement goes in before old, so it takes old's position among its siblings.
        placed = parent.insert_move_before(replacement, old);
    } else {
        placed = parent.insert_copy_before(replacement, old);
        if (pugi::xml_node from = replacement.parent())
            from.remove_child(replacement);
    }
    parent.remove_child(old);
    return placed;
}

namespace {
class DeviceWriter : public pugi::xml_writer
{
public:
    explicit DeviceWriter(QIODevice &device)
        : m_device(device)
    {}
    void write(const void *data, size_t size) override
    {
        // After the first short write the rest is dropped, because pugixml keeps calling write;
        // ok() then reports the failure.
        if (m_ok && m_device.write(static_cast<const char *>(data), qint64(size)) != qint64(size))
            m_ok = false;
    }
    bool ok() const { return m_ok; }

private:
    QIODevice &m_device;
    bool m_ok = true;
};
} // namespace

bool WriteXml(const pugi::xml_node &node, QIODevice &device)
{
    DeviceWriter writer(device);
    // Raw formatting with no declaration writes the XML with no added whitespace or header.
    const unsigned flags = pugi::format_raw | pugi::format_no_declaration;
    if (node.type() == pugi::node_document)
        static_cast<const pugi::xml_document &>(node).save(writer, "", flags, pugi::encoding_utf8);
    else
        node.print(writer, "", flags, pugi::encoding_utf8);
    return writer.ok();
}

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace QuillXml



TXMLWebComponent::TXMLWebComponent(pugi::xml_node node)
    : m_node(node)
{}

TXMLWebComponent::~TXMLWebComponent() = default;

std::unique_ptr<TXMLWebComponent> TXMLWebComponent::CreateDetached()
{
    auto record = std::make_unique<TXMLWebComponent>();
    record->m_detached = std::make_unique<pugi::xml_document>();
    // The owned document holds just this one Component element and lives as long as the record.
    record->m_node = record->m_detached->append_child("Component");
    return record;
}

std::unique_ptr<TXMLWebComponent> TXMLWebComponent::CopyDetached(pugi::xml_node node)
{
    QuillAssert(bool(node), "Empty Component Node");
    auto record = std::make_unique<TXMLWebComponent>();
    record->m_detached = std::make_unique<pugi::xml_document>();
    record->m_node = record->m_detached->append_copy(node);
    return record;
}

QString TXMLWebComponent::GetAttr(QAnyStringView name) const
{
    if (!m_node)
        return {};
    // XmlName's temporary lives to the end of the full expression, so c_str() stays valid for the
    // lookup.
    return QuillXml::ToQString(m_node.attribute(QuillXml::XmlName(name).c_str()).value());
}

const char *TXMLWebComponent::RawAttr(QAnyStringView name) const
{
    if (!m_node)
        return "";
    return m_node.attribute(QuillXml::XmlName(name).c_str()).value();
}

bool TXMLWebComponent::HasAttr(QAnyStringView name) const
{
    return m_node && m_node.attribute(QuillXml::XmlName(name).c_str());
}

void TXMLWebComponent::SetAttr(QAnyStringView name, QAnyStringView value)
{
    if (!m_node)
        return;
    const QuillXml::XmlName n(name);
    // With duplicate names, the first attribute is updated, the one a lookup by name finds; a
    // missing name is appended at the end.
    pugi::xml_attribute attr = m_node.attribute(n.c_str());
    if (!attr)
        attr = m_node.append_attribute(n.c_str());
    QuillXml::SetValue(attr, value);
}

int TXMLWebComponent::GetInt(QAnyStringView name) const
{
    if (!m_node)
        return 0;
    return ParseAttrInt(m_node.attribute(QuillXml::XmlName(name).c_str()).value());
}

void TXMLWebComponent::SetInt(QAnyStringView name, int value)
{
    if (!m_node)
        return;
    const QuillXml::XmlName n(name);
    pugi::xml_attribute attr = m_node.attribute(n.c_str());
    if (!attr)
        attr = m_node.append_attribute(n.c_str());
    attr.set_value(value);
}

void TXMLWebComponent::RemoveAttr(QAnyStringView name)
{
    if (m_node)
        m_node.remove_attribute(QuillXml::XmlName(name).c_str());
}

QRect TXMLWebComponent::BoundsRect() const
{
    return QRect(Left(), Top(), Width(), Height());
}

pugi::xml_node TXMLWebComponent::Node() const
{
    QuillAssert(bool(m_node), "Component is NULL.");
    return m_node;
}

void TXMLWebComponent::SetNode(pugi::xml_node node)
{
    QuillAssert(bool(node), "Empty Component Node");
    std::unique_ptr<pugi::xml_document> keep;
    // The owned document is kept only when the new node lives in it. Otherwise it is destroyed
    // when m_detached is reassigned, after m_node has already moved away from it.
    if (m_detached && node.root() == m_detached->root())
        keep = std::move(m_detached);
    m_node = node;
    m_detached = std::move(keep);
}

QString TXMLWebComponent::ReadCached(const char *child, const char *flag,
                                     const char *oldAttr) const
{
    if (!m_node)
        return {};
    // Only a flag that parses to exactly 1 selects the child element; otherwise the old attribute
    // is read, even when a child exists.
    if (ParseAttrInt(m_node.attribute(flag).value()) == 1)
        return QuillXml::ToQString(m_node.child(child).text().get());
    return QuillXml::ToQString(m_node.attribute(oldAttr).value());
}

void TXMLWebComponent::WriteCached(const char *child, const char *flag,
                                   std::initializer_list<const char *> oldAttrs,
                                   QAnyStringView text)
{
    if (!m_node)
        return;
    pugi::xml_node holder;
    if (ParseAttrInt(m_node.attribute(flag).value()) == 1)
        holder = m_node.child(child);
    // On the first write in the new form, the child is appended, the flag is set and each old
    // attribute is set to empty rather than removed. Example: SetHtmlCode on an element with
    // html="<p>x</p>" gives newhtml="1", html="", htmlcode="" and an htmlcode child holding the
    // text.
    if (!holder) {
        holder = m_node.append_child(child);
        SetAttr(flag, "1");
        for (const char *old : oldAttrs)
            SetAttr(old, "");
    }
    QuillXml::SetText(holder, text);
}

QString TXMLWebComponent::RichData() const
{
    // Tables keep their old rich data in editcode and other kinds in rvf; writing blanks both.
    return ReadCached("rvf", "newcode", Kind() == ctTable ? "editcode" : "rvf");
}

void TXMLWebComponent::SetRichData(QAnyStringView text)
{
    WriteCached("rvf", "newcode", {"editcode", "rvf"}, text);
}

QString TXMLWebComponent::HtmlCode() const
{
    return ReadCached("htmlcode", "newhtml", Kind() == ctTable ? "htmlcode" : "html");
}

void TXMLWebComponent::SetHtmlCode(QAnyStringView text)
{
    WriteCached("htmlcode", "newhtml", {"htmlcode", "html"}, text);
}

QString TXMLWebComponent::ExportHtml() const
{
    return ReadCached("exportcode", "newexhtml", "exporthtml");
}

void TXMLWebComponent::SetExportHtml(QAnyStringView text)
{
    WriteCached("exportcode", "newexhtml", {"exporthtml"}, text);
}

QString TXMLWebComponent::NodeText() const
{
    if (!m_node)
        return {};
    // pugixml's text() reads the first text or CDATA child, the same child SetText writes.
    return QuillXml::ToQString(m_node.text().get());
}

void TXMLWebComponent::SetNodeText(QAnyStringView text)
{
    if (m_node)
        QuillXml::SetText(m_node, text);
}
