// The site check: each rule walks the pages once and appends what it finds.

#include "cwSiteCheck.h"

#include "cwMarkupShared.h"
#include "cwObsoleteMarkup.h"
#include "dwNumberedAttrs.h"
#include "dwWebComponent.h"
#include "dwWebPage.h"
#include "dwWebSite.h"
#include "gwFolders.h"
#include "gwLinks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <climits>
#include <functional>

namespace {

// What a stored file is meant to be, which decides the check of its content.
enum class TRole { Picture, Media, Sound, Other };

// A file that an element or page refers to: the path is already local (a file URL turned into a
// path by LocalPath), and the role picks the content test in CheckFiles.
struct TFileRef
{
    QString path;
    TRole role;
};

// Any path at or below one of these counts as private in IsPrivatePath, unless it lies below one
// of the program's own folders or the project folder, which are tested first.
const QStringList kSystemFolders = {"/etc", "/root", "/proc", "/sys", "/dev", "/var", "/boot"};

bool IsAddress(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(text).hasMatch()
        && !text.startsWith(QLatin1String("file://"), Qt::CaseInsensitive);
}

// Stored paths may be file URLs of older projects.
QString LocalPath(const QString &stored)
{
    // An empty result from LocalPathFromUrl keeps the stored text unchanged as the path.
    const QString fromUrl = LocalPathFromUrl(stored);
    return fromUrl.isEmpty() ? stored : fromUrl;
}

// The local files an element uses, chosen by its kind, in attribute order and with repeats kept;
// empty values and addresses never appear. CheckSite, MissingSiteFiles and PrivateSiteFiles all
// take their file lists from here and from BackgroundFiles, so all three judge the same set.
QList<TFileRef> ElementFiles(const TXMLWebComponent &e)
{
    QList<TFileRef> files;
    auto add = [&](const QString &value, TRole role) {
        if (!value.isEmpty() && !IsAddress(value))
            files.append({LocalPath(value), role});
    };
    auto addLinks = [&](const QString &link) {
        if (link.startsWith(QLatin1String("download://"), Qt::CaseInsensitive))
            add(DownloadLinkPath(link), TRole::Other);
    };
    // One file per comma-separated item of the attribute.
    auto addList = [&](const char *name, TRole role) {
        for (const QString &item : CommaTextItems(e.GetAttr(name)))
            add(item, role);
    };
    switch (e.Kind()) {
    case ctText:
    case ctMarquee:
    case ctTable: {
        // As many "imgsource" values as the element's "imgcount" gives, read through
        // TNumberedAttrs.
        const TNumberedAttrs pictures(e, "imgcount", {"imgsource"});
        for (int i = 0; i < pictures.Count(); ++i)
            add(pictures.Text(0, i), TRole::Picture);
        const TNumberedAttrs downloads(e, "dlcount", {"dlsrc"});
        for (int i = 0; i < downloads.Count(); ++i)
            add(downloads.Text(0, i), TRole::Other);
        break;
    }
    case ctImage:
        add(e.GetAttr("src"), TRole::Picture);
        break;
    case ctShape:
    case ctRoundRect:
    case ctEllipse:
        // The fill picture counts only when fillstyle is negative; other fill styles keep no file.
        if (e.GetInt("fillstyle") < 0)
            add(e.GetAttr("fillimage"), TRole::Picture);
        break;
    case ctNav: {
        add(e.GetAttr("normalimage"), TRole::Picture);
        add(e.GetAttr("mouseoverimage"), TRole::Picture);
        add(e.GetAttr("mouseoversound"), TRole::Sound);
        const TNumberedAttrs buttons(e, "navcount", {"navurl"});
        for (int i = 0; i < buttons.Count(); ++i)
            addLinks(buttons.Text(0, i));
        break;
    }
    case ctFlash:
    case ctEmbed:
        add(e.GetAttr("src"), TRole::Media);
        break;
    case ctJs:
        // Only these jspaser values use a picture; value 5 uses a file list with its own links
        // instead.
        if (e.GetInt("jspaser") == 2 || e.GetInt("jspaser") == 4)
            add(e.GetAttr("jsimagesrc"), TRole::Picture);
        if (e.GetInt("jspaser") == 5) {
            addList("files", TRole::Picture);
            for (const QString &link : CommaTextItems(e.GetAttr("links")))
                addLinks(link);
        }
        break;
    case ctHr:
        // The src of a rule is a file only when usimage is 1.
        if (e.GetInt("usimage") == 1)
            add(e.GetAttr("src"), TRole::Picture);
        break;
    case ctRollImg:
        add(e.GetAttr("src"), TRole::Picture);
        add(e.GetAttr("preloadimg"), TRole::Picture);
        add(e.GetAttr("mouseoversound"), TRole::Sound);
        break;
    case ctForm:
        // Only image-type form fields show a picture.
        if (e.GetInt("formtype") == ftImage)
            add(e.GetAttr("src"), TRole::Picture);
        break;
    case ctIFrame:
        // The src is a stored file only when frametype is 1; for scrolling frames, direction 1
        // reads image1/image2 and every other value image3/image4.
        if (e.GetInt("frametype") == 1)
            add(e.GetAttr("src"), TRole::Other);
        if (e.GetInt("auto") == 1) {
            const bool vertical = e.GetInt("direction") == 1;
            add(e.GetAttr(vertical ? "image1" : "image3"), TRole::Picture);
            add(e.GetAttr(vertical ? "image2" : "image4"), TRole::Picture);
        }
        break;
    case ctPublishFile:
        addList("files", TRole::Other);
        break;
    case ctSlideShow:
        addList("files", TRole::Picture);
        for (const QString &link : CommaTextItems(e.GetAttr("links")))
            addLinks(link);
        break;
    default:
        break;
    }
    // Read for every kind after the switch, so a download link on any element counts as one of its
    // files.
    addLinks(e.GetAttr("linkurl"));
    return files;
}

// The page's own files: its background picture and music.
QList<TFileRef> BackgroundFiles(const TXMLWebPage &page)
{
    // The background sound is skipped when it is an address; the background picture is taken as
    // stored.
    QList<TFileRef> files;
    if (!page.GetAttr("bgimage").isEmpty())
        files.append({LocalPath(page.GetAttr("bgimage")), TRole::Picture});
    if (!page.GetAttr("bgsound").isEmpty() && !IsAddress(page.GetAttr("bgsound")))
        files.append({LocalPath(page.GetAttr("bgsound")), TRole::Sound});
    return files;
}

// True when any path part starts with a dot: "img/.cache/a.png" and "a/.key" are hidden,
// "a/b.c.png" is not. Empty parts from leading or doubled slashes are ignored.
bool HasHiddenPart(const QString &relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::any_of(parts.begin(), parts.end(),
                       [](const QString &part) { return part.startsWith(QLatin1Char('.')); });
}

// The folder is cleaned (so "/var/" becomes "/var") and compared with a slash added, so
// "/var/log/x" lies below "/var" but "/various/x" does not. An empty folder never matches; the
// path itself is not cleaned here, callers pass it clean.
bool IsBelow(const QString &path, const QString &folder)
{
    const QString root = QDir::cleanPath(folder);
    return !root.isEmpty() && (path == root || path.startsWith(root + QLatin1Char('/')));
}

// A path in a hidden folder or with a hidden name, or under a system folder. The program's own
// folders are not private (pictures pasted or drawn by the program live there, and the user
// folder itself is hidden on most desktops); below the project's own folder only hidden names
// count, since the user chose where to keep the project.
bool IsPrivatePath(const QString &clean, const QString &projectFolder,
                   const std::function<QString(const QString &)> &folderForm)
{
    // Each own folder goes through folderForm, so when the path being judged is canonical the
    // folders are compared in canonical form too.
    for (const QString &own : {DataFolder(), PreviewFolder(), NavbarFolder(), ImportFolder(),
                               MyTemplatesFolder(), TempRoot()})
        if (IsBelow(clean, folderForm(own)))
            return false;
    // With no project folder both forms give an empty string, which IsBelow never matches, so only
    // the system folders and hidden names decide.
    const QString project = folderForm(projectFolder);
    // Only the part after the project folder is judged: for project "/home/u/.site" the path
    // "/home/u/.site/img/a.png" leaves "/img/a.png" and is not private, though the project folder
    // itself is hidden.
    if (IsBelow(clean, project))
        return HasHiddenPart(clean.mid(QDir::cleanPath(project).size()));
    for (const QString &folder : kSystemFolders)
        if (IsBelow(clean, folder))
            return true;
    // Outside all known folders, any hidden part decides, e.g. "/home/u/.config/app/key".
    return HasHiddenPart(clean);
}

// Judged by the path as written and by where its symbolic links lead: a harmless-looking
// file in the project folder may be a link to a key in a hidden folder.
bool IsPrivateLocation(const QString &path, const QString &projectFolder)
{
    // A relative path is made absolute against the current working folder before cleaning.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const auto asWritten = [](const QString &folder) { return folder; };
    if (IsPrivatePath(clean, projectFolder, asWritten))
        return true;
    // canonicalFilePath is empty for a file that does not exist, and equals the cleaned path when
    // no link is on the way; either way the first judgement stands.
    const QString real = QFileInfo(clean).canonicalFilePath();
    if (real.isEmpty() || real == clean)
        return false;
    // Folders are resolved as well, so a program or project folder reached through a link still
    // matches the resolved path; a folder that does not exist keeps its written form.
    const auto resolved = [](const QString &folder) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        return canonical.isEmpty() ? folder : canonical;
    };
    return IsPrivatePath(real, projectFolder, resolved);
}

