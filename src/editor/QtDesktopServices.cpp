/*
 * Carries out the desktop requests of TDesktopServices with Qt: the folder picker, opening a file
 * or address in the system's handler, and the hint dialog, each parented to the active window so
 * that it shows over it.
 */
#include "QtDesktopServices.h"

#include "wHint.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

bool TQtDesktopServices::BrowseForFolder(const QString &title, const QString &startFolder,
                                         QString &folder)
{
    const QString chosen = QFileDialog::getExistingDirectory(
        QApplication::activeWindow(), title, startFolder, QFileDialog::ShowDirsOnly);
    // The dialog gives an empty string when cancelled, so folder keeps whatever it held before.
    if (chosen.isEmpty())
        return false;
    folder = chosen;
    return true;
}

bool TQtDesktopServices::OpenInBrowser(const QString &target)
{
    if (target.isEmpty())
        return false;
    // A path that exists is a file; anything else is taken as an address.
    const QUrl url = QFileInfo::exists(target)
        ? QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath())
        : QUrl(target);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool TQtDesktopServices::ShowHintDialog(const QString &text, bool &dontShowAgain)
{
    TfrmHint dialog(text, QApplication::activeWindow());
    dialog.exec();
    dontShowAgain = dialog.dontShowAgain();
    return true;
}
