/*
 * Runs the "Site Contents" dock: a Pages tab listing the open site's pages and an Elements tab
 * listing the current page's elements by id. Edits and toolbar commands are handed to m_pages and
 * m_elements, and the trees are then refreshed to match the document. The window calls
 * pagesChanged, elementsChanged, siteSaved and pageRestored after its own changes, and
 * pageViewLoaded rebuilds both trees after any page load. The panel's own actions and the window's
 * actions of the same name are enabled together by updateActions. Floating state, position and
 * visibility are saved to the settings, but only after placeAtStart has run.
 */
#include "wSiteContents.h"
#include "ActionIcons.h"

#include "EditDocument.h"
#include "EditorSettings.h"
#include "PageView.h"
#include "WebSurface.h"
#include "dwWebSite.h"
#include "wEditMain.h"
#include "wSiteContentsTree.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMoveEvent>
#include <QProgressDialog>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
constexpr int kFloatingWidth = 220;
} // namespace

TfrmSiteContents::TfrmSiteContents(TfrmEditMain &window, TEditorSettings &settings)
    : QDockWidget(QStringLiteral("Site Contents"), &window)
    , m_window(window)
    , m_settings(settings)
    , m_pages(window.document())
    , m_elements(window.document(), window.controller(), window.pageView())
{
    setObjectName(QStringLiteral("dockSiteContents"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setMinimumWidth(120);
    // Page commands that must detach the page being shown call back into releasePage here.
    m_pages.releasePage = [this] { releasePage(); };

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pcContents"));
    setWidget(m_tabs);
    // bindCommands creates the panel's own actions through makeAction, and both tab builders add
    // those actions by name, so it must run before them.
    bindCommands();
    buildPagesTab(m_tabs);
    buildElementsTab(m_tabs);

    // Refreshes both trees after every page load and marks the current page's node so the Pages
    // tree agrees with the page shown.
    connect(&window, &TfrmEditMain::pageViewLoaded, this, [this] {
        // A page may have come in another way (an import): the pages tree follows the site.
        pagesChanged();
        fillElementsTree();
        const int index = m_pages.currentIndex();
        if (QTreeWidgetItem *root = m_tvPages->root();
            root && index >= 0 && index < root->childCount())
            m_tvPages->selectQuietly(root->child(index));
        updateActions();
    });
    // placeAtStart calls setFloating, which emits this signal; the m_placed guard keeps that
    // forced change, such as floating on a narrow screen, from overwriting the saved choice.
    connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        if (m_placed)
            m_settings.panelFloat = floating;
    });

    // The window's "mPage" menu, when present, gets its list of page entries rebuilt by
    // fillPageMenu each time it opens.
    m_pageMenu = window.findChild<QMenu *>(QStringLiteral("mPage"));
    if (m_pageMenu)
        connect(m_pageMenu, &QMenu::aboutToShow, this, &TfrmSiteContents::fillPageMenu);
}

TfrmSiteContents::~TfrmSiteContents()
{
    // The trees go after this object: their last signals must not reach it.
    m_tvPages->blockSignals(true);
    m_tvComponents->blockSignals(true);
}

QAction *TfrmSiteContents::windowAction(const char *name) const
{
    return m_window.action(QString::fromLatin1(name));
}

// Actions made here are owned by the panel and listed in m_actions under their object name. A
// shortcut gets WidgetWithChildrenShortcut context, so the two F2 rename actions, each added to
// its own tree, fire only in the tree that has focus.
QAction *TfrmSiteContents::makeAction(const char *name, const QString &caption,
                                      const QKeySequence &key)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setIcon(CommandIcon(a->objectName()));
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    m_actions.insert(a->objectName(), a);
    return a;
}