// Known signatures of the sound and video formats the media elements play.
bool LooksLikeMedia(const QString &path)
{
    // Only the first 16 bytes are compared; a file that cannot be opened is never taken for media.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(16);
    static const QList<QByteArray> starts = {"FWS",
                                             "CWS",
                                             "ZWS",
                                             "RIFF",
                                             "ID3",
                                             "OggS",
                                             "fLaC",
                                             "MThd",
                                             "FORM",
                                             ".snd",
                                             ".RMF",
                                             ".ra\xfd",
                                             QByteArray("\x30\x26\xb2\x75", 4),
                                             QByteArray("\x1a\x45\xdf\xa3", 4),
                                             QByteArray("\x00\x00\x01\xba", 4),
                                             QByteArray("\x00\x00\x01\xb3", 4)};
    for (const QByteArray &start : starts)
        if (head.startsWith(start))
            return true;
    // MPEG audio frames, and the boxes of MP4 and QuickTime files.
    if (head.size() >= 2 && uchar(head[0]) == 0xff && (uchar(head[1]) & 0xe0) == 0xe0)
        return true;
    // Bytes 4 to 7; a head shorter than eight bytes yields a shorter piece that matches none of
    // the names.
    const QByteArray box = head.mid(4, 4);
    return box == "ftyp" || box == "moov" || box == "mdat" || box == "wide" || box == "free";
}

