/*
 * Runs the page-level commands on the open site and builds the messages they share. Commands reach
 * the site and the shown page through the document and check positions with pageAt. The add,
 * clone, remove, move and sort commands change the model, mark the document modified and return
 * the display position to select next, or -1 when nothing changed. releasePage, when set, runs
 * before a page record the view may show is removed or refilled.
 */
#include "SiteCommands.h"

#include "EditDocument.h"
#include "dwWebSite.h"
#include "gwCommonFunc.h"
#include "gwErrors.h"
#include "gwFolders.h"
#include "gwMessages.h"

#include <QFileInfo>

QString NameInUseMessage(const QString &what)
{
    return QStringLiteral("The new %1 name you selected is already in use.").arg(what)
        + QLatin1Char('\n') + QStringLiteral("Please try a different name.");
}

QString InvalidPageNameMessage()
{
    return QStringLiteral("You can not use these character in page name :") + QLatin1Char('\n')
        + QStringLiteral("    \\ / : * ? \" < > |");
}

bool KeepPageNameUnique(TXMLWebSite &site, TXMLWebPage &page, const QString &nameBefore)
{
    // Compares names without regard to case against every page except this one.
    auto takenByOther = [&site, &page](const QString &name) {
        for (int k = 0; k < site.PageCount(); ++k) {
            const TXMLWebPage *other = site.Pages(k);
            if (other != &page && other->Name().compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    if (!takenByOther(page.Name()))
        return false;
    QString name = nameBefore;
    // Tries nameBefore first. If it is empty or also taken, it tries the current name with 2, 3, …
    // appended until one is free; for example, "about" taken elsewhere becomes "about2".
    for (int n = 2; name.isEmpty() || takenByOther(name); ++n)
        name = page.Name() + QString::number(n);
    page.SetName(name);
    return true;
}

TPageCommands::TPageCommands(TEditDocument &document)
    : m_doc(document)
{
}

TXMLWebSite *TPageCommands::site() const
{
    return m_doc.site();
}

int TPageCommands::pageCount() const
{
    return site() ? site()->PageCount() : 0;
}

TXMLWebPage *TPageCommands::pageAt(int index) const
{
    if (!site() || index < 0 || index >= site()->PageCount())
        return nullptr;
    return site()->PageByIndex(index);
}

QStringList TPageCommands::pageNames() const
{
    QStringList names;
    for (int k = 0; k < pageCount(); ++k) {
        const TXMLWebPage *page = pageAt(k);
        names << (page ? page->Name() : QString());
    }
    return names;
}

int TPageCommands::currentIndex() const
{
    return m_doc.page() ? m_doc.page()->PageIndex() : -1;
}

int TPageCommands::addPage()
{
    if (!site())
        return -1;
    std::unique_ptr<TXMLWebPage> page = site()->NewPage();
    page->SetName(site()->NewPageName());
    // The snapshot is made before the page joins the site. If it throws, the unique_ptr frees the
    // page and the site is unchanged.
    try {
        page->AddHistory(QStringLiteral("New Page"), 2);
    } catch (const EQuillError &error) {
        // No snapshot, no page: the site stays as it was, and the user learns why.
        ShowMessageBox(error.message());
        return -1;
    }
    // The position is read before AddPage takes ownership and leaves page empty.
    const int index = page->PageIndex();
    site()->AddPage(std::move(page));
    m_doc.setModified();
    return index;
}

int TPageCommands::clonePage()
{
    if (!site() || !m_doc.page())
        return -1;
    std::unique_ptr<TXMLWebPage> page = site()->ClonePage(m_doc.page());
    page->SetName(site()->NewPageName());
    try {
        page->AddHistory(QStringLiteral("Clone Page"), 2);
    } catch (const EQuillError &error) {
        // No snapshot, no page: the site stays as it was, and the user learns why.
        ShowMessageBox(error.message());
        return -1;
    }
    const int index = page->PageIndex();
    site()->AddPage(std::move(page));
    m_doc.setModified();
    return index;
}

bool TPageCommands::canRemove() const
{
    // Removal needs a shown page and at least two pages, so the site cannot be left with none.
    return m_doc.page() && pageCount() >= 2;
}

int TPageCommands::removePage(int index)
{
    TXMLWebPage *page = pageAt(index);
    if (!canRemove() || !page)
        return -1;
    const QString question = QStringLiteral("Are you sure you want to remove the selected page?  ")
        + QLatin1Char('\n') + QLatin1Char('\n') + QStringLiteral("Warning: this cannot be undone.");
    if (AskMessageBox(question, {TMessageService::Ok, TMessageService::Cancel},
                      TMessageService::Warning)
        != TMessageService::Ok)
        return -1;
    site()->MovePageToEnd(page);
    // The view lets go of the page and the document forgets it before RemovePage, so that nothing
    // is left holding the freed record.
    if (releasePage)
        releasePage();
    m_doc.setPage(nullptr);
    site()->RemovePage(page);
    m_doc.setModified();
    // The node above the removed one is selected next, or the first node when the first page went.
    return index > 0 ? index - 1 : 0;
}

int TPageCommands::moveUp(int index)
{
    TXMLWebPage *page = pageAt(index);
    if (!page || index == 0)
        return -1;
    site()->MovePageUp(page);
    m_doc.setModified();
    return index - 1;
}

int TPageCommands::moveDown(int index)
{
    TXMLWebPage *page = pageAt(index);
    if (!page || index >= pageCount() - 1)
        return -1;
    site()->MovePageDown(page);
    m_doc.setModified();
    return index + 1;
}

int TPageCommands::sortPages(const QString &selectedName)
{
    if (!site())
        return -1;
    site()->SortPagesByName();
    m_doc.setModified();
    const QStringList names = pageNames();
    // indexOf gives -1 when no page carries that name after sorting.
    return int(names.indexOf(selectedName));
}

TNameEdit TPageCommands::renamePage(int index, const QString &text)
{
    TXMLWebPage *page = pageAt(index);
    if (!page)
        return {false, text};
    const QString old = page->Name();
    const QString name = text.trimmed();
    // Whitespace-only text hands back the old name unchanged and without a message.
    if (name.isEmpty())
        return {false, old};
    if (!IsValidFileName(name)) {
        AskMessageBox(InvalidPageNameMessage(), {TMessageService::Ok}, TMessageService::Warning);
        return {false, old};
    }
    // Any other page of that name, not only the first one a search finds.
    bool inUse = false;
    for (int k = 0; k < site()->PageCount() && !inUse; ++k) {
        const TXMLWebPage *other = site()->Pages(k);
        inUse = other != page && other->Name().compare(name, Qt::CaseInsensitive) == 0;
    }
    if (inUse) {
        AskMessageBox(NameInUseMessage(QStringLiteral("page")), {TMessageService::Ok},
                      TMessageService::Warning);
        return {false, old};
    }
    // Resubmitting the same name is accepted but does not mark the document modified.
    if (name != old) {
        page->SetName(name);
        // No history step, but closing must still ask to save the new name.
        m_doc.setModified();
    }
    return {true, name};
}

namespace {

// An "index" page nobody has put anything on yet.
bool IsEmptyIndexPage(const TXMLWebPage &page)
{
    return page.Name() == QLatin1String("index") && page.ComponentCount() == 0
        && page.GetAttr("bgimage").isEmpty() && page.GetAttr("bgsound").isEmpty();
}

} // namespace

TPageImport TPageCommands::importV1Page(const QString &file)
{
    TPageImport result;
    TXMLWebSite *const s = site();
    if (!s)
        return result;
    // The page's name is its file's name: one that a page may have, as the rename rules want.
    const QString base = CleanFileName(QFileInfo(file).completeBaseName());
    const QString folder = ImportFolder() + base;
    TXMLWebPage *target = nullptr;
    std::unique_ptr<TXMLWebPage> fresh;
    // Only an empty page whose name matches the file's name is filled in place. If that page is
    // the one shown, it is released first, and result.released tells the caller to show it again.
    if (TXMLWebPage *same = s->PageByName(base); same && IsEmptyIndexPage(*same)) {
        target = same;
        if (target == m_doc.page() && releasePage) {
            releasePage();
            result.released = true;
        }
    } else {
        QString name = base;
        // Tries base, base2, base3, … until PageByName finds no page of that name.
        for (int n = 2; s->PageByName(name); ++n)
            name = base + QString::number(n);
        fresh = s->NewPage();
        fresh->SetName(name);
        target = fresh.get();
    }
    if (!target->ImportV1Page(file, folder, &result.lostTexts))
        return result; // a new page is dropped; a filled one failed before it changed
    target->SetNotYetShown(true);
    // The position is taken before a fresh page is moved into the site.
    result.index = target->PageIndex();
    if (fresh) {
        s->AddPage(std::move(fresh));
        result.added = true;
    }
    m_doc.setModified();
    return result;
}
