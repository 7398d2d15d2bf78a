// "Pu&blish...": the open site handed to the "Publish" dialog, which runs the publication,
// after the site check when the user keeps it on; "Chec&k Site..." shows the check alone.
#include "EditDocument.h"
#include "EditingView.h"
#include "SurfaceController.h"
#include "SurfaceOps.h"
#include "cwFtpSiteInfo.h"
#include "cwPasswordStore.h"
#include "cwSitePublishSource.h"
#include "dwWebSite.h"
#include "gwConfig.h"
#include "gwFolders.h"
#include "wEditMain.h"
#include "wPublish.h"
#include "wSiteCheck.h"
#include "wSiteContents.h"

#include <QFile>

namespace {

// Asks the keyring for the passwords of the profiles in Publish.dat. The wait for its answer
// processes events, during which the open site may be closed: it happens here, before
// anything that refers to the site exists, so that the dialog itself never waits.
void FetchProfilePasswords()
{
    QFile file(UserFolder() + QStringLiteral("Publish.dat"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(file.readAll()).remove(QLatin1Char('\r'));
    QStringList keys;
    for (const TFTPSiteInfo &site : TPublishProfiles::parse(text)) {
        if (site.Password.isEmpty())
            keys.append(TPublishProfiles::passwordKey(site.ProfileName));
    }
    if (!keys.isEmpty())
        PasswordStore().prefetch(keys);
}

const QString kPublishSection = QStringLiteral("Publish");
const QString kCheckFirstKey = QStringLiteral("CheckBeforePublish");

QList<TCheckFinding> RunCheck(const TXMLWebSite &site)
{
    TCheckOptions options;
    options.componentFolder = ComponentFolder();
    return CheckSite(site, options);
}

} // namespace

void TfrmEditMain::checkSite()
{
    if (!m_doc.site())
        return;
    if (!m_checkWindow) {
        m_checkWindow = new TfrmSiteCheck(TfrmSiteCheck::cmReview, this);
        m_checkWindow->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_checkWindow, &TfrmSiteCheck::findingChosen, this, &TfrmEditMain::showFinding);
        connect(m_checkWindow, &TfrmSiteCheck::checkAgain, this, &TfrmEditMain::checkSite);
    }
    m_checkWindow->setFindings(RunCheck(*m_doc.site()));
    m_checkWindow->show();
    m_checkWindow->raise();
    m_checkWindow->activateWindow();
}

void TfrmEditMain::showFinding(const QString &pageId, const QString &elementId)
{
    TXMLWebSite *site = m_doc.site();
    TXMLWebPage *page = site ? site->PageById(pageId) : nullptr;
    if (!page)
        return; // the page went away since the check ran
    m_controller->cancelGesture();
    if (page != m_doc.page()) {
        m_doc.setPage(page);
        loadPageView();
    }
    if (elementId.isEmpty() || !m_controller->view().item(elementId))
        return;
    m_controller->clearSelection();
    m_controller->selectOverlay(elementId);
    m_controller->view().send(SurfaceOp::ScrollTo(elementId));
    selectionChanged();
}

void TfrmEditMain::publishSite()
{
    if (!m_doc.site() || m_publishing)
        return;
    m_publishing = true;
    FetchProfilePasswords();
    m_publishing = false;
    // The site may have been closed (or another opened) while the keyring answered.
    TXMLWebSite *site = m_doc.site();
    if (!site)
        return;
    m_controller->cancelGesture();
    if (ConfigIni().ReadBool(kPublishSection, kCheckFirstKey, true)) {
        const QList<TCheckFinding> findings = RunCheck(*site);
        if (CheckStopsPublish(findings)) {
            TfrmSiteCheck question(TfrmSiteCheck::cmBeforePublish, this);
            question.setFindings(findings);
            const bool goOn = question.exec() == QDialog::Accepted;
            if (!question.checkBeforePublish()) {
                ConfigIni().WriteBool(kPublishSection, kCheckFirstKey, false);
                ConfigIni().Save();
            }
            if (!goOn)
                return;
        }
    }
    TSitePublishPages pages(*site);
    TSitePublishSource source(*site);
    TfrmPublish dialog(&pages, &source, m_doc.currentFile(), this);
    dialog.setPrivateFiles(PrivateSiteFiles(*site));
    dialog.exec();
    // Choosing a page in the dialog makes it the page being edited.
    TXMLWebPage *chosen = site->PageByIndex(site->CurrentPageIndex());
    if (chosen && chosen != m_doc.page()) {
        m_doc.setPage(chosen);
        loadPageView();
    }
    // Page names and extensions typed there belong to the site: no history step, but saving
    // is due and the pages tree shows the new names.
    if (dialog.PageNamesChanged()) {
        m_doc.setModified();
        m_contents->pagesChanged();
        updateCaption();
        updateActions();
    }
}
