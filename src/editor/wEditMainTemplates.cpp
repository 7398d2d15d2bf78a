// Site templates and backups: "New Site from &Template..." opens a template as a new, untitled
// site; "Save as Template..." writes a copy of the site with a picture of the current page into
// the user's MyTemplates folder; "Save as &Backup..." writes a copy with every file it uses
// gathered beside it. Neither copy changes the open site, its file or its modified state.
#include "EditDocument.h"
#include "SurfaceController.h"
#include "WebSurface.h"
#include "cwTemplateLibrary.h"
#include "dwWebSite.h"
#include "gwConfig.h"
#include "gwErrors.h"
#include "gwFolders.h"
#include "wEditMain.h"
#include "wTemplateSelect.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// Reports files a copy with resources could not take along (the copy is written all the same).
void ReportFailedCopies(QWidget *parent, const QString &title, const QStringList &failed)
{
    if (failed.isEmpty())
        return;
    QMessageBox::warning(parent, title,
                         QStringLiteral("These files could not be copied:\n%1")
                             .arg(failed.mid(0, 12).join(QLatin1Char('\n'))));
}

} // namespace

void TfrmEditMain::newFromTemplate()
{
    m_controller->cancelGesture();
    TTemplateLibrary library(TemplatesFolder(), MyTemplatesFolder());
    m_files->newFromTemplate([&]() -> QString {
        TfrmTemplateSelect dialog(library, this);
        return dialog.exec() == QDialog::Accepted ? dialog.chosenProject() : QString();
    });
}

void TfrmEditMain::saveAsTemplate()
{
    TXMLWebSite *site = m_doc.site();
    if (!site || !m_doc.page())
        return;
    m_controller->cancelGesture();
    QDir().mkpath(MyTemplatesFolder());
    TTemplateLibrary library(TemplatesFolder(), MyTemplatesFolder());
    // The page as the view shows it.
    const QImage page = m_surface->grab().toImage();
    TfrmTemplateSave dialog(library, library.ProposedName(), page, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString folder = dialog.targetFolder();
    if (!QDir().mkpath(folder)) {
        QMessageBox::critical(this, QStringLiteral("Save as Template"),
                              QStringLiteral("The folder %1 cannot be made.").arg(folder));
        return;
    }
    TXMLWebSite copy;
    copy.Assign(*site);
    copy.SetTemplatePreview(TTemplateLibrary::PreviewText(page));
    QStringList files, failed;
    try {
        copy.SaveWithResources(folder + QLatin1Char('/') + QFileInfo(folder).fileName()
                                   + QStringLiteral(".wss"),
                               QStringLiteral(".files"), true, files, {}, false, &failed);
    } catch (const EQuillError &) {
        return; // the save showed its message; the open site is untouched
    }
    ReportFailedCopies(this, QStringLiteral("Save as Template"), failed);
}

void TfrmEditMain::saveAsBackup()
{
    TXMLWebSite *site = m_doc.site();
    if (!site)
        return;
    m_controller->cancelGesture();
    const QString start = m_backupFile.isEmpty() ? m_files->saveStartFolder() : m_backupFile;
    const QString file = saveProject(start);
    if (file.isEmpty())
        return;
    m_backupFile = file;
    TXMLWebSite copy;
    copy.Assign(*site);
    QStringList files, failed;
    try {
        copy.SaveWithResources(file, Config().SubDir, true, files, {}, true, &failed);
    } catch (const EQuillError &) {
        return;
    }
    ReportFailedCopies(this, QStringLiteral("Save as Backup"), failed);
}
