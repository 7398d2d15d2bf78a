// The script chooser window with its real preview (Qt WebEngine under Xvfb): the library
// list, the script running in the preview, the preview's limits (no navigation, no windows,
// no local files outside its folder), edit mode and Cancel.
#include "ElementEditors.h"
#include "dwWebComponent.h"
#include "wEditorJavaScript.h"
#include "wScriptPreview.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QtTest>

namespace {

// The test catalogue holds one "Java Script" group with six scripts.
const QString kLibrary = QStringLiteral(QUILL_TEST_DATA_DIR "/js.dat");

// runJavaScript answers asynchronously. QTest::qWait keeps the event loop running so the callback
// can arrive, for up to 10 seconds. On timeout, an invalid QVariant is returned.
QVariant RunScript(QWebEngineView *view, const QString &script)
{
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < 10000)
        QTest::qWait(10);
    return result;
}

// Waits for a value the page computes asynchronously into window.__result.
QString AwaitResult(QWebEngineView *view, const QString &script)
{
    // window.__result is cleared first, so a value left by an earlier probe is not taken as the
    // answer. It is then polled every 20 ms for up to 10 seconds, and an empty text means no
    // answer came.
    RunScript(view, QStringLiteral("window.__result = '';") + script);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        const QString value = RunScript(view, QStringLiteral("window.__result")).toString();
        if (!value.isEmpty())
            return value;
        QTest::qWait(20);
    }
    return QString();
}

// Polls the body's innerHTML about every 50 ms for up to 15 seconds, waiting up to 5 seconds for
// each answer. Markup counts, so "<i>From the page</i>" can be matched.
bool WaitLoaded(QWebEngineView *view, const QString &text)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 15000) {
        QTest::qWait(50);
        bool done = false;
        QString body;
        view->page()->runJavaScript(QStringLiteral("document.body ? document.body.innerHTML : ''"),
                                    [&](const QVariant &v) {
                                        body = v.toString();
                                        done = true;
                                    });
        QElapsedTimer inner;
        inner.start();
        while (!done && inner.elapsed() < 5000)
            QTest::qWait(10);
        if (body.contains(text))
            return true;
    }
    return false;
}

} // namespace

