/*
 * Runs the file commands around TEditDocument. Every command that replaces the site calls
 * closeSite first, which may ask to save and stops the command on Cancel or on a failed save.
 * After the site is replaced, the optional siteChanged callback runs. A successful save runs
 * saved, and a successful Save As or open adds the file to the recent list. The document's
 * openSite result (1, 2 or 0) is interpreted in one place, opened.
 */
#include "FileCommands.h"

#include "EditDocument.h"
#include "dwWebSite.h"
#include "gwMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

TFileCommands::TFileCommands(TEditDocument &document, TFileDialogs &dialogs)
    : m_doc(document)
    , m_dialogs(dialogs)
{}

// The question is asked only for an open, modified site. Yes saves to the current file, or through
// Save As when the site has none. beforeClose runs while the document still holds the site.
bool TFileCommands::closeSite()
{
    if (m_doc.site() && m_doc.isModified()) {
        const QString name = m_doc.currentFile().isEmpty() ? QStringLiteral("untitled")
                                                           : QFileInfo(m_doc.currentFile()).fileName();
        const int answer = AskMessageBox(QStringLiteral("Save changes to %1? ").arg(name),
                                         {TMessageService::Yes, TMessageService::No,
                                          TMessageService::Cancel},
                                         TMessageService::Warning);
        if (answer == TMessageService::Cancel)
            return false;
        if (answer == TMessageService::Yes) {
            const bool saved = m_doc.currentFile().isEmpty() ? saveAs() : saveTo(m_doc.currentFile());
            if (!saved)
                return false; // cancelled, or the save failed: nothing is lost
        }
    }
    if (beforeClose)
        beforeClose();
    m_doc.closeSite();
    return true;
}

void TFileCommands::newSite()
{
    // Cancel leaves the current site open and unchanged.
    if (!closeSite())
        return;
    m_doc.startBlankSite();
    if (siteChanged)
        siteChanged();
}

void TFileCommands::opened(int result, const QString &file)
{
    // Worked out before anything else, because a failed open replaces the site with a blank one.
    // Only a fully loaded site without a chosen output gets the notice, and it shows after
    // siteChanged has put the site on screen.
    const bool olderProject = result == 1 && m_doc.site() && !m_doc.site()->OutputChosen();
    if (result == 1) {
        if (addRecent)
            addRecent(file);
    } else {
        // A failed open, or a first-version file, still leaves a blank site open.
        m_doc.startBlankSite();
        if (result == 2) {
            const int answer = AskMessageBox(QStringLiteral("This is an old version Quillmark file, \n"
                                                            "import it to current site now? "),
                                             {TMessageService::Ok, TMessageService::Cancel},
                                             TMessageService::Question);
            // The import runs only when the user chose Ok and importV1 is set.
            if (answer == TMessageService::Ok && importV1)
                importV1(file);
        }
    }
    if (siteChanged)
        siteChanged();
    if (olderProject)
        announceStandardsOutput();
}

void TFileCommands::announceStandardsOutput()
{
    ShowMessageBox(kStandardsOutputNotice);
    // The choice is written into the site so that the next save keeps it and the notice does
    // not come back; the file on disk is untouched until then, and opening alone is no change
    // to save.
    if (m_doc.site())
        m_doc.site()->SetClassicOutput(false);
}

void TFileCommands::open()
{
    if (!closeSite())
        return;
    // The old site is already closed at this point, so cancelling the dialog leaves a blank site.
    const QString file = m_dialogs.openProject(openPath);
    if (file.isEmpty()) {
        m_doc.startBlankSite();
        if (siteChanged)
            siteChanged();
        return;
    }
    openPath = QFileInfo(file).absolutePath();
    opened(m_doc.openSite(file, false), file);
}

void TFileCommands::newFromTemplate(const std::function<QString()> &chooseTemplate)
{
    // The template is chosen before closing, so cancelling the list never asks to save.
    const QString project = chooseTemplate ? chooseTemplate() : QString();
    if (project.isEmpty() || !closeSite())
        return;
    // Any result other than 1, including 2, leaves a blank site. A template adds nothing to the
    // recent list and shows no notice.
    if (m_doc.openSite(project, true) != 1)
        m_doc.startBlankSite();
    if (siteChanged)
        siteChanged();
}

bool TFileCommands::openFile(const QString &file)
{
    if (!closeSite())
        return false;
    const int result = m_doc.openSite(file, false);
    opened(result, file);
    // True only for a full load; a first-version file gives false even when it is imported.
    return result == 1;
}

bool TFileCommands::saveTo(const QString &file)
{
    if (!m_doc.saveTo(file))
        return false;
    if (saved)
        saved();
    return true;
}

bool TFileCommands::save()
{
    return m_doc.currentFile().isEmpty() ? saveAs() : saveTo(m_doc.currentFile());
}

QString TFileCommands::saveStartFolder() const
{
    // savePath is used only while it still names an existing folder.
    if (!savePath.isEmpty() && QFileInfo(savePath).isDir())
        return savePath;
    if (!m_doc.currentFile().isEmpty())
        return QFileInfo(m_doc.currentFile()).absolutePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

bool TFileCommands::saveAs()
{
    QString file = m_dialogs.saveProject(saveStartFolder());
    if (file.isEmpty())
        return false;
    // A name without an extension gets ".wss", so "mysite" becomes "mysite.wss", while "site.bak"
    // is kept as typed.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".wss");
    // The folder is remembered even when the save then fails.
    savePath = QFileInfo(file).absolutePath();
    if (!saveTo(file))
        return false;
    if (addRecent)
        addRecent(file);
    return true;
}
