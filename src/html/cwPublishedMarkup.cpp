/*
 * Turns one page element into its written HTML block by dispatching on the element's numeric type
 * to the per-kind markup writers. A non-empty block is then wrapped in the element's own code
 * before and after. FormFieldsMarkup reuses that path to gather the fields that belong to one
 * form.
 */
#include "cwPublishedMarkup.h"

#include "cwMarkupKinds.h"
#include "cwMarkupShared.h"
#include "dwWebComponent.h"
#include "dwWebPage.h"

static QString KindMarkup(const TXMLWebComponent &element, bool exportMode)
{
    // Only the low seven bits of the type choose the writer: a type of 130 masks to 2 and is
    // written by TextMarkup.
    switch (Num(element, "type") & 0x7f) {
    case 2:
    case 15: return TextMarkup(element, exportMode);
    case 3: return ImageMarkup(element, exportMode);
    case 4: return ShapeMarkup(element, exportMode);
    case 5: return NavBarMarkup(element, exportMode);
    case 6: return FlashMarkup(element, exportMode);
    case 7: return MarqueeMarkup(element, exportMode);
    case 8: return ScriptMarkup(element, exportMode);
    case 9: return RuleMarkup(element, exportMode);
    case 10:
    case 11:
    case 19: return PictureBoxMarkup(element, exportMode);
    case 12: return HtmlCodeMarkup(element);
    case 13: return RolloverMarkup(element, exportMode);
    case 14: return FormMarkup(element, exportMode);
    case 16: return BookmarkMarkup(element);
    case 17: return MediaMarkup(element, exportMode);
    case 18: return FrameMarkup(element, exportMode);
    case 21: return SlideShowMarkup(element, exportMode);
    default: return QString(); // 0 unknow, 1 body, 20 publishfile
    }
}

QString PublishedMarkup(const TXMLWebComponent &element, bool exportMode)
{
    const QString block = KindMarkup(element, exportMode);
    // An empty block is returned without the surrounding code, so an element that writes nothing
    // leaves no stray code on the page.
    if (block.isEmpty())
        return block;
    return Attr(element, "codebefore") + block + Attr(element, "codeafter");
}

QString FormFieldsMarkup(const TXMLWebPage &page, const QString &formId, bool exportMode)
{
    QString text;
    for (int i = 0; i < page.ComponentCount(); ++i) {
        const TXMLWebComponent &element = *page.Components(i);
        // The type is compared whole here, and each matching field adds a line break even when its
        // own block is empty.
        if (Num(element, "type") == 14 && Attr(element, "parentform") == formId)
            text += PublishedMarkup(element, exportMode) + kLineBreak;
    }
    return text;
}
