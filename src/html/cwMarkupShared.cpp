#include "cwMarkupShared.h"

#include "cwPublishRun.h"
#include "dwNumberedAttrs.h"
#include "dwWebComponent.h"
#include "dwWebSite.h"
#include "gwCommonFunc.h"
#include "gwLinks.h"

#include <QFileInfo>

// The char* overloads serve literal names, and the QString ones serve names built at run time,
// such as those from Indexed.
QString Attr(const TXMLWebComponent &element, const char *name)
{
    return element.GetAttr(QLatin1StringView(name));
}

QString Attr(const TXMLWebComponent &element, const QString &name)
{
    return element.GetAttr(name);
}

int Num(const TXMLWebComponent &element, const char *name)
{
    return element.GetInt(QLatin1StringView(name));
}

int Num(const TXMLWebComponent &element, const QString &name)
{
    return element.GetInt(name);
}

// Indexed("color", 3) gives "color3".
QString Indexed(const char *name, int index)
{
    return QString::fromLatin1(name) + QString::number(index);
}

// Only double quotes become &quot;, since values go inside double-quoted attributes; other
// characters pass unchanged.
QString QuoteAttr(const QString &value)
{
    if (!value.contains(QLatin1Char('"')))
        return value;
    QString result = value;
    return result.replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

// Keeps what follows the last '/', '\\' or ':'. "C:\a\b.gif" and "C:b.gif" give "b.gif"; a name
// without a separator is returned whole.
QString FileNamePart(const QString &path)
{
    qsizetype cut = -1;
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) {
            cut = i;
            break;
        }
    }
    return path.mid(cut + 1);
}

QString DownloadLinkPath(const QString &link)
{
    QString path = link.mid(11); // after "download://"
    // Links are stored as "download://" + the path without its leading '/'; a Windows path
    // keeps its drive letter.
    const bool drive = path.size() > 1 && path.at(1) == QLatin1Char(':');
    if (!drive && !path.startsWith(QLatin1Char('/')) && !path.startsWith(QLatin1Char('\\')))
        path.prepend(QLatin1Char('/'));
    return path;
}

// previewAttr names the attribute that holds the local file shown in preview.
QString MainSource(const TXMLWebComponent &element, bool exportMode, const char *previewAttr)
{
    if (exportMode)
        return Attr(element, "exportfilename");
    return ToFileUrl(Attr(element, previewAttr), true);
}

// Indexed by borderstyle; entry 0 is never looked up because 0 means no border.
static const char *const kBorderStyles[]
    = {"none", "solid", "double", "groove", "ridge", "inset", "window-inset", "outset"};

// Opens an absolutely placed div of the element's size with overflow hidden; the style attribute
// is left open for the caller to extend and close.
QString SizedBoxStart(const TXMLWebComponent &element, bool withBorder, bool withBackground)
{
    QString box = QLatin1String("<div id=\"") + QuoteAttr(Attr(element, "id"))
        + QLatin1String("\" style=\"position:absolute; overflow:hidden; left:")
        + QString::number(Num(element, "left")) + QLatin1String("px; top:")
        + QString::number(Num(element, "top")) + QLatin1String("px; width:")
        + QString::number(Num(element, "width")) + QLatin1String("px; height:")
        + QString::number(Num(element, "height")) + QLatin1String("px; z-index:")
        + QString::number(Num(element, "zorder"));
    const int style = Num(element, "borderstyle");
    if (withBorder && style != 0) {
        // Values outside the table are not a valid element state; write no style name then.
        const QString name
            = style > 0 && style < 8 ? QString::fromLatin1(kBorderStyles[style]) : QString();
        box += QLatin1String("; border:") + Attr(element, "bordercolor") + QLatin1Char(' ')
            + QString::number(Num(element, "borderwidth")) + QLatin1String("px ")
            + name
            // Border inside the box: the element keeps the size it has in the editor.
            + QLatin1String("; box-sizing:border-box");
    }
    const QString background = Attr(element, "bgcolor");
    if (withBackground && !background.isEmpty())
        box += QLatin1String("; background-color:") + background;
    return box;
}

// Like SizedBoxStart, but with position and stacking only and no size or overflow; its style is
// also left open.
QString PlainBoxStart(const QString &id, int left, int top, int zIndex)
{
    return QStringLiteral(
               "<div id=\"%1\" style=\"position:absolute; left:%2px; top:%3px; z-index:%4")
        .arg(QuoteAttr(id), QString::number(left), QString::number(top), QString::number(zIndex));
}

