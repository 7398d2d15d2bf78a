/*
 * Keeps one page of the site: a `page` element whose first element child is the `body`, and one
 * TXMLWebComponent record per element child of that body. SetNode and CreateCopyOf build the
 * records through ReadComponents, RebindMoved rebinds them in place, and AddComponent and
 * RemoveComponent keep the list and the body's children in step. New elements get ids from
 * NextFreeName and file names checked against every page of the site through m_site. When zorders
 * run 0..n-1, the zorder methods keep them a permutation of 0..n-1, and SortByZOrder reorders only
 * the records, never the nodes.
 */
#include "dwWebPage.h"

#include "cwHistoryManager.h"
#include "dwWebSite.h"
#include "gwCommonFunc.h"
#include "gwConfig.h"
#include "gwErrors.h"

#include <algorithm>
#include <unordered_set>



QString DefaultPageExt()
{
    // An empty configured extension falls back to ".html".
    const QString &ext = Config().DefaultExt;
    return ext.isEmpty() ? QStringLiteral(".html") : ext;
}

TXMLWebPage::TXMLWebPage() = default;
TXMLWebPage::~TXMLWebPage() = default;

QString TXMLWebPage::GetAttr(QAnyStringView name) const
{
    // GetAttr, SetAttr, GetInt and RawAttr work on the body element, GetPageAttr and SetPageAttr
    // on the page element; without the element reads give empty, 0 or "" and writes do nothing.
    if (!m_body)
        return {};
    return QuillXml::ToQString(m_body.attribute(QuillXml::XmlName(name).c_str()).value());
}

void TXMLWebPage::SetAttr(QAnyStringView name, QAnyStringView value)
{
    if (!m_body)
        return;
    const QuillXml::XmlName n(name);
    pugi::xml_attribute attr = m_body.attribute(n.c_str());
    if (!attr)
        attr = m_body.append_attribute(n.c_str());
    QuillXml::SetValue(attr, value);
}

int TXMLWebPage::GetInt(QAnyStringView name) const
{
    return m_body ? ParseAttrInt(m_body.attribute(QuillXml::XmlName(name).c_str()).value()) : 0;
}

const char *TXMLWebPage::RawAttr(QAnyStringView name) const
{
    return m_body ? m_body.attribute(QuillXml::XmlName(name).c_str()).value() : "";
}

QString TXMLWebPage::GetPageAttr(QAnyStringView name) const
{
    if (!m_page)
        return {};
    return QuillXml::ToQString(m_page.attribute(QuillXml::XmlName(name).c_str()).value());
}

void TXMLWebPage::SetPageAttr(QAnyStringView name, QAnyStringView value)
{
    if (!m_page)
        return;
    const QuillXml::XmlName n(name);
    pugi::xml_attribute attr = m_page.attribute(n.c_str());
    if (!attr)
        attr = m_page.append_attribute(n.c_str());
    QuillXml::SetValue(attr, value);
}

QString TXMLWebPage::Ext() const
{
    const QString ext = GetPageAttr("ext");
    // An absent or empty `ext` gives the default extension.
    return ext.isEmpty() ? DefaultPageExt() : ext;
}

int TXMLWebPage::PageIndex() const
{
    int value = -1;
    // -1 both when the attribute is absent and when it is not an integer, so -1 means "no index".
    if (!m_page || !ParseAttrInt(m_page.attribute("pageindex").value(), value))
        return -1;
    return value;
}

void TXMLWebPage::SetPageIndex(int index)
{
    if (!m_page)
        return;
    pugi::xml_attribute attr = m_page.attribute("pageindex");
    if (!attr)
        attr = m_page.append_attribute("pageindex");
    attr.set_value(index);
}

pugi::xml_node TXMLWebPage::Node() const
{
    QuillAssert(bool(m_page), "Component is NULL.");
    return m_page;
}

