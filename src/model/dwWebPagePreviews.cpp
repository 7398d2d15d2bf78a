// Preview pictures of a page's drawn and script elements, remade in the work folder. The one
// copy of this code: written pages and the editing view both come here.

#include "dwWebPage.h"

#include "dwNumberedAttrs.h"
#include "gwBase64.h"
#include "gwCommonFunc.h"
#include "gwHeldFiles.h"
#include "gwPictureLimits.h"
#include "gwServices.h"

#include <QHash>

namespace {

// The extension of a stored file name, reduced to something safe inside a file name.
QString SafeExt(const QString &path)
{
    const QString ext = ExtractFileExt(ExtractFileName(path));
    return ext.size() > 1 && IsCleanFileName(ext) ? ext : QString();
}

// A file of the work folder named after the element's `filename`: whatever the stored value
// holds (separators, "..", an absolute path), the file stays in the work folder.
QString NamedWorkFile(const TXMLWebComponent &c, const QString &folder, const QString &suffix)
{
    return ConfinedPath(folder, c.FileName() + suffix);
}

// Writes the element's stored Base64 data (decoded straight from the document's bytes) into a
// file of the work folder (thrown away at exit: no sync), or holds it in memory with the drawn
// pictures of an export.
void WriteWorkFile(const TXMLWebComponent &c, const char *data, const QString &path)
{
    HeldFiles::HoldOrWrite(path, Base64ToBytes(c.RawAttr(data)));
}

// The picture a script shows on the page, from its stored data. A written page must not
// publish an empty file as the picture: without data the element gets a placeholder and the
// run hears of it.
void WriteScriptPicture(TXMLWebComponent &c, const QString &path, TPreviewUse use)
{
    c.SetAttr("jspreview", path);
    const QByteArray bytes = Base64ToBytes(c.RawAttr("paramdata"));
    if (bytes.isEmpty() && use == puWrittenPage)
        throw EQuillError(QStringLiteral("The script element holds no picture data."));
    HeldFiles::HoldOrWrite(path, bytes);
}

void RefreshScriptPreview(TXMLWebComponent &c, const QString &folder, TPreviewUse use)
{
    const int parser = c.GetInt("jspaser");
    const QString imageSrc = c.GetAttr("jsimagesrc");
    if (parser == 4) {
        if (!imageSrc.isEmpty()) {
            // The user's own picture is shown where it is; it is never written to.
            c.SetAttr("jspreview", imageSrc);
            if (!FileExists(imageSrc) && !c.GetAttr("paramdata").isEmpty()) {
                const QString path
                    = GenerateName(folder, QStringLiteral("js"), QString()) + SafeExt(imageSrc);
                WriteWorkFile(c, "previewdata", path);
                c.SetAttr("jspreview", path);
            }
        } else {
            WriteScriptPicture(c, NamedWorkFile(c, folder, QStringLiteral(".gif")), use);
        }
        TPictureServices *pictures = PictureServices();
        int w = 0, h = 0;
        // A picture that cannot be read leaves the size as it is.
        if (use == puEditingView && c.Width() == 0 && pictures
            && pictures->ImageSize(c.GetAttr("jspreview"), w, h)) {
            c.SetWidth(w);
            c.SetHeight(h);
        }
        return;
    }
    const QString path = GenerateName(folder, QStringLiteral("js"), QStringLiteral(".gif"));
    WriteWorkFile(c, "previewdata", path);
    c.SetAttr("previewfile", path);
    if (parser != 2)
        return;
    if (FileExists(imageSrc)) {
        c.SetAttr("jspreview", imageSrc);
        return;
    }
    const QString ext = SafeExt(imageSrc);
    WriteScriptPicture(c, NamedWorkFile(c, folder, ext.isEmpty() ? QStringLiteral(".gif") : ext),
                       use);
}

void RefreshFlashPreview(TXMLWebComponent &c, const QString &folder)
{
    // The still is written again only when its file is gone (a still made at insertion lives in
    // the user's Preview folder and stays where it is).
    if (*c.RawAttr("previewdata") && !FileExists(c.GetAttr("previewfile"))) {
        const QString path = GenerateName(folder, QStringLiteral("swf"), QStringLiteral(".gif"));
        WriteWorkFile(c, "previewdata", path);
        c.SetAttr("previewfile", path);
    }
    const QString src = c.GetAttr("src");
    if (!FileExists(src) && *c.RawAttr("flashdata")) {
        const QString path = GenerateName(folder, QStringLiteral("swf"), SafeExt(src));
        WriteWorkFile(c, "flashdata", path);
        c.SetAttr("src", path);
    }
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
            for (const QString &file :
                 NavButtonFiles(base, TNumberedAttrs(c, "navcount", {}).Count()))
                pictures->MakePlaceholderGif(file);
            c.SetAttr("preview", base);
            break;
        }
        case ctShape:
        case ctRoundRect:
        case ctEllipse:
        case ctArt: {
            // A shape's mark takes a name made from its drawing's (a shape is published under
            // that name), so a site exported again overwrites it instead of adding one; never
            // the drawing's own name, which a good drawing of the same shape may hold.
            // Otherwise a fresh name in the work folder: the stored one may be anything.
            const QString drawing = c.Kind() == ctArt ? QString() : pictures->DrawingName(c);
            const QString path = drawing.isEmpty()
                ? GenerateName(folder, QStringLiteral("shape"), QStringLiteral(".gif"))
                : ConfinedPath(folder, QStringLiteral("shape") + drawing + QStringLiteral("m.gif"));
            pictures->MakePlaceholderGif(path);
            c.SetAttr("previewfile", path);
            break;
        }
        case ctJs: {
            // Only a picture the program wrote into the work folder, never the user's own.
            const QString path = c.GetAttr("jspreview");
            if (!path.isEmpty() && path.startsWith(IncludeTrailingBackslash(folder)))
                pictures->MakePlaceholderGif(path);
            break;
        }
        default:
            break;
        }
    } catch (const EQuillError &) {
        // Already reported; the page then shows a missing picture.
    }
}

} // namespace