void TfrmSiteContents::bindCommands()
{
    // The window may lack any of these actions; a missing one is skipped rather than connected.
    auto on = [this](QAction *a, auto slot) {
        if (a)
            connect(a, &QAction::triggered, this, slot);
    };
    on(windowAction("actPageAdd"), [this] { addPage(false); });
    on(windowAction("actPageClone"), [this] { addPage(true); });
    on(windowAction("actPageRemove"), [this] { removePage(); });
    on(windowAction("actPageImport"), [this] {
        const QStringList files = QFileDialog::getOpenFileNames(
            &m_window, QString(), QString(),
            QStringLiteral("Quillmark V1.x Files (*.qrx);;All Files (*)"));
        if (!files.isEmpty())
            importPages(files);
    });
    on(makeAction("actPageUp", QStringLiteral("Move Up")), [this] { movePage(true); });
    on(makeAction("actPageDown", QStringLiteral("Move Down")), [this] { movePage(false); });
    on(makeAction("actSortPage", QStringLiteral("Sort Alphabetically")), [this] { sortPages(); });
    on(makeAction("actPageRename", QStringLiteral("&Rename Page"), QKeySequence(Qt::Key_F2)),
       [this] {
           if (QTreeWidgetItem *item = m_tvPages->selectedChild())
               m_tvPages->editItem(item);
       });

    // Forwards to the window's property command, and only while that command is enabled.
    on(makeAction("actLayerProperties", QStringLiteral("&Properties...")), [this] {
        if (QAction *p = windowAction("actProperty"); p && p->isEnabled())
            p->trigger();
    });
    // The tree's own commands act only when an element node is selected, unlike the window's menu
    // commands below.
    on(makeAction("actRemoveLayer", QStringLiteral("&Remove")), [this] {
        if (m_tvComponents->selectedChild())
            m_elements.deleteSelection();
    });
    on(makeAction("actLayerUp", QStringLiteral("Move Up")), [this] {
        if (m_tvComponents->selectedChild())
            m_elements.stack(TElementCommands::BringForward);
    });
    on(makeAction("actLayerDown", QStringLiteral("Move Down")), [this] {
        if (m_tvComponents->selectedChild())
            m_elements.stack(TElementCommands::SendBackward);
    });
    on(makeAction("actLayerRename", QStringLiteral("&Rename"), QKeySequence(Qt::Key_F2)), [this] {
        if (QTreeWidgetItem *item = m_tvComponents->selectedChild())
            m_tvComponents->editItem(item);
    });

    // The Edit menu's Delete and the Arrange menu's stacking run the same element commands.
    on(windowAction("actDelete"), [this] { m_elements.deleteSelection(); });
    on(windowAction("actBringToFront"),
       [this] { m_elements.stack(TElementCommands::BringForward); });
    on(windowAction("actSendToBack"), [this] { m_elements.stack(TElementCommands::SendBackward); });
    on(windowAction("actBringToAllFront"),
       [this] { m_elements.stack(TElementCommands::BringToFront); });
    on(windowAction("actSendToAllBack"),
       [this] { m_elements.stack(TElementCommands::SendToBack); });

    // The menu item is made checkable here; it both shows or hides the panel and stores the choice
    // as showContent.
    if (QAction *view = windowAction("actViewContent")) {
        view->setCheckable(true);
        view->setEnabled(true);
        connect(view, &QAction::triggered, this, [this](bool checked) {
            m_settings.showContent = checked;
            setVisible(checked);
        });
    }
}

