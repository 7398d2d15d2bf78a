// "Pu&blish...": the open site handed to the "Publish" dialog, which runs the publication.
#include "EditDocument.h"
#include "SurfaceController.h"
#include "cwSitePublishSource.h"
#include "dwWebSite.h"
#include "wEditMain.h"
#include "wPublish.h"
#include "wSiteContents.h"

void TfrmEditMain::publishSite()
{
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
