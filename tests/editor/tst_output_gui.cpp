// Export to Html, Preview in Browser and Send Page by Email from the editor, with the real
// writers: the export goes into the folder picked, counts its pages and names the missing file
// in its report; the preview writes every page into the Preview folder and opens the current
// one; the mail gets the current page as mail.html from the work folder.
#include "../common/RecordingDesktop.h"
#include "../common/ReviewShot.h"
#include "SurfaceProbe.h"

#include "WebSurface.h"
#include "dwWebSite.h"
#include "gwConfig.h"
#include "gwDesktop.h"
#include "gwFolders.h"
#include "gwRenderServices.h"
#include "wEditMain.h"
#include "wWebWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

namespace {

// Runs the script and spins the event loop in 10 ms steps until the callback fires or 20 s pass.
// After a timeout it returns an invalid QVariant, which reads as false or as an empty string.
QVariant RunOnPage(QWebEngineView *view, const QString &script)
{
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    QElapsedTimer waited;
    waited.start();
    while (!done && waited.elapsed() < 20000)
        QTest::qWait(10);
    return result;
}

// This overload lets string literals be passed directly; they are read as Latin-1.
QVariant RunOnPage(QWebEngineView *view, const char *script)
{
    return RunOnPage(view, QString::fromLatin1(script));
}

// The value of a promise the page settles.
QString AwaitOnPage(QWebEngineView *view, const QString &promise)
{
    // The settled value is parked in window.__result and then polled. A promise that never
    // settles, or that resolves to an empty string, therefore yields "" only after the full 20 s,
    // which is why the read scripts below always resolve to a non-empty word.
    RunOnPage(
        view,
        QStringLiteral("window.__result = ''; (%1).then(v => window.__result = v);").arg(promise));
    QString value;
    QElapsedTimer waited;
    waited.start();
    while (value.isEmpty() && waited.elapsed() < 20000) {
        QTest::qWait(10);
        value = RunOnPage(view, QStringLiteral("window.__result")).toString();
    }
    return value;
}

} // namespace

// All the tests share one editor window and one two-page site, both set up in initTestCase. A test
// that changes shared state, such as the desktop services or classic output, restores it before it
// returns.
class TestOutputGui : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    TEditorSettings m_settings;
    std::unique_ptr<TfrmEditMain> m_window;

