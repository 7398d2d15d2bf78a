// "Export to &Html...": the whole site with its files into a folder the user picks, with the
// pages counted in a progress window and a report at the end. "Pre&view in Browser": every
// page in preview mode into the user's Preview folder, the current one opened in the browser.
// "Send Page by E&mail": the current page handed to the user's mail program.
#include "EditDocument.h"
#include "SurfaceController.h"
#include "cwExportSite.h"
#include "cwPublishRun.h"
#include "cwSiteCheck.h"
#include "dwWebSite.h"
#include "gwCommonFunc.h"
#include "gwConfig.h"
#include "gwDesktop.h"
#include "gwErrors.h"
#include "gwFolders.h"
#include "wEditMain.h"
#include "wWebWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>

namespace {

// The run's settings with the editor's own work folder, where the pictures are drawn.
TPublishRun EditorRun(const QString &workFolder)
{
    TPublishRun run;
    run.settings = TPublishSettings::FromConfig();
    if (!workFolder.isEmpty())
        run.settings.workFolder = workFolder;
    return run;
}

// Up to `most` lines of a list, then how many more there are.
QString Listed(const QStringList &items, int most = 12)
{
    QString text = items.mid(0, most).join(QLatin1Char('\n'));
    if (items.size() > most)
        text += QStringLiteral("\n... and %1 more").arg(items.size() - most);
    return text;
}

} // namespace

void TfrmEditMain::exportSite()
{
    TXMLWebSite *site = m_doc.site();
    if (!site)
        return;
    m_controller->cancelGesture();
    QString folder;
    if (!DesktopServices().BrowseForFolder(QStringLiteral("Select Export Folder"),
                                           Config().ExportPath, folder)
        || folder.isEmpty())
        return;
    Config().ExportPath = folder;
    const QString root = QDir(folder).absolutePath() + QLatin1Char('/');
    if (!QDir().mkpath(root)) {
        QMessageBox::critical(this, QStringLiteral("Export to Html"),
                              QStringLiteral("The folder %1 cannot be made.").arg(root));
        return;
    }

    TPublishRun run = EditorRun(m_work);
    run.privateFiles = PrivateSiteFiles(*site);
    TPublishRunScope scope(run);
    // Temporary files of exports killed while they wrote here go, unless one still writes here.
    const auto sub = [&](const QString &name) {
        return name.isEmpty() ? QString() : root + CleanFileName(name);
    };
    const TOutputFolderLock lock(root,
                                 {root, sub(run.settings.subDir), sub(run.settings.dlSubDir)});
    QProgressDialog progress(QStringLiteral("Writing the pages..."), QString(), 0,
                             site->PageCount(), this);
    progress.setWindowTitle(QStringLiteral("Export to Html"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    TExportFileList files;
    TExportReport report;
    try {
        report = ExportSite(*site, root, run.settings.subDir, files, true, run.settings.dlSubDir,
                            [&](int done, int total, const QString &file) {
                                progress.setMaximum(total);
                                progress.setValue(done);
                                progress.setLabelText(QStringLiteral("Written: %1").arg(file));
                            });
    } catch (const EQuillError &error) {
        progress.close();
        QMessageBox::critical(
            this, QStringLiteral("Export to Html"),
            QStringLiteral("The site could not be written to %1.\n%2").arg(root, error.message()));
        return;
    }
    CopyActiveContentScript(root, report);
    progress.close();
    // Files that are gone are not copied and so never reach the export's own list: the site
    // check's file list names them.
    for (const QString &file : MissingSiteFiles(*site))
        if (!report.missing.contains(file))
            report.missing.append(file);

    QString text = QStringLiteral("%1 pages written to %2\n%3 files copied.")
                       .arg(report.pages.size())
                       .arg(root)
                       .arg(report.copied);
    if (!report.missing.isEmpty())
        text += QStringLiteral("\n\nThese files are missing, so the pages refer to nothing:\n")
            + Listed(report.missing);
    if (!report.failed.isEmpty())
        text += QStringLiteral("\n\nThese files could not be copied:\n") + Listed(report.failed);
    if (!report.unmade.isEmpty())
        text += QStringLiteral("\n\nThese pictures could not be drawn (a placeholder stands in "
                               "their place):\n")
            + Listed(report.unmade);
    if (!report.renamed.isEmpty())
        text += QStringLiteral("\n\nPages written under another file name:\n")
            + Listed(report.renamed);
    if (!report.privateCopied.isEmpty())
        text += QStringLiteral("\n\nThese private files were copied (with their own "
                               "permissions):\n")
            + Listed(report.privateCopied);
    const bool clean
        = report.missing.isEmpty() && report.failed.isEmpty() && report.unmade.isEmpty();
    QMessageBox box(clean ? QMessageBox::Information : QMessageBox::Warning,
                    QStringLiteral("Export to Html"), text, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("msgExportReport"));
    box.exec();
}

void TfrmEditMain::previewInBrowser()
{
    TXMLWebSite *site = m_doc.site();
    TXMLWebPage *page = m_doc.page();
    if (!site || !page)
        return;
    m_controller->cancelGesture();
    QString target;
    {
        TPublishRun run = EditorRun(m_work);
        TPublishRunScope scope(run);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            const QString folder = PreviewFolder();
            QDir().mkpath(folder);
            PreviewSite(*site, folder);
            target = folder + PageOutputName(*page);
        } catch (const EQuillError &error) {
            QApplication::restoreOverrideCursor();
            QMessageBox::critical(
                this, QStringLiteral("Preview in Browser"),
                QStringLiteral("The preview could not be written.\n%1").arg(error.message()));
            return;
        }
        QApplication::restoreOverrideCursor();
    }
    // As root the desktop's browser does not start, though its launcher may say it did.
    if (!DesktopServices().RunningAsRoot() && DesktopServices().OpenInBrowser(target))
        return;
    if (!m_previewWindow) {
        m_previewWindow = new TfrmWebWindow(QFileInfo(target).absolutePath(), true,
                                            QStringLiteral("Preview"), this);
        m_previewWindow->setObjectName(QStringLiteral("frmPreview"));
        m_previewWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_previewWindow->showFile(target);
}

void TfrmEditMain::emailPage()
{
    TXMLWebSite *site = m_doc.site();
    TXMLWebPage *page = m_doc.page();
    if (!site || !page)
        return;
    m_controller->cancelGesture();
    QString mail;
    {
        TPublishRun run = EditorRun(m_work);
        TPublishRunScope scope(run);
        try {
            mail = WritePageForMail(*site, *page, run.settings.workFolder);
        } catch (const EQuillError &error) {
            QMessageBox::critical(
                this, QStringLiteral("Send Page by Email"),
                QStringLiteral("The page could not be written.\n%1").arg(error.message()));
            return;
        }
    }
    if (!DesktopServices().ComposeMailWithAttachment(mail))
        QMessageBox::warning(this, QStringLiteral("Send Page by Email"),
                             QStringLiteral("No mail program could be started. Choose one in "
                                            "your desktop's settings for default applications, "
                                            "or attach this file to a message yourself:\n%1")
                                 .arg(mail));
}
