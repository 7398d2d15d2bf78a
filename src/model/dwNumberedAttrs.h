#pragma once

#include <QAnyStringView>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <initializer_list>
#include <vector>

class TXMLWebComponent;

// The pictures of a navigation bar's count buttons: base + N + "i.gif" (normal) and
// base + N + "a.gif" (mouse-over), button by button.
QStringList NavButtonFiles(const QString &base, int count);

// The most entries a numbered family may have (buttons of a bar, pictures or downloads of a
// text). Far beyond any real element; a file claiming more is cut here.
constexpr int kMaxNumberedEntries = 4096;

// A numbered attribute family of an element: a stored count (`navcount`, `imgcount` ...) and
// the attributes it numbers (`navtext`0, `navurl`0 ...). Project files are untrusted: the
// count is bounded by the number of attributes the element has (an entry the file does not
// carry at all cannot be meant) and by kMaxNumberedEntries, so a 300-byte file cannot claim
// two billion entries. Entries within the count whose attributes are absent read as empty. The
// attributes are found in one pass over the node; reading and writing an entry afterwards costs no
// search by name, so a loop over the family is linear, not quadratic.
class TNumberedAttrs
{
public:
    // countName: the stored count; families: the prefixes of the numbered attributes, read and
    // written by their position in this list.
    TNumberedAttrs(pugi::xml_node node, const char *countName,
                   std::initializer_list<const char *> families);
    TNumberedAttrs(const TXMLWebComponent &element, const char *countName,
                   std::initializer_list<const char *> families);

    // The number of entries to go through.
    int Count() const { return m_count; }
    // The count as the file states it (0 when absent or malformed), for messages.
    int StoredCount() const { return m_stored; }

    QString Text(int family, int index) const;
    const char *Raw(int family, int index) const; // "" when absent
    int Number(int family, int index) const; // absent or malformed: 0
    // Sets the entry's attribute, appending it when absent.
    void Set(int family, int index, QAnyStringView value);
    void Remove(int family, int index);

private:
    pugi::xml_attribute &slot(int family, int index);

    pugi::xml_node m_node;
    std::vector<const char *> m_names; // prefixes
    std::vector<std::vector<pugi::xml_attribute>> m_attrs; // [family][index]
    int m_stored = 0;
    int m_count = 0;
};