// One check run over a site. Run fills the bookmark table first, then the per-page checks add
// findings and record page links in m_linksFrom, and only then CheckReachable reads that graph.
// The site and options are held by reference and must outlive the checker; CheckSite keeps it only
// for one call.
class TChecker
{
public:
    TChecker(const TXMLWebSite &site, const TCheckOptions &options)
        : m_site(site)
        , m_options(options)
    {
        // An unsaved site has no project folder, so IsPrivatePath has no project exemption for it.
        if (!site.FileName().isEmpty())
            m_projectFolder = QFileInfo(site.FileName()).absolutePath();
    }

    QList<TCheckFinding> Run();

private:
    // Page and element may be null; their ids then stay empty, and findings without a page id are
    // sorted after all pages in Run.
    void Add(TCheckSeverity severity, const char *code, const TXMLWebPage *page,
             const TXMLWebComponent *element, const QString &message, const QString &path = {})
    {
        TCheckFinding f;
        f.severity = severity;
        f.code = QString::fromLatin1(code);
        if (page) {
            f.pageId = page->Id();
            f.pageName = page->Name();
        }
        if (element)
            f.elementId = element->Id();
        f.message = message;
        f.path = path;
        m_findings.append(f);
    }

    void CheckLinks(const TXMLWebPage &page, const TXMLWebComponent &element);
    void CheckFiles(const TXMLWebPage &page, const TXMLWebComponent *element,
                    const QList<TFileRef> &files);
    void CheckElement(const TXMLWebPage &page, const TXMLWebComponent &element);
    void CheckPlacement(const TXMLWebPage &page);
    void CheckObsoleteMarkup(const TXMLWebPage &page);
    void CheckReachable(const std::vector<TXMLWebPage *> &pages);
    void CheckTitles(const std::vector<TXMLWebPage *> &pages);
    void LoadCatalogue();

