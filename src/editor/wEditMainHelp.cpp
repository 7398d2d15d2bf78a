// The Help menu: the user guide (HTML pages in the data folder) in a help window of our own,
// and the About box with the program's version and the libraries it is built on.
#include "gwFolders.h"
#include "wEditMain.h"
#include "wWebWindow.h"

#include <curl/curlver.h>
#include <gif_lib.h>
#include <pugixml.hpp>

#include <QFileInfo>
#include <QMessageBox>

// Shows the guide's index page, or a warning naming the expected path when it is missing. The help
// window is made on first use, rooted at the guide's folder, and deletes itself when closed.
void TfrmEditMain::showHelp()
{
    const QString guide = DataFolder() + QStringLiteral("help/index.html");
    if (!QFileInfo::exists(guide)) {
        QMessageBox::warning(this, QStringLiteral("Quillmark Help"),
                             QStringLiteral("The user guide is missing: %1").arg(guide));
        return;
    }
    if (!m_helpWindow) {
        m_helpWindow = new TfrmWebWindow(QFileInfo(guide).absolutePath(), false,
                                         QStringLiteral("Quillmark Help"), this);
        m_helpWindow->setObjectName(QStringLiteral("frmHelp"));
        m_helpWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_helpWindow->showFile(guide);
}

TfrmWebWindow *TfrmEditMain::helpWindow() const
{
    return m_helpWindow;
}

TfrmWebWindow *TfrmEditMain::previewWindow() const
{
    return m_previewWindow;
}

// The Qt version is read at run time with qVersion; the other versions come from the library
// headers at build time. PUGIXML_VERSION is split into major and minor, for example 1140 gives 1
// and 14.
void TfrmEditMain::showAbout()
{
    const QString text
        = QStringLiteral(
              "<h3>Quillmark V2</h3>"
              "<p>Version 2.0</p>"
              "<p>A web site builder for people who do not write HTML.</p>"
              "<p>Built on Qt %1 (Widgets and WebEngine), pugixml %2.%3, giflib %4.%5.%6 and "
              "libcurl %7.</p>"
              "<p>The scripts, button styles, pictures, templates and the user guide that come "
              "with Quillmark were made for it and may be used freely on your sites.</p>")
              .arg(QString::fromLatin1(qVersion()))
              .arg(PUGIXML_VERSION / 1000)
              .arg(PUGIXML_VERSION % 1000 / 10)
              .arg(GIFLIB_MAJOR)
              .arg(GIFLIB_MINOR)
              .arg(GIFLIB_RELEASE)
              .arg(QStringLiteral(LIBCURL_VERSION));
    QMessageBox::about(this, QStringLiteral("About Quillmark V2"), text);
}
