// A text element edited from the real editing surface: a double click opens the registered
// text editor window, and what is typed there lands in the element, the history and the view;
// reopened, the text is there to be edited again, then written as HTML and as a picture.
#include "../editor/SurfaceProbe.h"
#include "WebSurface.h"
#include "cwHistoryManager.h"
#include "cwRichServices.h"
#include "dwWebPage.h"
#include "gwFolders.h"
#include "wEditMain.h"
#include "wEditorText.h"
#include "wEditorTextView.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

class TestTextEditSurface : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    TEditorSettings m_settings;
    std::unique_ptr<TfrmEditorText> m_editor;
    std::unique_ptr<TfrmEditMain> m_window;
    QString m_seen; // the text the editor showed when it opened
    std::uint32_t m_seenColour = 0;

    TWebSurface &surface() { return m_window->surface(); }
    QWidget *proxy() { return surface().focusProxy(); }
    TXMLWebPage *page() { return m_window->document().page(); }
    TXMLWebComponent *element() { return page()->ComponentById(QStringLiteral("t1")); }
    bool waitIdle() { return WaitSurfaceIdle(surface()); }

    // What the surface shows in the element's box.
    QString shownText()
    {
        return EvaluateOnSurface(surface(),
                                 QStringLiteral("document.getElementById('t1').innerText"))
            .toString()
            .simplified();
    }

    // Once the editor window is up (modal, inside the double click), notes what it shows,
    // types append at the end and presses OK, or Cancel when append is empty.
    void whenEditorOpens(const QString &append)
    {
        m_seen.clear();
        auto *timer = new QTimer(this);
        timer->setInterval(20);
        connect(timer, &QTimer::timeout, this, [this, timer, append] {
            if (QApplication::activeModalWidget() != m_editor.get())
                return;
            timer->stop();
            timer->deleteLater();
            m_seen = m_editor->Rich().document()->toPlainText();
            m_seenColour = m_editor->Rich().styles().text(0).colour;
            if (append.isEmpty()) {
                m_editor->btnCancel->click();
                return;
            }
            QTextCursor c = m_editor->Editor()->textCursor();
            c.movePosition(QTextCursor::End);
            m_editor->Editor()->setTextCursor(c);
            QTest::keyClicks(m_editor->Editor(), append);
            m_editor->btnOK->click();
        });
        timer->start();
    }

    void doubleClickText()
    {
        QTest::mouseClick(proxy(), Qt::LeftButton, {}, QPoint(150, 130));
        QTest::mouseDClick(proxy(), Qt::LeftButton, {}, QPoint(150, 130));
    }

    QString lastCaption() { return LastStepCaption(*page()); }

