#pragma once

// The forms in which references to local files and pages are stored and written, the link
// helpers of the link dialogs and rich text, and comma text (a list in one line, as the
// settings file and hyperlink data keep it).
//
// Local files: an absolute path while editing; "file:///" + tail in editing HTML and preview
// pages; "images:///" + tail inside exported rich text; "download://" + tail for downloads,
// where tail is the path with "\" turned into "/" and leading "/" removed. "WSB://" + folder +
// "\" + file names a file beside the project in projects saved with resources.

#include <QString>
#include <QStringList>

#include <functional>

// ---- Local file references -------------------------------------------------------------------

// path with "\" turned into "/" and any leading "/" removed: "/home/a.gif" -> "home/a.gif".
QString UrlTail(const QString &path);
// The inverse of UrlTail: leading "/" removed, a Windows drive path ("C:/x") stays so, anything
// else gets one leading "/".
QString PathFromUrlTail(const QString &tail);

// "file:///" + tail when onlyIfExists is false or the file exists; otherwise path unchanged.
QString ToFileUrl(const QString &path, bool onlyIfExists = false);
// "images:///" + tail.
QString ToImagesUrl(const QString &path);
// The local path of a "file://" or "images://" URL (scheme compared ignoring case); the empty
// string for anything else.
QString LocalPathFromUrl(const QString &url);

inline const QString kWsbScheme = QStringLiteral("WSB://");
// "WSB://" + folder + "\" + file (the backslash is part of the stored form).
QString MakeWsbRef(const QString &folder, const QString &file);
// True for text that starts with "WSB://" (any case).
bool IsWsbRef(const QString &text);
// Splits "WSB://folder\file" (or with "/"): false unless both parts are clean file names.
bool SplitWsbRef(const QString &ref, QString &folder, QString &file);
// projectFolder + folder + "/" + file for a valid reference; empty otherwise, so a crafted
// reference never reaches outside the project's own folder.
QString WsbRefToPath(const QString &ref, const QString &projectFolder);

// ---- Links -----------------------------------------------------------------------------------

enum TLinkKind { lkOther = 0, lkPage = 1, lkHttp = 2, lkMailto = 3, lkFtp = 4, lkDownload = 5 };

// How the link helpers see the site's pages. nameOfId: the name of the page with that id, or
// an empty string when there is none. idOfName: the id of the page with that name (names
// compare ignoring case), or an empty string. Either may be left empty (no pages).
struct TPageLookup
{
    std::function<QString(const QString &id)> nameOfId;
    std::function<QString(const QString &name)> idOfName;
};

struct TParsedLink
{
    int kind = lkOther;
    QString target; // the page's name, the address, or the local path of a download
    QString anchor;
};

// Kind by scheme (compared ignoring case): "page://" id ["#" anchor] gives the page's name
// (empty when no page has that id); "http://" keeps the whole link as target with the anchor
// after the first "#"; "mailto:" and "ftp://" the link; "download://" the local path;
// anything else the link, with the anchor after the first "#".
TParsedLink ParseLink(const QString &link, const TPageLookup &pages);
// Kind 1: "page://" + id of the page named target [+ "#" + anchor]; target unchanged when no
// page has that name. Kind 5: "download://" + UrlTail(target). Other kinds: target.
QString MakeLink(const QString &target, const QString &anchor, int kind, const TPageLookup &pages);
// "page://" + id [+ "#" + anchor].
QString MakePageLink(const QString &pageId, const QString &anchor = QString());
// The page id of a "page://" link (anchor removed); empty for other links.
QString PageIdOfLink(const QString &link);

// Hyperlink settings kept by the rich text and table editors.
struct TLinkInfo
{
    QString url;
    QString linktarget;
    QString linkstyle;
    QString title;
};
// The comma text of url=, linktarget=, linkstyle= and title= lines; blanks in the URL are
// written "&20".
QString EncodeLinkInfo(const TLinkInfo &info);
QString EncodeLinkInfo(const QString &url, const QString &linktarget, const QString &linkstyle,
                       const QString &title);
TLinkInfo DecodeLinkInfo(const QString &text);

struct TTaggedLink
{
    QString url;
    QString target;
    QString cssClass;
};
// url + "[link]" + target + "[linkcss]" + class, each tag optional; "&20" in the URL becomes
// a blank.
TTaggedLink SplitTaggedLink(const QString &text);

// ---- Comma text ------------------------------------------------------------------------------

// Items joined by ","; an item holding a blank, a control character, a comma or a double quote
// is enclosed in double quotes with inner double quotes doubled. A single empty item is "".
QString CommaText(const QStringList &items);
// The inverse: unquoted items also end at a blank; a trailing comma adds an empty item.
QStringList SplitCommaText(const QString &text);
// The value of the first name=value line whose name equals name ignoring case; empty if none.
QString ValueOfName(const QStringList &lines, const QString &name);
