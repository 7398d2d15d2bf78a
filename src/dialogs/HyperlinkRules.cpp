/*
 * Turns the Hyperlink dialog's state into a link and back. The constructor copies the site's pages
 * as parallel name and id lists, the recent addresses and the style rule names. SetLink parses a
 * link through the site's page lookup into kind, page, path or address and anchor, and GetLink
 * rebuilds it from the same fields. m_updating marks kind changes made by the caller, which skip
 * the address rewriting and bookmark merge done on a user's kind change.
 */
#include "HyperlinkRules.h"

#include "cwMruManager.h"
#include "dwWebPage.h"
#include "dwWebSite.h"

TPageLookup SitePageLookup(const TXMLWebSite *site)
{
    TPageLookup lookup;
    if (!site)
        return lookup;
    // The lambdas keep the raw site pointer, so the lookup is usable only while that site lives; a
    // null site leaves both functions unset.
    lookup.nameOfId = [site](const QString &id) {
        const TXMLWebPage *page = site->PageById(id);
        return page ? page->Name() : QString();
    };
    lookup.idOfName = [site](const QString &name) {
        const TXMLWebPage *page = site->PageByName(name);
        return page ? page->Id() : QString();
    };
    return lookup;
}

const QStringList &THyperlinkRules::KindNames()
{
    static const QStringList names {
        QStringLiteral("(blank)"),          QStringLiteral("A Page in My Site"),
        QStringLiteral("Another Web Site"), QStringLiteral("An Email Address"),
        QStringLiteral("An Ftp Address"),   QStringLiteral("A File on My Computer")};
    return names;
}

const QStringList &THyperlinkRules::TargetNames()
{
    // The empty first entry stands for no target.
    static const QStringList names {QString(), QStringLiteral("_blank"), QStringLiteral("_parent"),
                                    QStringLiteral("_self"), QStringLiteral("_top")};
    return names;
}

QString THyperlinkRules::PrefixOfKind(int kind)
{
    switch (kind) {
    case lkPage:
        return QStringLiteral("page://");
    case lkHttp:
        return QStringLiteral("http://");
    case lkMailto:
        return QStringLiteral("mailto:");
    case lkFtp:
        return QStringLiteral("ftp://");
    case lkDownload:
        return QStringLiteral("download://");
    default:
        return QString();
    }
}

THyperlinkRules::THyperlinkRules(const TXMLWebSite *site, const TMRUManager *recent)
    : m_site(site)
    , m_lookup(SitePageLookup(site))
{
    if (site) {
        // Names and ids are appended together so one index addresses both; null pages are skipped.
        for (int i = 0; i < site->PageCount(); ++i)
            if (const TXMLWebPage *page = site->PageByIndex(i)) {
                m_pageNames.append(page->Name());
                m_pageIds.append(page->Id());
            }
    }
    if (recent)
        m_recent = recent->Entries();
    // Entry 0 is the empty "no style" entry, so the rules start at index 1.
    m_styleEntries.append(QString());
    if (site) {
        const TXMLWebCssStyle &css = site->StyleSheet();
        for (int i = 0; i < css.RuleCount(); ++i)
            m_styleEntries.append(css.Rules(i)->Name());
    }
    // A new text link takes the sheet's first rule unless the caller sets another.
    m_styleIndex = m_styleEntries.size() > 1 ? 1 : 0;
    SetLinkKind(lkPage);
}

void THyperlinkRules::SetLinkKind(int kind)
{
    // The flag makes ChooseKind leave the address alone, since the caller supplies the link parts;
    // kinds outside lkPage..lkDownload become lkOther.
    m_updating = true;
    ChooseKind(kind >= lkPage && kind <= lkDownload ? kind : lkOther);
    m_updating = false;
}

void THyperlinkRules::ChooseKind(int kind)
{
    if (kind < lkOther || kind > lkDownload)
        kind = lkOther;
    m_kind = kind;
    m_focusAddress = false;
    // Other clears the address; page and download leave address and bookmark state untouched and
    // only switch the page of controls.
    switch (kind) {
    case lkOther:
        m_notebook = PageOther;
        m_webBookmarkEnabled = true;
        m_targetEnabled = true;
        m_address.clear();
        return;
    case lkPage:
        m_notebook = PagePage;
        m_targetEnabled = true;
        return;
    case lkDownload:
        m_notebook = PageDownload;
        m_targetEnabled = true;
        return;
    default:
        break;
    }
    m_notebook = PageOther;
    if (kind == lkHttp) {
        m_webBookmarkEnabled = true;
        m_targetEnabled = true;
    } else {
        m_webBookmark.clear();
        m_webBookmarkEnabled = false;
        m_targetEnabled = false;
    }
    if (m_updating)
        return;
    if (m_address.isEmpty()) {
        m_address = PrefixOfKind(kind);
    } else {
        QString oldPrefix;
        if (m_address.toLower().startsWith(QLatin1String("mailto:")))
            oldPrefix = m_address.left(7);
        else if (const qsizetype p = m_address.indexOf(QLatin1String("://")); p >= 0)
            oldPrefix = m_address.left(p + 3);
        if (!oldPrefix.isEmpty()) {
            const qsizetype at = m_address.indexOf(oldPrefix);
            if (at >= 0)
                m_address.replace(at, oldPrefix.size(), PrefixOfKind(kind));
        }
    }
    if (kind == lkHttp)
        mergeBookmark();
    // Focus is asked for only after this rewrite, never for page, download or other kinds.
    m_focusAddress = true;
}

