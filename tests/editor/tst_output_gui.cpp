// Export to Html, Preview in Browser and Send Page by Email from the editor, with the real
// writers: the export goes into the folder picked, counts its pages and names the missing file
// in its report; the preview writes every page into the Preview folder and opens the current
// one; the mail gets the current page as mail.html from the work folder.
#include "../common/RecordingDesktop.h"
#include "SurfaceProbe.h"

#include "WebSurface.h"
#include "dwWebSite.h"
#include "gwConfig.h"
#include "gwDesktop.h"
#include "gwFolders.h"
#include "gwRenderServices.h"
#include "wEditMain.h"

#include <QApplication>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestOutputGui : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    TEditorSettings m_settings;
    std::unique_ptr<TfrmEditMain> m_window;

private slots:
    void initTestCase()
    {
        const QString work = PrepareTestHome(m_dir);
        InstallRenderServices();
        TXMLWebSite site;
        site.NewSite();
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

        m_window = StartEditor(m_settings, work, project, QSize(1200, 900));
        QVERIFY(m_window);
    }

    void cleanupTestCase()
    {
        QVERIFY(WaitSurfaceIdle(m_window->surface()));
        m_window.reset();
        DeleteWorkFolder();
    }

    void exportWritesAndReports()
    {
        const QString out = m_dir.filePath("export");
        QStringList opened;
        auto previous = SetDesktopServices(std::make_unique<TRecordingDesktop>(out, opened));
        QString report;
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
        QCOMPARE(Config().ExportPath, out);
    }

    void previewOpensTheCurrentPage()
    {
        QStringList opened;
        auto previous = SetDesktopServices(std::make_unique<TRecordingDesktop>(QString(), opened));
        m_window->action(QStringLiteral("actFilePreview"))->trigger();
        SetDesktopServices(std::move(previous));
        QCOMPARE(opened, QStringList {PreviewFolder() + "index.html"});
        QFile page(opened.first());
        QVERIFY(page.open(QIODevice::ReadOnly));
        // Preview pages use the drawn pictures where they are.
        QVERIFY(page.readAll().contains("file:///"));
        QVERIFY(QFileInfo::exists(PreviewFolder() + "news.html"));
    }

    void emailAttachesThePage()
    {
        QStringList opened;
        auto previous = SetDesktopServices(std::make_unique<TRecordingDesktop>(QString(), opened));
        m_window->action(QStringLiteral("actFileEmailPage"))->trigger();
        SetDesktopServices(std::move(previous));
        QCOMPARE(opened.size(), 1);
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
        QVERIFY(m_window->printView(printer));
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(30000));
        const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")).match(infoText).hasMatch(),
                 qPrintable(infoText));
        const QString raster = m_dir.filePath("printed");
        QCOMPARE(
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"),
                               QStringLiteral("-singlefile"), pdf, raster}),
            0);
        const QImage page(raster + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        int inked = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                inked += qGray(page.pixel(x, y)) < 200;
        QVERIFY2(inked > 20, qPrintable(QString::number(inked)));
    }

    // "&Print..." shows the preview with the view's pages in it.
    void printShowsAPreview()
    {
        int pages = -1;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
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