// Each test gives its dialog its own preview folder under m_dir.
class TestContentEditorsGui : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void chooseAndPreview()
    {
        TfrmEditorJavaScript dialog(m_dir.filePath("preview"));
        dialog.LoadLibrary(kLibrary);
        dialog.show();
        auto *list = dialog.findChild<QTreeWidget *>();
        QVERIFY(list);
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Java Script"));
        QCOMPARE(list->topLevelItem(0)->childCount(), 6);
        // The first script is selected on load, and its preview contains "Back to top".
        QCOMPARE(list->currentItem(), list->topLevelItem(0)->child(0));
        QVERIFY(WaitLoaded(dialog.preview(), QStringLiteral("Back to top")));

        list->setCurrentItem(list->topLevelItem(0)->child(1));
        // Choosing an entry updates the rules at once, before the preview finishes loading.
        QCOMPARE(dialog.rules().text, QStringLiteral("Hello there"));
        QVERIFY(WaitLoaded(dialog.preview(), QStringLiteral("Hello there")));

        // The root item changes nothing.
        list->setCurrentItem(list->topLevelItem(0));
        // Selecting the group item leaves the chosen entry where choosing child 1 put it.
        QCOMPARE(dialog.rules().ChosenEntry(), 1);
    }

    void previewLimits()
    {
        const QString folder = m_dir.filePath("limits");
        TfrmEditorJavaScript dialog(folder);
        dialog.LoadLibrary(kLibrary);
        dialog.show();
        TScriptPreview *view = dialog.preview();
        QVERIFY(WaitLoaded(view, QStringLiteral("Back to top")));
        // Kept so the test can check later that the preview never navigated away.
        const QUrl page = view->url();

        // A picture inside the folder loads; the same picture outside it does not.
        QVERIFY(QFile::copy(QStringLiteral(QUILL_SOURCE_DIR "/data/Component/arrow_up.gif"),
                            folder + "/inside.gif"));
        QVERIFY(QFile::copy(QStringLiteral(QUILL_SOURCE_DIR "/data/Component/arrow_up.gif"),
                            m_dir.filePath("outside.gif")));
        const QString probe = QStringLiteral(
            "var i = new Image(); i.onload = function() { window.__result = 'loaded'; };"
            "i.onerror = function() { window.__result = 'refused'; }; i.src = '%1';");
        QCOMPARE(
            AwaitResult(view, probe.arg(QUrl::fromLocalFile(folder + "/inside.gif").toString())),
            QStringLiteral("loaded"));
        QCOMPARE(
            AwaitResult(view,
                        probe.arg(QUrl::fromLocalFile(m_dir.filePath("outside.gif")).toString())),
            QStringLiteral("refused"));

        // No new window, no navigation away.
        QCOMPARE(RunScript(view, QStringLiteral("window.open('about:blank') === null")).toBool(),
                 true);
        QFile other(folder + "/other.htm");
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("<html><body>other</body></html>");
        other.close();
        // The target file lies inside the preview folder, yet the navigation must still not
        // happen. The fixed 500 ms wait gives it time to try.
        RunScript(view,
                  QStringLiteral("location.href = '%1'")
                      .arg(QUrl::fromLocalFile(other.fileName()).toString()));
        QTest::qWait(500);
        QCOMPARE(view->url(), page);
        QVERIFY(WaitLoaded(view, QStringLiteral("Back to top")));
    }

    // Whatever the fonts, editing one script narrows the window by the list's width + 12
    // and leaves its controls their room.
    void editMode_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("the desktop's font") << 1.0;
        QTest::newRow("a wider font") << 1.4;
    }
    void editMode()
    {
        QFETCH(qreal, scale);
        const QFont before = QApplication::font();
        QFont font = before;
        // The point size is scaled, so 1.4 makes every text 40 % wider.
        font.setPointSizeF(before.pointSizeF() * scale);
        QApplication::setFont(font);
        // The scope guard restores the application font even when a check fails and returns early.
        const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
        auto e = TXMLWebComponent::CreateDetached();
        e->SetKind(ctJs);
        // In the preview, the "%t%" placeholder in the script is replaced by paramdata, hence the
        // later wait for "<i>From the page</i>".
        e->SetInt("jspaser", 1);
        e->SetAttr("script", "<i>%t%</i>");
        e->SetAttr("paramname", "%t%");
        e->SetAttr("paramdata", "From the page");
        TfrmEditorJavaScript dialog(m_dir.filePath("edit"));
        // Width taken before EditScript, to measure how much editing narrows the window.
        const int wide = dialog.width();
        dialog.EditScript(*e);
        dialog.show();
        QVERIFY(!dialog.findChild<QTreeWidget *>()->isVisible());
        QCOMPARE(dialog.width(), wide - (200 + 12));
        QVERIFY(dialog.width() >= dialog.minimumSizeHint().width());
        bool heading = false;
        for (QLabel *label : dialog.findChildren<QLabel *>())
            heading = heading || label->text() == QStringLiteral("Predefined Javascript: ");
        QVERIFY(heading);
        QVERIFY(WaitLoaded(dialog.preview(), QStringLiteral("<i>From the page</i>")));
        dialog.rules().text = QStringLiteral("Changed");
        // OK writes the rules' text back into paramdata.
        dialog.confirm();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(e->GetAttr("paramdata"), QStringLiteral("Changed"));
    }

    // The list shows the shipped catalogue's names whole.
    void namesFitTheList()
    {
        TfrmEditorJavaScript dialog(m_dir.filePath("names"));
        dialog.LoadLibrary(QStringLiteral(QUILL_SOURCE_DIR "/data/Component/JavaScripts/js.dat"));
        dialog.show();
        // Waiting for the window to be exposed gives the list its real viewport width.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *list = dialog.findChild<QTreeWidget *>();
        QVERIFY(list->topLevelItemCount() == 1 && list->topLevelItem(0)->childCount() > 30);
        // The cast reaches QAbstractItemView's public sizeHintForColumn; QTreeView's override is
        // protected.
        const int needed = static_cast<QAbstractItemView *>(list)->sizeHintForColumn(0);
        QVERIFY2(needed <= list->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(needed).arg(list->viewport()->width())));
    }

    // OK on a linked picture: the element shows the chosen picture at that picture's size.
    void editLinkedPicture()
    {
        const QString picture = QStringLiteral(QUILL_SOURCE_DIR "/data/Component/arrow_left.gif");
        auto e = TXMLWebComponent::CreateDetached();
        e->SetKind(ctJs);
        // Script type 4 is a linked picture. Its "%i%" placeholder takes the picture at
        // jsimagesrc.
        e->SetInt("jspaser", 4);
        e->SetAttr("script", "<a href=\"#\"><img src=\"%i%\"></a>");
        e->SetAttr("paramname", "%i%");
        e->SetAttr("jsimagesrc", picture);
        e->SetWidth(300);
        e->SetHeight(300);
        // edit blocks in a modal loop, so a 20 ms timer looks for the dialog and stops once found.
        // A failing QCOMPARE inside it leaves only the lambda.
        auto *timer = new QTimer(this);
        timer->setInterval(20);
        connect(timer, &QTimer::timeout, this, [timer] {
            if (auto *d = qobject_cast<TfrmEditorJavaScript *>(QApplication::activeModalWidget())) {
                timer->stop();
                QCOMPARE(d->rules().linkImagePath,
                         QStringLiteral(QUILL_SOURCE_DIR "/data/Component/arrow_left.gif"));
                d->rules().link = QStringLiteral("next.html");
                d->confirm();
            }
        });
        timer->start();
        TEditorContext context;
        QVERIFY(ElementEditors().Find(ctJs)->edit(context, *e));
        QCOMPARE(e->GetAttr("jspreview"), picture);
        // OK replaces the element's 300 x 300 size with the chosen picture's 16 x 16.
        QCOMPARE(QSize(e->Width(), e->Height()), QSize(16, 16));
        QCOMPARE(e->GetAttr("linkurl"), QStringLiteral("next.html"));
        QVERIFY(!e->GetAttr("paramdata").isEmpty());
    }

    void cancelChangesNothing()
    {
        auto e = TXMLWebComponent::CreateDetached();
        e->SetKind(ctJs);
        e->SetInt("jspaser", 1);
        e->SetAttr("paramdata", "Keep");
        auto *timer = new QTimer(this);
        timer->setInterval(20);
        connect(timer, &QTimer::timeout, this, [timer] {
            if (auto *d = qobject_cast<TfrmEditorJavaScript *>(QApplication::activeModalWidget())) {
                timer->stop();
                d->rules().text = QStringLiteral("Lost");
                // The text change made before reject must not reach the element.
                d->reject();
            }
        });
        timer->start();
        TEditorContext context;
        // Cancel returns false and leaves paramdata as "Keep".
        QVERIFY(!ElementEditors().Find(ctJs)->edit(context, *e));
        QCOMPARE(e->GetAttr("paramdata"), QStringLiteral("Keep"));
    }
};

QTEST_MAIN(TestContentEditorsGui)
#include "tst_contenteditors_gui.moc"
