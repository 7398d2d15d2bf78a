/*
 * Declares the per-kind element writers, each turning one web component into its published HTML
 * block. exportMode chooses between names for the exported site and file URLs for a preview. The
 * trailing numbers are the kind values each writer serves.
 */
#pragma once

#include <QString>

// Only references to the element are used here, so a forward declaration is enough.
class TXMLWebComponent;

// The element writers, one per kind family; PublishedMarkup dispatches to them. Each returns
// the block without the element's code before and after.
QString TextMarkup(const TXMLWebComponent &element, bool exportMode);      // 2, 15
QString ImageMarkup(const TXMLWebComponent &element, bool exportMode);     // 3
QString ShapeMarkup(const TXMLWebComponent &element, bool exportMode);     // 4
QString PictureBoxMarkup(const TXMLWebComponent &element, bool exportMode); // 10, 11, 19
QString MarqueeMarkup(const TXMLWebComponent &element, bool exportMode);   // 7
QString RuleMarkup(const TXMLWebComponent &element, bool exportMode);      // 9
QString BookmarkMarkup(const TXMLWebComponent &element);                   // 16
QString RolloverMarkup(const TXMLWebComponent &element, bool exportMode);  // 13
QString HtmlCodeMarkup(const TXMLWebComponent &element);                   // 12
QString NavBarMarkup(const TXMLWebComponent &element, bool exportMode);    // 5
QString FlashMarkup(const TXMLWebComponent &element, bool exportMode);     // 6
QString MediaMarkup(const TXMLWebComponent &element, bool exportMode);     // 17
QString FormMarkup(const TXMLWebComponent &element, bool exportMode);      // 14
QString ScriptMarkup(const TXMLWebComponent &element, bool exportMode);    // 8
QString FrameMarkup(const TXMLWebComponent &element, bool exportMode);     // 18
QString SlideShowMarkup(const TXMLWebComponent &element, bool exportMode); // 21