private slots:
    // The site is written to site.wss and then opened by the editor. Page 0 holds an ellipse,
    // which gives the export a drawn picture. Page 1 holds an image whose gone.png is never
    // created, so the export report has a missing file to name.
    void initTestCase()
    {
        const QString work = PrepareTestHome(m_dir);
        InstallRenderServices();
        TXMLWebSite site;
        site.NewSite();
        site.SetClassicOutput(true); // the tests read the drawn pictures of Classic HTML pages
        for (const char *name : {"index", "news"}) {
            std::unique_ptr<TXMLWebPage> page = site.NewPage();
            page->SetName(QString::fromLatin1(name));
            site.AddPage(std::move(page));
        }
        std::unique_ptr<TXMLWebComponent> oval = site.Pages(0)->NewComponent(ctEllipse);
        oval->SetWidth(80);
        oval->SetHeight(50);
        oval->SetAttr("fillstyle", "5");
        site.Pages(0)->AddComponent(std::move(oval));
        std::unique_ptr<TXMLWebComponent> picture = site.Pages(1)->NewComponent(ctImage);
        picture->SetWidth(40);
        picture->SetHeight(40);
        picture->SetAttr("src", m_dir.filePath("gone.png"));
        picture->SetAttr("previewfile", m_dir.filePath("gone.png"));
        site.Pages(1)->AddComponent(std::move(picture));
        const QString project = m_dir.filePath("site.wss");
        site.SaveToFile(project);

        // The editor window is opened at 1200×900.
        m_window = StartEditor(m_settings, work, project, QSize(1200, 900));
        QVERIFY(m_window);
    }

    void cleanupTestCase()
    {
        // The test waits for the surface to go idle before the window is destroyed, so no
        // rendering is still in flight.
        QVERIFY(WaitSurfaceIdle(m_window->surface()));
        m_window.reset();
        DeleteWorkFolder();
    }

    void exportWritesAndReports()
    {
        const QString out = m_dir.filePath("export");
        QStringList opened;
        // Each test swaps in a recording desktop and restores the previous one afterwards. Here
        // out is handed to it as the folder to return, and opened collects what it is asked to
        // open.
        auto previous = SetDesktopServices(std::make_unique<TRecordingDesktop>(out, opened));
        QString report;
        // trigger() blocks while the report box runs modally, so this timer polls every 50 ms from
        // inside that loop, copies the box text and accepts it.
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                report = box->text();
                box->accept();
            }
        });
        closer.start(50);
        m_window->action(QStringLiteral("actFileExport"))->trigger();
        closer.stop();
        SetDesktopServices(std::move(previous));
        QVERIFY2(QFileInfo::exists(out + "/index.html"), qPrintable(report));
        QVERIFY(QFileInfo::exists(out + "/news.html"));
        QVERIFY2(!QDir(out + "/images").entryList({"*.gif"}).isEmpty(), "the ellipse's picture");
        QVERIFY2(report.startsWith(QLatin1String("2 pages written to")), qPrintable(report));
        QVERIFY2(report.contains(m_dir.filePath("gone.png")), qPrintable(report));
        // The chosen folder is remembered in the config as the export path.
        QCOMPARE(Config().ExportPath, out);
    }

    // Preview in Browser opens the desktop's browser; as root, or when its launcher fails,
    // the page shows in a preview window of our own.
    void previewOpensTheCurrentPage_data()
    {
        // asRoot and launches set how the recording desktop behaves. launched is the number of
        // opens it should record, and ownWindow says whether the editor should fall back to its
        // own preview window.
        QTest::addColumn<bool>("asRoot");
        QTest::addColumn<bool>("launches");
        QTest::addColumn<int>("launched");
        QTest::addColumn<bool>("ownWindow");
        QTest::newRow("the desktop's browser") << false << true << 1 << false;
        QTest::newRow("the launcher fails") << false << false << 1 << true;
        QTest::newRow("as root") << true << true << 0 << true;
    }
    void previewOpensTheCurrentPage()
    {
        QFETCH(bool, asRoot);
        QFETCH(bool, launches);
        QFETCH(bool, ownWindow);
        // A preview window left by an earlier row is deleted, so that previewWindow() afterwards
        // reflects only this row's trigger.
        if (m_window->previewWindow())
            delete m_window->previewWindow();
        QStringList opened;
        auto desktop = std::make_unique<TRecordingDesktop>(QString(), opened);
        desktop->asRoot = asRoot;
        desktop->launches = launches;
        auto previous = SetDesktopServices(std::move(desktop));
        m_window->action(QStringLiteral("actFilePreview"))->trigger();
        SetDesktopServices(std::move(previous));
        // PreviewFolder() already ends with a separator, so the file name is appended directly.
        const QString index = PreviewFolder() + "index.html";
        QTEST(int(opened.size()), "launched");
        if (!opened.isEmpty())
            QCOMPARE(opened, QStringList {index});
        QFile page(index);
        QVERIFY(page.open(QIODevice::ReadOnly));
        // Preview pages use the drawn pictures where they are.
        QVERIFY(page.readAll().contains("file:///"));
        QVERIFY(QFileInfo::exists(PreviewFolder() + "news.html"));
        TfrmWebWindow *preview = m_window->previewWindow();
        QCOMPARE(preview != nullptr, ownWindow);
        if (!ownWindow)
            return;
        QVERIFY(preview->isVisible());
        QWebEngineView *view = preview->view();
        // The page is checked only after its URL and readyState settle, each within 20 s.
        QTRY_COMPARE_WITH_TIMEOUT(view->url(), QUrl::fromLocalFile(index), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(RunOnPage(view, "document.readyState").toString() == "complete",
                                 20000);
        // The ellipse's picture lies in the work folder, outside the preview folder: shown.
        QTRY_VERIFY_WITH_TIMEOUT(
            RunOnPage(view,
                      "document.images.length > 0 && Array.from(document.images)"
                      ".every(i => i.complete && i.naturalWidth > 0)")
                .toBool(),
            20000);
        // Scripts read no file outside the folder, and reach no network address.
        const QString outside = m_dir.filePath("secret.txt");
        // secret.txt is placed in the temporary folder outside the preview folder. Reading it from
        // the page must be refused, while news.html inside the preview folder must read.
        QFile secret(outside);
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("secret");
        secret.close();
        // The request resolves to "read:" plus the body when it loads, and to "refused" on a
        // network error or when open or send throws. %1 is the URL to fetch.
        const QString read = QStringLiteral(
            "new Promise(done => { const r = new XMLHttpRequest();"
            " r.onload = () => done('read:' + r.responseText); r.onerror = () => done('refused');"
            " try { r.open('GET', '%1'); r.send(); } catch (e) { done('refused'); } })");
        QCOMPARE(AwaitOnPage(view, read.arg(QUrl::fromLocalFile(outside).toString())),
                 QStringLiteral("refused"));
        QCOMPARE(AwaitOnPage(
                     view, read.arg(QUrl::fromLocalFile(PreviewFolder() + "news.html").toString()))
                     .left(5),
                 QStringLiteral("read:"));
        // Port 9 on the loopback address stands for any network address, and the request must be
        // refused.
        QCOMPARE(AwaitOnPage(view, read.arg("http://127.0.0.1:9/")), QStringLiteral("refused"));
        SaveReviewShot(preview, QStringLiteral("preview-window"));
        // Links between the site's pages are followed.
        RunOnPage(view, "location.href = 'news.html'");
        QTRY_COMPARE_WITH_TIMEOUT(view->url(), QUrl::fromLocalFile(PreviewFolder() + "news.html"),
                                  20000);
        preview->close();
    }

    // Preview in Browser writes the pages as the site chose in Site Settings.
    void previewFollowsTheSiteChoice_data()
    {
        QTest::addColumn<bool>("classic");
        QTest::addColumn<QByteArray>("doctype");
        QTest::newRow("standards") << false << QByteArray("<!DOCTYPE html>");
        QTest::newRow("classic")
            << true
            << QByteArray("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
    }
    // Classic output is switched for this row only and set back to true right after the trigger,
    // because the other tests read the drawn pictures of Classic HTML pages.
    void previewFollowsTheSiteChoice()
    {
        QFETCH(bool, classic);
        QStringList opened;
        auto previous = SetDesktopServices(std::make_unique<TRecordingDesktop>(QString(), opened));
        m_window->document().site()->SetClassicOutput(classic);
        m_window->action(QStringLiteral("actFilePreview"))->trigger();
        m_window->document().site()->SetClassicOutput(true);
        SetDesktopServices(std::move(previous));
        QCOMPARE(opened, QStringList {PreviewFolder() + "index.html"});
        for (const char *name : {"index.html", "news.html"}) {
            QFile page(PreviewFolder() + name);
            QVERIFY(page.open(QIODevice::ReadOnly));
            // The first line of every written page must be the doctype that this row expects.
            QTEST(page.readLine().trimmed(), "doctype");
        }
    }

    // F1: the user guide in a help window of our own, with links, Back and Find.
    void helpWindow()
    {
        QStringList opened;
        auto previous = SetDesktopServices(std::make_unique<TRecordingDesktop>(QString(), opened));
        m_window->action(QStringLiteral("actContent"))->trigger();
        SetDesktopServices(std::move(previous));
        // Help never goes through the desktop, so nothing is recorded as opened.
        QVERIFY(opened.isEmpty());
        TfrmWebWindow *help = m_window->helpWindow();
        QVERIFY(help && help->isVisible());
        QWebEngineView *view = help->view();
        const QUrl index = QUrl::fromLocalFile(DataFolder() + "help/index.html");
        QTRY_COMPARE_WITH_TIMEOUT(view->url(), index, 20000);
        // The title must end with the help suffix but must not be the bare suffix, which shows
        // that the page's own title has been put in front of it.
        QTRY_VERIFY_WITH_TIMEOUT(help->windowTitle().endsWith("Quillmark Help")
                                     && help->windowTitle() != "Quillmark Help",
                                 20000);
        // A click as the user makes it (the history skips pages left by script alone).
        QTRY_VERIFY_WITH_TIMEOUT(RunOnPage(view, "document.readyState").toString() == "complete",
                                 20000);
        // The centre of the editing.html link is computed in page coordinates and then clicked on
        // the focus proxy, the widget that takes the view's mouse input.
        const QVariantList box = RunOnPage(view,
                                           "(function () { const r = document.querySelector("
                                           "'a[href=\"editing.html\"]').getBoundingClientRect();"
                                           " return [r.x + r.width / 2, r.y + r.height / 2]; })()")
                                     .toList();
        QCOMPARE(box.size(), 2);
        QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {},
                          QPoint(box.at(0).toInt(), box.at(1).toInt()));
        const QUrl editing = QUrl::fromLocalFile(DataFolder() + "help/editing.html");
        QTRY_COMPARE_WITH_TIMEOUT(view->url(), editing, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
            RunOnPage(view, "document.readyState == 'complete' && document.title")
                .toString()
                .startsWith("Placing"),
            20000);
        // The spy is attached before find() is called, so a result that arrives at once is not
        // missed.
        QSignalSpy found(view->page(), &QWebEnginePage::findTextFinished);
        help->find(QStringLiteral("Moving and resizing"));
        QTRY_VERIFY_WITH_TIMEOUT(!found.isEmpty(), 20000);
        SaveReviewShot(help, QStringLiteral("help-window"));
        QVERIFY(found.last().first().value<QWebEngineFindTextResult>().numberOfMatches() > 0);
        // Back and then Forward each have to land on the right page, which holds only if the click
        // went into the history.
        view->pageAction(QWebEnginePage::Back)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(view->url(), index, 20000);
        view->pageAction(QWebEnginePage::Forward)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(view->url(), editing, 20000);
        // F1 again brings the same window back to the contents.
        m_window->action(QStringLiteral("actContent"))->trigger();
        // The second F1 reuses the same window rather than opening a new one.
        QCOMPARE(m_window->helpWindow(), help);
        QTRY_COMPARE_WITH_TIMEOUT(view->url(), index, 20000);
        help->close();
    }

    void emailAttachesThePage()
    {
        QStringList opened;
        auto previous = SetDesktopServices(std::make_unique<TRecordingDesktop>(QString(), opened));
        m_window->action(QStringLiteral("actFileEmailPage"))->trigger();
        SetDesktopServices(std::move(previous));
        QCOMPARE(opened.size(), 1);
        // The recording desktop marks a mail request with a "mail:" prefix; mid(5) strips those
        // five characters, leaving the path of the attached file.
        QVERIFY(opened.first().startsWith(QLatin1String("mail:")));
        const QString mail = opened.first().mid(5);
        QCOMPARE(QFileInfo(mail).fileName(), QStringLiteral("mail.html"));
        QVERIFY(mail.startsWith(WorkFolder()));
        QFile page(mail);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QByteArray text = page.readAll();
        QVERIFY(text.contains("<html") || text.contains("<HTML"));
        QVERIFY(text.contains("file:///"));
    }

    // The view printed into a PDF file: one page, and something drawn on it.
    void printWritesAPdf()
    {
        const QString pdf = m_dir.filePath("printed.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Both pdfinfo and pdftoppm must be on the PATH for this test to run.
        QVERIFY(m_window->printView(printer));
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(30000));
        const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
        // pdfinfo prints a line such as "Pages:          1", and the pattern allows any whitespace
        // after the colon.
        QVERIFY2(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")).match(infoText).hasMatch(),
                 qPrintable(infoText));
        // With -singlefile, pdftoppm writes raster + ".png" at 30 dpi, which keeps the pixel loop
        // below short.
        const QString raster = m_dir.filePath("printed");
        QCOMPARE(
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"),
                               QStringLiteral("-singlefile"), pdf, raster}),
            0);
        const QImage page(raster + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        // A pixel counts as inked when its grey level is below 200 on a 0–255 scale. More than 20
        // such pixels shows that something was drawn rather than a blank page.
        int inked = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                inked += qGray(page.pixel(x, y)) < 200;
        QVERIFY2(inked > 20, qPrintable(QString::number(inked)));
    }

    // "&Print..." shows the preview with the view's pages in it.
    void printShowsAPreview()
    {
        // pages stays -1 if the dialog never appears, and the comparison below then fails.
        int pages = -1;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // The preview is laid out after the dialog appears, so the timer keeps polling until
            // the widget reports pages before it records them and closes the dialog.
            if (auto *view = dialog->findChild<QPrintPreviewWidget *>();
                view && view->pageCount() > 0) {
                pages = view->pageCount();
                dialog->reject();
            }
        });
        closer.start(100);
        m_window->action(QStringLiteral("actFilePrint"))->trigger();
        QCOMPARE(pages, 1);
    }
};

QTEST_MAIN(TestOutputGui)
#include "tst_output_gui.moc"