void TfrmSiteContents::buildPagesTab(QTabWidget *tabs)
{
    auto *page = new QWidget(tabs);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(page);
    bar->setObjectName(QStringLiteral("tbPages"));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const std::pair<const char *, QStyle::StandardPixmap> buttons[]
        = {{"actPageAdd", QStyle::SP_FileIcon},     {"actPageClone", QStyle::SP_FileLinkIcon},
           {"actPageRemove", QStyle::SP_TrashIcon}, {"actPageImport", QStyle::SP_DialogOpenButton},
           {"actPageUp", QStyle::SP_ArrowUp},       {"actPageDown", QStyle::SP_ArrowDown}};
    for (const auto &[name, icon] : buttons) {
        // A window action is used when it exists, otherwise the panel's own action of that name; a
        // standard icon is set only where the action has none.
        QAction *a = windowAction(name) ? windowAction(name) : action(QString::fromLatin1(name));
        if (!a)
            continue;
        if (a->icon().isNull())
            a->setIcon(style()->standardIcon(icon));
        bar->addAction(a);
    }
    layout->addWidget(bar);

    m_tvPages = new TContentsTree(page);
    m_tvPages->setObjectName(QStringLiteral("tvPages"));
    // The root node, which is the site itself, is never selectable, and no page can be chosen
    // while a page is loading or the surface is not ready.
    m_tvPages->canSelect
        = [this](QTreeWidgetItem *item) { return item && item->parent() && canChangePage(); };
    auto *delegate = new TNameDelegate(m_tvPages);
    m_tvPages->setItemDelegate(delegate);
    // Queued, so the rename runs only after the delegate's emission has returned, not during the
    // editor's commit.
    connect(delegate, &TNameDelegate::edited, this, &TfrmSiteContents::pageEdited,
            Qt::QueuedConnection);
    // Selection changes made while the tree is guarded skip pageSelected, but the actions are
    // updated in every case.
    connect(m_tvPages, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_tvPages->guarded())
            pageSelected();
        updateActions();
    });
    connect(m_tvPages, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item && item->parent())
            m_window.runCommand(TSurfaceHost::PageProperties);
    });
    m_tvPages->addAction(action(QStringLiteral("actPageRename")));
    layout->addWidget(m_tvPages);

    m_pagePopup = new QMenu(this);
    m_pagePopup->setObjectName(QStringLiteral("PagePopupMenu"));
    m_pagePopup->addAction(action(QStringLiteral("actPageUp")));
    m_pagePopup->addAction(action(QStringLiteral("actPageDown")));
    m_pagePopup->addAction(action(QStringLiteral("actSortPage")));
    m_pagePopup->addSeparator();
    for (const char *name : {"actPageAdd", "actPageClone", "actPageRemove"})
        if (QAction *a = windowAction(name))
            m_pagePopup->addAction(a);
    m_pagePopup->addAction(action(QStringLiteral("actPageRename")));
    m_tvPages->setContextMenuPolicy(Qt::CustomContextMenu);
    // updateActions runs first so the popup's enabled states match the current selection.
    connect(m_tvPages, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        updateActions();
        m_pagePopup->popup(m_tvPages->viewport()->mapToGlobal(at));
    });
    tabs->addTab(page, QStringLiteral(" Pages"));
}

void TfrmSiteContents::buildElementsTab(QTabWidget *tabs)
{
    auto *page = new QWidget(tabs);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(page);
    bar->setObjectName(QStringLiteral("tbElements"));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const std::pair<const char *, QStyle::StandardPixmap> buttons[]
        = {{"actLayerProperties", QStyle::SP_FileDialogDetailedView},
           {"actRemoveLayer", QStyle::SP_TrashIcon},
           {"actLayerUp", QStyle::SP_ArrowUp},
           {"actLayerDown", QStyle::SP_ArrowDown}};
    for (const auto &[name, icon] : buttons) {
        QAction *a = action(QString::fromLatin1(name));
        if (a->icon().isNull())
            a->setIcon(style()->standardIcon(icon));
        bar->addAction(a);
    }
    layout->addWidget(bar);

    m_tvComponents = new TContentsTree(page);
    m_tvComponents->setObjectName(QStringLiteral("tvComponents"));
    m_tvComponents->canSelect = [](QTreeWidgetItem *item) { return item && item->parent(); };
    auto *delegate = new TNameDelegate(m_tvComponents);
    m_tvComponents->setItemDelegate(delegate);
    connect(delegate, &TNameDelegate::edited, this, &TfrmSiteContents::elementEdited,
            Qt::QueuedConnection);
    connect(m_tvComponents, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_tvComponents->guarded())
            elementSelected();
        updateActions();
    });
    // Clicking the node that is already selected raises no selection change, so the element is
    // selected on the surface again here.
    connect(m_tvComponents, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (item && item == m_tvComponents->selectedChild())
            elementSelected();
    });
    connect(m_tvComponents, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item && item->parent())
            m_window.runCommand(TSurfaceHost::EditComponent);
    });
    m_tvComponents->addAction(action(QStringLiteral("actLayerRename")));
    layout->addWidget(m_tvComponents);

    m_layerPopup = new QMenu(this);
    m_layerPopup->setObjectName(QStringLiteral("LayerPopupMenu"));
    for (const char *name :
         {"actLayerUp", "actLayerDown", "actRemoveLayer", "actLayerProperties", "actLayerRename"})
        m_layerPopup->addAction(action(QString::fromLatin1(name)));
    m_tvComponents->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tvComponents, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        updateActions();
        m_layerPopup->popup(m_tvComponents->viewport()->mapToGlobal(at));
    });
    tabs->addTab(page, QStringLiteral(" Elements"));
}

