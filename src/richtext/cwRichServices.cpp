#include "cwRichServices.h"

#include "cwRichPicture.h"
#include "dwNumberedAttrs.h"
#include "dwTextCaches.h"
#include "dwWebComponent.h"
#include "gwCommonFunc.h"
#include "gwConfig.h"
#include "gwFolders.h"
#include "gwLinks.h"
#include "gwPictureLimits.h"
#include "gwServices.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <tuple>

namespace {

QString attrEscaped(QString value)
{
    return value.replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

std::uint32_t editorBackground(const TXMLWebComponent &element)
{
    const QString value = element.GetAttr("editorbgcolor");
    return value.isEmpty() ? kRichNoColour : std::uint32_t(element.GetInt("editorbgcolor"));
}

// The rich text source of the element, and whether it is there at all.
QString richSource(const TXMLWebComponent &element)
{
    return element.RichData().trimmed();
}

// A picture that is no longer at its path, found by name in the export picture folder next
// to the project file; the document then refers to the found file.
void relocateMissingPictures(TRichText &text, const QString &siteFolder)
{
    if (siteFolder.isEmpty())
        return;
    const QString folder = QDir(siteFolder).filePath(Config().SubDir.toLower());
    QStringList paths = text.picturePaths();
    for (const TListStyle &look : text.styles().listStyles)
        if (look.kind == ListPicture && !look.picture.isEmpty())
            paths << look.picture;
    paths.removeDuplicates();
    for (const QString &path : paths) {
        if (path.isEmpty() || FileExists(path))
            continue;
        const QString candidate = QDir(folder).filePath(ExtractFileName(path));
        if (FileExists(candidate))
            text.renamePicture(path, candidate);
    }
}

} // namespace

TUserFont ReadUserFont()
{
    TUserFont font;
    font.name
        = ConfigIni().ReadString(QStringLiteral("Editor"), QStringLiteral("UserFont"), font.name);
    font.size = ConfigIni().ReadInteger(QStringLiteral("Editor"), QStringLiteral("UserFontSize"),
                                        font.size);
    if (font.name.isEmpty())
        font.name = QStringLiteral("Arial");
    if (font.size <= 0)
        font.size = 10;
    return font;
}

void WriteUserFont(const TUserFont &font)
{
    ConfigIni().WriteString(QStringLiteral("Editor"), QStringLiteral("UserFont"), font.name);
    ConfigIni().WriteInteger(QStringLiteral("Editor"), QStringLiteral("UserFontSize"), font.size);
    ConfigIni().Save();
}

QString LinkHrefText(const QString &linkData)
{
    const TLinkInfo info = DecodeLinkInfo(linkData);
    if (info.url.isEmpty())
        return {};
    QString href = attrEscaped(info.url);
    if (!info.title.isEmpty())
        href += QStringLiteral("\" title=\"") + attrEscaped(info.title);
    if (!info.linktarget.isEmpty())
        href += QStringLiteral("\" target=\"") + attrEscaped(info.linktarget);
    if (!info.linkstyle.isEmpty())
        href += QStringLiteral("\" class=\"") + attrEscaped(info.linkstyle);
    return href;
}

QString EncodeAnchorLink(const QString &url, const QString &target, const QString &cssClass,
                         const QString &title)
{
    return EncodeLinkInfo(url, target, cssClass, title);
}

bool LoadText(TRichText &text, TXMLWebComponent &element, const QString &siteFolder)
{
    text.clear();
    const QString source = richSource(element);
    QString html = element.HtmlCode();
    // A new element's placeholder is not a text: it opens empty, in the user's font.
    if (source.isEmpty() && html.trimmed() == kNewTextPlaceholder)
        html.clear();
    bool hasText = false;
    if (!source.isEmpty() || !html.trimmed().isEmpty()) {
        hasText = true;
        // A stored document that is missing or not ours (texts made elsewhere) is rebuilt
        // from the cached editing HTML; the caches stay as they are until the user edits.
        if (source.isEmpty() || !text.loadBase64(source)) {
            if (!html.trimmed().isEmpty())
                text.loadFromHtml(html, EncodeAnchorLink);
            text.setKeepCaches(true);
        }
    }
    text.setBackgroundColour(editorBackground(element));
    if (hasText) {
        // Found files replace the missing ones in the document only: the element changes
        // when the text is stored.
        const bool undo = text.document()->isUndoRedoEnabled();
        text.document()->setUndoRedoEnabled(false);
        relocateMissingPictures(text, siteFolder);
        text.document()->setUndoRedoEnabled(undo);
    }
    text.loadPictures();
    text.document()->setModified(false);
    return hasText;
}

int TextFitHeight(TXMLWebComponent &element)
{
    TRichText text;
    if (!LoadText(text, element) || text.isEmpty())
        return 0;
    const int border = element.GetInt("borderstyle") != 0 ? 2 * element.GetInt("borderwidth") : 0;
    return text.fitHeight(std::max(1, element.Width() - border)) + border;
}

bool StoreText(TRichText &text, TXMLWebComponent &element, const QString &siteFolder)
{
    if (text.keepCaches() && !text.document()->isModified()) {
        if (text.backgroundColour() != editorBackground(element))
            element.SetInt("editorbgcolor", int(text.backgroundColour()));
        return false;
    }
    relocateMissingPictures(text, siteFolder);

    // 1. The editing fragment: pictures as file URLs, links as they are.
    TRichHtmlCallbacks editing;
    editing.linkUrl = LinkHrefText;
    editing.pictureLocation = [](const QString &path) { return ToFileUrl(path); };
    element.SetHtmlCode(text.saveHtml(RichHtmlForm::Editing, editing));

    // 2. The old lists go.
    for (const auto &[count, first, second] : {std::tuple {"dlcount", "dlsrc", "dllink"},
                                               std::tuple {"imgcount", "imgsource", "imgsrc"}}) {
        TNumberedAttrs old(element, count, {first, second});
        for (int i = 0; i < old.Count(); ++i) {
            old.Remove(0, i);
            old.Remove(1, i);
        }
    }

    // 3. The export fragment, recording downloads and pictures as they are written.
    int dlCount = 0;
    int imgCount = 0;
    TRichHtmlCallbacks exporting;
    exporting.linkUrl = [&](const QString &data) {
        const TLinkInfo info = DecodeLinkInfo(data);
        static const QString scheme = QStringLiteral("download://");
        if (info.url.startsWith(scheme, Qt::CaseInsensitive)) {
            const QString local = info.url.mid(scheme.size());
            element.SetAttr(QStringLiteral("dlsrc%1").arg(dlCount), local);
            element.SetAttr(QStringLiteral("dllink%1").arg(dlCount), ExtractFileName(local));
            ++dlCount;
        }
        return LinkHrefText(data);
    };
    exporting.pictureLocation = [&](const QString &path) {
        element.SetAttr(QStringLiteral("imgsource%1").arg(imgCount), path);
        element.SetAttr(QStringLiteral("imgsrc%1").arg(imgCount), ExtractFileName(path));
        ++imgCount;
        return ToImagesUrl(path);
    };
    element.SetExportHtml(text.saveHtml(RichHtmlForm::Export, exporting));
    element.SetInt("dlcount", dlCount);
    element.SetInt("imgcount", imgCount);

    // 4. and 5.
    element.SetInt("editorbgcolor", int(text.backgroundColour()));
    element.SetRichData(text.saveBase64());
    text.setKeepCaches(false);
    text.document()->setModified(false);
    return true;
}

bool TRichTextServicesImpl::ImportV1Text(TXMLWebComponent &element, const QByteArray &data,
                                         std::uint32_t defaultTextColour)
{
    TRichText text;
    text.setDefaultTextColour(defaultTextColour);
    bool loaded = !data.isEmpty() && text.load(data);
    if (loaded) {
        text.setDefaultTextColour(defaultTextColour);
        for (int i = 0; i < 2; ++i)
            text.styles().textStyles[i].fontName = QStringLiteral("Arial");
        text.refreshStyles();
    } else if (!element.HtmlCode().trimmed().isEmpty()) {
        text.loadFromHtml(element.HtmlCode(), EncodeAnchorLink);
        text.setDefaultTextColour(defaultTextColour);
        loaded = true;
        // The cached fragments stay; only what is missing is written.
        const QString html = element.HtmlCode();
        const QString exported = element.ExportHtml();
        text.document()->setModified(true);
        StoreText(text, element);
        if (!html.isEmpty()) {
            element.SetHtmlCode(html);
            DropCachedBaseColour(element);
        }
        if (!exported.trimmed().isEmpty())
            element.SetExportHtml(exported);
        return true;
    }
    if (!loaded && !data.isEmpty()) {
        // Nothing readable: keep the data, so that it is not lost, and leave the texts empty.
        element.SetRichData(Base64Lines(data));
        return false;
    }
    if (!loaded && !element.ExportHtml().trimmed().isEmpty())
        return true; // an empty text never replaces a written one
    text.document()->setModified(true);
    StoreText(text, element);
    return true;
}

bool TRichTextServicesImpl::RenderTextPicture(TXMLWebComponent &element, const QString &path)
{
    const int width = element.Width();
    const int height = element.Height();
    if (width <= 0 || height <= 0)
        return false;
    // A text kept only as cached HTML is drawn from it, so that it does not vanish from the
    // written page; an element without any text gives no picture.
    TRichText text;
    if (!LoadText(text, element) || text.isEmpty())
        return false;
    // Text without a colour of its own is drawn in the page's current text colour (black, the
    // window text colour, when the page names none), as the written page shows it.
    if (const pugi::xml_node body = element.Node().parent(); body.type() == pugi::node_element) {
        const std::uint32_t page
            = HtmlToColor(QString::fromUtf8(body.attribute("textcolor").value()));
        text.rebaseTextColour(page == kRichNoColour ? 0 : page);
    }
    QString target = path;
    if (target.isEmpty()) {
        if (element.FileName().isEmpty())
            element.SetFileName(TickName(QStringLiteral("text"), QString()));
        target = ConfinedPath(WorkFolder(), TextPictureName(element));
    }
    const std::uint32_t background = editorBackground(element);
    const std::uint32_t transparent = background == kRichNoColour ? 0x00FFFFFF : background;
    const std::uint32_t fill = HtmlToColor(element.GetAttr("bgcolor"));
    try {
        SaveTextGif(RenderRichTextImage(text, width, height, fill, transparent), transparent,
                    target);
    } catch (const EQuillError &error) {
        // The page still refers to the picture: a placeholder takes its place, and the run
        // that writes the page hears of it.
        ReportPictureProblem(element, error.message());
        if (TPictureServices *pictures = PictureServices()) {
            try {
                pictures->MakePlaceholderGif(target);
            } catch (const EQuillError &) {
                // Already reported; the page then shows a missing picture, as before.
            }
        }
    }
    return true;
}

void InstallRichTextServices()
{
    static TRichTextServicesImpl services;
    SetRichTextServices(&services);
}
