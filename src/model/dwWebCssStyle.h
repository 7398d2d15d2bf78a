#pragma once

#include "gwCommonFunc.h"

#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <vector>

// The site's style sheet for text links: named rules that set font, size, colours and
// decoration of links in their four states. It lives in the site document as the `css`
// element, one `a` child per rule with `link`, `hover`, `active` and `visited` children.

// The settings of one link state; kNoColor and empty texts mean "not set".
struct TCssFontInfo
{
    int size = 0; // pixels; 0 = not set
    TColor color = kNoColor;
    TColor bgcolor = kNoColor;
    QString fontname;
    QString style; // decoration letters: N none, U underline, T line-through, L overline, B blink

    bool operator==(const TCssFontInfo &other) const = default;
};

// A font-family value for a written style: a name or list of plain or quoted family names
// stays as it is; anything else is written as one quoted, escaped family name.
QString CssFontFamilyValue(const QString &fontname);
// A rule name for a class selector: characters that could end the selector are escaped.
QString CssClassSelectorName(const QString &name);
// A font name from another project without the characters that have no place in one.
QString CleanFontName(const QString &fontname);

// One rule: wraps its `a` element. A rule made by NewRule and not yet added keeps its element
// in a private document of its own until AddRule moves it into the sheet.
class TXMLWebCssObject
{
public:
    enum State { StateLink = 0, StateHover = 1, StateActive = 2, StateVisited = 3 };

    explicit TXMLWebCssObject(pugi::xml_node rule = {});

    pugi::xml_node Node() const { return m_node; }

    QString Name() const;
    void SetName(const QString &name);

    // Missing state elements leave the settings not set; writing to one does nothing.
    void ReadState(int state, TCssFontInfo &settings) const;
    TCssFontInfo ReadState(int state) const;
    void WriteState(int state, const TCssFontInfo &settings);

    // Font names taken from another project keep only what a font name can hold.
    void CleanFontNames();

    bool SameAs(const TXMLWebCssObject &other) const;
    // The rule's CSS lines (link, visited, active, hover), each ending in CR LF.
    QString CssText() const;

private:
    friend class TXMLWebCssStyle;
    pugi::xml_node m_node;
    std::unique_ptr<pugi::xml_document> m_detached;
};

// The whole sheet: the `css` element and one record per rule, in document order.
class TXMLWebCssStyle
{
public:
    TXMLWebCssStyle() = default;
    TXMLWebCssStyle(const TXMLWebCssStyle &) = delete;
    TXMLWebCssStyle &operator=(const TXMLWebCssStyle &) = delete;

    // Binds to a `css` element and reads its rules.
    void Bind(pugi::xml_node css);
    void ReadRules();
    pugi::xml_node Node() const { return m_css; }

    int RuleCount() const { return int(m_rules.size()); }
    TXMLWebCssObject *Rules(int position) const; // "Invalid Css Index" when out of range

    // A new rule with its four state elements, not yet part of the sheet ("QRX File Is NULL"
    // when the sheet is not bound).
    std::unique_ptr<TXMLWebCssObject> NewRule() const;
    // Takes the rule into the list and its element into `css`; returns the list position.
    int AddRule(std::unique_ptr<TXMLWebCssObject> rule);
    // Removes the rule's element and frees the record; returns its former position or -1.
    int RemoveRule(TXMLWebCssObject *rule);
    TXMLWebCssObject *RuleByName(const QString &name) const;

    // The rules' CSS inside a style element, or the empty string when no rule sets anything.
    QString StyleSheetText() const;

    // Replaces this sheet's `css` element by a deep copy of the other's. Failures leave the
    // sheet as it was.
    void Assign(const TXMLWebCssStyle &other);
    void Assign(pugi::xml_node otherCss);

    // Adds the rules of another `css` element: a rule equal to one of ours with the same name
    // is skipped, a different one with a clashing name is added under the next free number.
    void MergeStyles(pugi::xml_node otherCss);

private:
    pugi::xml_node m_css;
    std::vector<std::unique_ptr<TXMLWebCssObject>> m_rules;
};
