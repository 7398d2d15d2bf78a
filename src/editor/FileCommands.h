#pragma once

#include <QString>

#include <functional>

class TEditDocument;

// Shown once when a project written before the standards output is opened.
inline const QString kStandardsOutputNotice
    = QStringLiteral("Pages are now published as standards HTML; Format > Site Settings switches "
                     "back to Classic HTML");

// File pickers as the file commands see them; the window uses Qt's dialogs, tests answer.
class TFileDialogs
{
public:
    virtual ~TFileDialogs() = default;
    // The chosen project file, or empty when cancelled.
    virtual QString openProject(const QString &startFolder) = 0;
    virtual QString saveProject(const QString &startFolder) = 0;
};

// New, Open, Save, Save As and closing a site: the questions, dialogs and remembered folders
// around the document's own verbs. After every change of site, siteChanged runs (the window
// shows the site's first page); a project that was opened or saved goes to addRecent. A
// project that does not say which page output it wants (written before the standards output)
// gets a notice once it shows, and then records the standards output without counting as
// modified.
class TFileCommands
{
public:
    TFileCommands(TEditDocument &document, TFileDialogs &dialogs);

    QString openPath;  // Path/OpenPath
    QString savePath;  // Path/SavePath
    std::function<void()> siteChanged;
    std::function<void()> saved;       // caption and the pages tree's root
    std::function<void()> beforeClose; // empty the panels and the selection
    std::function<void(const QString &)> addRecent;
    // A first-version page file was opened into the new site: import it when the user agrees.
    std::function<void(const QString &)> importV1;

    // CloseSite: false when the user cancelled (or a save on the way failed).
    bool closeSite();
    void newSite();
    void open();
    // Opens file (command line, recent files): closes the current site first.
    bool openFile(const QString &file);
    bool save();
    bool saveAs();
    // Where the save dialog starts: savePath, else the open project's folder, else the user's
    // documents folder.
    QString saveStartFolder() const;
    // New Site from Template: chooseTemplate shows the template list and gives the chosen
    // project file (empty when cancelled). Cancel changes nothing; a chosen template closes
    // the open site (which may ask to save) and opens as a new, untitled site, or leaves a
    // blank site when it cannot be read.
    void newFromTemplate(const std::function<QString()> &chooseTemplate);

private:
    bool saveTo(const QString &file);
    void opened(int result, const QString &file);
    void announceStandardsOutput();

    TEditDocument &m_doc;
    TFileDialogs &m_dialogs;
};
