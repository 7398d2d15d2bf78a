// The editing window's commands: actions, menus, toolbar, context menu and their enabling.
#include "ContextMenuRules.h"
#include "ElementEditors.h"
#include "PageView.h"
#include "dwWebSite.h"
#include "gwMessages.h"
#include "wEditMain.h"
#include "wSiteContents.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>
#include <QToolButton>

// Builds the editing window's commands as named QActions and lays them out in the menu bar,
// toolbar and a right-click menu. It also keeps their enabled state in step with the document.
// act() registers each action it makes in m_actions under its object name, and the later builders
// fetch each one again by that name through action(), so their lookups depend on createActions
// having run first. The context menu holds its own items for Paste, Lock, Size, Link and Edit;
// prepareContextMenu recaptions, shows or hides these from the current selection just before each
// popup. updateActions enables commands from whether a site and a page are open, the undo stack
// and the selection, then hands on to the arrange, clipboard, insert and format updaters.
QAction *TfrmEditMain::act(const char *name, const QString &caption, const QKeySequence &key,
                           bool available)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
        a->setShortcut(key);
        // Window context lets the shortcut fire while any widget in the active window has focus,
        // not only this one.
        a->setShortcutContext(Qt::WindowShortcut);
    }
    // An action marked not available starts disabled and is also collected in m_unbuilt.
    if (!available) {
        a->setEnabled(false);
        m_unbuilt << a;
    }
    // The object name is the key action() looks up; the same string is used by the menus, toolbar
    // and enabling code.
    m_actions.insert(a->objectName(), a);
    return a;
}

