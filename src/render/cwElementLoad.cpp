// The renderers' element entry points: each reads and writes through the element's node.
#include "cwArtText.h"
#include "cwNavBar.h"
#include "cwWebShape.h"
#include "dwWebComponent.h"

// Each entry point wraps the element's node in TElementAttrs and hands it on, so the element-based
// and node-based calls act on the same node.
void TWebShape::LoadFromElement(TXMLWebComponent &element)
{
    LoadFromAttrs(TElementAttrs(element.Node()));
}

void TNavBar::LoadFromElement(TXMLWebComponent &element)
{
    LoadFromAttrs(TElementAttrs(element.Node()));
}

void TNavBar::SaveToElement(TXMLWebComponent &element) const
{
    SaveToAttrs(TElementAttrs(element.Node()));
}

void TArtText::LoadFromElement(TXMLWebComponent &element, const QString &workFolder)
{
    // workFolder is passed on unchanged; an empty one makes LoadFromAttrs use WorkFolder().
    LoadFromAttrs(TElementAttrs(element.Node()), workFolder);
}

void TArtText::SaveToElement(TXMLWebComponent &element) const
{
    SaveToAttrs(TElementAttrs(element.Node()));
}
