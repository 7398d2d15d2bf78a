#pragma once

#include "dwWebComponent.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <vector>

class THistoryManage;
class TResourceTargets;

// The extension of pages whose `ext` is empty: the DefaultExt setting of Config.Dat.
QString DefaultPageExt();

class TXMLWebSite;

// One page of the site: wraps a `page` element and its first child `body`, and keeps one
// element record per child of `body`, in document order. Owns the page's undo history.
// A page made by CreateNodes lives in a small document of its own until the site adopts it.
class TXMLWebPage
{
public:
    TXMLWebPage();
    ~TXMLWebPage();
    TXMLWebPage(const TXMLWebPage &) = delete;
    TXMLWebPage &operator=(const TXMLWebPage &) = delete;

    // Body attributes (the page's properties).
    QString GetAttr(QAnyStringView name) const;
    void SetAttr(QAnyStringView name, QAnyStringView value);
    int GetInt(QAnyStringView name) const;
    const char *RawAttr(QAnyStringView name) const;
    // Page attributes (`id`, `name`, `ext`, `pageindex`).
    QString GetPageAttr(QAnyStringView name) const;
    void SetPageAttr(QAnyStringView name, QAnyStringView value);

    QString Id() const { return GetPageAttr("id"); }
    void SetId(const QString &v) { SetPageAttr("id", v); }
    QString Name() const { return GetPageAttr("name"); }
    void SetName(const QString &v) { SetPageAttr("name", v); }
    // `ext`, or the DefaultExt setting when empty.
    QString Ext() const;
    void SetExt(const QString &v) { SetPageAttr("ext", v); }
    QString FileName() const { return Name() + Ext(); }
    // -1 when absent or not an integer.
    int PageIndex() const;
    void SetPageIndex(int index);

    // The `page` element ("Component is NULL." when unbound) and its `body`.
    pugi::xml_node Node() const;
    pugi::xml_node Body() const { return m_body; }
    // Binds to a page element and its first child as body ("Empty Page Node" for none), then
    // re-reads the element list: records of the former nodes are freed.
    void SetNode(pugi::xml_node pageElement);
    // Creates a new `page` element with its `body` in a document held by this record.
    void CreateNodes();
    bool IsDetached() const { return m_detached != nullptr; }

    // Elements.
    int ComponentCount() const { return int(m_components.size()); }
    // "Invalid Component Node" when position is out of range.
    TXMLWebComponent *Components(int position) const;
    void ReadComponents();
    TXMLWebComponent *ComponentById(const QString &id) const;
    int IndexOf(const TXMLWebComponent *element) const;
    // A new detached element with `type`, `id`, `zorder` on top and a fresh `filename`.
    std::unique_ptr<TXMLWebComponent> NewComponent(int kind);
    // Appends the element's node to `body` (moving it from wherever it is) and takes the
    // record; returns its list position, -1 for none.
    int AddComponent(std::unique_ptr<TXMLWebComponent> element);
    // Removes the node from `body` and frees the record; returns its former position.
    int RemoveComponent(TXMLWebComponent *element);
    QString NewComponentId(int kind) const;
    QString NewFormFieldName(int formType) const;
    // "<kind name><tick>" not used as a `filename` on this page or, when attached, the site.
    QString NewFileName(int kind) const;

    // Stacking by `zorder`.
    void BringForward(TXMLWebComponent *element);
    void SendBackward(TXMLWebComponent *element);
    void BringToFront(TXMLWebComponent *element);
    void SendToBack(TXMLWebComponent *element);
    void SortByZOrder();

    // Appends id and formname of every form container.
    void FormList(QStringList &list) const;
    // Appends the `bookname` of every bookmark element.
    void BookmarkNames(QStringList &list) const;

    // History.
    void AddHistory(const QString &caption, int kind = 2);
    THistoryManage &History();

    bool NotYetShown() const { return m_notYetShown; }
    void SetNotYetShown(bool value) { m_notYetShown = value; }

    // The site that holds this page (set when the site adopts or reads it).
    TXMLWebSite *Site() const { return m_site; }
    void SetSite(TXMLWebSite *site) { m_site = site; }

    // Resource references (dwWebPageResources.cpp). A file list holds pairs: source path,
    // then target file name.
    void PackResources(const QString &projectFolder, const QString &folderName,
                       QStringList &fileList, QStringList &known);
    // The same with a target set shared by all pages of one save.
    void PackResources(const QString &projectFolder, const QString &folderName,
                       TResourceTargets &targets);
    void UnpackResources(const QString &projectFolder);
    // Remakes the preview pictures of drawn and script elements in the work folder.
    void RefreshPreviews();
    // The same in two steps, so that other pages can be written or started while this page's
    // pictures are drawn: every StartPreviews is followed by one FinishPreviews with what it
    // returned, after which the pictures exist and the problems are reported.
    struct TPreviewsUnderWay
    {
        int drawings = 0; // the picture services' ticket
        QHash<const TXMLWebComponent *, QString> problems; // found while starting
    };
    TPreviewsUnderWay StartPreviews();
    void FinishPreviews(TPreviewsUnderWay &underWay);

    // First-version page import (dwWebPageImport.cpp); false on any failure. lostTexts gets
    // the ids of the text, marquee and table elements whose text could not be read (they come
    // in empty, their old data kept), for the caller to tell the user.
    bool ImportV1Page(const QString &file, const QString &folder, QStringList *lostTexts = nullptr);

    // Gives fresh ids to elements whose id is empty or repeats an earlier id up to letter
    // case. Returns how many were renamed.
    int RenewDuplicateIds();

private:
    friend class TXMLWebSite;
    // After the page element moved to another document: rebinds the existing records to the
    // moved nodes when they still match, else re-reads.
    void RebindMoved(pugi::xml_node pageElement);
    void ForgetDetached() { m_detached.reset(); }
    // Binds to a deep copy of pageElement held in a document of this record.
    void CreateCopyOf(pugi::xml_node pageElement);
    QString NextFreeName(const char *prefix) const;

    pugi::xml_node m_page;
    pugi::xml_node m_body;
    std::vector<std::unique_ptr<TXMLWebComponent>> m_components;
    std::unique_ptr<THistoryManage> m_history;
    std::unique_ptr<pugi::xml_document> m_detached;
    TXMLWebSite *m_site = nullptr;
    bool m_notYetShown = false;
};

// Where an element's previews are remade: for a written page (RefreshPreviews) or for the
// editing view, which also restores a Flash movie's still and file and sizes a linked-picture
// script from its picture.
enum TPreviewUse { puWrittenPage, puEditingView };
// Remakes one element's preview pictures in workFolder (dwWebPagePreviews.cpp). Every file is
// written inside workFolder whatever the element's attributes hold; a renderer's or a write's
// failure passes on. Drawn kinds are skipped when no picture services are installed.
void RefreshElementPreviews(TXMLWebComponent &element, const QString &workFolder,
                            TPreviewUse use = puWrittenPage);
