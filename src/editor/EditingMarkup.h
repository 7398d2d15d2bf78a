#pragma once

#include <QString>

class TXMLWebComponent;

// The light-weight stand-in of an element shown inside its box on the editing surface:
// previews in place of live objects, inert look-alikes of form fields, framed boxes for code.
// Values taken from the element are escaped, so that no attribute can break the markup; file
// references become file URLs. componentFolder holds the view's icons.
QString EditingMarkup(const TXMLWebComponent &element, const QString &componentFolder);

// A box that stands for an element whose preview could not be made.
QString PlaceholderMarkup(const QString &kindName, const QString &reason);

// Helpers shared by the view.
QString EscapeHtml(const QString &text);
QString LocalFileUrl(const QString &path);
// The CSS border style for `borderstyle` 0 to 7 ("none" ... "outset").
QString BorderStyleName(int borderStyle);
