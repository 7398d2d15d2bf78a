// "Pu&blish...": the open site handed to the "Publish" dialog, which runs the publication.
#include "EditDocument.h"
#include "SurfaceController.h"
#include "cwFtpSiteInfo.h"
#include "cwPasswordStore.h"
#include "cwSitePublishSource.h"
#include "dwWebSite.h"
#include "gwFolders.h"
#include "wEditMain.h"
#include "wPublish.h"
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

} // namespace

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
    TSitePublishPages pages(*site);
    TSitePublishSource source(*site);
    TfrmPublish dialog(&pages, &source, m_doc.currentFile(), this);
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