void TXMLWebPage::SetNode(pugi::xml_node pageElement)
{
    QuillAssert(bool(pageElement), "Empty Page Node");
    // A detached document is kept only when the new element lives in it; otherwise it is freed.
    if (m_detached && pageElement.root() != m_detached->root())
        m_detached.reset();
    m_page = pageElement;
    // The body is the first element child, skipping text or comments before it; with no element
    // child it stays null and the page has no records.
    m_body = pageElement.first_child();
    while (m_body && m_body.type() != pugi::node_element)
        m_body = m_body.next_sibling();
    ReadComponents();
}

void TXMLWebPage::CreateNodes()
{
    m_components.clear();
    // A new page owned by its own document, with an empty body and no records; any earlier
    // document is freed.
    m_detached = std::make_unique<pugi::xml_document>();
    m_page = m_detached->append_child("page");
    m_body = m_page.append_child("body");
}

void TXMLWebPage::CreateCopyOf(pugi::xml_node pageElement)
{
    auto doc = std::make_unique<pugi::xml_document>();
    const pugi::xml_node copy = doc->append_copy(pageElement);
    // Stored before SetNode, whose check then finds the copy in this document and keeps it; the
    // previous document is freed here.
    m_detached = std::move(doc);
    SetNode(copy);
}

void TXMLWebPage::RebindMoved(pugi::xml_node pageElement)
{
    // For a page element moved elsewhere: the i-th record is rebound to the i-th element child of
    // the body, so pointers to records stay valid.
    m_page = pageElement;
    m_body = pageElement.first_child();
    while (m_body && m_body.type() != pugi::node_element)
        m_body = m_body.next_sibling();
    std::vector<pugi::xml_node> children;
    for (pugi::xml_node child = m_body.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            children.push_back(child);
    }
    // When the counts differ, all records are read afresh and old pointers become invalid.
    if (children.size() != m_components.size()) {
        ReadComponents();
        return;
    }
    for (size_t i = 0; i < children.size(); ++i)
        m_components[i]->SetNode(children[i]);
}

TXMLWebComponent *TXMLWebPage::Components(int position) const
{
    QuillAssert(position >= 0 && position < ComponentCount(), "Invalid Component Node");
    return m_components[size_t(position)].get();
}

void TXMLWebPage::ReadComponents()
{
    m_components.clear();
    for (pugi::xml_node child = m_body.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            m_components.push_back(std::make_unique<TXMLWebComponent>(child));
    }
}

TXMLWebComponent *TXMLWebPage::ComponentById(const QString &id) const
{
    const QByteArray wanted = id.toUtf8();
    // Exact bytes first (the usual case), then the case-insensitive comparison.
    for (const auto &c : m_components) {
        if (std::strcmp(c->RawAttr("id"), wanted.constData()) == 0)
            return c.get();
    }
    for (const auto &c : m_components) {
        if (QuillXml::SameName(c->Id(), id))
            return c.get();
    }
    return nullptr;
}

int TXMLWebPage::IndexOf(const TXMLWebComponent *element) const
{
    for (size_t i = 0; i < m_components.size(); ++i) {
        if (m_components[i].get() == element)
            return int(i);
    }
    return -1;
}

QString TXMLWebPage::NextFreeName(const char *prefix) const
{
    // The first n >= 1 for which prefix + n is no element's id (ignoring case).
    const QString lowerPrefix = QString::fromLatin1(prefix).toLower();
    std::unordered_set<int> taken;
    for (const auto &c : m_components) {
        const QString id = c->Id().toLower();
        // Example with prefix "text": ids "Text1", "text3" and "text03" take 1 and 3 (the leading
        // zero is skipped), so the result is "text2"; an id equal to the prefix is ignored.
        if (!id.startsWith(lowerPrefix) || id.size() == lowerPrefix.size())
            continue;
        const QStringView digits = QStringView(id).mid(lowerPrefix.size());
        if (digits.front() == u'0')
            continue;
        bool ok = false;
        const int n = digits.toInt(&ok);
        // Fewer than ten characters, all digits, keeps out signs and numbers past int range.
        if (ok && n > 0 && digits.size() < 10
            && std::all_of(digits.begin(), digits.end(), [](QChar ch) { return ch.isDigit(); }))
            taken.insert(n);
    }
    int n = 1;
    while (taken.count(n))
        ++n;
    // The prefix keeps its own case; only the comparison ignores case.
    return QString::fromLatin1(prefix) + QString::number(n);
}

