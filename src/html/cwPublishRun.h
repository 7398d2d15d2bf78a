#pragma once

#include <QHash>
#include <QString>

class TXMLWebSite;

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
    QString workFolder;      // where previews and slide show picture lists are made

    // The settings of Config.Dat and the program's folders.
    static TPublishSettings FromConfig();
};

// State shared by the writers of one run (an export, a preview, a publish): set by the caller
// before pages are written. Everything runs on one thread, so one current run is enough.
struct TPublishRun
{
    const TXMLWebSite *site = nullptr; // page lookups for page:// links
    QHash<QString, QString> pageFiles;  // lower-case page id -> written file name, see IndexPages
    TPublishSettings settings;
    QString siteStyleText;      // DefaultCssText + CR LF + the site's StyleSheetText
    bool activeContent = false; // a written page holds Flash or media
};

TPublishRun &CurrentPublishRun();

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

// Fills run.site and run.pageFiles for the site, so that links find their pages at once.
void IndexPages(TPublishRun &run, const TXMLWebSite &site);

// "default.css" with the site's text link style sheet after it.
QString SiteStyleText(const TXMLWebSite &site);

// Fills a pattern's %s and %d places in order with the given texts; "%%" gives one "%", any
// other "%" stays as it is.
QString FormatPattern(const QString &pattern, const QStringList &args);
