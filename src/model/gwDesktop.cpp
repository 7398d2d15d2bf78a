/*
 * Keeps one replaceable desktop service object for the whole process and routes the free functions
 * through it. The model never reaches a dialog or launcher directly. The console service starts
 * out installed, and the editor or a test swaps it with SetDesktopServices. Shared behaviour such
 * as mail and root detection lives in the base class. ShowHintOnce combines the service's dialog
 * with the Hint section of the settings file, so a hint is shown until the user turns it off.
 */
#include "gwDesktop.h"

#include "gwConfig.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace {
std::unique_ptr<TDesktopServices> &currentServices()
{
    // Created on the first call and kept for the run, so DesktopServices() has a service even
    // before anything is installed.
    static std::unique_ptr<TDesktopServices> services = std::make_unique<TConsoleDesktopServices>();
    return services;
}
} // namespace

bool TConsoleDesktopServices::BrowseForFolder(const QString &, const QString &, QString &)
{
    return false;
}

bool TDesktopServices::ComposeMailWithAttachment(const QString &file)
{
    // The file is one argument of its own, never read by a shell.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    // Checks that xdg-email is found and the file exists before starting anything; startDetached
    // does not wait for the mail program to finish.
    return !program.isEmpty() && QFileInfo::exists(file)
        && QProcess::startDetached(program, {QStringLiteral("--attach"), file});
}

bool TDesktopServices::RunningAsRoot() const
{
    return geteuid() == 0;
}

bool TConsoleDesktopServices::OpenInBrowser(const QString &target)
{
    // An argument list, never a shell line: the target cannot become a command.
    return !target.isEmpty()
        && QProcess::startDetached(QStringLiteral("xdg-open"), QStringList {target});
}

bool TConsoleDesktopServices::ShowHintDialog(const QString &, bool &dontShowAgain)
{
    dontShowAgain = false;
    return false;
}

TDesktopServices &DesktopServices()
{
    return *currentServices();
}

std::unique_ptr<TDesktopServices> SetDesktopServices(std::unique_ptr<TDesktopServices> services)
{
    std::unique_ptr<TDesktopServices> previous = std::move(currentServices());
    // A null argument installs a fresh console service, so the slot never stays empty after the
    // move above.
    currentServices()
        = services ? std::move(services) : std::make_unique<TConsoleDesktopServices>();
    return previous;
}

bool BrowseForFolder(const QString &title, const QString &startFolder, QString &folder)
{
    return DesktopServices().BrowseForFolder(title, startFolder, folder);
}

bool OpenInBrowser(const QString &target)
{
    return DesktopServices().OpenInBrowser(target);
}

int BrowserMajorVersion()
{
    return 6;
}

QString HintKey(THint)
{
    // THint has a single value, so every hint maps to this one key.
    return QStringLiteral("ShowHtmlHint");
}

QString HintText(THint)
{
    return QStringList {
        QString(),
        QStringLiteral("Use your mouse to drag the HTML Object to position it on your "),
        QStringLiteral("page.  Make sure you resize this HTML Object to the same size"),
        QStringLiteral("as (or larger than) what appears in the browser for this HTML. "),
        QStringLiteral("Otherwise the alignment of other items on this web page will be "),
        QStringLiteral("incorrect when viewed in the browser."),
        QString(),
        QStringLiteral("NOTE: If the snippet of code you are using is non standard or "),
        QStringLiteral("incorrect, Quillmark will not automatically correct it."),
    }
        .join(u'\n');
}

bool ShowHintOnce(THint hint)
{
    const QString section = QStringLiteral("Hint");
    // An absent key reads as true, so a new user sees the hint.
    if (!ConfigIni().ReadBool(section, HintKey(hint), true))
        return false;
    bool dontShowAgain = false;
    // The console service returns false here, so without a real dialog the key is never written.
    if (!DesktopServices().ShowHintDialog(HintText(hint), dontShowAgain))
        return false;
    if (dontShowAgain) {
        ConfigIni().WriteBool(section, HintKey(hint), false);
        // Saved at once, so the choice lasts even if the settings are not saved again before the
        // run ends.
        ConfigIni().Save();
    }
    return true;
}
