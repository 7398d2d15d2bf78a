/*
 * Keeps the installed picture and rich text services in two global pointers, which are set and
 * read without locking or ownership, and derives an element's text picture file name.
 */
#include "gwServices.h"

#include "dwWebComponent.h"
#include "gwCommonFunc.h"

namespace {
TPictureServices *g_pictures = nullptr;
TRichTextServices *g_richText = nullptr;
} // namespace

TPictureServices *PictureServices()
{
    return g_pictures;
}

void SetPictureServices(TPictureServices *services)
{
    g_pictures = services;
}

TRichTextServices *RichTextServices()
{
    return g_richText;
}

void SetRichTextServices(TRichTextServices *services)
{
    g_richText = services;
}

QString TextPictureName(const TXMLWebComponent &element)
{
    return CleanFileName(element.FileName() + QStringLiteral(".gif"));
}
