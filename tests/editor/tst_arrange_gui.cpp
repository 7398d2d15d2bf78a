// Arranging and the clipboard on the real Qt WebEngine surface: an align is undone in one
// step, a locked element stays under a real drag, elements copied on one page paste on
// another (and the paste is undone in one step), and a second program on the same display
// reads what this one copied and gives it elements to paste.
#include "SurfaceFake.h"
#include "SurfaceProbe.h"

#include "ClipboardCommands.h"
#include "InsertCommands.h"
#include "WebSurface.h"
#include "gwRenderServices.h"
#include "wArrangeDialogs.h"
#include "wEditMain.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Reads a [left, top, width, height] list from the surface dump. A list with fewer than four
// entries gives a null QRect, which fails any compare with a real box.
QRect RectOf(const QVariant &v)
{
    const QVariantList l = v.toList();
    return l.size() >= 4 ? QRect(l[0].toInt(), l[1].toInt(), l[2].toInt(), l[3].toInt()) : QRect();
}

// The helper executable is looked up in the same directory as this test executable.
QString PeerProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/clipboard_peer");
}

} // namespace

// All tests share one editor window and run in order. initTestCase inserts three shapes, and each
// test restores what the next one reads, mostly by undoing its own step. The paste test leaves a
// second page holding one element, and twoPrograms works on that page.
class TestArrangeGui : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    TEditorSettings m_settings;
    std::unique_ptr<TfrmEditMain> m_window;

    TWebSurface &surface() { return m_window->surface(); }
    QWidget *proxy() { return surface().focusProxy(); }
    TXMLWebPage *page() { return m_window->document().page(); }

    QStringList modelIds()
    {
        QStringList ids;
        for (int k = 0; k < page()->ComponentCount(); ++k)
            ids << page()->Components(k)->Id();
        return ids;
    }
    QList<QRect> modelRects()
    {
        QList<QRect> rects;
        for (int k = 0; k < page()->ComponentCount(); ++k)
            rects << page()->Components(k)->BoundsRect();
        return rects;
    }
    // Every element's box on the page is where the model puts it, in the model's order.
    void checkDomEqualsModel()
    {
        // Each node's element box (rect), overlay box (ovRect) and z must match the model. An id
        // that the model lacks fails at QVERIFY2 with the id as its message. A failure returns
        // only from this helper, not from the calling test.
        const QVariantList nodes = DumpSurface(surface());
        QStringList ids;
        for (const QVariant &v : nodes) {
            const QVariantMap n = v.toMap();
            const QString id = n.value("id").toString();
            ids << id;
            const TXMLWebComponent *e = page()->ComponentById(id);
            QVERIFY2(e, qPrintable(id));
            QCOMPARE(RectOf(n.value("rect")), e->BoundsRect());
            QCOMPARE(RectOf(n.value("ovRect")), e->BoundsRect());
            QCOMPARE(n.value("z").toInt(), e->ZOrder());
        }
        QCOMPARE(ids, modelIds());
    }
    // Replaces the selection and then calls selectionChanged, because the tests read the actions'
    // enabled states right after selecting.
    void select(const QStringList &ids)
    {
        m_window->controller().clearSelection();
        for (const QString &id : ids)
            m_window->controller().selectOverlay(id);
        m_window->selectionChanged();
    }
    // A move that carries the left button as held, sent straight to the surface's focus proxy at
    // widget position p, so it counts as a step of a drag between press and release.
    void moveTo(QPoint p)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), proxy()->mapToGlobal(QPointF(p)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(proxy(), &e);
    }