void RefreshElementPreviews(TXMLWebComponent &c, const QString &folder, TPreviewUse use)
{
    // Drawn kinds need the renderers; without installed picture services (a program that
    // draws nothing) they keep the previews they have.
    TPictureServices *pictures = PictureServices();
    switch (c.Kind()) {
    case ctShape:
        if (c.GetInt("fillstyle") == 0)
            break;
        [[fallthrough]];
    case ctRoundRect:
    case ctEllipse:
        if (pictures) {
            // Named after the drawing: the written site gets the same name for the same
            // picture on every export, and overwrites it instead of adding another.
            const QString drawing = pictures->DrawingName(c);
            const QString path = drawing.isEmpty()
                ? GenerateName(folder, QStringLiteral("shape"), QStringLiteral(".gif"))
                : ConfinedPath(folder, QStringLiteral("shape") + drawing + QStringLiteral(".gif"));
            // Set first: a rectangle filled with a picture points it at that picture instead.
            c.SetAttr("previewfile", path);
            pictures->RenderShapeGif(c, path);
        }
        break;
    case ctNav:
        if (pictures)
            c.SetAttr("preview", pictures->RenderNavBarGifs(c, folder));
        break;
    case ctFlash:
        if (use == puEditingView)
            RefreshFlashPreview(c, folder);
        break;
    case ctArt:
        if (pictures) {
            const QString path
                = GenerateName(folder, QStringLiteral("arttext"), QStringLiteral(".gif"));
            pictures->RenderArtTextGif(c, path);
            c.SetAttr("previewfile", path);
        }
        break;
    case ctJs:
        RefreshScriptPreview(c, folder, use);
        break;
    default:
        break;
    }
}

void TXMLWebPage::RefreshPreviews()
{
    TPreviewsUnderWay underWay = StartPreviews();
    FinishPreviews(underWay);
}

TXMLWebPage::TPreviewsUnderWay TXMLWebPage::StartPreviews()
{
    ReadComponents();
    QString folder = WorkFolder();
    if (folder.isEmpty())
        folder = MakeWorkFolder();
    // Drawn kinds need the renderers; without installed picture services (a program that
    // draws nothing) they keep the previews they have.
    TPictureServices *pictures = PictureServices();
    // The page's pictures are drawn side by side; all of them exist after FinishPreviews.
    struct TBatch
    {
        TPictureServices *pictures;
        ~TBatch()
        {
            if (pictures)
                pictures->EndDrawings();
        }
    } batch {pictures};
    if (pictures)
        pictures->BeginDrawings();
    // One picture that cannot be made (too large, an unreadable fill or texture, a full disk)
    // costs that element alone: it gets a placeholder and the run hears of it, in page order
    // whichever thread found out.
    TPreviewsUnderWay underWay;
    for (const auto &element : m_components) {
        try {
            RefreshElementPreviews(*element, folder, puWrittenPage);
        } catch (const EQuillError &error) {
            underWay.problems.insert(element.get(), error.message());
        }
    }
    if (pictures) {
        batch.pictures = nullptr;
        underWay.drawings = pictures->TakeDrawings();
    }
    return underWay;
}

void TXMLWebPage::FinishPreviews(TPreviewsUnderWay &underWay)
{
    TPictureServices *pictures = PictureServices();
    QHash<const TXMLWebComponent *, QString> &problems = underWay.problems;
    if (pictures && underWay.drawings != 0) {
        for (const TDrawingProblem &problem : pictures->WaitForDrawings(underWay.drawings))
            problems.insert(problem.element, problem.reason);
        underWay.drawings = 0;
    }
    if (problems.isEmpty())
        return;
    QString folder = WorkFolder();
    if (folder.isEmpty())
        folder = MakeWorkFolder();
    for (const auto &element : m_components) {
        const auto found = problems.constFind(element.get());
        if (found == problems.constEnd())
            continue;
        ReportPictureProblem(*element, *found);
        WritePlaceholders(pictures, *element, folder);
    }
    problems.clear();
}
