/*
 * Builds the main window from the session and Config, and places the editing window inside it. The
 * editing window reaches the recent-file list through lambdas on the session. The destructor
 * writes the settings back to Config and frees the editor before m_session.Finish, and closing is
 * allowed only when the editor agrees to close the site.
 */
#include "wMain.h"

#include "gwConfig.h"
#include "gwErrors.h"
#include "gwFolders.h"
#include "wEditMain.h"

#include <QCloseEvent>

#include <cstdio>

TfrmMain::TfrmMain(const QString &file)
{
    setObjectName(QStringLiteral("frmMain"));
    // Folders (killed runs' work folders go), recent lists, settings, upload text list.
    m_session.Start();

    const TConfig &c = Config();
    m_settings.showGrid = c.ShowGrid;
    m_settings.snapToGrid = c.SnapToGrid;
    m_settings.gridSize = c.GridSize;
    m_settings.gridColor = c.GridColor;
    m_settings.showGuide = c.ShowGuide;
    m_settings.guideWidth = c.GuideWidth;
    m_settings.guideHeight = c.GuideHeight;
    m_settings.minWidth = c.MinWidth;
    m_settings.minHeight = c.MinHeight;
    m_settings.showContent = c.ShowContent;
    m_settings.panelFloat = c.PanelFloat;
    m_settings.panelLeft = c.PanelLeft;
    m_settings.panelTop = c.PanelTop;

    // The editor keeps a reference to m_settings, so edits it makes show up in the values the
    // destructor writes back.
    m_editor = new TfrmEditMain(m_settings, MakeWorkFolder(), this);
    // The editor is shown as a plain child widget inside this window, not as a window of its own.
    m_editor->setWindowFlags(Qt::Widget);
    m_editor->files().openPath = c.OpenPath;
    m_editor->files().savePath = c.SavePath;
    // The lambdas capture this, so they are valid only while this window and its session exist.
    m_editor->recentEntries = [this] { return m_session.RecentFiles.Entries(); };
    m_editor->addRecent = [this](const QString &f) { m_session.RecentFiles.AddEntry(f); };
    m_editor->removeRecent = [this](const QString &f) { m_session.RecentFiles.RemoveEntry(f); };
    // file may be empty when no argument was given, and startWith receives it as it is.
    m_editor->startWith(file);
    setCentralWidget(m_editor);
    connect(m_editor, &QWidget::windowTitleChanged, this, [this](const QString &title) {
        setWindowTitle(title.isEmpty() ? QStringLiteral("Quillmark V2")
                                       : QStringLiteral("Quillmark V2 - [%1]").arg(title));
    });
    setWindowTitle(QStringLiteral("Quillmark V2"));
    resize(1280, 900);
}

TfrmMain::~TfrmMain()
{
    TConfig &c = Config();
    c.ShowGrid = m_settings.showGrid;
    c.SnapToGrid = m_settings.snapToGrid;
    c.GridSize = m_settings.gridSize;
    c.GridColor = m_settings.gridColor;
    c.ShowGuide = m_settings.showGuide;
    c.GuideWidth = m_settings.guideWidth;
    c.GuideHeight = m_settings.guideHeight;
    c.ShowContent = m_settings.showContent;
    c.PanelFloat = m_settings.panelFloat;
    c.PanelLeft = m_settings.panelLeft;
    c.PanelTop = m_settings.panelTop;
    if (m_editor) {
        c.OpenPath = m_editor->files().openPath;
        c.SavePath = m_editor->files().savePath;
    }
    // The editor and its files have to go before Finish.
    delete m_editor; // the surface and its files go before the work folder
    m_editor = nullptr;
    // If Finish fails, the message goes to stderr only.
    if (!m_session.Finish()) {
        // No window is left to show it in; the old files stay as they were.
        std::fprintf(stderr, "quillmark: %s\n",
                     qPrintable(QStringLiteral("The settings or the recent lists could not be "
                                               "written to %1")
                                    .arg(UserFolder())));
    }
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // The editing window decides: it asks to save a modified site.
    if (m_editor && !m_editor->files().closeSite()) {
        event->ignore();
        return;
    }
    event->accept();
}
