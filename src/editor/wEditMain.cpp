/*
 * Builds the main editing window and wires its parts around the web surface. The constructor
 * creates the surface first, then the controller and page view over the surface's view, then the
 * insert, arrange, clipboard and file command objects. Callbacks let the file commands reach the
 * contents dock, the caption and the recent menu. Surface signals drive startup: the first ready
 * opens the start file or a blank site, rebuildRequested rebuilds the view, and answered batches
 * or new metrics refit the grid. A page is shown fully by loadPageView, rebuilt by rebuildView
 * after a renderer restart, or synced by showRestoredPage after undo or redo.
 */
#include "wEditMain.h"
#include "ActionIcons.h"
#include "GraphicEditors.h"

#include "PageView.h"
#include "WebSurface.h"
#include "dwWebSite.h"
#include "gwErrors.h"
#include "wGridSettings.h"
#include "wSiteContents.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include "gwFolders.h"

namespace {
// Clears the page-loading flag however the load ends.
struct TLoadingFlag
{
    // The guard holds a reference, so the flag must outlive it. Within loadPageView, pageLoading()
    // stays true until the function returns.
    explicit TLoadingFlag(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~TLoadingFlag() { m_flag = false; }
    bool &m_flag;
};
} // namespace

TfrmEditMain::TfrmEditMain(TEditorSettings &settings, const QString &workFolder, QWidget *parent)
    : QMainWindow(parent)
    , m_settings(settings)
    , m_work(workFolder)
{
    setObjectName(QStringLiteral("frmEditMain"));
    m_surface = new TWebSurface(QDir(workFolder).filePath(QStringLiteral("surface.html")), this);
    m_surface->setObjectName(QStringLiteral("wbEditor"));
    setCentralWidget(m_surface);
    // The controller and page view work on the surface's view, and the insert commands need both,
    // so this creation order cannot change.
    m_controller = std::make_unique<TSurfaceController>(m_surface->view(), *this, m_settings);
    m_pageView
        = std::make_unique<TPageView>(m_surface->view(), m_settings, workFolder, ComponentFolder());
    m_controller->setPageView(m_pageView.get());
    m_surface->setInput(m_controller.get());
    m_insert = std::make_unique<TInsertCommands>(m_doc, *m_controller, *m_pageView, *this);
    // The lambda reads m_insert only when the tool fires, after m_insert has been created.
    m_controller->toolInsert
        = [this](int kind, const QRect &rect) { m_insert->insertFromTool(kind, rect); };
    m_surface->setDropTarget(m_insert.get());
    // The library target is registered globally, and the destructor resets it to empty so it no
    // longer calls into this window.
    SetImageLibraryTarget([this](const QString &path, bool asBackground) {
        return m_insert->insertLibraryImage(path, asBackground);
    });
    m_arrange = std::make_unique<TArrangeCommands>(m_doc, *m_controller);
    m_clipboard
        = std::make_unique<TClipboardCommands>(m_doc, *m_controller, *m_insert, ElementClipboard());
    // Falls back to the primary screen, and to 1024x768 when no screen is known.
    m_arrange->screenSize = [this] {
        const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
        return s ? s->size() : QSize(1024, 768);
    };

    m_files = std::make_unique<TFileCommands>(m_doc, *this);
    m_files->siteChanged = [this] { showSite(); };
    // These callbacks use m_contents, which is created further down in this constructor, so they
    // must not run before that point.
    m_files->importV1 = [this](const QString &file) { m_contents->importPages({file}); };
    m_files->saved = [this] {
        m_contents->siteSaved();
        updateCaption();
        updateActions();
    };
    // Gesture, selection and both page pointers are dropped before the site closes, so nothing
    // keeps referring to the closed site's page.
    m_files->beforeClose = [this] {
        m_controller->cancelGesture();
        m_controller->clearSelection();
        m_controller->setPage(nullptr);
        m_pageView->setPage(nullptr);
        m_contents->clearTrees();
    };
    // addRecent is an optional outside hook, but the menu is rebuilt either way.
    m_files->addRecent = [this](const QString &file) {
        if (addRecent)
            addRecent(file);
        rebuildRecentMenu();
    };

    // createActions fills m_actions, which the icons, menus and the action() lookups below all
    // read.
    createActions();
    ApplyCommandIcons(m_actions);
    createMenus();
    createToolBar();
    createContextMenu();
    connectInsertCommands();
    connectArrangeCommands();
    connectClipboardCommands();
    connectFormatCommands();
    m_contents = new TfrmSiteContents(*this, m_settings);
    addDockWidget(Qt::LeftDockWidgetArea, m_contents);
    m_contents->placeAtStart();

    auto *bar = statusBar();
    // Panel 0 is the wide message panel; the controller and selectionChanged write to it.
    const int widths[3] = {400, 100, 50};
    for (int k = 0; k < 3; ++k) {
        m_panels[k] = new QLabel(this);
        m_panels[k]->setObjectName(QStringLiteral("StatusPanel%1").arg(k));
        m_panels[k]->setMinimumWidth(widths[k]);
        bar->addWidget(m_panels[k], k == 0 ? 0 : 0);
    }

    // m_started makes the start file or blank site happen on the first ready only; a later ready
    // just sets m_surfaceReady.
    connect(m_surface, &TWebSurface::ready, this, [this] {
        m_surfaceReady = true;
        if (!m_started) {
            m_started = true;
            if (m_startFile.isEmpty())
                m_files->newSite();
            else
                m_files->openFile(m_startFile);
        }
    });
    connect(m_surface, &TWebSurface::rebuildRequested, this, [this] {
        if (m_doc.page())
            rebuildView();
    });
    // The grid is sized from the page's metrics, which arrive with the answer to a batch (the
    // first page view is built before any is known) or after the view was resized: fit it
    // to them whenever they change.
    connect(m_surface, &TWebSurface::batchApplied, this, [this] {
        if (m_doc.page())
            m_pageView->fitGridOverlay();
    });
    connect(m_surface, &TWebSurface::metricsChanged, this, [this] {
        if (m_doc.page())
            m_pageView->fitGridOverlay();
    });
    // The check marks start from the saved settings.
    action(QStringLiteral("actShowGrid"))->setChecked(m_settings.showGrid);
    action(QStringLiteral("actSnapToGrid"))->setChecked(m_settings.snapToGrid);
    action(QStringLiteral("actGuideBorder"))->setChecked(m_settings.showGuide);
    updateActions();
}

TfrmEditMain::~TfrmEditMain()
{
    // Members such as m_controller are destroyed before QMainWindow deletes its child m_surface,
    // so the surface is detached here to keep it from holding dangling input and drop pointers.
    m_surface->setInput(nullptr);
    m_surface->setDropTarget(nullptr);
    SetImageLibraryTarget({});
}

void TfrmEditMain::startWith(const QString &file)
{
    // Only stored here; the first ready signal uses it.
    m_startFile = file;
}

QString TfrmEditMain::statusText(int panel) const
{
    // Any panel outside 0 to 2 gives an empty string.
    return panel >= 0 && panel < 3 ? m_panels[panel]->text() : QString();
}

void TfrmEditMain::setStatusText(int panel, const QString &text)
{
    if (panel >= 0 && panel < 3)
        m_panels[panel]->setText(text);
}

void TfrmEditMain::showSite()
{
    rebuildRecentMenu();
    m_contents->fillPagesTree();
    if (m_doc.page())
        loadPageView();
    updateCaption();
    updateActions();
}

void TfrmEditMain::loadPageView()
{
    TXMLWebPage *page = m_doc.page();
    // Precondition: the document has a current page.
    QuillAssert(page != nullptr, "Invalid Page Node");
    TLoadingFlag loading(m_pageLoading);
    // Gesture and selection are cleared before the page changes, so neither refers to elements of
    // the previous page.
    m_controller->cancelGesture();
    m_controller->clearSelection();
    m_controller->setPage(page);
    m_pageView->setPage(page);
    m_pageView->clearPageView();
    // Unlike rebuildView, a full load reads the page's components again and applies the site style
    // sheets before building.
    page->ReadComponents();
    m_pageView->applyPageColours();
    if (m_doc.site())
        m_pageView->applySiteStyleSheets(m_doc.site()->StyleSheet());
    m_pageView->buildAll(true);
    m_doc.pageShown();
    if (m_settings.showGrid)
        m_pageView->setGridOverlay(true);
    updateCaption();
    updateActions();
    setStatusText(0, QString());
    // Listeners still see pageLoading() true, because the guard clears the flag only when the
    // function returns.
    emit pageViewLoaded();
}

void TfrmEditMain::rebuildView()
{
    TXMLWebPage *page = m_doc.page();
    if (!page)
        return;
    m_controller->cancelGesture();
    m_controller->clearSelection();
    m_controller->setPage(page);
    m_pageView->setPage(page);
    m_pageView->clearPageView();
    m_pageView->applyPageColours();
    // No components are read again here; the view is rebuilt from the model already in memory.
    m_pageView->buildAll(false);
    if (m_settings.showGrid)
        m_pageView->setGridOverlay(true);
}

void TfrmEditMain::showRestoredPage()
{
    TXMLWebPage *page = m_doc.page();
    if (!page)
        return;
    // Undo and redo read the page again, so the controller and view are given the current page
    // before syncing.
    m_controller->setPage(page);
    m_pageView->setPage(page);
    // A step back or forth mostly moves or changes a few elements: change only those boxes
    // rather than building every box again.
    m_pageView->syncAll();
    if (m_settings.showGrid)
        m_pageView->setGridOverlay(true);
}

void TfrmEditMain::undo()
{
    // The gesture and selection are cleared even when there is nothing to undo and the method
    // returns early.
    m_controller->cancelGesture();
    m_controller->clearSelection();
    if (!m_doc.undo())
        return;
    showRestoredPage();
    m_contents->pageRestored();
    updateCaption();
    updateActions();
}

void TfrmEditMain::redo()
{
    m_controller->cancelGesture();
    m_controller->clearSelection();
    if (!m_doc.redo())
        return;
    showRestoredPage();
    m_contents->pageRestored();
    updateCaption();
    updateActions();
}

void TfrmEditMain::recordChange(const QString &caption)
{
    // The step is recorded first, so the action update that follows (Undo among them) sees it.
    m_doc.recordChange(caption);
    m_contents->elementsChanged();
    updateActions();
    updateCaption();
}

void TfrmEditMain::updateCaption()
{
    // Without a site the title is empty. The modified mark is always cleared.
    setWindowTitle(m_doc.site() ? m_doc.caption() : QString());
    setWindowModified(false);
}

void TfrmEditMain::runCommand(Command command)
{
    // The array is indexed by the Command value, so its order must match the enum; for example
    // Lock is index 4, "actLock".
    static const char *const names[] = {
        "actSelectAll", "actCopy", "actCut",  "actPaste",  "actLock",          "actFileLoad",
        "actFileSave",  "actUndo", "actRedo", "actDelete", "actEditComponent", "actPageProperty"};
    QString name = QString::fromLatin1(names[command]);
    // For Lock, whichever item bindLockItem installed, "&Lock" or "&Unlock", is triggered.
    if (command == Lock && m_lockItem)
        name = m_lockItem->objectName();
    // A missing or disabled action makes the command do nothing.
    if (QAction *a = action(name); a && a->isEnabled())
        a->trigger();
}

void TfrmEditMain::selectionChanged()
{
    if (m_controller->selection().isEmpty())
        setStatusText(0, QString());
    m_contents->syncToSelection();
    updateActions();
}

void TfrmEditMain::closeEvent(QCloseEvent *event)
{
    // A false result from closeSite keeps the window open.
    if (!m_files->closeSite()) {
        event->ignore();
        return;
    }
    event->accept();
}

QString TfrmEditMain::openProject(const QString &startFolder)
{
    return QFileDialog::getOpenFileName(
        this, QString(), startFolder, QStringLiteral("Quillmark V2 Files (*.wss);;All Files (*)"));
}

QString TfrmEditMain::saveProject(const QString &startFolder)
{
    QFileDialog dialog(this, QString(), startFolder,
                       QStringLiteral("Quillmark V2 Files (*.wss);;All Files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The suffix "wss" is appended when the typed name has none, and overwriting asks for
    // confirmation.
    dialog.setDefaultSuffix(QStringLiteral("wss"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void TfrmEditMain::gridPreferences()
{
    TfrmGridSettings dialog(m_settings, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TGridSettingsResult r = dialog.result();
    // The tile is dropped and the overlay turned off and on again, so a shown grid is redrawn with
    // the new settings.
    if (r.gridChanged) {
        m_pageView->dropGridTile();
        m_pageView->setGridOverlay(false);
        if (m_settings.showGrid)
            m_pageView->setGridOverlay(true);
    }
    // Only the display setting is applied here. The guide and snap checks are refreshed from
    // m_settings whatever changed.
    if (r.displayGrid != m_settings.showGrid) {
        m_settings.showGrid = r.displayGrid;
        m_pageView->setGridOverlay(r.displayGrid);
        action(QStringLiteral("actShowGrid"))->setChecked(r.displayGrid);
    }
    action(QStringLiteral("actGuideBorder"))->setChecked(m_settings.showGuide);
    m_pageView->updateGuideBorder();
    action(QStringLiteral("actSnapToGrid"))->setChecked(m_settings.snapToGrid);
}