// An empty value drops the attribute altogether; callers pass the name with its leading space.
QString AttrPair(const QString &name, const QString &value)
{
    if (value.isEmpty())
        return QString();
    return name + QLatin1String("=\"") + QuoteAttr(value) + QLatin1Char('"');
}

// Unknown pages give "#". A filled page file table takes precedence over the site and is keyed by
// lower-case ids, so the id matches in any case.
QString PageFileNameForId(const QString &pageId)
{
    const TPublishRun &run = CurrentPublishRun();
    if (!run.pageFiles.isEmpty())
        return run.pageFiles.value(pageId.toLower(), QStringLiteral("#"));
    if (!run.site)
        return QStringLiteral("#");
    const QString name = run.site->PageFileNameById(pageId);
    // Pages are written under clean file names; links must name the same file.
    return name == QLatin1String("#") ? name : CleanFileName(name);
}

QString ResolveLink(const QString &link, const QString &downloadName, bool exportMode)
{
    if (link.startsWith(QLatin1String("page://"), Qt::CaseInsensitive)) {
        const QString rest = link.mid(7);
        const qsizetype hash = rest.indexOf(QLatin1Char('#'));
        if (hash < 0)
            return PageFileNameForId(rest);
        return PageFileNameForId(rest.left(hash)) + rest.mid(hash);
    }
    if (link.startsWith(QLatin1String("download://"), Qt::CaseInsensitive)) {
        if (exportMode)
            return downloadName;
        return ToFileUrl(DownloadLinkPath(link), false);
    }
    return link;
}

// Without a linkurl the html is returned unchanged; empty title, target or class attributes are
// left out.
QString WrapLink(const TXMLWebComponent &element, const QString &html, bool exportMode)
{
    const QString link = Attr(element, "linkurl");
    if (link.isEmpty())
        return html;
    QString result = QLatin1String("<a href=\"")
        + QuoteAttr(ResolveLink(link, Attr(element, "dlfilename"), exportMode)) + QLatin1Char('"');
    result += AttrPair(QStringLiteral(" title"), Attr(element, "linktitle"));
    result += AttrPair(QStringLiteral(" target"), Attr(element, "linktype"));
    result += AttrPair(QStringLiteral(" class"), Attr(element, "linkstyle"));
    return result + QLatin1Char('>') + html + QLatin1String("</a>");
}

// Replaces the first occurrence of one of the spellings of a reference; true when one was found.
static bool ReplaceFirst(QString &text, const QStringList &spellings, const QString &by)
{
    // Spellings are tried in order, and only the first occurrence of the first one found is
    // replaced.
    for (const QString &spelling : spellings) {
        const qsizetype at = text.indexOf(spelling);
        if (at >= 0) {
            text.replace(at, spelling.size(), by);
            return true;
        }
    }
    return false;
}

