#pragma once

#include "dwWebCssStyle.h"

#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <memory>

// The rules of the "Text Link Style Sheet" dialog without its window. It works on a deep copy
// of the site's sheet, so nothing reaches the site before the caller takes the copy on OK:
// adding, renaming, removing and importing rules, with the name rules. Names become CSS class
// names in every published page, so they are kept to letters, digits, "-" and "_".
class TCssSheetEditor
{
public:
    TCssSheetEditor();

    // Binds the working sheet to a deep copy of the given `css` element (none: an empty sheet).
    void SetSheet(pugi::xml_node css);
    TXMLWebCssStyle &Sheet() { return m_sheet; }
    const TXMLWebCssStyle &Sheet() const { return m_sheet; }

    QStringList RuleNames() const;

    // "&Add": a new rule named "style" + (number of rules + 1), not yet in the sheet. Give it
    // to AddRule when "Add Style" is confirmed; drop it otherwise.
    std::unique_ptr<TXMLWebCssObject> NewRule() const;
    int AddRule(std::unique_ptr<TXMLWebCssObject> rule);
    void RemoveRule(int position);

    // "Re&name": an empty text or the message to show (the rule keeps its name then).
    QString Rename(int position, const QString &name);

    // "Import": adds every rule of the first `css` element of a project file, a clashing or
    // unusable name replaced by the next free one. Returns how many were added; an unreadable
    // file or one without a sheet adds nothing.
    int ImportFrom(const QString &file);

    // Whether a name can stand as a CSS class name.
    static bool IsValidStyleName(const QString &name);

private:
    pugi::xml_document m_doc;
    TXMLWebCssStyle m_sheet;
};
