#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TEditDocument;
class TXMLWebPage;
class TXMLWebSite;

// The outcome of an in-place rename: whether the record took the new text, and the text the
// tree node shows afterwards (the new name, or the old one given back).
struct TNameEdit
{
    bool accepted = false;
    QString text;
};

// "The new %s name you selected is already in use." with "page" or "component".
QString NameInUseMessage(const QString &what);
// The two-line message for a page name with a character that cannot be in a file name.
QString InvalidPageNameMessage();

// After an undo or redo the page may carry a name from its snapshot that another page took
// in the meantime; two pages of one name would be written into one file. The page then keeps
// the name it had before the step (or the first free "name" + number). True when it did.
bool KeepPageNameUnique(TXMLWebSite &site, TXMLWebPage &page, const QString &nameBefore);

// The outcome of importing one first-version page file.
struct TPageImport
{
    int index = -1; // display position of the page that took it; -1 when it failed
    bool added = false; // a new page (false: the site's empty "index" page was filled)
    QStringList lostTexts; // ids of elements whose text could not be read
    bool released = false; // the page shown was let go to be filled: show it again
};

// The page commands of the pages panel and the "&Page" menu on the open site. Pages are
// addressed by their display position (`pageindex`), which is also their node's place under
// the tree's root. The commands change the model and say which node to select next; the
// window selects it, which shows that page.
class TPageCommands
{
public:
    explicit TPageCommands(TEditDocument &document);

    // Runs before a page record is freed: whoever shows it lets it go.
    std::function<void()> releasePage;

    // Page names in display order.
    QStringList pageNames() const;
    TXMLWebPage *pageAt(int index) const;
    int pageCount() const;
    // Display position of the page shown, -1 when none.
    int currentIndex() const;

    // "&Add New Page": a new page named by the site, with its own "New Page" step, appended.
    // Returns its display position.
    int addPage();
    // "&Clone Page": a copy of the page shown with its own "Clone Page" step; -1 when no page
    // is shown.
    int clonePage();
    // Remove Page is possible while a page is shown and the site has two pages or more.
    bool canRemove() const;
    // Asks first (warning, OK and Cancel). Returns the position of the node to select next,
    // or -1 when nothing was removed. The page shown becomes none.
    int removePage(int index);
    // Swap with the neighbour; returns the neighbour's position (the node to select, which
    // now names the moved page) or -1 at either end.
    int moveUp(int index);
    int moveDown(int index);
    // Sorts by name (character codes) and renumbers. Returns the position of the page named
    // selectedName afterwards (-1 when none).
    int sortPages(const QString &selectedName);
    // The rename rules of the pages tree: blanks give the old name back, forbidden characters
    // and names of other pages are refused with their message.
    TNameEdit renamePage(int index, const QString &text);
    // Imports a first-version page file named N: into the site's page "index" when N is
    // "index" and that page is still empty, otherwise into a new page named N, or N2, N3, ...
    // when a page of that name exists. Its pictures go to the user's Import/N folder. A failed
    // import leaves the site as it was. Runs releasePage first when the page shown is filled.
    TPageImport importV1Page(const QString &file);

private:
    TXMLWebSite *site() const;

    TEditDocument &m_doc;
};
