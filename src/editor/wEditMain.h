#pragma once

#include "ArrangeCommands.h"
#include "ClipboardCommands.h"
#include "EditDocument.h"
#include "EditorSettings.h"
#include "FileCommands.h"
#include "FormatCommands.h"
#include "InsertCommands.h"
#include "SurfaceController.h"

#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
struct TComponentPropertyValues;
class QMenu;
class QPrinter;
class TPageView;
class TfrmSiteCheck;
class TfrmSiteContents;
class TfrmWebWindow;
class TWebSurface;

// The editing window: menus, toolbar and the three-panel status bar around the editing
// surface. It owns the open site (through TEditDocument), hands the surface's gestures to
// TSurfaceController and runs the commands; later commands are present and disabled.
class TfrmEditMain : public QMainWindow,
                     public TSurfaceHost,
                     public TFileDialogs,
                     public TInsertChoosers
{
    Q_OBJECT
public:
    // workFolder: the run's work folder (previews, shell page, history snapshots).
    TfrmEditMain(TEditorSettings &settings, const QString &workFolder, QWidget *parent = nullptr);
    ~TfrmEditMain() override;

    // Opens file once the window is shown, or starts a blank site when it is empty.
    void startWith(const QString &file);

    TEditDocument &document() { return m_doc; }
    TFileCommands &files() { return *m_files; }
    TInsertCommands &inserter() { return *m_insert; }
    TArrangeCommands &arranger() { return *m_arrange; }
    TClipboardCommands &clipboard() { return *m_clipboard; }
    // What an element editor gets: the site, the page, this window and the project file.
    TEditorContext editorContext();
    TSurfaceController &controller() { return *m_controller; }
    TWebSurface &surface() { return *m_surface; }
    TPageView &pageView() { return *m_pageView; }
    TfrmSiteContents &contents() { return *m_contents; }
    QAction *action(const QString &name) const { return m_actions.value(name); }
    QString statusText(int panel) const;
    bool pageLoading() const { return m_pageLoading; }

    // The recent files list as the program keeps it.
    std::function<QStringList()> recentEntries;
    std::function<void(const QString &)> addRecent;
    std::function<void(const QString &)> removeRecent;

    // LoadPageView: the whole view of the current page, previews included.
    void loadPageView();
    // The view again from the model (after a renderer restart).
    void rebuildView();
    // The view after undo or redo read the page again: only what changed is sent.
    void showRestoredPage();
    void updateActions();
    void updateCaption();
    // EditElement: the editor of the first selected element's kind; on OK its view is
    // refreshed and one "Edit Component" step recorded.
    void editElement();
    // "Pu&blish...": the Publish dialog on the open site, modal, with its publish run.
    void publishSite();
    // "Chec&k Site...": the site check in a tool window beside the editor.
    void checkSite();
    // Shows the page and selects the element a finding names.
    void showFinding(const QString &pageId, const QString &elementId);
    // "New Site from &Template...", "Save as Template..." and "Save as &Backup...".
    void newFromTemplate();
    void saveAsTemplate();
    void saveAsBackup();
    // "Export to &Html..." and "Pre&view in Browser".
    void exportSite();
    void previewInBrowser();
    // "Send Page by E&mail": the page as mail.html, attached to a new message.
    void emailPage();
    // Help: the user guide in the help window, and the About box.
    void showHelp();
    // The help and preview windows once shown (null before, or after they were closed).
    TfrmWebWindow *helpWindow() const;
    TfrmWebWindow *previewWindow() const;
    void showAbout();
    // "Quillmark &Home Page": the address of the setting Help/HomePage (http or https), or
    // the user guide when none is set.
    void openHomePage();
    // "&Print..." (a print preview of the view as shown, which prints or writes a PDF) and
    // "Page Set&up..." (kept for the run). printView prints the view into a printer and waits
    // for the engine; false when it failed.
    void printPage();
    void pageSetup();
    bool printView(QPrinter &target);
    // ShowProperties on the first selected element (secondPage: "Colors and Borders"); on
    // OK the view is refreshed and one step recorded. Page Properties, "Link to...".
    bool showProperties(bool secondPage);
    void pageProperties();
    // "S&ite Settings...": the site takes the dialog's changes; no step is recorded.
    void siteSettings();
    void linkTo();
    TFormatCommands &format() { return *m_format; }

    // TSurfaceHost
    void setStatusText(int panel, const QString &text) override;
    void runCommand(Command command) override;
    void showContextMenu(QPoint global) override;
    void selectionChanged() override;
    void recordChange(const QString &caption) override;
    void insertToolChanged(int kind) override;

signals:
    void pageViewLoaded();

protected:
    void closeEvent(QCloseEvent *event) override;

public:
    // TFileDialogs
    QString openProject(const QString &startFolder) override;
    QString saveProject(const QString &startFolder) override;
    // TInsertChoosers
    QStringList chooseFiles(const QString &filter, const QString &startFolder,
                            bool multiple) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createContextMenu();
    void connectInsertCommands();
    void updateInsertActions();
    void connectArrangeCommands();
    void connectClipboardCommands();
    void updateClipboardActions();
    void updateArrangeActions();
    // The Edit menu holds either "&Lock" or "&Unlock" (with Ctrl+L), as the selection says.
    void bindLockItem(bool unlock);
    void alignDialog();
    void sizeDialog();
    QAction *act(const char *name, const QString &caption, const QKeySequence &key = {},
                 bool available = false);
    void rebuildRecentMenu();
    void showSite();
    void undo();
    void redo();
    void gridPreferences();
    void prepareContextMenu();
    // Format and property commands (wEditMainFormat.cpp).
    void connectFormatCommands();
    void updateFormatActions();
    void updateColourButton(bool force);
    void applyColourNow(TColor colour);
    bool runPropertiesDialog(TXMLWebComponent &element, bool secondPage);
    void applyFlashMovie(TXMLWebComponent &element, const TComponentPropertyValues &values);
    void fillEffects();
    void pickScreenColour();
    // "Text Link &Style Sheet...": the site takes the edited styles on OK.
    void editLinkStyles();
    TSelectObject *firstSelected();
    // The page's element of id (null when it is gone), and the same after its view was
    // refreshed, through its selection entry when it is still selected.
    TXMLWebComponent *shownElement(const QString &id) const;
    TXMLWebComponent *refreshShownElement(const QString &id);

    TEditorSettings &m_settings;
    QString m_work;
    TEditDocument m_doc;
    std::unique_ptr<TFileCommands> m_files;
    TWebSurface *m_surface = nullptr;
    std::unique_ptr<TSurfaceController> m_controller;
    std::unique_ptr<TPageView> m_pageView;
    std::unique_ptr<TInsertCommands> m_insert;
    std::unique_ptr<TArrangeCommands> m_arrange;
    std::unique_ptr<TClipboardCommands> m_clipboard;
    std::unique_ptr<TFormatCommands> m_format;
    QAction *m_defaultColour = nullptr;
    QAction *m_fillEffectsItem = nullptr;
    QAction *m_screenPickerItem = nullptr;
    QIcon m_colourIcon;
    TfrmSiteContents *m_contents = nullptr;
    QHash<QString, QAction *> m_actions;
    QList<QAction *> m_unbuilt; // commands that later work brings; kept disabled
    QLabel *m_panels[3] = {};
    QMenu *m_recentMenu = nullptr;
    QPointer<TfrmSiteCheck> m_checkWindow;
    QPointer<TfrmWebWindow> m_helpWindow;
    QPointer<TfrmWebWindow> m_previewWindow;
    QMenu *m_contextMenu = nullptr;
    QMenu *m_editMenu = nullptr;
    QAction *m_lockItem = nullptr;
    QAction *m_contextLockItem = nullptr;
    QAction *m_contextEdit = nullptr;
    QAction *m_contextPaste = nullptr;
    QAction *m_contextLink = nullptr;
    QAction *m_contextSize = nullptr;
    bool m_pageLoading = false;
    bool m_surfaceReady = false;
    bool m_publishing = false; // waiting for the keyring before the Publish dialog
    QString m_startFile;
    QPrinter &printer();
    std::unique_ptr<QPrinter> m_printer; // the page setup, kept for the run
    QString m_backupFile; // where the last backup went, offered again
    bool m_started = false;
};
