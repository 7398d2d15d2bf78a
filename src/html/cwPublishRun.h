#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class TXMLWebSite;
class TXMLWebPage;

// Settings the writers read (sections General, Export and Publish of Config.Dat) and the folders
// they take files from. Folder paths end with '/'.
struct TPublishSettings
{
    QString subDir = QStringLiteral("images");
    QString dlSubDir = QStringLiteral("files");
    QString defaultExt = QStringLiteral(".html");
    QString slideShowName = QStringLiteral("bcastr31.swf");
    bool enableIEAcFix = true;
    QString componentFolder; // the program's Component/ folder
    QString workFolder; // where previews and slide show picture lists are made

    // The settings of Config.Dat and the program's folders.
    static TPublishSettings FromConfig();
};

// Which page writer a run uses. Site follows the site's own choice (`output` on the site
// element: "classic" gives Classic HTML, anything else the standards output).
enum class TPageOutput { Site, Classic, Standards };

// State shared by the writers of one run (an export, a preview, a publish): set by the caller
// before pages are written. Everything runs on one thread, so one current run is enough.
struct TPublishRun
{
    const TXMLWebSite *site = nullptr; // page lookups for page:// links
    QHash<QString, QString> pageFiles; // lower-case page id -> written file name, see IndexPages
    QHash<const TXMLWebPage *, QString> pageOutput; // page -> the file name it is written under
    QStringList renamedPages; // "name -> file name" of pages whose own file name was taken
    TPublishSettings settings;
    QString siteStyleText; // DefaultCssText + CR LF + the site's StyleSheetText
    bool activeContent = false; // a written page holds Flash or media
    // Files the site check names private (hidden or system folders): an export copies them
    // with the mode of their source and names them in its report.
    QStringList privateFiles;
    TPageOutput output = TPageOutput::Site; // a caller's override of the site's choice
};

TPublishRun &CurrentPublishRun();

// The writer the current run uses for its pages: its own override, else the choice of its site;
// the standards output when neither says.
TPageOutput RunPageOutput();

// Makes run the current one for the lifetime of the scope and restores the previous after.
class TPublishRunScope
{
public:
    explicit TPublishRunScope(const TPublishRun &run);
    ~TPublishRunScope();
    TPublishRunScope(const TPublishRunScope &) = delete;
    TPublishRunScope &operator=(const TPublishRunScope &) = delete;

private:
    TPublishRun m_previous;
};

// A file of the component folder ("default.css", "JavaScripts/rollimg.js") as text; a missing
// or unreadable file raises EQuillError naming it. Cached for the process: the files are data
// that ship with the program.
QString ComponentText(const QString &relativePath);

// The file `name` (one clean component, ConfinedPath) in the current run's work folder, where
// the writers make text pictures and slide show lists; empty when the run has no work folder.
QString RunWorkFile(const QString &name);

// Fills run.site, run.pageFiles and run.pageOutput for the site, so that links find their pages
// at once. Every page gets its own file name: its name and extension as one clean component,
// numbered on (page1.html, page2.html) when an earlier page in list order has the same name up
// to letter case, "page" standing in for an empty name; links to a page name the file it is
// really written under.
void IndexPages(TPublishRun &run, const TXMLWebSite &site);

// "default.css" with the site's text link style sheet after it.
QString SiteStyleText(const TXMLWebSite &site);

// Fills a pattern's %s and %d places in order with the given texts; "%%" gives one "%", any
// other "%" stays as it is.
QString FormatPattern(const QString &pattern, const QStringList &args);
