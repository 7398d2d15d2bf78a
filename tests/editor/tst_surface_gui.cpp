// The editing window on the real Qt WebEngine: the page shows what the mirror says, and real
// pointer events select, move with snapping, resize and undo.
#include "SurfaceFake.h"
#include "SurfaceProbe.h"

#include "PageView.h"
#include "WebSurface.h"
#include "cwHistoryManager.h"
#include "gwFolders.h"
#include "wEditMain.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// Builds a blank site, adds the elements the tests below rely on, saves it to file and returns
// that path. AddElement takes "id kind x y w h", with an optional trailing "lock": "drag1 12 37
// 400 60 40" becomes a box at (37,400) of 60x40, as dragSnapsAndUndoes confirms after undo.
QString MakeFixture(const QString &file)
{
    TEditDocument doc;
    doc.startBlankSite();
    TXMLWebPage &p = *doc.page();
    // Left edge of the next element in the top row. It advances 45 per element and each element is
    // 40 wide, so neighbours keep a 5 px gap. The last one, k21, starts at 19*45 = 855.
    int x = 0;
    // One element of every kind in a row, then the ones the checks below use.
    for (int kind = 2; kind <= 21; ++kind) {
        // Kinds 2 to 21 give twenty elements, k2 to k21, all at y 10 and 30 high, so the row ends
        // at y 40, above every box the pointer tests touch.
        TXMLWebComponent *e = AddElement(p, QStringLiteral("k%1 %1 %2 10 40 30").arg(kind).arg(x));
        // Only the form and nav kinds get an extra attribute; the others keep their defaults.
        if (kind == ctForm)
            e->SetAttr("formtype", "2");
        if (kind == ctNav)
            e->SetAttr("navcount", "2");
        x += 45;
    }
    // Covers x 20..140 and y 100..160, so the press at (60,120) used by several tests lands on it.
    // domEqualsMirror and undoRedoKeepsOrder expect its border width of 3 to show on the page.
    TXMLWebComponent *framed = AddElement(p, "framed 2 20 100 120 60");
    framed->SetAttr("borderstyle", "1");
    framed->SetAttr("borderwidth", "3");
    framed->SetAttr("bordercolor", "#ff0000");
    framed->SetAttr("bgcolor", "#eeeeff");
    // The "lock" flag makes domEqualsMirror expect "true" in the dumped locked field for this box.
    AddElement(p, "locked1 12 200 100 80 60 lock");
    // Spans x 320..470 and y 100..160, so the press at (350,120) in linksDoNotNavigate hits it.
    TXMLWebComponent *link = AddElement(p, "linked 2 320 100 150 60");
    link->SetHtmlCode(
        QStringLiteral("<a href=\"http://127.0.0.1:9/away\" style=\"font-size:40px\">away</a>"));
    // Both the script tag and the failing image's onerror would set the title to "ran", so
    // linksDoNotNavigate can tell whether either one ran.
    TXMLWebComponent *script = AddElement(p, "scripted 2 900 400 50 50");
    script->SetHtmlCode(
        QStringLiteral("<script>document.title='ran'</script>"
                       "<img src=\"nothing.gif\" onerror=\"document.title='ran'\">"));
    // Markup that closes what it did not open, or leaves open what it did: it stays in its box.
    TXMLWebComponent *unclosed = AddElement(p, "unclosed 2 1000 600 40 40");
    unclosed->SetHtmlCode(QStringLiteral("</div></div><table><tr><td><div><!-- "));
    // The x of 37 is off the grid on purpose. A 10 px drag would put it at 47 unsnapped, but
    // dragSnapsAndUndoes expects 40.
    AddElement(p, "drag1 12 37 400 60 40");
    // The bottom-right corner is at (700,500), near the handle that cornerResize presses at
    // (698,498).
    AddElement(p, "rs1 12 500 400 200 100");
    AddElement(p, "Guide 12 800 100 50 50");
    doc.saveTo(file);
    return file;
}

} // namespace

