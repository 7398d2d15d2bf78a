#pragma once

#include "SiteCommands.h"
#include "SiteElementCommands.h"

#include <QDockWidget>
#include <QHash>
#include <QList>
#include <QPersistentModelIndex>

class QAction;
class QMenu;
class QTabWidget;
class TContentsTree;
class TfrmEditMain;
struct TEditorSettings;

// The dockable "Site Contents" panel beside the surface: " Pages" lists the site's pages
// (choosing one shows it), " Elements" the elements of the page shown, topmost first
// (choosing one selects it on the surface). It binds the window's page commands, the
// "&Page" menu's page list, the element commands and the stacking and Delete commands,
// and keeps its trees in step with the window (site shown, page loaded, selection, changes,
// undo and redo). Owned by the editing window.
class TfrmSiteContents : public QDockWidget
{
    Q_OBJECT
public:
    TfrmSiteContents(TfrmEditMain &window, TEditorSettings &settings);
    ~TfrmSiteContents() override;

    TPageCommands &pages() { return m_pages; }
    TElementCommands &elements() { return m_elements; }
    TContentsTree *pagesTree() const { return m_tvPages; }
    TContentsTree *elementsTree() const { return m_tvComponents; }
    QAction *action(const QString &name) const { return m_actions.value(name); }

    // Where and whether the panel shows when the window is set up.
    void placeAtStart();

    // FillPagesTree: the site's pages; the node of the page shown is selected.
    void fillPagesTree();
    // The pages tree again when the site's pages differ from it (an import, a publish run
    // that renamed pages).
    void pagesChanged();
    // After a save: the root shows the project file's name.
    void siteSaved();
    // FillElementsTree: the elements of the page shown, topmost first.
    void fillElementsTree();
    // After a change on the page: the tree follows the elements and their stacking.
    void elementsChanged();
    // After undo or redo: the page's name may have changed with it.
    void pageRestored();
    // SyncPanelTo: the node of the last selected element, without reacting to it.
    void syncToSelection();
    void clearTrees();
    void updateActions();

    // Imports first-version page files: one file shows its page; several run under a
    // progress window and end on the last page. Elements whose text was lost are named in
    // one message.
    void importPages(const QStringList &files);

    // Shows the page at display position index through its node (the refusal rules apply).
    bool choosePage(int index);
    // Whether the pages tree may change its page now.
    bool canChangePage() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    QAction *makeAction(const char *name, const QString &caption, const QKeySequence &key = {});
    QAction *windowAction(const char *name) const;
    void buildPagesTab(QTabWidget *tabs);
    void buildElementsTab(QTabWidget *tabs);
    void bindCommands();
    void pageSelected();
    void elementSelected();
    void selectPageNode(int index, bool show);
    void pageEdited(const QPersistentModelIndex &index, const QString &text);
    void elementEdited(const QPersistentModelIndex &index, const QString &text);
    void fillPageMenu();
    void addPage(bool clone);
    void removePage();
    void movePage(bool up);
    void sortPages();
    void releasePage();
    int selectedPageIndex() const;

    TfrmEditMain &m_window;
    TEditorSettings &m_settings;
    TPageCommands m_pages;
    TElementCommands m_elements;
    QTabWidget *m_tabs = nullptr;
    TContentsTree *m_tvPages = nullptr;
    TContentsTree *m_tvComponents = nullptr;
    QMenu *m_pagePopup = nullptr;
    QMenu *m_layerPopup = nullptr;
    QMenu *m_pageMenu = nullptr;
    QList<QAction *> m_pageItems;
    QHash<QString, QAction *> m_actions;
    bool m_placed = false;
};
