#pragma once

#include "cwRichText.h"
#include "gwServices.h"

#include <QString>

class TXMLWebComponent;

// Moving a rich text between an element and the component. The element keeps the stored
// document (rvf), the editing and export fragments, the picture and download lists and the
// editor's background colour.

// The font and size offered for a new, empty text (Config.Dat, section Editor).
struct TUserFont
{
    QString name = QStringLiteral("Arial");
    int size = 10;
};
TUserFont ReadUserFont();
void WriteUserFont(const TUserFont &font);

// The text a new text or marquee element shows until it is first edited.
inline const QString kNewTextPlaceholder = QStringLiteral("Double click to edit text");

// Loads the element's text into text. A stored document that is missing or cannot be read is
// rebuilt from the element's cached editing HTML and text.keepCaches() is set. Returns false
// when the element has neither, or only kNewTextPlaceholder (an empty text: the caller
// offers the user font). A picture (or picture bullet) missing at its path is taken from the
// export picture folder under siteFolder (the folder of the project file) when it is there.
bool LoadText(TRichText &text, TXMLWebComponent &element, const QString &siteFolder = {});

// Stores text into element in its three forms with the picture and download lists and
// editorbgcolor. siteFolder (the folder of the project file, may be empty) is where pictures
// that went missing are looked for in the export picture folder. A text rebuilt from the
// cached HTML that was not edited since leaves the element as it was. Returns false when
// nothing was written.
bool StoreText(TRichText &text, TXMLWebComponent &element, const QString &siteFolder = {});

// The height a text or table element needs to show all of its text: the text laid out at
// the width inside the box's border (TRichText::fitHeight), plus the border.
// 0 when the element holds no text.
int TextFitHeight(TXMLWebComponent &element);

// The href text of a hyperlink's data: the URL, then title, target and class attributes.
QString LinkHrefText(const QString &linkData);
// The hyperlink data for the fields of an anchor.
QString EncodeAnchorLink(const QString &url, const QString &target, const QString &cssClass,
                         const QString &title);

// The services the model and the writers call; installed by InstallRichTextServices().
class TRichTextServicesImpl : public TRichTextServices
{
public:
    // False when the element had text in data that could not be read and nothing else was
    // left to rebuild it from (the import reports those elements); the unreadable data is then
    // kept in the element.
    bool ImportV1Text(TXMLWebComponent &element, const QByteArray &data,
                      std::uint32_t defaultTextColour) override;
    bool RenderTextPicture(TXMLWebComponent &element, const QString &path) override;
};

void InstallRichTextServices();