void TfrmSiteContents::placeAtStart()
{
    const QScreen *screen
        = m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen();
    // Screens under 801 pixels wide always get a floating panel.
    const bool narrow = screen && screen->geometry().width() < 801;
    // Both values at -1 mean no saved position: in a 1024-pixel-wide window the panel goes to
    // (754, 100), that is 1024 - 220 - 50.
    const QPoint at = m_settings.panelLeft == -1 && m_settings.panelTop == -1
        ? QPoint(m_window.width() - kFloatingWidth - 50, 100)
        : QPoint(m_settings.panelLeft, m_settings.panelTop);
    setFloating(narrow || m_settings.panelFloat);
    if (isFloating()) {
        resize(kFloatingWidth, std::max(height(), 300));
        move(at);
    } else
        m_window.resizeDocks({this}, {kFloatingWidth}, Qt::Horizontal);
    m_tabs->setCurrentIndex(0);
    setVisible(m_settings.showContent);
    if (QAction *view = windowAction("actViewContent"))
        view->setChecked(m_settings.showContent);
    // Set last, so the moves and floating changes made above are not saved as the user's choice.
    m_placed = true;
}

// Closing the panel with its own button counts as hiding it: the setting and the menu check mark
// follow.
void TfrmSiteContents::closeEvent(QCloseEvent *event)
{
    QDockWidget::closeEvent(event);
    m_settings.showContent = false;
    if (QAction *view = windowAction("actViewContent"))
        view->setChecked(false);
}

// Only a floating panel's position is stored, and only after placeAtStart.
void TfrmSiteContents::moveEvent(QMoveEvent *event)
{
    QDockWidget::moveEvent(event);
    if (m_placed && isFloating()) {
        m_settings.panelLeft = pos().x();
        m_settings.panelTop = pos().y();
    }
}

bool TfrmSiteContents::canChangePage() const
{
    return !m_window.pageLoading() && m_window.surface().isReady();
}

// Returns -1 when no page node is selected; otherwise the node's row under the root, which is the
// page's index in the site.
int TfrmSiteContents::selectedPageIndex() const
{
    QTreeWidgetItem *item = m_tvPages->selectedChild();
    return item ? item->parent()->indexOfChild(item) : -1;
}

// Rebuilds the tree from scratch: the root takes the site name and one child per page, in the
// order of m_pages.pageNames().
void TfrmSiteContents::fillPagesTree()
{
    TXMLWebSite *site = m_window.document().site();
    if (!site) {
        m_tvPages->empty();
        return;
    }
    m_tvPages->reset(site->SiteName());
    for (const QString &name : m_pages.pageNames())
        m_tvPages->addChild(name);
    const int index = m_pages.currentIndex();
    if (index >= 0 && index < m_tvPages->root()->childCount())
        m_tvPages->selectQuietly(m_tvPages->root()->child(index));
}

// Rebuilds only when the shown names differ from the site's, for example after page names are
// changed elsewhere, or when there is no root yet.
void TfrmSiteContents::pagesChanged()
{
    QStringList shown;
    if (QTreeWidgetItem *root = m_tvPages->root())
        for (int k = 0; k < root->childCount(); ++k)
            shown << root->child(k)->text(0);
    if (!m_tvPages->root() || shown != m_pages.pageNames())
        fillPagesTree();
}