private slots:
    void initTestCase()
    {
        const QString work = PrepareTestHome(m_dir);
        // A site with one text element as the insert command makes it: cached words only.
        const QString file = QDir(m_dir.path()).filePath("text.wss");
        {
            TEditDocument doc;
            doc.startBlankSite();
            doc.page()->SetAttr("textcolor", "#123456");
            auto e = doc.page()->NewComponent(ctText);
            e->SetId(QStringLiteral("t1"));
            e->SetLeft(100);
            e->SetTop(100);
            e->SetWidth(300);
            e->SetHeight(100);
            e->SetAttr("html", "Double click to edit text");
            doc.page()->AddComponent(std::move(e));
            auto m = doc.page()->NewComponent(ctMarquee);
            m->SetId(QStringLiteral("m1"));
            m->SetLeft(500);
            m->SetTop(100);
            m->SetWidth(200);
            m->SetHeight(60);
            m->SetAttr("html", "Double click to edit text");
            doc.page()->AddComponent(std::move(m));
            QVERIFY(doc.saveTo(file));
        }
        m_editor = std::make_unique<TfrmEditorText>();
        SetTextEditor(m_editor.get());
        m_window = std::make_unique<TfrmEditMain>(m_settings, work);
        QSignalSpy loaded(m_window.get(), &TfrmEditMain::pageViewLoaded);
        m_window->startWith(file);
        m_window->resize(1000, 700);
        m_window->show();
        QVERIFY(loaded.wait(30000) || loaded.count() > 0);
        QVERIFY(waitIdle());
        QVERIFY(proxy() != nullptr);
    }
    void cleanupTestCase()
    {
        // The view settles before the window goes, as the program's close does.
        QVERIFY(waitIdle());
        m_window.reset();
        SetTextEditor(nullptr);
        m_editor.reset();
        DeleteWorkFolder();
    }

    void cancelChangesNothing()
    {
        const int steps = page()->History().Count();
        whenEditorOpens(QString());
        doubleClickText();
        QCOMPARE(m_seen, QString()); // the placeholder is not a text
        QCOMPARE(page()->History().Count(), steps);
        QCOMPARE(element()->RichData(), QString());
        QCOMPARE(shownText(), QStringLiteral("Double click to edit text"));
    }

    void editTwiceWithoutLoss()
    {
        const int steps = page()->History().Count();
        whenEditorOpens(QStringLiteral("Hello"));
        doubleClickText();
        QCOMPARE(m_seen, QString());
        QCOMPARE(m_seenColour, 0x00563412u); // the page's text colour
        QCOMPARE(page()->History().Count(), steps + 1);
        QCOMPARE(lastCaption(), QStringLiteral("Edit Component"));
        QVERIFY(TRichText::isStoredFormat(FromBase64Lines(element()->RichData())));
        QVERIFY(element()->HtmlCode().contains(QStringLiteral("Hello")));
        QVERIFY(!element()->HtmlCode().contains(QStringLiteral("Double click")));
        QCOMPARE(shownText(), QStringLiteral("Hello"));

        // Reopened from the stored document, edited again.
        whenEditorOpens(QStringLiteral(" again"));
        doubleClickText();
        QCOMPARE(m_seen, QStringLiteral("Hello"));
        QCOMPARE(page()->History().Count(), steps + 2);
        QCOMPARE(shownText(), QStringLiteral("Hello again"));
        TRichText stored;
        QVERIFY(LoadText(stored, *element()));
        QCOMPARE(stored.document()->toPlainText(),
                 QStringLiteral("Hello again"));
        QVERIFY(element()->ExportHtml().startsWith(QStringLiteral("<div class=\"qrxd\">")));
        QVERIFY(element()->ExportHtml().contains(QStringLiteral("Hello again")));
        const QString picture = QDir(m_dir.path()).filePath("t1.gif");
        TRichTextServicesImpl services;
        QVERIFY(services.RenderTextPicture(*element(), picture));
        QCOMPARE(QImage(picture).size(), QSize(300, 100));

        // One step back is the first edit, in the model and on the surface.
        m_window->action(QStringLiteral("actUndo"))->trigger();
        QVERIFY(element()->HtmlCode().contains(QStringLiteral("Hello")));
        QVERIFY(!element()->HtmlCode().contains(QStringLiteral("again")));
        QCOMPARE(shownText(), QStringLiteral("Hello"));
    }

    // Enter on the selected element opens the editor as the double click does.
    void enterEdits()
    {
        const int current = page()->History().Current();
        QTest::mouseClick(proxy(), Qt::LeftButton, {}, QPoint(150, 130));
        QCOMPARE(m_window->controller().selection().selected().first().Id, QStringLiteral("t1"));
        whenEditorOpens(QStringLiteral(" by key"));
        QTest::keyClick(proxy(), Qt::Key_Return);
        QCOMPARE(m_seen, QStringLiteral("Hello"));
        QCOMPARE(page()->History().Current(), current + 1);
        QCOMPARE(lastCaption(), QStringLiteral("Edit Component"));
        QCOMPARE(shownText(), QStringLiteral("Hello by key"));
    }

    // A marquee is written in the same editor.
    void marqueeEdits()
    {
        const int current = page()->History().Current();
        QTest::mouseClick(proxy(), Qt::LeftButton, {}, QPoint(550, 120));
        whenEditorOpens(QStringLiteral("News"));
        QTest::mouseDClick(proxy(), Qt::LeftButton, {}, QPoint(550, 120));
        QCOMPARE(page()->History().Current(), current + 1);
        TRichText stored;
        QVERIFY(LoadText(stored, *page()->ComponentById(QStringLiteral("m1"))));
        QCOMPARE(stored.document()->toPlainText(), QStringLiteral("News"));
    }
};

QTEST_MAIN(TestTextEditSurface)
#include "tst_textedit_surface.moc"
