#pragma once

#include "dwWebCssStyle.h"
#include "dwWebPage.h"

#include <QStringList>

#include <memory>
#include <vector>

inline const QString kLoadFailedMessage = QStringLiteral("Invalid Quillmark File! Load Failed!  ");
inline const QString kSaveFailedMessage = QStringLiteral("Save Failed! ");

// The site being built: one XML document (root `site`, first child `css`, then one `page` per
// page), the list of page records in document order and the text link style sheet. The
// project file (.wss) is that document written out unchanged.
class TXMLWebSite
{
public:
    TXMLWebSite();
    ~TXMLWebSite();
    TXMLWebSite(const TXMLWebSite &) = delete;
    TXMLWebSite &operator=(const TXMLWebSite &) = delete;

    // "<site sitename="New Site"><css/></site>" with no page.
    void NewSite();
    // 1 when a site was loaded; 2 when the file is a first-version page file (root `document`,
    // extension .qrx) to import instead. Any other failure shows and throws
    // "Invalid Quillmark File! Load Failed!  " and leaves the site empty.
    int LoadFromFile(const QString &path);
    // Sets `FullPath` (unless recordFullPath is false) and writes the document through a
    // temporary file, so a failed save leaves the old file intact; shows and throws
    // "Save Failed! " on failure. The in-memory file name does not change. A page password
    // still in clear is replaced by its salted hash first (here and in memory).
    void SaveToFile(const QString &path, bool recordFullPath = true);
    // Writes the site with its resource files gathered in a folder beside path and the
    // references rewritten to "WSB://" form. Rewrites this document: call it on a copy. Files
    // already in that folder keep their names; copies go through temporary files and never
    // into a folder that is a symbolic link. Copies that failed are listed in failedCopies
    // (the project is written all the same); a failed save shows and throws "Save Failed! ".
    void SaveWithResources(const QString &path, const QString &folderName, bool copyFiles,
                           QStringList &fileList, const QStringList &knownFiles,
                           bool recordFullPath = true, QStringList *failedCopies = nullptr);
    // This document becomes a deep copy of source's; pages and style sheet are re-read. The
    // file name is not copied.
    void Assign(const TXMLWebSite &source);

    QString FileName() const { return m_fileName; }
    pugi::xml_document &Document() { return *m_doc; }
    const pugi::xml_document &Document() const { return *m_doc; }
    pugi::xml_node Root() const { return m_root; }

    QString GetAttr(QAnyStringView name) const;
    void SetAttr(QAnyStringView name, QAnyStringView value);
    QString SiteName() const { return GetAttr("sitename"); }
    void SetSiteName(const QString &name) { SetAttr("sitename", name); }
    void SetTemplatePreview(const QString &base64) { SetAttr("templatepreview", base64); }
    // Whether the site is published as Classic HTML (`output="classic"`) rather than in the
    // standards output, the default for every other value.
    bool ClassicOutput() const;
    // Writes the choice as `output="classic"` or `output="standards"`.
    void SetClassicOutput(bool classic);
    // Whether the site says which output it wants at all: projects written before the
    // standards output have no `output` attribute (an empty one says nothing either).
    bool OutputChosen() const;

    // Pages. The list is in document order; the display order is each page's `pageindex`.
    int PageCount() const { return int(m_pages.size()); }
    TXMLWebPage *Pages(int position) const; // list position; "Invalid Page Node" when out of range
    // The page shown at display position ("Invalid Page Node" when out of range); none when
    // no page has that `pageindex`.
    TXMLWebPage *PageByIndex(int position) const;
    TXMLWebPage *PageById(const QString &id) const;
    TXMLWebPage *PageByName(const QString &name) const;
    int IndexOf(const TXMLWebPage *page) const;
    // A new page (not yet part of the site) with a fresh `id` and `pageindex` = PageCount().
    std::unique_ptr<TXMLWebPage> NewPage();
    // Appends the page's element to the site and takes the record; returns its position.
    int AddPage(std::unique_ptr<TXMLWebPage> page);
    // Removes the page's element and frees the record; returns its former position or -1.
    int RemovePage(TXMLWebPage *page);
    // A new page holding a deep copy of page, with a fresh `id`; not yet part of the site.
    std::unique_ptr<TXMLWebPage> ClonePage(const TXMLWebPage *page);
    QString NewPageId() const;
    QString NewPageName() const;
    void MovePageUp(TXMLWebPage *page);
    void MovePageDown(TXMLWebPage *page);
    void MovePageToEnd(TXMLWebPage *page);
    void RenumberPages();
    void SortPagesByName();
    void SetCurrentPageIndex(int position) { m_currentPageIndex = position; }
    int CurrentPageIndex() const { return m_currentPageIndex; }
    // Name + extension of the page with that id; "#" when there is none.
    QString PageFileNameById(const QString &id) const;

    // Style sheet.
    TXMLWebCssStyle &StyleSheet() { return m_css; }
    const TXMLWebCssStyle &StyleSheet() const { return m_css; }
    QString StyleSheetText() const { return m_css.StyleSheetText(); }
    void MergeStyles(pugi::xml_node cssNode);

    // Rebuilds the page list from the document and binds the style sheet.
    void ReadPages();

private:
    void BindStyleSheet();
    void Clear();

    std::unique_ptr<pugi::xml_document> m_doc;
    pugi::xml_node m_root;
    TXMLWebCssStyle m_css;
    std::vector<std::unique_ptr<TXMLWebPage>> m_pages;
    int m_currentPageIndex = 0;
    QString m_fileName;
};
