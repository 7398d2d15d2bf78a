#pragma once

// What the model asks of the desktop besides message boxes: the folder picker, opening a page
// in the browser and the one-time hint dialog. The editor installs a Qt implementation; the
// command-line program and the tests keep the console one (or a recording fake).

#include <QString>

#include <memory>

class TDesktopServices
{
public:
    virtual ~TDesktopServices() = default;
    // The folder picker preselecting startFolder; false when cancelled or not available.
    virtual bool BrowseForFolder(const QString &title, const QString &startFolder, QString &folder)
        = 0;
    // Opens target (a file path or an address) in the user's browser; false when nothing
    // could be started.
    virtual bool OpenInBrowser(const QString &target) = 0;
    // The modal dialog titled "Hint" with text, the check box "Don't show this message again"
    // and an OK button. Returns false when no dialog can be shown; otherwise true, with
    // dontShowAgain telling whether the box was ticked.
    virtual bool ShowHintDialog(const QString &text, bool &dontShowAgain) = 0;
    // A new message of the user's mail program with file attached, empty subject and no
    // recipient (xdg-email). False when no mail program could be started.
    virtual bool ComposeMailWithAttachment(const QString &file);
    // Whether the program runs as root, where the desktop's browser refuses to start (and its
    // launcher may still report success).
    virtual bool RunningAsRoot() const;
};

// No folder picker and no hint dialog; opens the browser with xdg-open.
class TConsoleDesktopServices : public TDesktopServices
{
public:
    bool BrowseForFolder(const QString &title, const QString &startFolder,
                         QString &folder) override;
    bool OpenInBrowser(const QString &target) override;
    bool ShowHintDialog(const QString &text, bool &dontShowAgain) override;
};

// The service in use; the console one until another is installed. Installing returns the
// previous one so that tests can restore it.
TDesktopServices &DesktopServices();
std::unique_ptr<TDesktopServices> SetDesktopServices(std::unique_ptr<TDesktopServices> services);

bool BrowseForFolder(const QString &title, const QString &startFolder, QString &folder);
bool OpenInBrowser(const QString &target);
// The rendering engine here is always recent enough.
int BrowserMajorVersion();

// ---- The one-time hint ---------------------------------------------------------------------

enum class THint { HtmlCode };
// The hint's key in section Hint of Config.Dat ("ShowHtmlHint").
QString HintKey(THint hint);
// The hint's text as its dialog shows it.
QString HintText(THint hint);
// Reads the hint's key in Config.Dat (default true); when true shows the hint dialog and, when
// the user ticked "Don't show this message again", writes the key false and saves the file.
// Returns whether the dialog was shown.
bool ShowHintOnce(THint hint);
