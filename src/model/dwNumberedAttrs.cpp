/*
 * Indexes an element's numbered attributes in one pass. The constructor parses each attribute name
 * against the family prefixes and stores the attribute handle at [family][number]. After that,
 * Raw, Text and Number read by position, while Set and Remove edit both the node and the index.
 * The count read from the file is clamped and then bounded by how many attributes the node has.
 * NavButtonFiles builds the picture file names for a bar's buttons.
 */
#include "dwNumberedAttrs.h"

#include "dwWebComponent.h"

#include <algorithm>
#include <cstring>

namespace {

// The number after prefix in name ("navtext12" -> 12), or -1 when name is not prefix followed
// by a plain decimal number below limit.
int entryNumber(const char *name, const char *prefix, size_t prefixLength, int limit)
{
    if (std::strncmp(name, prefix, prefixLength) != 0)
        return -1;
    const char *digits = name + prefixLength;
    // Rejects an empty number and leading zeros, so each entry has one spelling: "navtext0" gives
    // 0, while "navtext07" and "navtext" give -1.
    if (*digits < '0' || *digits > '9' || (digits[0] == '0' && digits[1] != 0))
        return -1;
    long value = 0;
    for (const char *d = digits; *d; ++d) {
        if (*d < '0' || *d > '9')
            return -1;
        value = value * 10 + (*d - '0');
        // Stopping at limit also keeps value from overflowing on long runs of digits.
        if (value >= limit)
            return -1;
    }
    return int(value);
}

} // namespace

TNumberedAttrs::TNumberedAttrs(pugi::xml_node node, const char *countName,
                               std::initializer_list<const char *> families)
    : m_node(node)
    , m_names(families)
{
    m_stored = ParseAttrInt(node.attribute(countName).value());
    // Example: navcount="1000000" on a node with 5 attributes gives limit 4096, then a count of 5.
    // A negative or missing count gives 0 and skips the scan.
    const int limit = std::clamp(m_stored, 0, kMaxNumberedEntries);
    m_attrs.resize(m_names.size());
    std::vector<size_t> lengths;
    for (const char *name : m_names)
        lengths.push_back(std::strlen(name));
    // Counts every attribute, including the count attribute itself.
    int attributes = 0;
    if (limit > 0) {
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            ++attributes;
            for (size_t f = 0; f < m_names.size(); ++f) {
                const int n = entryNumber(a.name(), m_names[f], lengths[f], limit);
                if (n < 0)
                    continue;
                std::vector<pugi::xml_attribute> &list = m_attrs[f];
                if (list.size() <= size_t(n))
                    list.resize(size_t(n) + 1);
                if (!list[size_t(n)]) // the first of repeated names, as a lookup by name finds
                    list[size_t(n)] = a;
                // Only the first family whose prefix and number fit takes the attribute. A name
                // such as navtextcolor3 fails the digit test for "navtext" and is tried against
                // the later families.
                break;
            }
        }
    }
    m_count = std::min(limit, attributes);
}

TNumberedAttrs::TNumberedAttrs(const TXMLWebComponent &element, const char *countName,
                               std::initializer_list<const char *> families)
    : TNumberedAttrs(element.IsBound() ? element.Node() : pugi::xml_node(), countName, families)
{
}

const char *TNumberedAttrs::Raw(int family, int index) const
{
    if (family < 0 || size_t(family) >= m_attrs.size() || index < 0)
        return "";
    const std::vector<pugi::xml_attribute> &list = m_attrs[size_t(family)];
    // Slots grown by resize hold null attributes, whose value() is "", so gaps read as empty.
    return size_t(index) < list.size() ? list[size_t(index)].value() : "";
}

QString TNumberedAttrs::Text(int family, int index) const
{
    return QString::fromUtf8(Raw(family, index));
}

int TNumberedAttrs::Number(int family, int index) const
{
    return ParseAttrInt(Raw(family, index));
}

pugi::xml_attribute &TNumberedAttrs::slot(int family, int index)
{
    // at() throws std::out_of_range for a family outside the list given to the constructor; the
    // index grows the list as needed.
    std::vector<pugi::xml_attribute> &list = m_attrs.at(size_t(family));
    if (list.size() <= size_t(index))
        list.resize(size_t(index) + 1);
    return list[size_t(index)];
}

void TNumberedAttrs::Set(int family, int index, QAnyStringView value)
{
    if (!m_node || index < 0)
        return;
    pugi::xml_attribute &a = slot(family, index);
    if (!a) {
        // Known to be absent from the scan: appending needs no search.
        const QByteArray name = QByteArray(m_names.at(size_t(family))) + QByteArray::number(index);
        // Example: family "navtext" with index 3 appends navtext3. Neither the stored count nor
        // Count() changes.
        a = m_node.append_attribute(name.constData());
    }
    QuillXml::SetValue(a, value);
}

void TNumberedAttrs::Remove(int family, int index)
{
    if (!m_node || index < 0 || size_t(family) >= m_attrs.size())
        return;
    std::vector<pugi::xml_attribute> &list = m_attrs[size_t(family)];
    if (size_t(index) < list.size() && list[size_t(index)]) {
        m_node.remove_attribute(list[size_t(index)]);
        // Clearing the slot makes a later Set append the attribute again rather than write through
        // a removed handle.
        list[size_t(index)] = pugi::xml_attribute();
    }
}

QStringList NavButtonFiles(const QString &base, int count)
{
    QStringList files;
    // Example: base "btn" with count 2 gives btn0i.gif, btn0a.gif, btn1i.gif, btn1a.gif; a count
    // of 0 or less gives an empty list.
    files.reserve(2 * qsizetype(std::max(0, count)));
    for (int i = 0; i < count; ++i)
        files << base + QString::number(i) + QStringLiteral("i.gif")
              << base + QString::number(i) + QStringLiteral("a.gif");
    return files;
}