void THyperlinkRules::mergeBookmark()
{
    if (m_updating || m_kind == lkPage)
        return;
    const qsizetype hash = m_address.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        m_address = m_address.left(hash);
        if (!m_webBookmark.isEmpty())
            m_address += QLatin1Char('#') + m_webBookmark;
    } else if (!m_webBookmark.isEmpty()) {
        m_address += QLatin1Char('#') + m_webBookmark;
    }
}

void THyperlinkRules::SetWebBookmark(const QString &text)
{
    m_webBookmark = text;
    mergeBookmark();
}

void THyperlinkRules::ChoosePage(int index)
{
    // The bookmark list starts with an empty entry, then holds the page's bookmarks found by id;
    // the chosen bookmark is cleared.
    m_pageIndex = index >= 0 && index < m_pageNames.size() ? index : -1;
    m_pageBookmarks = QStringList {QString()};
    if (m_site && m_pageIndex >= 0)
        if (const TXMLWebPage *page = m_site->PageById(m_pageIds.at(m_pageIndex)))
            page->BookmarkNames(m_pageBookmarks);
    m_pageBookmark.clear();
}

void THyperlinkRules::SetLink(const QString &link)
{
    if (link.isEmpty())
        return;
    // Going through SetLinkKind keeps the parsed target from being prefixed or merged; for lkOther
    // it clears the address, which the last branch refills.
    const TParsedLink parsed = ParseLink(link, m_lookup);
    SetLinkKind(parsed.kind);
    if (m_kind == lkPage) {
        // By id: two pages may share a name, or have none.
        const QString id = PageIdOfLink(link);
        // Exact id first, then a case-insensitive match; an unknown id leaves no page chosen.
        m_pageIndex = int(m_pageIds.indexOf(id));
        for (int i = 0; i < m_pageIds.size() && m_pageIndex < 0; ++i)
            if (m_pageIds.at(i).compare(id, Qt::CaseInsensitive) == 0)
                m_pageIndex = i;
        // The bookmark list is not refilled here; the box only takes the anchor.
        m_pageBookmark = parsed.anchor;
    } else if (m_kind == lkDownload) {
        m_path = parsed.target;
    } else {
        m_address = parsed.target;
        m_webBookmark = parsed.anchor;
    }
}

QString THyperlinkRules::GetLink() const
{
    switch (m_kind) {
    case lkPage:
        // No page chosen links to nothing (a page without a name is still a page).
        return m_pageIndex >= 0 ? MakePageLink(m_pageIds.at(m_pageIndex), m_pageBookmark)
                                : QString();
    case lkDownload:
        // An empty path box links to nothing rather than to "download://" alone.
        return m_path.isEmpty() ? QString() : MakeLink(m_path, QString(), lkDownload, m_lookup);
    default:
        return MakeLink(m_address, m_webBookmark, m_kind, m_lookup);
    }
}

void THyperlinkRules::SetStyleName(const QString &name)
{
    // Case-insensitive, first match wins; an empty name matches entry 0 and an unknown name gives
    // -1, so GetStyleName returns empty either way.
    m_styleIndex = -1;
    for (int i = 0; i < m_styleEntries.size(); ++i)
        if (m_styleEntries.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            m_styleIndex = i;
            break;
        }
}

QString THyperlinkRules::GetStyleName() const
{
    return m_styleIndex >= 0 && m_styleIndex < m_styleEntries.size()
        ? m_styleEntries.at(m_styleIndex)
        : QString();
}

void THyperlinkRules::ChooseStyle(int index)
{
    m_styleIndex = index >= 0 && index < m_styleEntries.size() ? index : -1;
}

void THyperlinkRules::ShowStylePart(bool shown)
{
    m_styleShown = shown;
    // Hiding drops the choice; showing again does not restore it.
    if (!shown)
        m_styleIndex = -1;
}

void THyperlinkRules::Close(TMRUManager *recent) const
{
    // The address box is recorded for any kind but page, and only when it holds text.
    if (recent && m_kind != lkPage && !m_address.isEmpty())
        recent->AddEntry(m_address);
}