// Handlers that live in this window are connected here, mostly through lambdas forwarding to
// m_files or m_controller; actions created without a connection get theirs elsewhere in the
// document, such as connectClipboardCommands and connectArrangeCommands, or have none.
void TfrmEditMain::createActions()
{
    // File
    connect(act("actFileNew", QStringLiteral("&New Site"), {}, true), &QAction::triggered, this,
            [this] { m_files->newSite(); });
    connect(act("actFileTemplate", QStringLiteral("New Site from &Template..."), {}, true),
            &QAction::triggered, this, &TfrmEditMain::newFromTemplate);
    connect(act("actFileLoad", QStringLiteral("&Open..."), QKeySequence(QStringLiteral("Ctrl+O")),
                true),
            &QAction::triggered, this, [this] { m_files->open(); });
    connect(
        act("actFileSave", QStringLiteral("&Save"), QKeySequence(QStringLiteral("Ctrl+S")), true),
        &QAction::triggered, this, [this] { m_files->save(); });
    connect(act("actFileSaveAs", QStringLiteral("Save &As..."), {}, true), &QAction::triggered,
            this, [this] { m_files->saveAs(); });
    connect(act("actFileSaveAsBackup", QStringLiteral("Save as &Backup..."), {}, true),
            &QAction::triggered, this, &TfrmEditMain::saveAsBackup);
    connect(act("actFileSaveAsTemplate", QStringLiteral("Save as Template..."), {}, true),
            &QAction::triggered, this, &TfrmEditMain::saveAsTemplate);
    // No handler is connected here; the action only appears in the File menu's Import submenu.
    act("actPageImport", QStringLiteral("Quillmark V1.x File..."), {}, true);
    connect(act("actFileExport", QStringLiteral("Export to &Html..."), {}, true),
            &QAction::triggered, this, &TfrmEditMain::exportSite);
    connect(act("actFilePreview", QStringLiteral("Pre&view in Browser"), QKeySequence(Qt::Key_F5),
                true),
            &QAction::triggered, this, &TfrmEditMain::previewInBrowser);
    connect(act("actFilePublish", QStringLiteral("Pu&blish..."), QKeySequence(Qt::Key_F4), true),
            &QAction::triggered, this, &TfrmEditMain::publishSite);
    connect(act("actFileCheck", QStringLiteral("Chec&k Site..."), {}, true), &QAction::triggered,
            this, &TfrmEditMain::checkSite);
    connect(act("actFileEmailPage", QStringLiteral("Send Page by E&mail"), {}, true),
            &QAction::triggered, this, &TfrmEditMain::emailPage);
    connect(act("actFilePrint", QStringLiteral("&Print..."), {}, true), &QAction::triggered, this,
            &TfrmEditMain::printPage);
    connect(act("actFilePageSetup", QStringLiteral("Page Set&up..."), {}, true),
            &QAction::triggered, this, &TfrmEditMain::pageSetup);
    connect(act("actFileExit", QStringLiteral("&Exit"), {}, true), &QAction::triggered, this,
            [this] {
                // window() is the top-level window holding this widget, or the widget itself if it
                // has none, so Exit goes through that window's normal close.
                if (QWidget *top = window())
                    top->close();
            });

    // Edit
    connect(act("actUndo", QStringLiteral("&Undo"), QKeySequence(QStringLiteral("Ctrl+Z")), true),
            &QAction::triggered, this, &TfrmEditMain::undo);
    connect(act("actRedo", QStringLiteral("&Redo"), QKeySequence(QStringLiteral("Ctrl+Y")), true),
            &QAction::triggered, this, &TfrmEditMain::redo);
    // Cut, Copy and Paste are connected in connectClipboardCommands, which also re-enables Paste
    // whenever the system clipboard changes.
    act("actCut", QStringLiteral("Cu&t"), QKeySequence(QStringLiteral("Ctrl+X")), true);
    act("actCopy", QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+C")), true);
    act("actPaste", QStringLiteral("&Paste"), QKeySequence(QStringLiteral("Ctrl+V")), true);
    act("actDelete", QStringLiteral("&Delete"), QKeySequence(Qt::Key_Delete));
    connect(act("actSelectAll", QStringLiteral("Select All"),
                QKeySequence(QStringLiteral("Ctrl+A")), true),
            &QAction::triggered, this, [this] { m_controller->selectAll(); });
    // Lock, Unlock and the Lock All pair are connected in connectArrangeCommands; the Edit menu
    // shows only one of Lock and Unlock at a time, swapped by bindLockItem.
    act("actLock", QStringLiteral("&Lock"), QKeySequence(QStringLiteral("Ctrl+L")), true);
    act("actUnlock", QStringLiteral("&Unlock"), {}, true);
    act("actLockAll", QStringLiteral("Lock &All"), {}, true);
    act("actUnlockAll", QStringLiteral("Unloc&k All"), {}, true);
    QAction *grid = act("actShowGrid", QStringLiteral("Show &Grid"), {}, true);
    grid->setCheckable(true);
    connect(grid, &QAction::triggered, this, [this] {
        // The stored setting is flipped rather than read from the action's check state, and the
        // action is re-checked from it afterwards, so the checkmark always mirrors
        // m_settings.showGrid.
        m_settings.showGrid = !m_settings.showGrid;
        // The overlay is switched off first and back on only when the grid is shown, so the view
        // ends in the state of showGrid either way.
        m_pageView->setGridOverlay(false);
        if (m_settings.showGrid)
            m_pageView->setGridOverlay(true);
        action(QStringLiteral("actShowGrid"))->setChecked(m_settings.showGrid);
    });
    QAction *snap = act("actSnapToGrid", QStringLiteral("S&nap to Grid"), {}, true);
    snap->setCheckable(true);
    connect(snap, &QAction::triggered, this, [this] {
        m_settings.snapToGrid = !m_settings.snapToGrid;
        // Same pattern as the grid: the setting is the source of truth and the checkmark follows
        // it.
        action(QStringLiteral("actSnapToGrid"))->setChecked(m_settings.snapToGrid);
    });
    QAction *guide = act("actGuideBorder", QStringLiteral("Show Guide &Border"), {}, true);
    guide->setCheckable(true);
    // Unlike grid and snap, the guide border takes the action's new checked state directly and
    // then asks the view to redraw it.
    connect(guide, &QAction::triggered, this, [this](bool checked) {
        m_settings.showGuide = checked;
        m_pageView->updateGuideBorder();
    });
    connect(act("actGridPref", QStringLiteral("Grid &Preferences..."), {}, true),
            &QAction::triggered, this, &TfrmEditMain::gridPreferences);

    // Page
    act("actPageAdd", QStringLiteral("&Add New Page"));
    act("actPageClone", QStringLiteral("&Clone Page"));
    act("actPageRemove", QStringLiteral("&Remove Page"));
    act("actViewContent", QStringLiteral("Site Contents"), QKeySequence(Qt::Key_F8));

    // Insert
    act("actInserText", QStringLiteral("&Text"));
    act("actInsertImage", QStringLiteral("From files..."));
    act("actInsertLibrary", QStringLiteral("From library..."));
    act("actInsertArtText", QStringLiteral("WordArt..."));
    act("actInsertRect", QStringLiteral("&Rectangle"));
    act("actInsertRoundRect", QStringLiteral("&Round Rectangle"));
    act("actInsertEllipse", QStringLiteral("&Ellipse"));
    act("actInsertNavBar", QStringLiteral("&Navigation Bar..."));
    act("actInsertHR", QStringLiteral("Hori&zontal Line"));
    act("actInsertTable", QStringLiteral("T&able..."));
    act("actForm", QStringLiteral("Form"));
    act("actFormPushButton", QStringLiteral("Push Button"));
    act("actFormOneLine", QStringLiteral("One-Line Text Box"));
    act("actFormMultiLine", QStringLiteral("Multi-Line Text Box"));
    act("actFormCheckBox", QStringLiteral("Check Box"));
    act("actFormRadioButton", QStringLiteral("Radio Button"));
    act("actFormImageButton", QStringLiteral("Image Button"));
    act("actFormHiddenField", QStringLiteral("Hidden Form Field"));
    act("actFormDropMenu", QStringLiteral("Drop-Down List"));
    act("mFormExample", QStringLiteral("Example - Email Form"));
    act("actInsertAudio", QStringLiteral("&Audio..."));
    act("actInsertWinVideo", QStringLiteral("&Windows Media Video..."));
    act("actInsertRealVideo", QStringLiteral("&Real Media Video..."));
    act("actInsertQuickTime", QStringLiteral("&QuickTime..."));
    act("actInsertPublishFile", QStringLiteral("&Publish File..."));
    act("actInsertMarquee", QStringLiteral("&Marquee"));
    act("actInsertFlash", QStringLiteral("&Flash Movie..."));
    act("actInsertSlideShow", QStringLiteral("Flash S&lideshow..."));
    act("actInsertRollover", QStringLiteral("R&ollover Image..."));
    act("actInsertJavaScript", QStringLiteral("Ready-to-use &Java Scripts..."));
    act("actInsertScript", QStringLiteral("&Html code or Script code..."));
    act("actInsertIFrame", QStringLiteral("iFrame..."));
    act("actInsertBookmark", QStringLiteral("&Bookmark"));
    // These three back the toolbar's tool buttons; Shape and Image there carry drop-down menus of
    // the matching insert actions.
    act("actToolText", QStringLiteral("Text"));
    act("actToolShape", QStringLiteral("&Shape"));
    act("actToolImage", QStringLiteral("Image"));

    // Format
    act("actCssStyle", QStringLiteral("Text Link &Style Sheet..."), {}, true);
    act("actColorsBorders", QStringLiteral("&Colors and Borders..."));
    act("actProperty", QStringLiteral("&Properties..."));
    act("actPageProperty", QStringLiteral("&Page Properties..."));
    act("actSiteSettings", QStringLiteral("S&ite Settings..."), {}, true);
    act("actColorPicker", QStringLiteral("Color &Picker"));
    act("actHyperLink", QStringLiteral("Link to..."));
    // Edit runs editElement, which the context menu's own Edit item also calls.
    connect(act("actEditComponent", QStringLiteral("&Edit"), {}, true), &QAction::triggered, this,
            &TfrmEditMain::editElement);
    act("actThumbnail", QStringLiteral("&Thumbnail"));

    // Arrange (the stacking commands are the elements panel's; see wSiteContents)
    act("actBringToFront", QStringLiteral("Bring to &Front"));
    act("actSendToBack", QStringLiteral("Send to &Back"));
    act("actBringToAllFront", QStringLiteral("Bring to All Front"));
    act("actSendToAllBack", QStringLiteral("Send to All Back"));
    // The four quick aligns, Align, Group, UnGroup and Size are connected in
    // connectArrangeCommands.
    act("actAlignLeft", QStringLiteral("&Left Align"), {}, true);
    act("actAlignRight", QStringLiteral("&Right Align"), {}, true);
    act("actAlignTop", QStringLiteral("&Top Align"), {}, true);
    act("actAlignBottom", QStringLiteral("B&ottom Align"), {}, true);
    act("actAlign", QStringLiteral("Align..."), {}, true);
    act("actGroup", QStringLiteral("&Group"), {}, true);
    act("actUnGroup", QStringLiteral("&UnGroup"), {}, true);
    act("actSize", QStringLiteral("Size..."), {}, true);

    // Help
    connect(act("actContent", QStringLiteral("&Quillmark Help"), QKeySequence(Qt::Key_F1), true),
            &QAction::triggered, this, &TfrmEditMain::showHelp);
    connect(act("actHomePage", QStringLiteral("Quillmark &Home Page"), {}, true),
            &QAction::triggered, this, &TfrmEditMain::openHomePage);
    connect(act("actAbout", QStringLiteral("&About..."), {}, true), &QAction::triggered, this,
            &TfrmEditMain::showAbout);
}

// Builds the menu bar from action names; the add helper turns each name into that registered
// action.
void TfrmEditMain::createMenus()
{
    auto add = [this](QMenu *menu, std::initializer_list<const char *> names) {
        for (const char *n : names) {
            // An empty name marks a separator, so lists like {"actFileNew", "", "actFileLoad"} put
            // a divider between New and Open.
            if (!*n)
                menu->addSeparator();
            else
                menu->addAction(action(QString::fromLatin1(n)));
        }
    };
    QMenuBar *bar = menuBar();
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    add(file, {"actFileNew", "actFileTemplate", "", "actFileLoad"});
    // Recent Files starts empty; rebuildRecentMenu fills it and disables it when nothing
    // qualifies.
    m_recentMenu = file->addMenu(QStringLiteral("&Recent Files"));
    file->addSeparator();
    add(file, {"actFileSave", "actFileSaveAs", "actFileSaveAsBackup", "actFileSaveAsTemplate", ""});
    QMenu *import = file->addMenu(QStringLiteral("&Import"));
    import->addAction(action(QStringLiteral("actPageImport")));
    add(file,
        {"actFileExport", "", "actFilePreview", "actFileCheck", "actFilePublish", "",
         "actFileEmailPage", "", "actFilePrint", "actFilePageSetup", "", "actFileExit"});

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    add(edit,
        {"actUndo", "actRedo", "", "actCut", "actCopy", "actPaste", "actDelete", "actSelectAll",
         ""});
    // Menu and Lock entry are kept so bindLockItem can later swap actLock for actUnlock in place;
    // only actLock is added here.
    m_editMenu = edit;
    m_lockItem = action(QStringLiteral("actLock"));
    edit->addAction(m_lockItem);
    add(edit, {"actLockAll", "actUnlockAll", "", "actShowGrid", "actSnapToGrid", "actGuideBorder"});
    // This item is not registered in m_actions; it just triggers actGridPref, so gridPreferences
    // runs through that action's connection.
    QAction *settings = edit->addAction(QStringLiteral("Settings..."));
    settings->setObjectName(QStringLiteral("mGridPref"));
    connect(settings, &QAction::triggered, action(QStringLiteral("actGridPref")),
            &QAction::trigger);

    QMenu *page = bar->addMenu(QStringLiteral("&Page"));
    page->setObjectName(QStringLiteral("mPage"));
    add(page, {"actPageAdd", "actPageClone", "actPageRemove", "actViewContent", "", ""});

    QMenu *insert = bar->addMenu(QStringLiteral("&Insert"));
    add(insert, {"actInserText"});
    // The Image and Shape submenus reuse the same action objects as the toolbar drop-downs, so
    // enabling one enables both.
    QMenu *image = insert->addMenu(QStringLiteral("&Image"));
    add(image, {"actInsertImage", "actInsertLibrary", "", "actInsertArtText"});
    QMenu *shape = insert->addMenu(QStringLiteral("&Shape"));
    add(shape, {"actInsertRect", "actInsertRoundRect", "actInsertEllipse"});
    add(insert, {"actInsertNavBar", "actInsertHR", "", "actInsertTable"});
    QMenu *form = insert->addMenu(QStringLiteral("&Form"));
    add(form,
        {"actForm", "", "actFormOneLine", "actFormMultiLine", "actFormCheckBox",
         "actFormRadioButton", "actFormDropMenu", "actFormPushButton", "actFormImageButton",
         "actFormHiddenField", "", "mFormExample"});
    QMenu *object = insert->addMenu(QStringLiteral("&Object"));
    add(object,
        {"actInsertAudio", "", "actInsertWinVideo", "actInsertRealVideo", "actInsertQuickTime", "",
         "actInsertPublishFile"});
    insert->addSeparator();
    add(insert,
        {"actInsertMarquee", "actInsertFlash", "actInsertSlideShow", "actInsertRollover",
         "actInsertJavaScript", "actInsertScript", "actInsertIFrame", "", "actInsertBookmark"});

    QMenu *format = bar->addMenu(QStringLiteral("For&mat"));
    add(format, {"actCssStyle", "actColorsBorders", "", "actProperty", "actPageProperty",
                 "actSiteSettings"});
    QMenu *arrange = bar->addMenu(QStringLiteral("&Arrange"));
    add(arrange,
        {"actBringToFront", "actSendToBack", "actBringToAllFront", "actSendToAllBack", "",
         "actAlignLeft", "actAlignRight", "actAlignTop", "actAlignBottom", "actAlign", "",
         "actGroup", "actUnGroup", "actSize"});
    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    add(help, {"actContent", "", "actHomePage", "actAbout"});
}

// Builds one fixed toolbar of QToolButtons, each driven by a registered action.
void TfrmEditMain::createToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("Standard"));
    bar->setObjectName(QStringLiteral("tbMain"));
    bar->setMovable(false);
    // Making the action the button's default action means a click triggers it and the button
    // follows its enabled state; a non-empty text replaces the caption on the button only.
    auto add = [this, bar](const char *name, const QString &text, bool withText = false,
                           QMenu *menu = nullptr) {
        auto *button = new QToolButton(bar);
        button->setDefaultAction(action(QString::fromLatin1(name)));
        if (!text.isEmpty())
            button->setText(text);
        button->setToolButtonStyle(withText ? Qt::ToolButtonTextBesideIcon
                                            : Qt::ToolButtonIconOnly);
        // The tooltip is the button text without mnemonic marks, trimmed: "&New " becomes "New";
        // with empty text it comes from the action's caption, such as "Text" for actToolText.
        button->setToolTip(button->text().remove(QLatin1Char('&')).trimmed());
        if (menu) {
            button->setMenu(menu);
            // In this mode the body of the button triggers the default action and the arrow opens
            // the drop-down.
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
        bar->addWidget(button);
    };
    add("actFileNew", QStringLiteral("&New "), true);
    add("actFileLoad", QStringLiteral("Open"));
    add("actFileSave", QStringLiteral("Save"));
    bar->addSeparator();
    add("actUndo", QStringLiteral("Undo"));
    add("actRedo", QStringLiteral("Redo"));
    bar->addSeparator();
    add("actToolText", QString());
    // Parented to the window so it lives as long as the toolbar that shows it.
    auto *shapes = new QMenu(this);
    shapes->addActions({action(QStringLiteral("actInsertRect")),
                        action(QStringLiteral("actInsertRoundRect")),
                        action(QStringLiteral("actInsertEllipse"))});
    add("actToolShape", QString(), false, shapes);
    auto *images = new QMenu(this);
    images->addActions(
        {action(QStringLiteral("actInsertImage")), action(QStringLiteral("actInsertLibrary"))});
    images->addSeparator();
    images->addAction(action(QStringLiteral("actInsertArtText")));
    add("actToolImage", QString(), false, images);
    add("actInsertNavBar", QStringLiteral("&Navigation Bar"), true);
    bar->addSeparator();
    add("actColorPicker", QString());
    add("actHyperLink", QString());
    bar->addSeparator();
    add("actFilePreview", QStringLiteral("&Preview "), true);
    add("actFilePublish", QStringLiteral("Publish"));
}