// One window serves every test slot. The slots run in declaration order and share its state:
// selection, history and settings. rebuiltAfterRendererDies must stay last, because it kills the
// page's renderer.
class TestSurfaceGui : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // dragSnapsAndUndoes flips snapToGrid on this object and expects the window to see the change.
    TEditorSettings m_settings;
    // Created in initTestCase and destroyed in cleanupTestCase, before the work folder is deleted.
    std::unique_ptr<TfrmEditMain> m_window;

    TWebSurface &surface() { return m_window->surface(); }
    // Pointer events go to this proxy widget, not to the window.
    QWidget *proxy() { return surface().focusProxy(); }

    bool waitIdle() { return WaitSurfaceIdle(surface()); }
    QVariantList dump() { return DumpSurface(surface()); }

    // Linear search of a fresh dump. If the id is missing, it returns an empty map, so later
    // value() calls give an empty string, 0 or false.
    QVariantMap dumped(const QString &id)
    {
        for (const QVariant &v : dump())
            if (v.toMap().value("id").toString() == id)
                return v.toMap();
        return {};
    }

    // Expects [x, y, w, h]. Any other length gives a null QRect, which then fails the comparison
    // against a real bounds rect.
    static QRect rectOf(const QVariant &v)
    {
        const QVariantList l = v.toList();
        return l.size() == 4 ? QRect(l[0].toInt(), l[1].toInt(), l[2].toInt(), l[3].toInt())
                             : QRect();
    }

    void press(QPoint p) { QTest::mousePress(proxy(), Qt::LeftButton, {}, p); }
    // Built by hand so that the move reports the left button as held, as during a drag. It can
    // also carry modifiers such as Shift for a proportional resize.
    void moveTo(QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), proxy()->mapToGlobal(QPointF(p)), Qt::NoButton,
                      Qt::LeftButton, modifiers);
        QApplication::sendEvent(proxy(), &e);
    }
    void release(QPoint p) { QTest::mouseRelease(proxy(), Qt::LeftButton, {}, p); }
    TXMLWebPage *page() { return m_window->document().page(); }
    QString lastCaption() { return LastStepCaption(*page()); }