private slots:
    void initTestCase()
    {
        const QString work = PrepareTestHome(m_dir);
        InstallRenderServices();
        m_window = std::make_unique<TfrmEditMain>(m_settings, work);
        QSignalSpy loaded(m_window.get(), &TfrmEditMain::pageViewLoaded);
        m_window->startWith(QString());
        m_window->resize(1200, 900);
        m_window->show();
        // The wait allows up to 30 s for the page view, and a count above zero covers a signal
        // that fired before wait began.
        QVERIFY(loaded.wait(30000) || loaded.count() > 0);
        QVERIFY(WaitSurfaceIdle(surface()));
        TInsertCommands &insert = m_window->inserter();
        // Shapes at 50,50 100x60, at 200,120 80x40 and at 400,300 60x90 are the elements the later
        // tests measure.
        for (const QRect &r :
             {QRect(50, 50, 100, 60), QRect(200, 120, 80, 40), QRect(400, 300, 60, 90)})
            QVERIFY(insert.insertFromTool(ctShape, r));
        QVERIFY(WaitSurfaceIdle(surface()));
    }
    void cleanupTestCase()
    {
        QVERIFY(WaitSurfaceIdle(surface()));
        m_window.reset();
        DeleteWorkFolder();
    }

    void alignUndoneInOneStep()
    {
        const QStringList ids = modelIds();
        const QList<QRect> before = modelRects();
        // ids[1], whose left is 200, is selected first, so Align Left moves all three elements to
        // 200.
        select({ids[1], ids[0], ids[2]});
        QAction *left = m_window->action("actAlignLeft");
        QVERIFY(left->isEnabled());
        QVERIFY(m_window->action("actAlign")->isEnabled());
        left->trigger();
        for (const QRect &r : modelRects())
            QCOMPARE(r.left(), 200);
        QCOMPARE(LastStepCaption(*page()), QStringLiteral("Align Left"));
        checkDomEqualsModel();
        m_window->action("actUndo")->trigger();
        QCOMPARE(modelRects(), before);
        checkDomEqualsModel();

        // The Align dialog's Space Equally on the tops, also one step.
        select({ids[0], ids[1], ids[2]});
        // Space Equally on the tops 50, 120, 300 keeps the outer two and puts the middle one at 50
        // + (300 - 50) / 2 = 175.
        m_window->arranger().align(0, 4);
        QCOMPARE(page()->ComponentById(ids[1])->Top(), 175);
        QCOMPARE(LastStepCaption(*page()), QStringLiteral("Advanced Align"));
        checkDomEqualsModel();
        m_window->action("actUndo")->trigger();
        QCOMPARE(modelRects(), before);
        checkDomEqualsModel();
    }

    // The Size dialog from the Arrange menu: "Grow to Largest" widths, one step.
    void sizeDialogFromTheMenu()
    {
        const QStringList ids = modelIds();
        const QList<QRect> before = modelRects();
        select({ids[0], ids[1], ids[2]});
        QVERIFY(m_window->action("actSize")->isEnabled());
        bool seen = false;
        // trigger() blocks while the modal dialog runs, so a 20 ms timer finds the dialog, picks
        // width code 2 (grow to largest), leaves the heights alone and accepts.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<TfrmSize *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll.stop();
            seen = dialog->windowTitle() == QLatin1String("Size");
            dialog->setChoices(2, 0, QString(), QString());
            dialog->accept();
        });
        poll.start(20);
        m_window->action("actSize")->trigger();
        QVERIFY(seen);
        // The widths 100, 80, 60 all grow to 100, while the positions and heights stay as they
        // were.
        for (int k = 0; k < 3; ++k)
            QCOMPARE(modelRects()[k], QRect(before[k].topLeft(), QSize(100, before[k].height())));
        QCOMPARE(LastStepCaption(*page()), QStringLiteral("Group Size"));
        checkDomEqualsModel();
        m_window->action("actUndo")->trigger();
        QCOMPARE(modelRects(), before);
        checkDomEqualsModel();
    }

    void lockedStaysUnderADrag()
    {
        const QString id = modelIds().first();
        const QRect before = page()->ComponentById(id)->BoundsRect();
        select({id});
        QCOMPARE(m_window->action("actLock")->shortcut(), QKeySequence("Ctrl+L"));
        // Runs the same command the surface sends for Ctrl+L. After the lock, the shortcut moves
        // from actLock to actUnlock.
        m_window->runCommand(TSurfaceHost::Lock); // Ctrl+L in the surface
        QVERIFY(page()->ComponentById(id)->Locked());
        QVERIFY(m_window->document().isModified());
        // The Edit menu now offers Unlock on Ctrl+L.
        QCOMPARE(m_window->action("actUnlock")->shortcut(), QKeySequence("Ctrl+L"));
        QVERIFY(m_window->action("actLock")->shortcut().isEmpty());
        // The overlay on the page says so too.
        QString shown;
        for (const QVariant &v : DumpSurface(surface()))
            if (v.toMap().value("id").toString() == id)
                shown = v.toMap().value("locked").toString();
        QCOMPARE(shown, QStringLiteral("true"));
        const TSurfaceMetrics &m = surface().view().metrics();
        // Model bounds are page coordinates, and subtracting the scroll offset turns them into a
        // point in the widget.
        const QPoint inside = before.center() - QPoint(m.scrollX, m.scrollY);
        QTest::mousePress(proxy(), Qt::LeftButton, {}, inside);
        moveTo(inside + QPoint(40, 30));
        moveTo(inside + QPoint(80, 60));
        QTest::mouseRelease(proxy(), Qt::LeftButton, {}, inside + QPoint(80, 60));
        QCOMPARE(page()->ComponentById(id)->BoundsRect(), before);
        checkDomEqualsModel();
        m_window->runCommand(TSurfaceHost::Lock); // now Unlock
        QVERIFY(!page()->ComponentById(id)->Locked());
        // The same drag unlocked moves it: the drag above did reach the element.
        QTest::mousePress(proxy(), Qt::LeftButton, {}, inside);
        moveTo(inside + QPoint(40, 30));
        moveTo(inside + QPoint(80, 60));
        QTest::mouseRelease(proxy(), Qt::LeftButton, {}, inside + QPoint(80, 60));
        // Unlocked, the same drag moves the element by the full 80,60. Undo takes back only that
        // move, and the element stays unlocked for the tests that follow.
        QCOMPARE(page()->ComponentById(id)->BoundsRect(), before.translated(80, 60));
        m_window->action("actUndo")->trigger();
        QCOMPARE(page()->ComponentById(id)->BoundsRect(), before);
    }

    void copyOnOnePagePasteOnAnother()
    {
        const QString id = modelIds().at(1);
        const QRect at = page()->ComponentById(id)->BoundsRect();
        select({id});
        m_window->action("actCopy")->trigger();
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        QVERIFY(mime && mime->hasFormat(kElementsMime));
        // The element data begins with a clipboard element that carries a PID attribute.
        QVERIFY(mime->data(kElementsMime).startsWith("<clipboard PID=\""));

        m_window->action("actPageAdd")->trigger();
        QVERIFY(WaitSurfaceIdle(surface()));
        QCOMPARE(page()->ComponentCount(), 0);
        QAction *paste = m_window->action("actPaste");
        QVERIFY(paste->isEnabled());
        paste->trigger();
        QCOMPARE(page()->ComponentCount(), 1);
        // Pasted on a different page, the element keeps the copied bounds.
        QCOMPARE(page()->Components(0)->BoundsRect(), at); // another page keeps the place
        QCOMPARE(LastStepCaption(*page()), QStringLiteral("Paste"));
        checkDomEqualsModel();
        m_window->action("actUndo")->trigger();
        QCOMPARE(page()->ComponentCount(), 0);
        checkDomEqualsModel();
        m_window->action("actRedo")->trigger();
        QCOMPARE(page()->ComponentCount(), 1);
        checkDomEqualsModel();
    }

    void twoPrograms()
    {
        // What this program copies, the other one reads.
        select({modelIds().first()});
        m_window->action("actCopy")->trigger();
        QProcess get;
        get.start(PeerProgram(), {QStringLiteral("get")});
        QVERIFY(get.waitForStarted(10000));
        // The other program asks this one for the data: keep answering while it runs.
        QVERIFY(QTest::qWaitFor([&get] { return get.state() == QProcess::NotRunning; }, 20000));
        QCOMPARE(get.exitCode(), 0);
        QByteArray text = get.readAllStandardOutput();
        // PID carries the id of the page the elements were copied from.
        QVERIFY(text.startsWith("<clipboard PID=\"" + page()->Id().toUtf8() + "\">"));
        QVERIFY(text.contains("<Component"));

        // Elements the other program copied from one of its pages paste here at their place.
        const QRect at = page()->Components(0)->BoundsRect();
        // Replacing the PID makes the data look as if it was copied from another page, the case
        // where a paste keeps the element's place.
        text.replace("PID=\"" + page()->Id().toUtf8() + "\"", "PID=\"elsewhere\"");
        const QString file = m_dir.filePath(QStringLiteral("peer.xml"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();
        QSignalSpy changed(QGuiApplication::clipboard(), &QClipboard::dataChanged);
        QProcess put;
        put.start(PeerProgram(), {QStringLiteral("put"), file});
        QVERIFY(put.waitForStarted(10000));
        // The peer writes a line once it holds the clipboard. The dataChanged spy then either has
        // already counted the change or waits up to 10 s for it.
        QVERIFY(QTest::qWaitFor([&put] { return put.canReadLine(); }, 20000));
        QVERIFY(changed.count() > 0 || changed.wait(10000));
        const int count = page()->ComponentCount();
        QVERIFY(m_window->action("actPaste")->isEnabled());
        m_window->action("actPaste")->trigger();
        QCOMPARE(page()->ComponentCount(), count + 1);
        QCOMPARE(page()->Components(count)->BoundsRect(), at);
        // The pasted element gets an id of its own, even though its data was copied from element
        // 0.
        QVERIFY(page()->Components(count)->Id() != page()->Components(0)->Id());
        checkDomEqualsModel();
        // The peer is still running at this point, so it is killed and then waited for.
        put.kill();
        QVERIFY(put.waitForFinished(10000));
    }
};

QTEST_MAIN(TestArrangeGui)
#include "tst_arrange_gui.moc"