// Built once; items shared with the menu bar are the same actions, while Paste, Lock, Size, Link
// and Edit are separate items whose caption, visibility or behaviour can differ from the menu bar.
void TfrmEditMain::createContextMenu()
{
    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("ContextPopUpMenu"));
    m_contextMenu->addAction(action(QStringLiteral("actCut")));
    m_contextMenu->addAction(action(QStringLiteral("actCopy")));
    // The menu's own Paste puts one copied element where the menu was opened.
    m_contextPaste = m_contextMenu->addAction(action(QStringLiteral("actPaste"))->text());
    m_contextPaste->setObjectName(QStringLiteral("mContextPaste"));
    // paste(true) here versus paste(false) for the menu bar's Paste is the only difference between
    // the two Paste items.
    connect(m_contextPaste, &QAction::triggered, this, [this] { m_clipboard->paste(true); });
    m_contextMenu->addAction(action(QStringLiteral("actDelete")));
    m_contextLockItem = m_contextMenu->addAction(QStringLiteral("&Lock"));
    m_contextLockItem->setObjectName(QStringLiteral("mContextLock"));
    // The item locks or unlocks as its caption says (set when the menu opens).
    connect(m_contextLockItem, &QAction::triggered, this, [this] {
        // Any caption other than "&Unlock" locks; updateActions then refreshes enabling and,
        // through updateArrangeActions, rebinds the Edit menu's Lock entry.
        m_arrange->lock(m_contextLockItem->text() != QLatin1String("&Unlock"));
        updateActions();
    });
    QMenu *align = m_contextMenu->addMenu(QStringLiteral("Align"));
    for (const char *n :
         {"actAlignLeft", "actAlignRight", "actAlignTop", "actAlignBottom", "actAlign"})
        align->addAction(action(QString::fromLatin1(n)));
    QMenu *layer = m_contextMenu->addMenu(QStringLiteral("Layer"));
    for (const char *n :
         {"actBringToFront", "actSendToBack", "actBringToAllFront", "actSendToAllBack"})
        layer->addAction(action(QString::fromLatin1(n)));
    // Copies the caption and forwards to actSize, so it opens sizeDialog, which does nothing with
    // fewer than two elements selected.
    m_contextSize = m_contextMenu->addAction(action(QStringLiteral("actSize"))->text());
    connect(m_contextSize, &QAction::triggered, action(QStringLiteral("actSize")),
            &QAction::trigger);
    // This item stays disabled and has no handler; prepareContextMenu only shows or hides it.
    m_contextLink = m_contextMenu->addAction(action(QStringLiteral("actHyperLink"))->text());
    m_contextLink->setEnabled(false);
    m_contextMenu->addAction(action(QStringLiteral("actThumbnail")));
    // Starts disabled; prepareContextMenu sets its caption, visibility and enabled state before
    // each popup.
    m_contextEdit = m_contextMenu->addAction(QStringLiteral("&Edit"));
    m_contextEdit->setObjectName(QStringLiteral("mContextEdit"));
    m_contextEdit->setEnabled(false);
    connect(m_contextEdit, &QAction::triggered, this, &TfrmEditMain::editElement);
    m_contextMenu->addAction(action(QStringLiteral("actProperty")));
}

