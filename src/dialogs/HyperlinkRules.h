#pragma once

#include "gwLinks.h"

#include <QString>
#include <QStringList>

#include <functional>

class TMRUManager;
class TXMLWebSite;

// The rules of the "Hyperlink" dialog without its window: the link type with the page of
// controls it shows, the address prefix rewriting on a type change, the bookmark merge, the
// page and bookmark lists, target, title and link style, and what closing adds to the recent
// addresses. The window shows these values and forwards the user's changes.
class THyperlinkRules
{
public:
    enum TNotebookPage { PagePage = 0, PageDownload = 1, PageOther = 2 };

    // Fills the page list, the recent addresses (copied as they stand now) and the style list
    // from the site, then opens on "A Page in My Site" with no page chosen. Either may be null.
    THyperlinkRules(const TXMLWebSite *site, const TMRUManager *recent);

    // The caller's side.
    void SetLink(const QString &link);
    QString GetLink() const;
    void SetLinkTarget(const QString &text) { m_target = text; }
    QString GetLinkTarget() const { return m_target; }
    void SetLinkTitle(const QString &text) { m_title = text; }
    QString GetLinkTitle() const { return m_title; }
    void SetStyleName(const QString &name);
    QString GetStyleName() const;
    void ShowStylePart(bool shown);
    bool StylePartShown() const { return m_styleShown; }
    void SetLinkKind(int kind);

    // The user's side.
    void ChooseKind(int kind);
    void ChoosePage(int index);
    void SetPageBookmark(const QString &text) { m_pageBookmark = text; }
    void SetPath(const QString &path) { m_path = path; }
    void SetAddress(const QString &text) { m_address = text; }
    // A typed bookmark for a web address: merged into the address.
    void SetWebBookmark(const QString &text);
    void ChooseStyle(int index);
    // "&OK" and "&Cancel" alike: the typed address joins the recent list.
    void Close(TMRUManager *recent) const;

    // What the window shows.
    int Kind() const { return m_kind; }
    TNotebookPage NotebookPage() const { return m_notebook; }
    const QStringList &PageNames() const { return m_pageNames; }
    int PageIndex() const { return m_pageIndex; }
    const QStringList &PageBookmarks() const { return m_pageBookmarks; }
    QString PageBookmark() const { return m_pageBookmark; }
    QString Path() const { return m_path; }
    QString Address() const { return m_address; }
    QString WebBookmark() const { return m_webBookmark; }
    const QStringList &RecentAddresses() const { return m_recent; }
    bool WebBookmarkEnabled() const { return m_webBookmarkEnabled; }
    bool TargetEnabled() const { return m_targetEnabled; }
    // An empty entry, then the rules' names.
    const QStringList &StyleEntries() const { return m_styleEntries; }
    int StyleIndex() const { return m_styleIndex; }
    // Set after a type change that should put the caret at the end of the address.
    bool AddressWantsFocus() const { return m_focusAddress; }

    static QString PrefixOfKind(int kind);
    static const QStringList &KindNames();
    static const QStringList &TargetNames();

private:
    void mergeBookmark();

    const TXMLWebSite *m_site = nullptr;
    TPageLookup m_lookup;
    QStringList m_pageNames;
    QStringList m_pageIds; // beside the names, which need not be unique
    QStringList m_recent;
    QStringList m_styleEntries;
    int m_kind = -1;
    TNotebookPage m_notebook = PagePage;
    bool m_updating = false;
    int m_pageIndex = -1;
    QStringList m_pageBookmarks;
    QString m_pageBookmark;
    QString m_path;
    QString m_address;
    QString m_webBookmark;
    QString m_target;
    QString m_title;
    int m_styleIndex = -1;
    bool m_styleShown = true;
    bool m_webBookmarkEnabled = true;
    bool m_targetEnabled = true;
    bool m_focusAddress = false;
};

// How the site's pages look to the link helpers.
TPageLookup SitePageLookup(const TXMLWebSite *site);
