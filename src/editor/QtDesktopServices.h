#pragma once

#include "gwDesktop.h"

// The desktop services of the running program: Qt's folder picker, the user's browser
// through QDesktopServices and the hint dialog, each over the active window.
class TQtDesktopServices : public TDesktopServices
{
public:
    bool BrowseForFolder(const QString &title, const QString &startFolder,
                         QString &folder) override;
    bool OpenInBrowser(const QString &target) override;
    bool ShowHintDialog(const QString &text, bool &dontShowAgain) override;
};