// The root takes the saved file's complete base name, so "My.Site.wss" is shown as "My.Site"; an
// empty file name leaves it as it was.
void TfrmSiteContents::siteSaved()
{
    const QString file = m_window.document().currentFile();
    if (QTreeWidgetItem *root = m_tvPages->root(); root && !file.isEmpty())
        root->setText(0, QFileInfo(file).completeBaseName());
}

// Rebuilds the Elements tree with the page name as root and one node per element id, then marks
// the surface's selection.
void TfrmSiteContents::fillElementsTree()
{
    TXMLWebPage *page = m_window.document().page();
    if (!page) {
        m_tvComponents->empty();
        return;
    }
    m_tvComponents->reset(page->Name());
    for (const QString &id : m_elements.elementOrder())
        m_tvComponents->addChild(id);
    syncToSelection();
}

// Compares the shown ids with the page's element order and rebuilds only on a difference; the
// actions are updated either way.
void TfrmSiteContents::elementsChanged()
{
    QStringList shown;
    if (QTreeWidgetItem *root = m_tvComponents->root())
        for (int k = 0; k < root->childCount(); ++k)
            shown << root->child(k)->text(0);
    if (shown != m_elements.elementOrder() || !m_tvComponents->root())
        fillElementsTree();
    updateActions();
}

// Renames the current page's node to the page's present name and rebuilds the element list from
// the page.
void TfrmSiteContents::pageRestored()
{
    const int index = m_pages.currentIndex();
    QTreeWidgetItem *root = m_tvPages->root();
    if (TXMLWebPage *page = m_window.document().page();
        root && page && index >= 0 && index < root->childCount())
        root->child(index)->setText(0, page->Name());
    fillElementsTree();
    updateActions();
}

// Only the last selected element is marked; if no node has its id, the tree selection stays as it
// was.
void TfrmSiteContents::syncToSelection()
{
    const TSurfaceSelection &selection = m_window.controller().selection();
    QTreeWidgetItem *root = m_tvComponents->root();
    if (selection.isEmpty() || !root)
        return;
    const QString id = selection.selected().last().Id;
    for (int k = 0; k < root->childCount(); ++k)
        if (root->child(k)->text(0) == id) {
            m_tvComponents->selectQuietly(root->child(k));
            break;
        }
    updateActions();
}

void TfrmSiteContents::clearTrees()
{
    m_tvPages->empty();
    m_tvComponents->empty();
}

// Each state is applied both to the window's action and to the panel's action of the same name,
// whichever exist.
void TfrmSiteContents::updateActions()
{
    const TEditDocument &doc = m_window.document();
    const bool site = doc.site() != nullptr;
    const bool pageNode = site && m_tvPages->selectedChild() != nullptr;
    auto enable = [this](const char *name, bool on) {
        if (QAction *a = windowAction(name))
            a->setEnabled(on);
        if (QAction *a = action(QString::fromLatin1(name)))
            a->setEnabled(on);
    };
    enable("actPageAdd", site);
    enable("actPageClone", doc.page() != nullptr);
    enable("actPageRemove", m_pages.canRemove());
    enable("actPageUp", pageNode);
    enable("actPageDown", pageNode);
    enable("actSortPage", site);
    enable("actPageRename", pageNode);

    const TSurfaceSelection &selection = m_window.controller().selection();
    const bool selected = !selection.isEmpty() && doc.page();
    // Stacking and the tree's move commands need exactly one selected element; remove and delete
    // accept any number.
    const bool one = selection.count() == 1 && doc.page();
    const bool elementNode = m_tvComponents->selectedChild() != nullptr;
    QAction *properties = windowAction("actProperty");
    enable("actLayerProperties", selected && properties && properties->isEnabled());
    enable("actRemoveLayer", selected);
    enable("actLayerUp", elementNode && one);
    enable("actLayerDown", elementNode && one);
    enable("actLayerRename", elementNode);
    enable("actDelete", selected);
    for (const char *name :
         {"actBringToFront", "actSendToBack", "actBringToAllFront", "actSendToAllBack"})
        enable(name, one);
}