private slots:
    // The variable is set before any window exists, so the engine sees it at startup.
    void initTestCase()
    {
        // The engine's sandbox is off here, as when the editor runs as root: the checks below
        // that the page's own scripts never run must hold without it.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        const QString work = PrepareTestHome(m_dir);
        const QString file = MakeFixture(QDir(m_dir.path()).filePath("all.wss"));
        m_window = std::make_unique<TfrmEditMain>(m_settings, work);
        QSignalSpy loaded(m_window.get(), &TfrmEditMain::pageViewLoaded);
        m_window->startWith(file);
        m_window->resize(1200, 900);
        m_window->show();
        // The signal may already have fired before wait() starts, and then wait() times out. The
        // count check accepts that case.
        QVERIFY(loaded.wait(30000) || loaded.count() > 0);
        QVERIFY(waitIdle());
        QVERIFY(proxy() != nullptr);
    }
    // The window goes first so that nothing still uses files in the work folder when it is
    // deleted.
    void cleanupTestCase()
    {
        m_window.reset();
        DeleteWorkFolder();
    }

    // Checks that every node on the page matches the model: same ids in mirror order, one node per
    // component, and a partner overlay "CMP-<id>" with the same z order and rect. Other tests call
    // it again after undo, redo and a rebuild.
    void domEqualsMirror()
    {
        const QVariantList nodes = dump();
        const TViewMirror &mirror = surface().view().mirror();
        QStringList ids;
        for (const QVariant &v : nodes)
            ids << v.toMap().value("id").toString();
        QCOMPARE(ids, mirror.ids());
        QCOMPARE(ids.size(), page()->ComponentCount());
        for (const QVariant &v : nodes) {
            const QVariantMap n = v.toMap();
            const QString id = n.value("id").toString();
            const TXMLWebComponent *e = page()->ComponentById(id);
            QVERIFY2(e, qPrintable(id));
            QCOMPARE(n.value("cls").toString(), QStringLiteral("SBCOMPONENT"));
            QCOMPARE(n.value("ovCls").toString(), QStringLiteral("COMPARTNER"));
            QCOMPARE(n.value("ovId").toString(), QStringLiteral("CMP-") + id);
            QCOMPARE(n.value("leader").toString(), id);
            QVERIFY(n.value("next").toBool());
            QCOMPARE(n.value("locked").toString(),
                     e->Locked() ? QStringLiteral("true") : QString());
            QCOMPARE(n.value("z").toInt(), e->ZOrder());
            QCOMPARE(n.value("ovz").toInt(), e->ZOrder());
            QCOMPARE(rectOf(n.value("rect")), e->BoundsRect());
            QCOMPARE(rectOf(n.value("ovRect")), e->BoundsRect());
        }
        // The guard matters because undoRedoKeepsOrder calls this check while "framed" is deleted.
        if (page()->ComponentById("framed"))
            QCOMPARE(dumped("framed").value("border").toInt(), 3);
    }

    void clickSelects()
    {
        press({60, 120});
        release({60, 120});
        const QVariantMap n = dumped("framed");
        QCOMPARE(n.value("selstate").toString(), QStringLiteral("true"));
        QCOMPARE(n.value("mark").toInt(), 2);
        QCOMPARE(m_window->statusText(0),
                 QStringLiteral("Use Ctrl + Arrow key to move or Shift + Arrow key to resize"));
        QCOMPARE(m_window->controller().selection().selected().first().Id,
                 QStringLiteral("framed"));
    }

    // drag1 spans x 37..97 and y 400..440, so the press at (60,420) grabs it. Ten one-pixel moves
    // follow.
    void dragSnapsAndUndoes()
    {
        m_settings.snapToGrid = true;
        const int steps = page()->History().Count();
        press({60, 420});
        for (int dx = 1; dx <= 10; ++dx)
            moveTo({60 + dx, 420});
        release({70, 420});
        // Reset before any check, so a failed comparison below cannot leave snapping on for later
        // tests.
        m_settings.snapToGrid = false;
        QCOMPARE(page()->ComponentById("drag1")->BoundsRect(), QRect(40, 400, 60, 40));
        // The whole drag counts as one history step, not ten.
        QCOMPARE(page()->History().Count(), steps + 1);
        QCOMPARE(lastCaption(), QStringLiteral("Move"));
        QCOMPARE(rectOf(dumped("drag1").value("rect")), QRect(40, 400, 60, 40));
        QVERIFY(m_window->action("actUndo")->isEnabled());
        m_window->action("actUndo")->trigger();
        QCOMPARE(page()->ComponentById("drag1")->BoundsRect(), QRect(37, 400, 60, 40));
        QCOMPARE(rectOf(dumped("drag1").value("rect")), QRect(37, 400, 60, 40));
        QVERIFY(m_window->action("actRedo")->isEnabled());
    }

    void cornerResize()
    {
        // The box must be selected before its corner handle can be grabbed.
        press({600, 450});
        release({600, 450}); // select it first
        press({698, 498});
        moveTo({750, 505});
        moveTo({798, 508});
        // The pointer moved (+100,+10) from the corner, so 200x100 becomes 300x110.
        release({798, 508});
        // A box that is not a picture follows the pointer.
        QCOMPARE(page()->ComponentById("rs1")->BoundsRect(), QRect(500, 400, 300, 110));
        QCOMPARE(lastCaption(), QStringLiteral("Resize"));
        QCOMPARE(rectOf(dumped("rs1").value("rect")), QRect(500, 400, 300, 110));
        // With Shift it keeps its proportions.
        press({798, 508});
        moveTo({848, 513}, Qt::ShiftModifier);
        moveTo({898, 518}, Qt::ShiftModifier);
        release({898, 518});
        QCOMPARE(page()->ComponentById("rs1")->BoundsRect(), QRect(500, 400, 327, 120));
        QCOMPARE(rectOf(dumped("rs1").value("rect")), QRect(500, 400, 327, 120));
    }

    void linksDoNotNavigate()
    {
        // Recorded so the test can show the surface never left its shell page.
        const QUrl shell = surface().page()->url();
        press({350, 120});
        release({350, 120});
        // Even a script-level click on the link is refused.
        bool done = false;
        surface().evaluate(QStringLiteral("document.querySelector('a').click(); 1"),
                           [&](const QVariant &) { done = true; });
        // Polls the event loop until the callback has run, so the script click has happened before
        // the url is checked.
        QTRY_VERIFY(done);
        // The view is still there, on the shell page.
        QCOMPARE(dump().size(), page()->ComponentCount());
        QCOMPARE(surface().page()->url(), shell);
        // The user's scripts do not run on the surface.
        QVERIFY(surface().page()->title() != QStringLiteral("ran"));
        QCOMPARE(m_window->controller().selection().selected().first().Id,
                 QStringLiteral("linked"));
    }

    // Undo and redo change only the boxes that differ; the page must still show every element
    // in page order, as a fresh build would.
    void undoRedoKeepsOrder()
    {
        // Ids in model order, for comparing with what the page shows.
        auto pageOrder = [this] {
            QStringList ids;
            for (int k = 0; k < page()->ComponentCount(); ++k)
                ids << page()->Components(k)->Id();
            return ids;
        };
        auto shownOrder = [this] {
            QStringList ids;
            for (const QVariant &v : dump())
                ids << v.toMap().value("id").toString();
            return ids;
        };
        const QStringList before = pageOrder();
        press({60, 120});
        release({60, 120});
        QCOMPARE(m_window->controller().selection().selected().first().Id,
                 QStringLiteral("framed"));
        // Deletes the box that the click just selected.
        m_window->action("actDelete")->trigger();
        QVERIFY(!page()->ComponentById("framed"));
        QCOMPARE(shownOrder(), pageOrder());
        m_window->action("actUndo")->trigger();
        QCOMPARE(pageOrder(), before);
        QCOMPARE(shownOrder(), before);
        domEqualsMirror();
        m_window->action("actRedo")->trigger();
        QVERIFY(!page()->ComponentById("framed"));
        QCOMPARE(shownOrder(), pageOrder());
        domEqualsMirror();
        // A second undo must restore the border too, not only the position in the order.
        m_window->action("actUndo")->trigger();
        QCOMPARE(shownOrder(), before);
        QCOMPARE(dumped("framed").value("border").toInt(), 3);
    }

    // Last: the page's renderer process is killed; the surface loads its shell again and the
    // window builds the view anew from the model.
    void rebuiltAfterRendererDies()
    {
        // The same page object stays in use after the crash, which is why its pid can be compared
        // with the old one below.
        QWebEnginePage *web = surface().page();
        const qint64 pid = web->renderProcessPid();
        QVERIFY(pid > 0);
        QSignalSpy terminated(web, &QWebEnginePage::renderProcessTerminated);
        QSignalSpy rebuilt(&surface(), &TWebSurface::rebuildRequested);
        // SIGKILL ends the renderer at once, without any cleanup on its side.
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QVERIFY(terminated.wait(30000) || terminated.count() > 0);
        // The rebuild is signalled only after the shell has loaded again. It may have fired
        // already, hence the count fallback.
        QVERIFY(rebuilt.wait(30000) || rebuilt.count() > 0);
        QVERIFY(web->renderProcessPid() != pid);
        // Polls for up to 30 s, until the rebuilt view shows one node per component.
        QTRY_COMPARE_WITH_TIMEOUT(dump().size(), page()->ComponentCount(), 30000);
        domEqualsMirror();
        // And it still takes input.
        press({60, 120});
        release({60, 120});
        QCOMPARE(dumped("framed").value("selstate").toString(), QStringLiteral("true"));
    }
};

// This provides main and the application object. The .moc include that follows is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestSurfaceGui)
#include "tst_surface_gui.moc"