static QString SlashPath(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

static QString Tail(const QString &path)
{
    // Both "/a/b.gif" and "\a\b.gif" give "a/b.gif".
    QString tail = SlashPath(path);
    while (tail.startsWith(QLatin1Char('/')))
        tail.remove(0, 1);
    return tail;
}

// Whether text holds "\"page://" in any letter case. A search ignoring case is slow over long
// texts; "://" is rare in them, so it is found first and the letters before it checked.
static bool ContainsPageScheme(const QString &text)
{
    const QLatin1StringView before("\"page");
    for (qsizetype at = text.indexOf(QLatin1String("://")); at >= 0;
         at = text.indexOf(QLatin1String("://"), at + 3)) {
        // at must leave room for the five letters before "://" so the slice stays inside the text.
        if (at >= before.size()
            && QStringView(text)
                    .sliced(at - before.size(), before.size())
                    .compare(before, Qt::CaseInsensitive)
                == 0)
            return true;
    }
    return false;
}

// Runs three passes in order: page references become page file names (dead ones "#"), then
// download references, then picture references. The last two use names recorded on the element on
// export and file URLs in preview.
QString FixReferences(const TXMLWebComponent &element, const QString &html, bool exportMode)
{
    QString text = html;
    const QString quotedScheme = QStringLiteral("\"page://");
    // Most texts link no page: one search decides for both passes below.
    const bool pageLinks = ContainsPageScheme(text);
    if (pageLinks) {
        // Each page:// reference names one page id, up to the anchor or the end of the value;
        // an id that is the start of a longer one must not be taken for it.
        const QString scheme = QStringLiteral("page://");
        for (qsizetype at = text.indexOf(scheme, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(scheme, at, Qt::CaseInsensitive)) {
            qsizetype end = at + scheme.size();
            while (end < text.size()) {
                const QChar c = text.at(end);
                if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('#')
                    || c == QLatin1Char('>') || c == QLatin1Char('?') || c.isSpace())
                    break;
                ++end;
            }
            const QString file
                = PageFileNameForId(text.mid(at + scheme.size(), end - at - scheme.size()));
            if (file == QLatin1String("#")) {
                // Continuing after the id keeps the search from finding this reference again.
                at = end; // left for the dead-link rule below
                continue;
            }
            text.replace(at, end - at, file);
            // Scanning resumes after the inserted name.
            at += file.size();
        }
    }
    // Links to pages that no longer exist.
    for (qsizetype at = pageLinks ? text.indexOf(quotedScheme, 0, Qt::CaseInsensitive) : -1;
         at >= 0; at = text.indexOf(quotedScheme, 0, Qt::CaseInsensitive)) {
        const qsizetype end = text.indexOf(QLatin1Char('"'), at + 1);
        if (end < 0)
            break;
        text.replace(text.mid(at + 1, end - at - 1), QStringLiteral("#"), Qt::CaseInsensitive);
    }

    const QString download = QStringLiteral("download://");
    if (exportMode) {
        const TNumberedAttrs links(element, "dlcount", {"dlsrc", "dllink"});
        for (int n = 0; n < links.Count(); ++n) {
            const QString source = links.Text(0, n);
            // Each download entry replaces one reference. It tries the stored source first, then
            // the source in forward slashes without a leading slash.
            ReplaceFirst(text, {download + source, download + Tail(source)}, links.Text(1, n));
        }
    } else {
        // A file URL rather than the bare path: the stored path lacks its leading '/', and a
        // browser would take it as relative to the page.
        const QString quoted = QLatin1Char('"') + download;
        for (qsizetype at = text.indexOf(quoted); at >= 0; at = text.indexOf(quoted, at + 1)) {
            // An unclosed value runs to the end of the text.
            qsizetype end = text.indexOf(QLatin1Char('"'), at + 1);
            if (end < 0)
                end = text.size();
            const QString url = ToFileUrl(DownloadLinkPath(text.mid(at + 1, end - at - 1)), false);
            text.replace(at + 1, end - at - 1, url);
        }
    }

    const QString images = QStringLiteral("images:///");
    if (exportMode) {
        const TNumberedAttrs pictures(element, "imgcount", {"imgsource", "imgsrc"});
        for (int n = 0; n < pictures.Count(); ++n) {
            const QString source = pictures.Text(0, n);
            ReplaceFirst(text, {images + SlashPath(source), images + Tail(source)},
                         pictures.Text(1, n));
        }
    } else {
        // Only references right after a quote or apostrophe are rewritten.
        text.replace(QLatin1String("\"images:///"), QLatin1String("\"file:///"));
        text.replace(QLatin1String("'images:///"), QLatin1String("'file:///"));
    }
    return text;
}

// Parses comma text: items are separated by commas or blanks (any character up to space), and a
// quoted item may hold commas and doubled quotes. A trailing comma adds an empty item. Example: a,
// "b""c" , gives a, b"c and an empty item; a,,b gives a, an empty item and b.
QStringList CommaTextItems(const QString &text)
{
    QStringList items;
    const qsizetype size = text.size();
    auto blank = [&](qsizetype i) { return i < size && text.at(i).unicode() <= ' '; };
    qsizetype i = 0;
    while (blank(i))
        ++i;
    while (i < size) {
        QString item;
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < size) {
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < size && text.at(i + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        } else {
            const qsizetype start = i;
            while (i < size && text.at(i).unicode() > ' ' && text.at(i) != QLatin1Char(','))
                ++i;
            item = text.mid(start, i - start);
        }
        items.append(item);
        while (blank(i))
            ++i;
        if (i < size && text.at(i) == QLatin1Char(',')) {
            if (i + 1 == size)
                items.append(QString());
            do
                ++i;
            while (blank(i));
        }
    }
    return items;
}

// Out-of-range indexes, including negative ones, give an empty string.
QString ItemAt(const QStringList &items, qsizetype index)
{
    return index >= 0 && index < items.size() ? items.at(index) : QString();
}