QString TXMLWebPage::NewComponentId(int kind) const
{
    return NextFreeName(ComponentKindName(kind));
}

QString TXMLWebPage::NewFormFieldName(int formType) const
{
    return NextFreeName(FormTypeName(formType));
}

QString TXMLWebPage::NewFileName(int kind) const
{
    const QString prefix = QString::fromLatin1(ComponentKindName(kind));
    // Repeats until the name TickName builds from the kind's prefix is the `filename` of no
    // element on this page or any other page of the site, compared without case.
    for (;;) {
        const QString name = TickName(prefix, QString());
        const QByteArray utf8 = name.toUtf8();
        auto usedOn = [&](const TXMLWebPage &page) {
            for (const auto &c : page.m_components) {
                if (qstricmp(c->RawAttr("filename"), utf8.constData()) == 0)
                    return true;
            }
            return false;
        };
        bool used = usedOn(*this);
        if (!used && m_site) {
            for (int i = 0; i < m_site->PageCount() && !used; ++i) {
                const TXMLWebPage *page = m_site->Pages(i);
                // This page, already checked, is skipped if the site lists it.
                used = page != this && usedOn(*page);
            }
        }
        if (!used)
            return name;
    }
}

std::unique_ptr<TXMLWebComponent> TXMLWebPage::NewComponent(int kind)
{
    // The element is not on the page yet: id and file name are checked against the current
    // elements, and its zorder equals the element count, one above the top when zorders run
    // 0..n-1.
    auto element = TXMLWebComponent::CreateDetached();
    element->SetKind(kind);
    element->SetId(NewComponentId(kind));
    element->SetZOrder(ComponentCount());
    element->SetFileName(NewFileName(kind));
    return element;
}

int TXMLWebPage::AddComponent(std::unique_ptr<TXMLWebComponent> element)
{
    // A null or unbound record gives -1 and is destroyed with the parameter.
    if (!element || !element->IsBound())
        return -1;
    QuillAssert(bool(m_body), "Empty Page Node");
    // MoveChild returns the node now under the body, a copy when the record was detached, so the
    // record is rebound; SetNode then frees the detached document, which no longer holds the node.
    element->SetNode(QuillXml::MoveChild(m_body, element->Node()));
    m_components.push_back(std::move(element));
    return int(m_components.size()) - 1;
}

int TXMLWebPage::RemoveComponent(TXMLWebComponent *element)
{
    const int position = IndexOf(element);
    if (position < 0)
        return -1;
    pugi::xml_node node = element->Node();
    // The node is removed only if it is a child of this body; either way the record is freed, so
    // element must not be used after the call.
    if (node.parent() == m_body)
        m_body.remove_child(node);
    m_components.erase(m_components.begin() + position);
    return position;
}

void TXMLWebPage::BringForward(TXMLWebComponent *element)
{
    if (!element)
        return;
    // Swaps with the element one step above; when none has z + 1, nothing changes. SendBackward
    // does the same one step below.
    const int z = element->ZOrder();
    for (const auto &c : m_components) {
        if (c.get() != element && c->ZOrder() == z + 1) {
            c->SetZOrder(z);
            element->SetZOrder(z + 1);
            return;
        }
    }
}

void TXMLWebPage::SendBackward(TXMLWebComponent *element)
{
    if (!element)
        return;
    const int z = element->ZOrder();
    for (const auto &c : m_components) {
        if (c.get() != element && c->ZOrder() == z - 1) {
            c->SetZOrder(z);
            element->SetZOrder(z - 1);
            return;
        }
    }
}

void TXMLWebPage::BringToFront(TXMLWebComponent *element)
{
    if (!element)
        return;
    // Example: zorders 0,1,2,3 with the element at 1: those at 2 and 3 drop to 1 and 2, and the
    // element takes 3.
    const int z = element->ZOrder();
    for (const auto &c : m_components) {
        const int other = c->ZOrder();
        if (c.get() != element && other > z)
            c->SetZOrder(other - 1);
    }
    element->SetZOrder(ComponentCount() - 1);
}

