// "&Print..." and "Page Set&up...": the editing view as it shows, printed by the browser engine
// into Qt's printer, with a print preview first; the page setup is kept for the run.
#include "WebSurface.h"
#include "gwConfig.h"
#include "gwDesktop.h"
#include "wEditMain.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <QUrl>

QPrinter &TfrmEditMain::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

namespace {

// Runs a script on the surface and waits for it.
void RunAndWait(TWebSurface &surface, const QString &script)
{
    QEventLoop loop;
    // The answer may come after the time-out, when the loop is gone.
    surface.evaluate(script, [guard = QPointer<QEventLoop>(&loop)](const QVariant &) {
        if (guard)
            guard->quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
}

// The scroll extender keeps the view scrollable far below the page; moved to the top while
// printing, it adds no empty pages; afterwards it goes back to where the view put it.
void RaiseExtender(TWebSurface &surface, bool raised)
{
    RunAndWait(surface,
               raised
                   ? QStringLiteral("(function(){var e=document.getElementById('qmScrollExtender');"
                                    "if(e){e.dataset.top=e.style.top;e.style.top='1px';}"
                                    "return 0;})()")
                   : QStringLiteral("(function(){var e=document.getElementById('qmScrollExtender');"
                                    "if(e&&e.dataset.top)e.style.top=e.dataset.top;return 0;})()"));
}

} // namespace

bool TfrmEditMain::printView(QPrinter &target)
{
    RaiseExtender(*m_surface, true);
    // The engine prints asynchronously; the preview and the caller need the pages now.
    QEventLoop loop;
    bool ok = false;
    const auto done = connect(m_surface, &QWebEngineView::printFinished, &loop, [&](bool success) {
        ok = success;
        loop.quit();
    });
    QTimer::singleShot(0, m_surface, [this, &target] { m_surface->print(&target); });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(120000);
    loop.exec();
    disconnect(done);
    RaiseExtender(*m_surface, false);
    return ok;
}

void TfrmEditMain::printPage()
{
    if (!m_doc.page())
        return;
    m_controller->cancelGesture();
    QPrintPreviewDialog preview(&printer(), this);
    preview.setWindowTitle(QStringLiteral("Print Preview"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *target) { printView(*target); });
    preview.exec(); // its Print button asks for the printer (or a PDF file) and prints
}

void TfrmEditMain::pageSetup()
{
    QPageSetupDialog dialog(&printer(), this);
    dialog.exec();
}

void TfrmEditMain::openHomePage()
{
    // The address is a setting (Help/HomePage), so a distributor can point it at their page.
    const QString address
        = ConfigIni().ReadString(QStringLiteral("Help"), QStringLiteral("HomePage"), QString());
    const QUrl url(address);
    if (address.isEmpty() || !url.isValid()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        // No web address of ours is set: the guide that came with the program is its home.
        showHelp();
        return;
    }
    if (!DesktopServices().OpenInBrowser(address))
        QMessageBox::warning(this, QStringLiteral("Quillmark Home Page"),
                             QStringLiteral("No web browser could be started for %1").arg(address));
}