void TfrmEditMain::prepareContextMenu()
{
    // PrepareContextMenu reads the selection into captions and flags; this method only applies
    // them to the separate items.
    const TContextMenuState s = PrepareContextMenu(m_controller->selection());
    m_contextLockItem->setText(s.lockCaption);
    m_contextLockItem->setEnabled(s.lockEnabled);
    m_contextSize->setVisible(s.showSize);
    m_contextLink->setVisible(s.showLink);
    // An empty edit caption hides the item entirely.
    m_contextEdit->setVisible(!s.editCaption.isEmpty());
    m_contextEdit->setText(s.editCaption);
    // The item works for the kinds whose editor has registered.
    const auto &selected = m_controller->selection().selected();
    // The first selected entry decides; with nothing selected, or a first entry without an
    // element, kind is -1 and CanEdit decides from that.
    const int kind
        = selected.isEmpty() || !selected.first().Element ? -1 : selected.first().Element->Kind();
    m_contextEdit->setEnabled(ElementEditors().CanEdit(kind));
}

void TfrmEditMain::showContextMenu(QPoint global)
{
    // Preparing right before the popup makes the items reflect the selection at the moment the
    // menu opens.
    prepareContextMenu();
    m_contextMenu->popup(global);
}

void TfrmEditMain::updateActions()
{
    // Most file commands need only an open site; undo and redo follow the document's own stack.
    const bool site = m_doc.site() != nullptr;
    action(QStringLiteral("actUndo"))->setEnabled(m_doc.canUndo());
    action(QStringLiteral("actRedo"))->setEnabled(m_doc.canRedo());
    action(QStringLiteral("actFileSave"))->setEnabled(site);
    action(QStringLiteral("actFileSaveAs"))->setEnabled(site);
    action(QStringLiteral("actFilePublish"))->setEnabled(site);
    action(QStringLiteral("actFileCheck"))->setEnabled(site);
    action(QStringLiteral("actFileExport"))->setEnabled(site);
    action(QStringLiteral("actSiteSettings"))->setEnabled(site);
    action(QStringLiteral("actFileSaveAsBackup"))->setEnabled(site);
    // Save as Template, Preview and Email also need a current page: with a site open but no page,
    // Save is enabled and Preview is not.
    action(QStringLiteral("actFileSaveAsTemplate"))->setEnabled(site && m_doc.page());
    action(QStringLiteral("actFilePreview"))->setEnabled(site && m_doc.page());
    action(QStringLiteral("actFileEmailPage"))->setEnabled(site && m_doc.page());
    action(QStringLiteral("actSelectAll"))->setEnabled(site);
    // Edit Component depends only on a non-empty selection, not on a page.
    action(QStringLiteral("actEditComponent"))->setEnabled(!m_controller->selection().isEmpty());
    updateArrangeActions();
    updateClipboardActions();
    updateInsertActions();
    updateFormatActions();
    // The contents panel may not exist yet; when it does, its own actions are refreshed too.
    if (m_contents)
        m_contents->updateActions();
}

