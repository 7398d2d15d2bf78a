// A text element edited from the real editing surface: a double click opens the registered
// text editor window, and what is typed there lands in the element, the history and the view;
// reopened, the text is there to be edited again, then written as HTML and as a picture.
// Texts follow the page's text colour on the surface, and a table made with its editor stands
// on the page through undo and redo.
#include "../common/ReviewShot.h"
#include "../editor/SurfaceProbe.h"
#include "WebSurface.h"
#include "cwHistoryManager.h"
#include "cwRichServices.h"
#include "dwWebPage.h"
#include "gwFolders.h"
#include "wDialogKit.h"
#include "wEditMain.h"
#include "wEditorBody.h"
#include "wEditorTable.h"
#include "wEditorText.h"
#include "wEditorTextView.h"
#include "wTableDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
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

    // What the surface shows in the element's box. textContent, not innerText: a box far
    // from sight, or one not drawn yet, is left out of layout and innerText leaves out what it
    // holds.
    QString shownText()
    {
        return EvaluateOnSurface(surface(),
                                 QStringLiteral("document.getElementById('t1').textContent"))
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
            // A stored text with words in the base colour and a run of its own colour, and a
            // text cached by an older version whose HTML names the page colour of its day.
            auto own = doc.page()->NewComponent(ctText);
            own->SetId(QStringLiteral("t2"));
            own->SetLeft(100);
            own->SetTop(300);
            own->SetWidth(300);
            own->SetHeight(60);
            {
                TRichText t;
                t.setDefaultTextColour(0x00563412);
                QTextCursor c(t.document());
                c.insertText(QStringLiteral("plain words mine"));
                c.setPosition(12);
                c.setPosition(16, QTextCursor::KeepAnchor);
                TConversionArgs red;
                red.colour = 0x0000FF;
                t.convertSelection(c, ConvColour, red);
                t.document()->setModified(true);
                QVERIFY(StoreText(t, *own));
            }
            doc.page()->AddComponent(std::move(own));
            auto old = doc.page()->NewComponent(ctText);
            old->SetId(QStringLiteral("t3"));
            old->SetLeft(500);
            old->SetTop(300);
            old->SetWidth(300);
            old->SetHeight(60);
            old->SetAttr("html",
                         "<FONT style=\"font-size:13px\" color=\"#654321\" "
                         "face=\"Arial\"><div>older words</div>\r\n</FONT>");
            doc.page()->AddComponent(std::move(old));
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
        QCOMPARE(stored.document()->toPlainText(), QStringLiteral("Hello again"));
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

    // Text without a colour of its own follows the page's text colour on the surface, in
    // texts edited in this session (t1), stored before (t2) and cached by older versions (t3);
    // a run with its own colour keeps it. Page Properties changes the colour, undo brings the
    // old one back.
    void pageTextColourReachesTexts()
    {
        auto colourOf = [this](const QString &id, const QString &word) {
            return EvaluateOnSurface(
                       surface(),
                       QStringLiteral(
                           "(function () { var box = document.getElementById('%1');"
                           " var w = document.createTreeWalker(box, NodeFilter.SHOW_TEXT), n;"
                           " while ((n = w.nextNode())) if (n.data.indexOf('%2') >= 0)"
                           "   return getComputedStyle(n.parentElement).color;"
                           " return 'missing'; })()")
                           .arg(id, word))
                .toString();
        };
        const QString pageColour = QStringLiteral("rgb(18, 52, 86)"); // #123456
        const QString red = QStringLiteral("rgb(255, 0, 0)");
        QCOMPARE(colourOf("t1", "Hello"), pageColour);
        QCOMPARE(colourOf("t2", "plain"), pageColour);
        QCOMPARE(colourOf("t2", "mine"), red);
        QCOMPARE(colourOf("t3", "older"), pageColour);

        SetPagePropertyAnswer([](TfrmEditorBody &d) {
            for (QLabel *label : d.findChildren<QLabel *>())
                if (label->text() == QStringLiteral("Default Text: "))
                    if (auto *button = qobject_cast<TColorButton *>(label->buddy())) {
                        button->setColour(RGBColor(0, 128, 0));
                        return true;
                    }
            return false;
        });
        m_window->action(QStringLiteral("actPageProperty"))->trigger();
        SetPagePropertyAnswer({});
        QCOMPARE(page()->GetAttr("textcolor"), QStringLiteral("#008000"));
        QCOMPARE(lastCaption(), QStringLiteral("Edit Body Property"));
        const QString green = QStringLiteral("rgb(0, 128, 0)");
        QCOMPARE(colourOf("t1", "Hello"), green);
        QCOMPARE(colourOf("t2", "plain"), green);
        QCOMPARE(colourOf("t2", "mine"), red);
        QCOMPARE(colourOf("t3", "older"), green);

        m_window->action(QStringLiteral("actUndo"))->trigger();
        QCOMPARE(page()->GetAttr("textcolor"), QStringLiteral("#123456"));
        QCOMPARE(colourOf("t1", "Hello"), pageColour);
        QCOMPARE(colourOf("t2", "plain"), pageColour);
        QCOMPARE(colourOf("t2", "mine"), red);
        QCOMPARE(colourOf("t3", "older"), pageColour);
        m_window->action(QStringLiteral("actRedo"))->trigger();
        QCOMPARE(colourOf("t2", "plain"), green);
        QCOMPARE(colourOf("t3", "older"), green);
    }

    // A long text grows its box in the same step as the edit: nothing is cut off on the page;
    // undo gives the box its height back.
    void longTextGrowsTheBox()
    {
        TXMLWebComponent *t2 = page()->ComponentById(QStringLiteral("t2"));
        const int height = t2->Height();
        const int steps = page()->History().Current();
        auto *timer = new QTimer(this);
        timer->setInterval(20);
        connect(timer, &QTimer::timeout, this, [this, timer] {
            if (QApplication::activeModalWidget() != m_editor.get())
                return;
            timer->stop();
            timer->deleteLater();
            QTextCursor c = m_editor->Editor()->textCursor();
            c.movePosition(QTextCursor::End);
            for (int i = 0; i < 10; ++i)
                c.insertText(QStringLiteral("\nanother line of the heading"));
            m_editor->btnOK->click();
        });
        timer->start();
        QTest::mouseClick(proxy(), Qt::LeftButton, {}, QPoint(150, 320));
        QTest::mouseDClick(proxy(), Qt::LeftButton, {}, QPoint(150, 320));
        t2 = page()->ComponentById(QStringLiteral("t2"));
        QCOMPARE(page()->History().Current(), steps + 1);
        QCOMPARE(lastCaption(), QStringLiteral("Edit Component"));
        QVERIFY(t2->Height() > height);
        QCOMPARE(t2->Height(), TextFitHeight(*t2));
        const QString clipped = QStringLiteral(
            "(function () { var box = document.getElementById('t2');"
            " return box.offsetHeight + '|' + (box.scrollHeight <= box.clientHeight); })()");
        QCOMPARE(EvaluateOnSurface(surface(), clipped).toString(),
                 QStringLiteral("%1|true").arg(t2->Height()));
        m_window->action(QStringLiteral("actUndo"))->trigger();
        QCOMPARE(page()->ComponentById(QStringLiteral("t2"))->Height(), height);
    }

    // A table made with "T&able...": typed into, confirmed, shown on the page with its
    // cells; undo takes it off the page and redo brings it back.
    void tableOnThePage()
    {
        SetTableDialogAnswer([](QDialog &d) {
            if (auto *ask = qobject_cast<TfrmTableNew *>(&d)) {
                ask->edtRows->setValue(2);
                ask->edtColumns->setValue(2);
                return true;
            }
            auto *editor = qobject_cast<TfrmEditorTable *>(&d);
            if (!editor || !editor->Editor()->textCursor().currentTable())
                return false;
            QTest::keyClicks(editor->Editor(), QStringLiteral("cell words"));
            return true;
        });
        const int before = page()->ComponentCount();
        m_window->action(QStringLiteral("actInsertTable"))->trigger();
        SetTableDialogAnswer({});
        QCOMPARE(page()->ComponentCount(), before + 1);
        const TXMLWebComponent *table = page()->Components(before);
        QCOMPARE(table->Kind(), int(ctTable));
        const QString id = table->Id();
        QCOMPARE(lastCaption(), QStringLiteral("Insert Component"));
        const QString probe
            = QStringLiteral("(function () { var box = document.getElementById('%1');"
                             " return box ? box.querySelectorAll('td').length + '|'"
                             " + box.textContent.replace(/\\s+/g, ' ').trim() : 'gone'; })()")
                  .arg(id);
        const QString shown = QStringLiteral("4|cell words");
        QCOMPARE(EvaluateOnSurface(surface(), probe).toString(), shown);
        // The cells' text has the size the written page gives it (the text's own, not the
        // browser's table default), and the box shows the whole table.
        const QString look
            = QStringLiteral("(function () { var box = document.getElementById('%1');"
                             " var font = box.querySelector('font');"
                             " return getComputedStyle(box.querySelector('td')).fontSize + '|'"
                             " + getComputedStyle(font).fontSize + '|'"
                             " + (box.scrollHeight <= box.clientHeight); })()")
                  .arg(id);
        const QStringList seen = EvaluateOnSurface(surface(), look).toString().split('|');
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen.at(0), seen.at(1));
        QCOMPARE(seen.at(2), QStringLiteral("true"));
        QVERIFY(table->Height() >= TextFitHeight(*page()->ComponentById(id)));
        SaveReviewShot(m_window.get(), QStringLiteral("table-and-long-text"));
        m_window->action(QStringLiteral("actUndo"))->trigger();
        QCOMPARE(page()->ComponentCount(), before);
        QCOMPARE(EvaluateOnSurface(surface(), probe).toString(), QStringLiteral("gone"));
        m_window->action(QStringLiteral("actRedo"))->trigger();
        QCOMPARE(page()->ComponentCount(), before + 1);
        QCOMPARE(EvaluateOnSurface(surface(), probe).toString(), shown);
    }
};

QTEST_MAIN(TestTextEditSurface)
#include "tst_textedit_surface.moc"
