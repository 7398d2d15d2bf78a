#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

// A small mutable HTML tree: what the standards writer reads markup into (with a real HTML5
// parser), rewrites, and writes out again. Element and attribute names are lower case, as the
// parser gives them; attribute values and text are decoded.
struct THtmlNode
{
    enum Kind { Element, Text, Comment, Raw };

    Kind kind = Element;
    // Element: the lower-case name. Names starting with '#' are the writer's own: "#drop" is
    // not written at all, any other (the fragment, "#unwrap") writes only its children.
    QString tag;
    QList<std::pair<QString, QString>> attrs; // Element: in their order
    QString text; // Text: decoded text; Comment: its text; Raw: markup written as it stands
    std::vector<std::unique_ptr<THtmlNode>> children;
    THtmlNode *parent = nullptr;

    static std::unique_ptr<THtmlNode> MakeElement(const QString &tag);
    static std::unique_ptr<THtmlNode> MakeText(const QString &text);
    static std::unique_ptr<THtmlNode> MakeRaw(const QString &markup);

    bool IsElement(const char *name) const { return kind == Element && tag == QLatin1String(name); }
    bool HasAttr(const QString &name) const;
    QString Attr(const QString &name) const;
    void SetAttr(const QString &name, const QString &value);
    // Removes the attribute and returns its value (empty when it was not there).
    QString TakeAttr(const QString &name);

    THtmlNode *Append(std::unique_ptr<THtmlNode> child);
    THtmlNode *Insert(size_t index, std::unique_ptr<THtmlNode> child);
    // The node's position among its parent's children.
    size_t IndexInParent() const;
    // Replaces this node in its parent by its children (this node is destroyed).
    void Unwrap();
    // All text below this node, in document order.
    QString TextContent() const;
};

// A fragment parsed as the content of a body element. The fragment is the children of the
// returned node (an element named "#fragment"). The nesting is bounded: elements nested deeper
// than the writer goes are flattened into their parent.
std::unique_ptr<THtmlNode> ParseHtmlFragment(const QString &html);

// The markup of the node's children (HTML syntax: void elements without end tags, the text of
// script and style as it stands, other text and attribute values escaped).
QString SerializeChildren(const THtmlNode &node);
QString SerializeNode(const THtmlNode &node);

// Text for a double-quoted attribute value or element text: & " < > escaped.
QString EscapeMarkup(const QString &text);

// Whether the name is one of HTML's void elements (br, img, input ...).
bool IsVoidElement(const QString &tag);

// Visits every element below root, parents before children. The visitor may change the element
// and its children; it must not remove the element itself.
template<typename Visitor> void ForEachElement(THtmlNode &root, Visitor &&visit, int depth = 0)
{
    for (size_t i = 0; i < root.children.size(); ++i) {
        THtmlNode *child = root.children[i].get();
        if (child->kind != THtmlNode::Element)
            continue;
        visit(*child);
        if (depth < 512)
            ForEachElement(*child, visit, depth + 1);
    }
}