    const TXMLWebSite &m_site;
    const TCheckOptions &m_options;
    QList<TCheckFinding> m_findings;
    // Filled for every page before any link is checked, so links to later pages see their
    // bookmarks.
    QHash<QString, QSet<QString>> m_anchors; // page id -> bookmark names
    // Only links to existing pages are recorded here.
    QHash<QString, QSet<QString>> m_linksFrom; // page id -> page ids it links to
    // What a picture file's header says: whether it is a picture at all, and its size when the
    // format tells it. Banners and buttons stand on every page: each file is read once per check.
    struct TPictureProbe
    {
        // readable comes from canRead, and size is set only for readable files; it stays invalid
        // when the format does not tell it.
        bool readable = false;
        QSize size;
    };
    TPictureProbe Picture(const QString &path)
    {
        // Keyed by the path text as given, so two spellings of one file are read twice.
        auto it = m_pictures.constFind(path);
        if (it == m_pictures.constEnd()) {
            QImageReader reader(path);
            const bool readable = reader.canRead();
            it = m_pictures.insert(path, {readable, readable ? reader.size() : QSize()});
        }
        return it.value();
    }

    QHash<QString, TPictureProbe> m_pictures;
    QSet<QString> m_catalogue;
    bool m_haveCatalogue = false;
    QString m_projectFolder;
};