void TXMLWebPage::SendToBack(TXMLWebComponent *element)
{
    if (!element)
        return;
    // From 0,1,2,3 with the element at 2, those at 0 and 1 become 1 and 2, and the element takes
    // 0.
    const int z = element->ZOrder();
    for (const auto &c : m_components) {
        const int other = c->ZOrder();
        if (c.get() != element && other < z)
            c->SetZOrder(other + 1);
    }
    element->SetZOrder(0);
}

void TXMLWebPage::SortByZOrder()
{
    // Each zorder is read once, not in every comparison; a page in order stays as it is.
    std::vector<std::pair<int, size_t>> keys;
    keys.reserve(m_components.size());
    for (size_t i = 0; i < m_components.size(); ++i)
        keys.emplace_back(m_components[i]->ZOrder(), i);
    const auto byZOrder = [](const auto &a, const auto &b) { return a.first < b.first; };
    if (std::is_sorted(keys.begin(), keys.end(), byZOrder))
        return;
    // Stable, so equal zorders keep their relative order; the body's children keep their document
    // order.
    std::stable_sort(keys.begin(), keys.end(), byZOrder);
    std::vector<std::unique_ptr<TXMLWebComponent>> sorted;
    sorted.reserve(m_components.size());
    for (const auto &key : keys)
        sorted.push_back(std::move(m_components[key.second]));
    m_components.swap(sorted);
}

void TXMLWebPage::FormList(QStringList &list) const
{
    for (const auto &c : m_components) {
        // Only form elements of sub-kind ftForm; each adds two entries, id then formname, so the
        // list alternates.
        if (c->Kind() == ctForm && c->GetInt("formtype") == ftForm) {
            list.append(c->Id());
            list.append(c->GetAttr("formname"));
        }
    }
}

void TXMLWebPage::BookmarkNames(QStringList &list) const
{
    for (const auto &c : m_components) {
        // Appended in record order, empty and repeated names included.
        if (c->Kind() == ctBookmark)
            list.append(c->GetAttr("bookname"));
    }
}

THistoryManage &TXMLWebPage::History()
{
    // Created on first use.
    if (!m_history)
        m_history = std::make_unique<THistoryManage>();
    return *m_history;
}

void TXMLWebPage::AddHistory(const QString &caption, int kind)
{
    History().Add(caption, kind, *this);
}

namespace {
// The id folded for a case-insensitive comparison; plain ASCII ids (the usual case) without
// going through QString.
std::string FoldedId(const char *id)
{
    std::string key(id);
    for (char &ch : key) {
        // A byte above ASCII switches the whole id to Unicode case folding; otherwise only A to Z
        // are lowered.
        if (uchar(ch) >= 0x80)
            return QString::fromUtf8(id).toCaseFolded().toStdString();
        if (ch >= 'A' && ch <= 'Z')
            ch = char(ch - 'A' + 'a');
    }
    return key;
}
} // namespace

int TXMLWebPage::RenewDuplicateIds()
{
    std::unordered_set<std::string> seen;
    seen.reserve(m_components.size());
    int renamed = 0;
    for (const auto &c : m_components) {
        const std::string key = FoldedId(c->RawAttr("id"));
        // The first element with a given id keeps it; an empty id, or one already seen ignoring
        // case, gets a new one.
        if (!key.empty() && seen.insert(key).second)
            continue;
        const int kind = c->Kind();
        // Form elements take a name from their form sub-kind, others from their kind; NextFreeName
        // skips every number in use, so "text1" and "TEXT1" end as "text1" and "text2" when text2
        // is free.
        const QString id = kind == ctForm ? NewFormFieldName(c->GetInt("formtype"))
                                          : NewComponentId(kind);
        c->SetId(id);
        // The new id is recorded so that a later element carrying it is renamed too.
        seen.insert(FoldedId(c->RawAttr("id")));
        ++renamed;
    }
    // 0 means every id was present and distinct.
    return renamed;
}