// Rebuilds the Recent Files submenu from recentEntries, an optional callback; when unset the list
// is empty and the menu ends up disabled.
void TfrmEditMain::rebuildRecentMenu()
{
    m_recentMenu->clear();
    const QStringList entries = recentEntries ? recentEntries() : QStringList();
    for (const QString &entry : entries) {
        // Only site files are listed, compared case-insensitively: "Site.WSS" is kept, "site.txt"
        // skipped.
        if (!entry.endsWith(QLatin1String(".wss"), Qt::CaseInsensitive))
            continue;
        // Paths starting with two backslashes are listed without an existence check; any other
        // entry must be an existing file, and missing ones are only left out here, not removed.
        if (!entry.startsWith(QLatin1String("\\\\")) && !QFileInfo(entry).isFile())
            continue;
        QAction *item = m_recentMenu->addAction(entry);
        // The entry is captured by value so each item opens its own path.
        connect(item, &QAction::triggered, this, [this, entry] {
            // Existence is checked again at click time, since the file can vanish after the menu
            // was built; a missing file is reported, dropped through removeRecent when that is
            // set, and the menu rebuilt.
            if (!entry.startsWith(QLatin1String("\\\\")) && !QFileInfo(entry).isFile()) {
                ShowMessageBox(QStringLiteral("File not exists!   "));
                if (removeRecent)
                    removeRecent(entry);
                rebuildRecentMenu();
                return;
            }
            m_files->openFile(entry);
        });
    }
    // Disabled when no entry survived the filters.
    m_recentMenu->setEnabled(!m_recentMenu->isEmpty());
}
