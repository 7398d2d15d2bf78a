/*
 * Converts between local paths and the stored link forms, parses and builds page, web and download
 * links, and reads and writes comma text. Paths become a URL tail by UrlTail and come back through
 * PathFromUrlTail, which the file, images and download forms share. Page links map ids and names
 * through the caller's TPageLookup functions, either of which may be empty. The link-info form is
 * built on CommaText, SplitCommaText and ValueOfName.
 */
#include "gwLinks.h"

#include "gwCommonFunc.h"

#include <QFileInfo>

namespace {
bool startsWithNoCase(const QString &text, QStringView prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

bool isDrivePath(QStringView text)
{
    // Accepts only an ASCII drive letter followed by ':' and a slash or backslash, as in "C:/x" or
    // "C:\x".
    return text.size() >= 3 && text[0].unicode() < 128 && text[0].isLetter() && text[1] == u':'
        && (text[2] == u'/' || text[2] == u'\\');
}

// The anchor after the first "#", empty when there is none.
QString anchorOf(const QString &link)
{
    const qsizetype hash = link.indexOf(u'#');
    return hash < 0 ? QString() : link.mid(hash + 1);
}
} // namespace

// ---- Local file references -------------------------------------------------------------------

QString UrlTail(const QString &path)
{
    QString tail = path;
    // "C:\x\a.gif" gives "C:/x/a.gif" and "//srv/a" gives "srv/a".
    tail.replace(u'\\', u'/');
    qsizetype i = 0;
    while (i < tail.size() && tail[i] == u'/')
        ++i;
    return tail.mid(i);
}

QString PathFromUrlTail(const QString &tail)
{
    qsizetype i = 0;
    while (i < tail.size() && tail[i] == u'/')
        ++i;
    const QString rest = tail.mid(i);
    // "home/a.gif" becomes "/home/a.gif", while "C:/x/a.gif" gets no leading slash.
    return isDrivePath(rest) ? rest : u'/' + rest;
}

QString ToFileUrl(const QString &path, bool onlyIfExists)
{
    // A missing file comes back unchanged as a plain path, not as a URL.
    if (onlyIfExists && !FileExists(path))
        return path;
    return QStringLiteral("file:///") + UrlTail(path);
}

QString ToImagesUrl(const QString &path)
{
    return QStringLiteral("images:///") + UrlTail(path);
}

QString LocalPathFromUrl(const QString &url)
{
    for (QStringView scheme : {u"file://", u"images://"})
        if (startsWithNoCase(url, scheme))
            return PathFromUrlTail(url.mid(scheme.size()));
    return QString();
}

QString MakeWsbRef(const QString &folder, const QString &file)
{
    return kWsbScheme + folder + u'\\' + file;
}

bool IsWsbRef(const QString &text)
{
    return startsWithNoCase(text, kWsbScheme);
}

bool SplitWsbRef(const QString &ref, QString &folder, QString &file)
{
    if (!IsWsbRef(ref))
        return false;
    const QString rest = ref.mid(kWsbScheme.size());
    qsizetype sep = -1;
    for (qsizetype i = 0; i < rest.size(); ++i)
        if (rest[i] == u'\\' || rest[i] == u'/') {
            sep = i;
            break;
        }
    if (sep < 0)
        return false;
    const QString f = rest.left(sep);
    const QString n = rest.mid(sep + 1);
    if (!IsCleanFileName(f) || !IsCleanFileName(n))
        return false;
    // The outputs are assigned only on success.
    folder = f;
    file = n;
    return true;
}

QString WsbRefToPath(const QString &ref, const QString &projectFolder)
{
    QString folder, file;
    if (!SplitWsbRef(ref, folder, file))
        return QString();
    return IncludeTrailingBackslash(projectFolder) + folder + u'/' + file;
}

// ---- Links -----------------------------------------------------------------------------------

TParsedLink ParseLink(const QString &link, const TPageLookup &pages)
{
    TParsedLink result;
    if (startsWithNoCase(link, u"page://")) {
        QString rest = link.mid(7);
        const qsizetype hash = rest.indexOf(u'#');
        if (hash >= 0) {
            result.anchor = rest.mid(hash + 1);
            rest.truncate(hash);
        }
        // Without a nameOfId function the target is empty, as for an unknown id.
        result.target = pages.nameOfId ? pages.nameOfId(rest) : QString();
        result.kind = lkPage;
    } else if (startsWithNoCase(link, u"http://")) {
        result.kind = lkHttp;
        result.target = link;
        result.anchor = anchorOf(link);
    } else if (startsWithNoCase(link, u"mailto:")) {
        result.kind = lkMailto;
        result.target = link;
    } else if (startsWithNoCase(link, u"ftp://")) {
        result.kind = lkFtp;
        result.target = link;
    } else if (startsWithNoCase(link, u"download://")) {
        result.kind = lkDownload;
        result.target = PathFromUrlTail(link.mid(11));
    } else {
        result.kind = lkOther;
        result.target = link;
        result.anchor = anchorOf(link);
    }
    return result;
}

QString MakeLink(const QString &target, const QString &anchor, int kind, const TPageLookup &pages)
{
    switch (kind) {
    case lkPage: {
        const QString id = pages.idOfName ? pages.idOfName(target) : QString();
        // An unknown name, or no idOfName function, returns the name itself; ParseLink would read
        // that back as lkOther.
        return id.isEmpty() ? target : MakePageLink(id, anchor);
    }
    case lkDownload:
        return QStringLiteral("download://") + UrlTail(target);
    default:
        return target;
    }
}

QString MakePageLink(const QString &pageId, const QString &anchor)
{
    QString link = QStringLiteral("page://") + pageId;
    if (!anchor.isEmpty())
        link += u'#' + anchor;
    return link;
}

QString PageIdOfLink(const QString &link)
{
    if (!startsWithNoCase(link, u"page://"))
        return QString();
    const QString rest = link.mid(7);
    const qsizetype hash = rest.indexOf(u'#');
    return hash < 0 ? rest : rest.left(hash);
}

QString EncodeLinkInfo(const TLinkInfo &info)
{
    QString url = info.url;
    // Blanks become "&20", so a URL whose only special characters are blanks needs no quoting.
    // DecodeLinkInfo turns them back into blanks.
    url.replace(u' ', QStringLiteral("&20"));
    return CommaText({QStringLiteral("url=") + url, QStringLiteral("linktarget=") + info.linktarget,
                      QStringLiteral("linkstyle=") + info.linkstyle,
                      QStringLiteral("title=") + info.title});
}

QString EncodeLinkInfo(const QString &url, const QString &linktarget, const QString &linkstyle,
                       const QString &title)
{
    return EncodeLinkInfo(TLinkInfo {url, linktarget, linkstyle, title});
}

TLinkInfo DecodeLinkInfo(const QString &text)
{
    const QStringList lines = SplitCommaText(text);
    TLinkInfo info;
    // A missing name gives an empty field.
    info.url = ValueOfName(lines, QStringLiteral("url"));
    info.url.replace(QStringLiteral("&20"), QStringLiteral(" "));
    info.linktarget = ValueOfName(lines, QStringLiteral("linktarget"));
    info.linkstyle = ValueOfName(lines, QStringLiteral("linkstyle"));
    info.title = ValueOfName(lines, QStringLiteral("title"));
    return info;
}

TTaggedLink SplitTaggedLink(const QString &text)
{
    static const QString linkTag = QStringLiteral("[link]");
    static const QString cssTag = QStringLiteral("[linkcss]");
    TTaggedLink result;
    QString rest = text;
    // "[linkcss]" is cut off first so it never stays inside the target.
    // "a&20b.html[link]_blank[linkcss]x" gives url "a b.html", target "_blank" and class "x".
    const qsizetype css = rest.indexOf(cssTag);
    if (css >= 0) {
        result.cssClass = rest.mid(css + cssTag.size());
        rest.truncate(css);
    }
    const qsizetype link = rest.indexOf(linkTag);
    if (link >= 0) {
        result.target = rest.mid(link + linkTag.size());
        rest.truncate(link);
    }
    result.url = rest.replace(QStringLiteral("&20"), QStringLiteral(" "));
    return result;
}

// ---- Comma text ------------------------------------------------------------------------------

QString CommaText(const QStringList &items)
{
    // This keeps one empty item apart from an empty list, which joins to an empty string.
    // SplitCommaText reads the two quote characters back as one empty item.
    if (items.size() == 1 && items.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList parts;
    parts.reserve(items.size());
    for (const QString &item : items) {
        const bool quote = std::any_of(item.begin(), item.end(), [](QChar c) {
            // Quoting covers every character at which SplitCommaText ends an unquoted item
            // (blanks, control characters and commas), plus quotes themselves.
            return c.unicode() <= ' ' || c == u'"' || c == u',';
        });
        if (quote) {
            QString inner = item;
            inner.replace(u'"', QStringLiteral("\"\""));
            parts.append(u'"' + inner + u'"');
        } else {
            parts.append(item);
        }
    }
    return parts.join(u',');
}

QStringList SplitCommaText(const QString &text)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype p = 0;
    const auto blank
        = [&](qsizetype i) { return i < n && text[i].unicode() >= 1 && text[i].unicode() <= ' '; };
    while (blank(p))
        ++p;
    while (p < n) {
        QString item;
        if (text[p] == u'"') {
            ++p;
            while (p < n) {
                if (text[p] == u'"') {
                    // A doubled quote inside quotes is one literal quote, and a single quote
                    // closes the item.
                    if (p + 1 < n && text[p + 1] == u'"') {
                        item += u'"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const qsizetype start = p;
            // An unquoted item also stops at a blank, so "a b" splits into the two items a and b.
            while (p < n && text[p].unicode() > ' ' && text[p] != u',')
                ++p;
            item = text.mid(start, p - start);
        }
        items.append(item);
        while (blank(p))
            ++p;
        // a, "b""c", gives a, b"c and a final empty item from the trailing comma.
        if (p < n && text[p] == u',') {
            if (p + 1 == n)
                items.append(QString());
            do
                ++p;
            while (blank(p));
        } else if (p < n && text[p] != u'"' && text[p].unicode() <= ' ') {
            // Without this step a NUL would yield an empty item without advancing p, and the loop
            // would never end. Each NUL still adds one empty item.
            ++p; // a NUL or other stray character: skip it
        }
    }
    return items;
}

QString ValueOfName(const QStringList &lines, const QString &name)
{
    for (const QString &line : lines) {
        // Splits at the first '=', so a value may itself hold '='.
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}