// Every "page://" link anywhere in the element: attributes (links, button links, script
// lists) and the cached HTML of texts.
void TChecker::CheckLinks(const TXMLWebPage &page, const TXMLWebComponent &element)
{
    static const QRegularExpression link(
        QStringLiteral("page://([^\"'#\\s,<>]*)(?:#([^\"'\\s,<>]*))?"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList texts;
    const pugi::xml_node node = element.Node();
    for (pugi::xml_attribute a : node.attributes())
        if (QLatin1String(a.value()).contains(QLatin1String("page://"), Qt::CaseInsensitive))
            texts.append(QString::fromUtf8(a.value()));
    // Both the stored HTML and the exported HTML are searched, since either may hold links the
    // other lacks.
    texts.append(element.HtmlCode());
    texts.append(element.ExportHtml());
    QSet<QString> seen;
    for (const QString &text : texts) {
        auto it = link.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const QString id = m.captured(1), anchor = m.captured(2);
            // Deduplicated by the whole match within this element only, so a link found in an
            // attribute and again in the HTML gives one finding, while the same link on another
            // element is reported again.
            if (seen.contains(m.captured(0)))
                continue;
            seen.insert(m.captured(0));
            const TXMLWebPage *target = m_site.PageById(id);
            if (!target) {
                Add(TCheckSeverity::Error, "page-link", &page, &element,
                    QStringLiteral("Links to a page that no longer exists (%1).")
                        .arg(m.captured(0)));
                continue;
            }
            m_linksFrom[page.Id()].insert(id);
            // A page without bookmarks yields an empty set here, so any bookmark in a link to it
            // is reported.
            if (!anchor.isEmpty() && !m_anchors.value(id).contains(anchor))
                Add(TCheckSeverity::Warning, "bookmark-link", &page, &element,
                    QStringLiteral(
                        "Links to the bookmark \"%1\", which the page \"%2\" does not have.")
                        .arg(anchor, target->Name()));
        }
    }
}

// Tests run in a fixed order (missing, not a readable regular file, private location, wrong
// content) and each file gets at most one finding. Private files are skipped before the content
// test, so they are never opened here; files of role Other get no content test.
void TChecker::CheckFiles(const TXMLWebPage &page, const TXMLWebComponent *element,
                          const QList<TFileRef> &files)
{
    for (const TFileRef &file : files) {
        const QFileInfo info(file.path);
        if (!info.exists()) {
            Add(TCheckSeverity::Error, "missing-file", &page, element,
                QStringLiteral("The file %1 is missing.").arg(file.path), file.path);
            continue;
        }
        if (!info.isFile() || !info.isReadable()) {
            Add(TCheckSeverity::Error, "unreadable-file", &page, element,
                QStringLiteral("The file %1 cannot be read.").arg(file.path), file.path);
            continue;
        }
        if (IsPrivateLocation(file.path, m_projectFolder)) {
            Add(TCheckSeverity::Error, "private-file", &page, element,
                QStringLiteral("Publishing would send %1, which lies in a hidden or system folder.")
                    .arg(file.path),
                file.path);
            continue;
        }
        if (file.role == TRole::Picture && !Picture(file.path).readable) {
            Add(TCheckSeverity::Error, "not-a-picture", &page, element,
                QStringLiteral("%1 is not a picture, although it is shown as one.").arg(file.path),
                file.path);
        } else if ((file.role == TRole::Media || file.role == TRole::Sound)
                   && !LooksLikeMedia(file.path)) {
            Add(TCheckSeverity::Error, "not-media", &page, element,
                QStringLiteral("%1 is not a sound or video file, although it is played as one.")
                    .arg(file.path),
                file.path);
        }
    }
}

void TChecker::CheckElement(const TXMLWebPage &page, const TXMLWebComponent &e)
{
    CheckLinks(page, e);
    CheckFiles(page, &e, ElementFiles(e));
    switch (e.Kind()) {
    case ctImage:
    case ctRollImg: {
        if (e.GetAttr("alt").trimmed().isEmpty())
            Add(TCheckSeverity::Info, "no-alt", &page, &e,
                QStringLiteral(
                    "The picture has no alternative text for visitors who cannot see it."));
        // The same src was usually read by CheckFiles already; Picture's cache keeps it from being
        // read twice.
        const QString path = LocalPath(e.GetAttr("src"));
        const QSize pixels = Picture(path).size;
        // Both sides must be at least twice the shown size: 800 x 600 shown at 400 x 300 warns,
        // 800 x 500 shown at 400 x 300 does not. The size in KB rounds up, so 1025 bytes shows as
        // 2 KB.
        if (pixels.isValid() && e.Width() > 0 && e.Height() > 0 && pixels.width() >= 2 * e.Width()
            && pixels.height() >= 2 * e.Height()) {
            Add(TCheckSeverity::Warning, "picture-oversized", &page, &e,
                QStringLiteral("The picture is %1 x %2 pixels (%3 KB) but shown at %4 x %5: "
                               "visitors download far more than they see.")
                    .arg(pixels.width())
                    .arg(pixels.height())
                    .arg((QFileInfo(path).size() + 1023) / 1024)
                    .arg(e.Width())
                    .arg(e.Height()),
                path);
        }
        break;
    }
    case ctText:
    case ctMarquee:
    case ctTable:
        // Any nonzero savetopic counts as published as a picture.
        if (e.GetInt("savetopic") != 0)
            Add(TCheckSeverity::Info, "text-as-picture", &page, &e,
                QStringLiteral("The text is published as a picture: search engines and screen "
                               "readers cannot read it."));
        break;
    case ctForm:
        // Only ftForm forms need an action; other form types are fields without one.
        if (e.GetInt("formtype") == ftForm && e.GetAttr("action").trimmed().isEmpty())
            Add(TCheckSeverity::Warning, "form-no-action", &page, &e,
                QStringLiteral("The form has no action: what visitors send goes nowhere."));
        break;
    case ctJs: {
        // Elements with jspaser 5 are allowed to hold no script text.
        if (e.GetAttr("script").trimmed().isEmpty() && e.GetInt("jspaser") != 5)
            Add(TCheckSeverity::Warning, "script-empty", &page, &e,
                QStringLiteral("The script element holds no script."));
        const QString name = e.GetAttr("jsname");
        // Without a loaded catalogue, or for an unnamed script, nothing is reported.
        if (m_haveCatalogue && !name.isEmpty() && !m_catalogue.contains(name))
            Add(TCheckSeverity::Info, "script-not-in-catalogue", &page, &e,
                QStringLiteral("The script \"%1\" is no longer in the script catalogue; it is "
                               "published as it was inserted.")
                    .arg(name));
        break;
    }
    default:
        break;
    }
}

// Elements outside the page, and links that another element covers completely.
void TChecker::CheckPlacement(const TXMLWebPage &page)
{
    // Bookmarks, published files, ftForm and ftHidden form parts, and script or HTML elements with
    // notlimitsize set are not placed boxes and are left out of both tests.
    QList<const TXMLWebComponent *> shown;
    for (int i = 0; i < page.ComponentCount(); ++i) {
        const TXMLWebComponent &e = *page.Components(i);
        const int kind = e.Kind();
        if (kind == ctBookmark || kind == ctPublishFile
            || (kind == ctForm
                && (e.GetInt("formtype") == ftForm || e.GetInt("formtype") == ftHidden))
            || ((kind == ctJs || kind == ctHtml) && e.GetInt("notlimitsize") != 0))
            continue;
        shown.append(&e);
        // Only one of the two placement warnings is given: a negative left or top wins. For left
        // 700, width 200 and a visible width of 800 the element reaches 900 and is reported.
        if (e.Left() < 0 || e.Top() < 0)
            Add(TCheckSeverity::Warning, "outside-page", &page, &e,
                QStringLiteral(
                    "The element starts outside the page (at %1, %2) and is partly cut off.")
                    .arg(e.Left())
                    .arg(e.Top()));
        else if (e.Left() + e.Width() > m_options.visibleWidth)
            Add(TCheckSeverity::Warning, "beyond-width", &page, &e,
                QStringLiteral("The element reaches %1 pixels from the left: visitors with windows "
                               "narrower than that must scroll sideways.")
                    .arg(e.Left() + e.Width()));
    }
    // A link is covered only when a higher element's bounds contain its whole bounds; partial
    // overlap does not count. Zero-sized links are skipped, and only the first covering element is
    // named.
    for (const TXMLWebComponent *linked : shown) {
        if (linked->GetAttr("linkurl").isEmpty() || linked->Width() <= 0 || linked->Height() <= 0)
            continue;
        for (const TXMLWebComponent *other : shown) {
            if (other != linked && other->ZOrder() > linked->ZOrder()
                && other->BoundsRect().contains(linked->BoundsRect())) {
                Add(TCheckSeverity::Warning, "link-covered", &page, linked,
                    QStringLiteral("The link cannot be clicked: the element %1 lies over it.")
                        .arg(other->Id()));
                break;
            }
        }
    }
}

// HTML the user typed is written into standards pages as typed: obsolete elements in it make
// those pages invalid HTML5, although browsers still show most of them.
void TChecker::CheckObsoleteMarkup(const TXMLWebPage &page)
{
    // Only HTML elements are read, their typed code being in the "script" attribute; the page's
    // head code is read below.
    for (int i = 0; i < page.ComponentCount(); ++i) {
        const TXMLWebComponent &e = *page.Components(i);
        if (e.Kind() != ctHtml)
            continue;
        for (const QString &name : ObsoleteElements(e.GetAttr("script")))
            Add(TCheckSeverity::Info, "obsolete-element", &page, &e,
                QStringLiteral("HTML code %1 uses the obsolete element <%2>.").arg(e.Id(), name));
    }
    for (const QString &name : ObsoleteElements(page.GetAttr("headcode")))
        Add(TCheckSeverity::Info, "obsolete-element", &page, nullptr,
            QStringLiteral("The page's head tags use the obsolete element <%1>.").arg(name));
}

// Breadth-first walk from the first page in display order along recorded page links; links from
// pages not reached do not count. With fewer than two pages there is nothing to report.
void TChecker::CheckReachable(const std::vector<TXMLWebPage *> &pages)
{
    if (pages.size() < 2)
        return;
    QSet<QString> reached {pages.front()->Id()};
    QList<QString> queue {pages.front()->Id()};
    while (!queue.isEmpty()) {
        const QString id = queue.takeFirst();
        for (const QString &next : m_linksFrom.value(id))
            if (!reached.contains(next)) {
                reached.insert(next);
                queue.append(next);
            }
    }
    for (const TXMLWebPage *page : pages)
        if (!reached.contains(page->Id()))
            Add(TCheckSeverity::Warning, "unreachable-page", page, nullptr,
                QStringLiteral("No link leads to this page from the first page \"%1\".")
                    .arg(pages.front()->Name()));
}

void TChecker::CheckTitles(const std::vector<TXMLWebPage *> &pages)
{
    // Titles are grouped trimmed and without case, so "Home" and "home " are the same; each page
    // of a group gets its own warning naming all of them. Pages without a title are never in a
    // group, as the empty key holds no list.
    QHash<QString, QStringList> byTitle;
    for (const TXMLWebPage *page : pages) {
        const QString title = page->GetAttr("title").trimmed();
        if (title.isEmpty())
            Add(TCheckSeverity::Info, "no-title", page, nullptr,
                QStringLiteral(
                    "The page has no title: browsers and search results show its file name."));
        else
            byTitle[title.toLower()].append(page->Name());
    }
    for (const TXMLWebPage *page : pages) {
        const QString title = page->GetAttr("title").trimmed();
        const QStringList &same = byTitle.value(title.toLower());
        if (same.size() > 1)
            Add(TCheckSeverity::Warning, "duplicate-title", page, nullptr,
                QStringLiteral("The pages %1 have the same title \"%2\".")
                    .arg(same.join(QLatin1String(", ")), title));
    }
}

// The folder is joined to "JavaScripts/js.dat" without adding a separator. A missing or unreadable
// file leaves m_haveCatalogue false, which turns off the catalogue test; each child of the root
// gives one name from its jsname attribute.
void TChecker::LoadCatalogue()
{
    if (m_options.componentFolder.isEmpty())
        return;
    pugi::xml_document doc;
    const QByteArray path
        = QFile::encodeName(m_options.componentFolder + QStringLiteral("JavaScripts/js.dat"));
    if (!doc.load_file(path.constData()))
        return;
    m_haveCatalogue = true;
    for (pugi::xml_node entry : doc.document_element().children())
        m_catalogue.insert(QString::fromUtf8(entry.attribute("jsname").value()));
}

// Must run once per checker: findings, bookmarks, links and cached pictures are kept in the
// members and are not reset.
QList<TCheckFinding> TChecker::Run()
{
    LoadCatalogue();
    std::vector<TXMLWebPage *> pages;
    for (int i = 0; i < m_site.PageCount(); ++i)
        pages.push_back(m_site.Pages(i));
    // Sorted by PageIndex so that the first page, the root of the reachability walk, and the final
    // finding order follow the display order; the stable sort keeps the site's order among equal
    // indexes.
    std::stable_sort(pages.begin(), pages.end(), [](const TXMLWebPage *a, const TXMLWebPage *b) {
        return a->PageIndex() < b->PageIndex();
    });
    // Bookmarks first: links may point forward to any page.
    static const QRegularExpression named(QStringLiteral("<a\\s[^>]*name\\s*=\\s*\"?([^\"'\\s>]+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Bookmarks come from bookmark elements and from named anchors in HTML code, e.g. <a
    // name="top"> gives "top".
    for (const TXMLWebPage *page : pages) {
        QSet<QString> &anchors = m_anchors[page->Id()];
        for (int i = 0; i < page->ComponentCount(); ++i) {
            const TXMLWebComponent &e = *page->Components(i);
            if (e.Kind() == ctBookmark)
                anchors.insert(e.GetAttr("bookname"));
            auto it = named.globalMatch(e.HtmlCode());
            while (it.hasNext())
                anchors.insert(it.next().captured(1));
        }
    }
    for (const TXMLWebPage *page : pages) {
        CheckFiles(*page, nullptr, BackgroundFiles(*page));
        for (int i = 0; i < page->ComponentCount(); ++i)
            CheckElement(*page, *page->Components(i));
        CheckPlacement(*page);
        // The obsolete markup test applies only when the site is not published as classic output.
        if (!m_site.ClassicOutput())
            CheckObsoleteMarkup(*page);
    }
    CheckReachable(pages);
    CheckTitles(pages);
    // Page by page in display order, the findings about pages after those of their elements.
    QHash<QString, int> order;
    // Page position in display order; findings whose page id is not here get INT_MAX and go last,
    // and the stable sort keeps the order they were added in within each page.
    for (size_t i = 0; i < pages.size(); ++i)
        order.insert(pages[i]->Id(), int(i));
    std::stable_sort(m_findings.begin(), m_findings.end(),
                     [&](const TCheckFinding &a, const TCheckFinding &b) {
                         return order.value(a.pageId, INT_MAX) < order.value(b.pageId, INT_MAX);
                     });
    return m_findings;
}

} // namespace

// A fresh checker per call, so no state carries over between checks.
QList<TCheckFinding> CheckSite(const TXMLWebSite &site, const TCheckOptions &options)
{
    return TChecker(site, options).Run();
}

// Only existence is tested, pages in the site's own order, and each missing path is listed once.
QStringList MissingSiteFiles(const TXMLWebSite &site)
{
    QStringList missing;
    auto note = [&missing](const QList<TFileRef> &files) {
        for (const TFileRef &file : files)
            if (!QFileInfo::exists(file.path) && !missing.contains(file.path))
                missing.append(file.path);
    };
    for (int i = 0; i < site.PageCount(); ++i) {
        const TXMLWebPage &page = *site.Pages(i);
        note(BackgroundFiles(page));
        for (int j = 0; j < page.ComponentCount(); ++j)
            note(ElementFiles(*page.Components(j)));
    }
    return missing;
}

// Only existing readable regular files are judged, each path once, with the same project folder
// rule as the full check.
QStringList PrivateSiteFiles(const TXMLWebSite &site)
{
    const QString projectFolder
        = site.FileName().isEmpty() ? QString() : QFileInfo(site.FileName()).absolutePath();
    QStringList found;
    auto note = [&](const QList<TFileRef> &files) {
        for (const TFileRef &file : files) {
            const QFileInfo info(file.path);
            if (found.contains(file.path) || !info.isFile() || !info.isReadable())
                continue;
            // IsPrivateLocation also judges where the name's links lead.
            if (IsPrivateLocation(file.path, projectFolder))
                found.append(file.path);
        }
    };
    for (int i = 0; i < site.PageCount(); ++i) {
        const TXMLWebPage &page = *site.Pages(i);
        note(BackgroundFiles(page));
        for (int j = 0; j < page.ComponentCount(); ++j)
            note(ElementFiles(*page.Components(j)));
    }
    return found;
}

// Any severity other than error or warning is named "info".
QString CheckSeverityName(TCheckSeverity severity)
{
    switch (severity) {
    case TCheckSeverity::Error:
        return QStringLiteral("error");
    case TCheckSeverity::Warning:
        return QStringLiteral("warning");
    default:
        return QStringLiteral("info");
    }
}

int CountFindings(const QList<TCheckFinding> &findings, TCheckSeverity severity)
{
    return int(std::count_if(findings.begin(), findings.end(), [severity](const TCheckFinding &f) {
        return f.severity == severity;
    }));
}

// Paths of findings with these three codes, each path once, in the order the findings stand.
QStringList PrivateFilePaths(const QList<TCheckFinding> &findings)
{
    QStringList paths;
    for (const TCheckFinding &f : findings)
        if ((f.code == QLatin1String("private-file") || f.code == QLatin1String("not-a-picture")
             || f.code == QLatin1String("not-media"))
            && !paths.contains(f.path))
            paths.append(f.path);
    return paths;
}
