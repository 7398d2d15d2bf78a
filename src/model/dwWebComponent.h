#pragma once

#include <QAnyStringView>
#include <QRect>
#include <QString>

#include <pugixml.hpp>

#include <memory>

class QIODevice;

// Element kinds: the integer attribute `type` of a Component node.
enum TComponentKind {
    ctUnknow = 0,
    ctBody = 1,
    ctText = 2,
    ctImage = 3,
    ctShape = 4,
    ctNav = 5,
    ctFlash = 6,
    ctMarquee = 7,
    ctJs = 8,
    ctHr = 9,
    ctRoundRect = 10,
    ctEllipse = 11,
    ctHtml = 12,
    ctRollImg = 13,
    ctForm = 14,
    ctTable = 15,
    ctBookmark = 16,
    ctEmbed = 17,
    ctIFrame = 18,
    ctArt = 19,
    ctPublishFile = 20,
    ctSlideShow = 21,
    ctKindCount = 22
};

// Form sub-kinds: `formtype` of a kind 14 element.
enum TFormType {
    ftForm = 1,
    ftButton = 2,
    ftText = 3,
    ftTextArea = 4,
    ftCheckBox = 5,
    ftRadio = 6,
    ftImage = 7,
    ftHidden = 8,
    ftSelect = 9
};

// The kind's name ("text", "image" ...): prefix of new ids and of `filename` values.
// Codes outside 0..21 give "unknow".
const char *ComponentKindName(int kind);
// Whether the editor offers its link command for the kind.
bool ComponentKindHasLink(int kind);
// The form sub-kind's name ("formtext" ...); codes outside 1..9 give "form".
const char *FormTypeName(int formType);

// Reads a decimal integer the way every attribute is read: optional blanks and sign, digits
// only, within int range; anything else (or nullptr) gives 0.
int ParseAttrInt(const char *text);
// The same, telling whether text was an integer at all.
bool ParseAttrInt(const char *text, int &value);

// A page element: a thin wrapper over one `Component` node of the site document. It holds no
// copy of any value; two records over the same node see the same element. A record made by
// CreateDetached keeps its node in a small document of its own until a page adopts it
// (pugixml cannot hold a node outside a tree).
class TXMLWebComponent
{
public:
    TXMLWebComponent() = default;
    explicit TXMLWebComponent(pugi::xml_node node);
    ~TXMLWebComponent();
    TXMLWebComponent(const TXMLWebComponent &) = delete;
    TXMLWebComponent &operator=(const TXMLWebComponent &) = delete;

    // A new, empty `Component` node held by the record itself.
    static std::unique_ptr<TXMLWebComponent> CreateDetached();
    // A record holding a deep copy of node (from any document).
    static std::unique_ptr<TXMLWebComponent> CopyDetached(pugi::xml_node node);

    // Attributes. Absent reads as empty; integers absent or malformed read as 0. On a record
    // without a node reads give empty/0 and writes do nothing.
    QString GetAttr(QAnyStringView name) const;
    void SetAttr(QAnyStringView name, QAnyStringView value);
    int GetInt(QAnyStringView name) const;
    void SetInt(QAnyStringView name, int value);
    void RemoveAttr(QAnyStringView name);
    bool HasAttr(QAnyStringView name) const;
    // The stored UTF-8 text, "" when absent; valid until the attribute changes. For writers
    // that copy values straight into their output.
    const char *RawAttr(QAnyStringView name) const;

    int Left() const { return GetInt("left"); }
    void SetLeft(int v) { SetInt("left", v); }
    int Top() const { return GetInt("top"); }
    void SetTop(int v) { SetInt("top", v); }
    int Width() const { return GetInt("width"); }
    void SetWidth(int v) { SetInt("width", v); }
    int Height() const { return GetInt("height"); }
    void SetHeight(int v) { SetInt("height", v); }
    int ZOrder() const { return GetInt("zorder"); }
    void SetZOrder(int v) { SetInt("zorder", v); }
    QString Id() const { return GetAttr("id"); }
    void SetId(const QString &v) { SetAttr("id", v); }
    int Kind() const { return GetInt("type"); }
    void SetKind(int v) { SetInt("type", v); }
    bool Locked() const { return GetInt("lock") != 0; }
    void SetLocked(bool v) { SetAttr("lock", v ? "1" : "0"); }
    bool Grouped() const { return GetInt("group") != 0; }
    void SetGrouped(bool v) { SetAttr("group", v ? "1" : "0"); }
    QString GroupName() const { return GetAttr("groupname"); }
    void SetGroupName(const QString &v) { SetAttr("groupname", v); }
    QString FileName() const { return GetAttr("filename"); }
    void SetFileName(const QString &v) { SetAttr("filename", v); }
    QString ExportFileName() const { return GetAttr("exportfilename"); }
    void SetExportFileName(const QString &v) { SetAttr("exportfilename", v); }
    QString DlFileName() const { return GetAttr("dlfilename"); }
    void SetDlFileName(const QString &v) { SetAttr("dlfilename", v); }

    // (left, top) with size (width, height).
    QRect BoundsRect() const;

    // The wrapped node; "Component is NULL." when there is none.
    pugi::xml_node Node() const;
    // Binds the record to node; "Empty Component Node" for a null node. Drops a detached
    // document the record may hold unless node lives in it.
    void SetNode(pugi::xml_node node);
    bool IsBound() const { return bool(m_node); }
    bool IsDetached() const { return m_detached != nullptr; }

    // Cached content of text, marquee and table elements, kept in child elements.
    QString RichData() const;
    void SetRichData(QAnyStringView text);
    QString HtmlCode() const;
    void SetHtmlCode(QAnyStringView text);
    QString ExportHtml() const;
    void SetExportHtml(QAnyStringView text);

    // The node's own text (first-version navigation bars keep a picture there).
    QString NodeText() const;
    void SetNodeText(QAnyStringView text);

private:
    QString ReadCached(const char *child, const char *flag, const char *oldAttr) const;
    void WriteCached(const char *child, const char *flag,
                     std::initializer_list<const char *> oldAttrs, QAnyStringView text);

    pugi::xml_node m_node;
    std::unique_ptr<pugi::xml_document> m_detached;
};

// Small pugixml helpers shared by the records.
namespace QuillXml {
// Null-terminated UTF-8 form of an attribute or element name without a heap allocation for
// the short names used everywhere.
class XmlName
{
public:
    explicit XmlName(QAnyStringView name);
    const char *c_str() const { return m_ptr; }

private:
    char m_buf[96];
    std::string m_long;
    const char *m_ptr;
};

QString ToQString(const char *utf8);
void SetValue(pugi::xml_attribute attr, QAnyStringView value);
void SetText(pugi::xml_node node, QAnyStringView value);
// Appends node under parent and removes it from where it was; across documents this is a deep
// copy followed by removal. Returns the node now under parent.
pugi::xml_node MoveChild(pugi::xml_node parent, pugi::xml_node node);
// Puts replacement (from any document) where old is and removes old.
pugi::xml_node ReplaceChild(pugi::xml_node old, pugi::xml_node replacement);
// Writes node (a document: the whole of it) as UTF-8 XML without declaration or indentation.
// False when the device refused a write.
bool WriteXml(const pugi::xml_node &node, QIODevice &device);
// Case-insensitive comparison of names (ids, page names).
bool SameName(const QString &a, const QString &b);
} // namespace QuillXml
