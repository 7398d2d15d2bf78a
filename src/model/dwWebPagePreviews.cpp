// Preview pictures of a page's drawn and script elements, remade in the work folder.

#include "dwWebPage.h"

#include "dwNumberedAttrs.h"
#include "gwCommonFunc.h"
#include "gwPictureLimits.h"
#include "gwServices.h"

namespace {

// The extension of a stored file name, reduced to something safe inside a file name.
QString SafeExt(const QString &path)
{
    const QString ext = ExtractFileExt(ExtractFileName(path));
    return ext.size() > 1 && IsCleanFileName(ext) ? ext : QString();
}

// The element's `filename` as a name inside the work folder; a stored value can never point
// elsewhere.
QString SafeBaseName(const TXMLWebComponent &c)
{
    return CleanFileName(c.FileName());
}

void RefreshScriptPreview(TXMLWebComponent &c, const QString &folder)
{
    const int parser = c.GetInt("jspaser");
    const QString imageSrc = c.GetAttr("jsimagesrc");
    if (parser == 4) {
        if (!imageSrc.isEmpty()) {
            c.SetAttr("jspreview", imageSrc);
            if (FileExists(imageSrc))
                return;
            const QString paramData = c.GetAttr("paramdata");
            if (!paramData.isEmpty()) {
                const QString path
                    = GenerateName(folder, QStringLiteral("js"), QString()) + SafeExt(imageSrc);
                c.SetAttr("jspreview", path);
                Base64TextToFile(paramData, path);
            }
        } else {
            const QString path = folder + SafeBaseName(c) + QStringLiteral(".gif");
            c.SetAttr("jspreview", path);
            Base64TextToFile(c.GetAttr("paramdata"), path);
        }
        return;
    }
    const QString path = GenerateName(folder, QStringLiteral("js"), QStringLiteral(".gif"));
    Base64TextToFile(c.GetAttr("previewdata"), path);
    c.SetAttr("previewfile", path);
    if (parser != 2)
        return;
    if (FileExists(imageSrc)) {
        c.SetAttr("jspreview", imageSrc);
        return;
    }
    const QString ext = SafeExt(imageSrc);
    const QString preview
        = folder + SafeBaseName(c) + (ext.isEmpty() ? QStringLiteral(".gif") : ext);
    c.SetAttr("jspreview", preview);
    Base64TextToFile(c.GetAttr("paramdata"), preview);
}

// Placeholders where an element's pictures could not be made; quietly nothing when even they
// cannot be written (the problem is reported either way).
void WritePlaceholders(TPictureServices *pictures, TXMLWebComponent &c, const QString &folder)
{
    if (!pictures)
        return;
    try {
        switch (c.Kind()) {
        case ctNav: {
            const QString base = GenerateName(folder, QStringLiteral("Nav"), QString());
            const int buttons = TNumberedAttrs(c, "navcount", {}).Count();
            for (int i = 0; i < buttons; ++i) {
                pictures->MakePlaceholderGif(base + QString::number(i) + QStringLiteral("i.gif"));
                pictures->MakePlaceholderGif(base + QString::number(i) + QStringLiteral("a.gif"));
            }
            c.SetAttr("preview", base);
            break;
        }
        case ctShape:
        case ctRoundRect:
        case ctEllipse:
        case ctArt:
            pictures->MakePlaceholderGif(c.GetAttr("previewfile"));
            break;
        default:
            break;
        }
    } catch (const EQuillError &) {
        // Already reported; the page then shows a missing picture.
    }
}

void RefreshElementPreviews(TXMLWebComponent &c, const QString &folder, TPictureServices *pictures)
{
    switch (c.Kind()) {
    case ctShape:
        if (c.GetInt("fillstyle") == 0)
            break;
        [[fallthrough]];
    case ctRoundRect:
    case ctEllipse:
        if (pictures) {
            const QString path
                = GenerateName(folder, QStringLiteral("shape"), QStringLiteral(".gif"));
            c.SetAttr("previewfile", path);
            pictures->RenderShapeGif(c, path);
        }
        break;
    case ctNav:
        if (pictures)
            c.SetAttr("preview", pictures->RenderNavBarGifs(c, folder));
        break;
    case ctArt:
        if (pictures) {
            const QString path
                = GenerateName(folder, QStringLiteral("arttext"), QStringLiteral(".gif"));
            c.SetAttr("previewfile", path);
            pictures->RenderArtTextGif(c, path);
        }
        break;
    case ctJs:
        RefreshScriptPreview(c, folder);
        break;
    default:
        break;
    }
}

} // namespace

void TXMLWebPage::RefreshPreviews()
{
    ReadComponents();
    QString folder = WorkFolder();
    if (folder.isEmpty())
        folder = MakeWorkFolder();
    // Drawn kinds need the renderers; without installed picture services (a program that
    // draws nothing) they keep the previews they have.
    TPictureServices *pictures = PictureServices();
    for (const auto &element : m_components) {
        TXMLWebComponent &c = *element;
        // One picture that cannot be made (too large, an unreadable fill or texture, a full
        // disk) costs that element alone: it gets a placeholder and the run hears of it.
        try {
            RefreshElementPreviews(c, folder, pictures);
        } catch (const EQuillError &error) {
            ReportPictureProblem(c, error.message());
            WritePlaceholders(pictures, c, folder);
        }
    }
}