// Returns false, changing nothing, when the page cannot change now or the index names no page.
bool TfrmSiteContents::choosePage(int index)
{
    if (!canChangePage() || !m_pages.pageAt(index))
        return false;
    selectPageNode(index, true);
    return true;
}

// An out-of-range index is ignored. The node is marked quietly, and pageSelected is called
// explicitly only when show is true.
void TfrmSiteContents::selectPageNode(int index, bool show)
{
    QTreeWidgetItem *root = m_tvPages->root();
    if (!root || index < 0 || index >= root->childCount())
        return;
    m_tvPages->selectQuietly(root->child(index));
    if (show)
        pageSelected();
}

void TfrmSiteContents::pageSelected()
{
    QTreeWidgetItem *item = m_tvPages->selectedChild();
    if (!item)
        return;
    TXMLWebPage *page = m_pages.pageAt(item->parent()->indexOfChild(item));
    TEditDocument &doc = m_window.document();
    // Choosing the page already being edited loads nothing.
    if (!page || page == doc.page())
        return;
    doc.setPage(page);
    m_window.loadPageView();
}

void TfrmSiteContents::elementSelected()
{
    if (QTreeWidgetItem *item = m_tvComponents->selectedChild())
        m_elements.selectElement(item->text(0));
}

// Edits of the root, which is the site, are ignored. renamePage returns the text to show, accepted
// or not, so the node always ends up matching the page. An accepted rename of the current page
// also renames the Elements tree's root.
void TfrmSiteContents::pageEdited(const QPersistentModelIndex &index, const QString &text)
{
    if (!index.isValid() || !index.parent().isValid())
        return;
    QTreeWidgetItem *root = m_tvPages->root();
    const int row = index.row();
    if (!root || row >= root->childCount())
        return;
    const TNameEdit result = m_pages.renamePage(row, text);
    root->child(row)->setText(0, result.text);
    if (result.accepted && row == m_pages.currentIndex())
        if (QTreeWidgetItem *elementsRoot = m_tvComponents->root())
            elementsRoot->setText(0, result.text);
    m_window.updateCaption();
}

void TfrmSiteContents::elementEdited(const QPersistentModelIndex &index, const QString &text)
{
    if (!index.isValid() || !index.parent().isValid())
        return;
    QTreeWidgetItem *root = m_tvComponents->root();
    const int row = index.row();
    if (!root || row >= root->childCount())
        return;
    QTreeWidgetItem *item = root->child(row);
    // The old id is read from the node before it changes; the node then shows whatever name
    // renameElement settled on.
    const TNameEdit result = m_elements.renameElement(item->text(0), text);
    item->setText(0, result.text);
    m_window.updateActions();
}

// Removes the page entries added last time, then inserts one checkable entry per page before the
// menu's last separator. With no separator, before stays null and the entries are appended at the
// end.
void TfrmSiteContents::fillPageMenu()
{
    for (QAction *item : std::as_const(m_pageItems)) {
        m_pageMenu->removeAction(item);
        // deleteLater, not delete: this method also runs from an entry's own triggered handler,
        // which must not destroy the action still emitting.
        item->deleteLater();
    }
    m_pageItems.clear();
    QAction *before = nullptr;
    const QList<QAction *> items = m_pageMenu->actions();
    for (int k = int(items.size()) - 1; k >= 0 && !before; --k)
        if (items[k]->isSeparator())
            before = items[k];
    const QStringList names = m_pages.pageNames();
    const int current = m_pages.currentIndex();
    for (int k = 0; k < names.size(); ++k) {
        auto *item = new QAction(names[k], m_pageMenu);
        item->setObjectName(QStringLiteral("mPageItem%1").arg(k));
        item->setCheckable(true);
        item->setChecked(k == current);
        connect(item, &QAction::triggered, this, [this, k] {
            choosePage(k);
            // The check mark stays with the page shown.
            fillPageMenu();
        });
        m_pageMenu->insertAction(before, item);
        m_pageItems << item;
    }
}

// Cancels any gesture and clears the selection first, then detaches both the controller and the
// page view from the page.
void TfrmSiteContents::releasePage()
{
    TSurfaceController &controller = m_window.controller();
    controller.cancelGesture();
    controller.clearSelection();
    controller.setPage(nullptr);
    m_window.pageView().setPage(nullptr);
}

