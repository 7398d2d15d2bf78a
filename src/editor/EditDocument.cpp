#include "EditDocument.h"

#include "SiteCommands.h"

#include "cwHistoryManager.h"
#include "dwWebSite.h"
#include "gwErrors.h"
#include "gwMessages.h"

#include <QFileInfo>

namespace {
// History snapshots live in the work folder; a full or vanished disk makes them fail. Such a
// failure must not leave the event handler that ran the command (that would end the program
// without asking to save): it is shown here and the document stays as it is.
template<typename Step> bool RunHistoryStep(Step step)
{
    try {
        step();
        return true;
    } catch (const EQuillError &error) {
        ShowMessageBox(error.message());
        return false;
    }
}
} // namespace

TEditDocument::TEditDocument() = default;
TEditDocument::~TEditDocument() = default;

void TEditDocument::setPage(TXMLWebPage *page)
{
    m_page = page;
    if (m_site && page)
        m_site->SetCurrentPageIndex(page->PageIndex());
}

bool TEditDocument::isModified() const
{
    if (m_modified)
        return true;
    if (!m_site)
        return false;
    for (int k = 0; k < m_site->PageCount(); ++k)
        if (m_site->Pages(k)->History().IsModified())
            return true;
    return false;
}

void TEditDocument::markAllSaved()
{
    m_modified = false;
    if (!m_site)
        return;
    for (int k = 0; k < m_site->PageCount(); ++k)
        m_site->Pages(k)->History().MarkSaved();
}

void TEditDocument::startBlankSite()
{
    closeSite();
    m_site = std::make_unique<TXMLWebSite>();
    m_site->NewSite();
    m_site->SetClassicOutput(false);
    std::unique_ptr<TXMLWebPage> first = m_site->NewPage();
    first->SetName(m_site->NewPageName());
    TXMLWebPage *page = first.get();
    m_site->AddPage(std::move(first));
    RunHistoryStep([page] { page->AddHistory(QStringLiteral("New Page"), 2); });
    m_file.clear();
    markAllSaved();
    setPage(page);
}

int TEditDocument::openSite(const QString &file, bool asTemplate)
{
    auto site = std::make_unique<TXMLWebSite>();
    int result = 0;
    try {
        result = site->LoadFromFile(file);
    } catch (const EQuillError &) {
        return 0; // the site showed its message
    }
    if (result != 1)
        return result;
    closeSite();
    m_site = std::move(site);
    if (asTemplate) {
        m_file.clear();
        m_site->SetSiteName(QStringLiteral("New Site"));
        m_site->SetTemplatePreview(QString());
        // A new site: templates that say nothing (those we ship among them) take the standards
        // output; a template saved from a Classic HTML site keeps its choice.
        if (!m_site->OutputChosen())
            m_site->SetClassicOutput(false);
    } else {
        m_file = file;
        m_site->SetSiteName(QFileInfo(file).completeBaseName());
    }
    markAllSaved();
    setPage(m_site->PageCount() > 0 ? m_site->PageByIndex(0) : nullptr);
    return 1;
}

bool TEditDocument::saveTo(const QString &file)
{
    if (!m_site)
        return false;
    try {
        m_site->SaveToFile(file);
    } catch (const EQuillError &) {
        return false; // "Save Failed! " was shown; the old file is intact
    }
    m_file = file;
    markAllSaved();
    return true;
}

void TEditDocument::closeSite()
{
    m_page = nullptr;
    m_site.reset();
    m_file.clear();
    m_modified = false;
}

bool TEditDocument::recordChange(const QString &caption)
{
    if (!m_page)
        return false;
    // The change is in the document whether or not its step could be kept: still unsaved.
    if (RunHistoryStep([&] { m_page->AddHistory(caption, 2); }))
        return true;
    m_modified = true;
    return false;
}

bool TEditDocument::canUndo() const
{
    return m_page && m_page->History().CanUndo();
}

bool TEditDocument::canRedo() const
{
    return m_page && m_page->History().CanRedo();
}

bool TEditDocument::undo()
{
    if (!canUndo())
        return false;
    const int index = m_page->PageIndex();
    const QString name = m_page->Name();
    // A snapshot that cannot be read leaves the page as it is.
    if (!RunHistoryStep([&] { m_page->History().Undo(*m_page); }))
        return false;
    m_page->ReadComponents();
    m_page->SetPageIndex(index);
    KeepPageNameUnique(*m_site, *m_page, name);
    return true;
}

bool TEditDocument::redo()
{
    if (!canRedo())
        return false;
    const int index = m_page->PageIndex();
    const QString name = m_page->Name();
    if (!RunHistoryStep([&] { m_page->History().Redo(*m_page); }))
        return false;
    m_page->ReadComponents();
    m_page->SetPageIndex(index);
    KeepPageNameUnique(*m_site, *m_page, name);
    return true;
}

void TEditDocument::pageShown()
{
    if (!m_page || !m_page->NotYetShown())
        return;
    RunHistoryStep([&] { m_page->AddHistory(QStringLiteral("Load Page"), 2); });
    m_page->SetNotYetShown(false);
}

QString TEditDocument::caption() const
{
    const QString name
        = m_file.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(m_file).completeBaseName();
    return QStringLiteral("%1 - %2").arg(name, m_page ? m_page->Name() : QString());
}
