#pragma once

#include <QString>

#include <memory>

class TXMLWebPage;
class TXMLWebSite;

// The open site as the editing window works on it: the site, the page shown, the project
// file and the "modified" state. The verbs here change the model only; the window rebuilds
// what shows it. "Modified" follows the page histories' saved steps, so undoing back to the
// saved state is not a change; changes that record no step (page commands, imports) set it
// directly.
class TEditDocument
{
public:
    TEditDocument();
    ~TEditDocument();

    TXMLWebSite *site() const { return m_site.get(); }
    TXMLWebPage *page() const { return m_page; }
    void setPage(TXMLWebPage *page);
    QString currentFile() const { return m_file; }

    bool isModified() const;
    void setModified() { m_modified = true; }

    // A new site with one page "index" and its "New Page" step, in the standards output; not
    // modified, no file.
    void startBlankSite();
    // 1 loaded, 2 a first-version page file (nothing changes), 0 failed (message shown,
    // nothing changes). asTemplate: the site becomes a new, unnamed one, in the standards
    // output unless the template chose Classic HTML.
    int openSite(const QString &file, bool asTemplate);
    // Writes the project; false when it failed (the message was shown, the file on disk is
    // the old one, the site stays open and modified).
    bool saveTo(const QString &file);
    void closeSite();

    // RecordChange: a snapshot of the current page with the caption. A snapshot that cannot be
    // written is reported to the user (never thrown on); the site then counts as modified.
    // False when no step was recorded.
    bool recordChange(const QString &caption);
    bool canUndo() const;
    bool canRedo() const;
    // Restore the previous (next) snapshot of the current page, keeping its display position.
    // False when there is nothing to restore, or when the snapshot cannot be read (reported to
    // the user; the page stays as it is).
    bool undo();
    bool redo();

    // The first showing of a page read from a file: its "Load Page" step.
    void pageShown();

    // The caption "name - page": the file name without folder and extension or "Untitled".
    QString caption() const;

private:
    void markAllSaved();

    std::unique_ptr<TXMLWebSite> m_site;
    TXMLWebPage *m_page = nullptr;
    QString m_file;
    bool m_modified = false;
};