void TfrmSiteContents::addPage(bool clone)
{
    // A negative index means no page was added.
    const int index = clone ? m_pages.clonePage() : m_pages.addPage();
    if (index < 0)
        return;
    m_tvPages->addChild(m_pages.pageAt(index)->Name());
    selectPageNode(index, true);
    m_window.updateCaption();
    updateActions();
}

void TfrmSiteContents::importPages(const QStringList &files)
{
    TEditDocument &doc = m_window.document();
    if (!doc.site() || files.isEmpty())
        return;
    m_window.controller().cancelGesture();
    // The progress dialog appears only for several files; its range runs from 0 to the last file's
    // index, and passing an empty cancel text gives it no cancel button.
    const bool batch = files.size() > 1;
    std::unique_ptr<QProgressDialog> progress;
    if (batch) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Importing..."), QString(), 0,
                                                     int(files.size()) - 1, &m_window);
        progress->setWindowTitle(QStringLiteral("Import Progress"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
    }
    QStringList lost;
    int lastShown = -1;
    for (int k = 0; k < files.size(); ++k) {
        const TPageImport r = m_pages.importV1Page(files.at(k));
        for (const QString &id : r.lostTexts)
            lost << QFileInfo(files.at(k)).fileName() + QStringLiteral(": ") + id;
        if (r.index >= 0)
            lastShown = r.index;
        // The page shown was let go to be filled (or to try): show it again.
        if (r.released && doc.page())
            m_window.loadPageView();
        if (progress) {
            progress->setValue(k);
            // Lets the progress dialog repaint between files.
            QCoreApplication::processEvents();
        }
    }
    progress.reset();
    fillPagesTree();
    // After a batch the last node in the tree is chosen; after a single file, the page that file
    // produced, if any.
    if (batch && m_tvPages->root() && m_tvPages->root()->childCount() > 0)
        selectPageNode(m_tvPages->root()->childCount() - 1, true);
    else if (!batch && lastShown >= 0)
        selectPageNode(lastShown, true);
    m_window.updateCaption();
    m_window.updateActions();
    // Lists at most the first 20 lost texts, each given as file name and element id.
    if (!lost.isEmpty())
        QMessageBox::warning(&m_window, QStringLiteral("Import"),
                             QStringLiteral("The text of these elements could not be read and "
                                            "is left empty:\n%1")
                                 .arg(lost.mid(0, 20).join(QLatin1Char('\n'))));
}

void TfrmSiteContents::removePage()
{
    const int index = selectedPageIndex();
    if (index < 0)
        return;
    // m_pages returns the index of the page to show next, or a negative value when nothing was
    // removed.
    const int next = m_pages.removePage(index);
    if (next < 0)
        return;
    m_tvPages->removeChild(index);
    fillElementsTree();
    selectPageNode(next, true);
    m_window.updateCaption();
    m_window.updateActions();
}

void TfrmSiteContents::movePage(bool up)
{
    const int index = selectedPageIndex();
    if (index < 0)
        return;
    const int target = up ? m_pages.moveUp(index) : m_pages.moveDown(index);
    if (target < 0)
        return;
    // Only the two node texts are swapped instead of rebuilding the tree: moving the page at index
    // 2 up gives target 1, and the two names trade places.
    QTreeWidgetItem *root = m_tvPages->root();
    const QString moved = root->child(index)->text(0);
    root->child(index)->setText(0, root->child(target)->text(0));
    root->child(target)->setText(0, moved);
    m_tvPages->selectQuietly(root->child(target));
    updateActions();
}

void TfrmSiteContents::sortPages()
{
    QTreeWidgetItem *item = m_tvPages->selectedChild();
    // Passing the selected name lets sortPages return that page's new index, so the same page
    // stays selected after sorting.
    const QString name = item ? item->text(0) : QString();
    const int index = m_pages.sortPages(name);
    fillPagesTree();
    if (index >= 0)
        selectPageNode(index, true);
    updateActions();
}
