// The surface's decisions, run against the recording fake: mouse-down rules, band selection,
// group marks, moves with snapping, resizes, keys, history steps and undo/redo enabling.
#include "../common/TestHome.h"
#include "SurfaceFake.h"

#include "ContextMenuRules.h"
#include "GestureStrategy.h"
#include "PageView.h"
#include "gwFolders.h"
#include "gwRenderServices.h"
#include "gwServices.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Fake surface bench with a fixed 1000 by 800 client area and helpers for selecting, reading
// partners, dragging and reading rectangles from the model and the view.
struct TBench : TFakeSurfaceBench
{
    explicit TBench(const QStringList &layout)
        : TFakeSurfaceBench(layout, true)
    {
        TSurfaceMetrics m;
        m.clientWidth = 1000;
        m.clientHeight = 800;
        view.setMetrics(m);
    }
    // Selects each id in turn through the controller, in the given order.
    void select(const QStringList &ids)
    {
        for (const QString &id : ids)
            controller.selectOverlay(id);
    }
    // Ids of the elements shown as group partners of the selection, which are not themselves
    // selected.
    QStringList partners() const
    {
        QStringList out;
        for (const TSelectObject &e : controller.selection().partners())
            out << e.Id;
        return out;
    }
    // Press, a move to the midpoint, a move to the end and a release, so the gesture passes
    // through an intermediate position as a real drag would.
    void drag(QPoint from, QPoint to)
    {
        controller.mouseDown(from, TSurfaceInput::Left, false);
        controller.mouseMove((from + to) / 2, true);
        controller.mouseMove(to, true);
        controller.mouseUp(to);
    }
    // Model rectangle from the page; viewRect reads the same element from the view's mirror, and
    // tests check both agree.
    QRect modelRect(const QString &id) const { return page->ComponentById(id)->BoundsRect(); }
    QRect viewRect(const QString &id) const { return view.item(id)->rect; }
};

// Shared layout: c overlaps a and comes later, so it is on top where they meet; g1 and g2 form
// group gp1; L is locked.
const QStringList kLayout = {
    "a 2 10 10 100 50",
    "b 2 200 10 100 50",
    "c 2 50 30 100 50",
    "g1 2 10 200 100 50 group=gp1",
    "g2 2 200 200 100 50 group=gp1",
    "L 2 400 10 100 50 lock",
};

// The fake DOM of the bench equals what a fresh build without previews shows of its page.
bool sameAsFreshBuild(TFakeSurfaceBench &b)
{
    // Builds a second view of the same page into its own recording sink, with pictures not drawn,
    // to compare against the bench's incrementally updated DOM.
    TRecordingSink fresh;
    TEditingView view(&fresh);
    TPageView build(view, b.settings, WorkFolder(), ComponentFolder());
    build.setPage(b.page);
    build.clearPageView();
    build.applyPageColours();
    build.buildAll(false);
    const TViewMirror &want = fresh.dom, &got = b.sink.dom;
    // Id order and body attributes must match first; any mismatch is logged so a failing case
    // shows what differs.
    bool same = got.ids() == want.ids() && got.bodyAttrs == want.bodyAttrs;
    if (!same)
        qWarning() << "order" << got.ids() << want.ids() << got.bodyAttrs << want.bodyAttrs;
    // Walks the fresh view's ids, so a box missing from the bench's DOM, where got.item returns
    // null, counts as a difference.
    for (const QString &id : want.ids()) {
        const TMirrorItem *g = got.item(id), *w = want.item(id);
        const bool equal = g && g->rect == w->rect && g->z == w->z && g->html == w->html
            && g->bgColor == w->bgColor && g->borderWidth == w->borderWidth
            && g->borderStyle == w->borderStyle && g->borderColor == w->borderColor
            && g->locked == w->locked && g->selState == w->selState && g->markWidth == w->markWidth
            && g->markStyle == w->markStyle && g->boxCursor == w->boxCursor
            && g->overlayCursor == w->overlayCursor;
        if (!equal)
            qWarning() << "box" << id << "differs";
        same = same && equal;
    }
    return same;
}

// The files a drawn element's picture stands for (a navigation bar: two per button).
QStringList PictureFiles(const TXMLWebComponent &e)
{
    // Every element other than a navigation bar stands for one file, its previewfile.
    if (e.Kind() != ctNav)
        return {e.GetAttr("previewfile")};
    QStringList files;
    // Each button i adds two files, preview + i + "i.gif" and preview + i + "a.gif", so navcount 2
    // gives four files.
    for (int i = 0; i < e.GetInt("navcount"); ++i)
        files << e.GetAttr("preview") + QString::number(i) + QStringLiteral("i.gif")
              << e.GetAttr("preview") + QString::number(i) + QStringLiteral("a.gif");
    return files;
}

} // namespace

class TestSurface : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    // One test home for the case; its work folder is removed after the last test.
    void initTestCase() { PrepareTestHome(m_home); }
    void cleanupTestCase() { DeleteWorkFolder(); }

    void mouseDown_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("partners");
        QTest::addColumn<int>("mode");
        // Button codes and expected modes are stored as ints because the data columns are declared
        // as int.
        const int L = TSurfaceInput::Left, R = TSurfaceInput::Right;
        const int idle = int(SurfaceMode::Idle), one = int(SurfaceMode::MoveOne),
                  many = int(SurfaceMode::MoveMany), band = int(SurfaceMode::BandSelect),
                  resize = int(SurfaceMode::Resize);
        // (20, 20) lies only inside a (10..110, 10..60), so a is selected and a single-element
        // move begins.
        QTest::newRow("click unselected selects it and moves")
            << QStringList {} << QPoint(20, 20) << L << false << QStringList {"a"} << QStringList {}
            << one;
        // A left press on the empty body clears the selection and starts a band.
        QTest::newRow("click body clears and bands")
            << QStringList {"a"} << QPoint(600, 600) << L << false << QStringList {}
            << QStringList {} << band;
        // Shift on the body keeps the selection and starts nothing.
        QTest::newRow("shift click body keeps")
            << QStringList {"a"} << QPoint(600, 600) << L << true << QStringList {"a"}
            << QStringList {} << idle;
        QTest::newRow("right click body clears")
            << QStringList {"a"} << QPoint(600, 600) << R << false << QStringList {}
            << QStringList {} << idle;
        // Shift toggles: a press on selected a removes it, a press at (250, 20) inside b adds b.
        QTest::newRow("shift click selected removes")
            << QStringList {"a", "b"} << QPoint(20, 20) << L << true << QStringList {"b"}
            << QStringList {} << idle;
        QTest::newRow("shift click unselected adds")
            << QStringList {"a"} << QPoint(250, 20) << L << true << QStringList {"a", "b"}
            << QStringList {} << idle;
        // (12, 30) is 2 pixels inside a's left edge at 10, so with a alone selected the press
        // starts a resize.
        QTest::newRow("only selected near border resizes")
            << QStringList {"a"} << QPoint(12, 30) << L << false << QStringList {"a"}
            << QStringList {} << resize;
        // (40, 20) is inside a but away from its borders, so the press moves it.
        QTest::newRow("only selected inside moves")
            << QStringList {"a"} << QPoint(40, 20) << L << false << QStringList {"a"}
            << QStringList {} << one;
        // A press on one of two selected elements keeps both and moves them together.
        QTest::newRow("one of several moves all")
            << QStringList {"a", "b"} << QPoint(250, 30) << L << false << QStringList {"a", "b"}
            << QStringList {} << many;
        // A right press on an unselected element replaces the selection with it; on a selected one
        // it keeps the selection.
        QTest::newRow("right click unselected replaces")
            << QStringList {"a"} << QPoint(250, 30) << R << false << QStringList {"b"}
            << QStringList {} << idle;
        QTest::newRow("right click selected keeps")
            << QStringList {"a", "b"} << QPoint(250, 30) << R << false << QStringList {"a", "b"}
            << QStringList {} << idle;
        // (60, 40) is inside both a and c; c comes later in the layout and is the one selected.
        QTest::newRow("topmost of two") << QStringList {} << QPoint(60, 40) << L << false
                                        << QStringList {"c"} << QStringList {} << one;
        // Selecting g1 brings g2 in as a partner, not as a selected element.
        QTest::newRow("group member brings partner")
            << QStringList {} << QPoint(50, 220) << L << false << QStringList {"g1"}
            << QStringList {"g2"} << one;
        // x = 1005 is past the 1000-pixel client width, so the press changes nothing.
        QTest::newRow("on the scroll bar nothing")
            << QStringList {"a"} << QPoint(1005, 20) << L << false << QStringList {"a"}
            << QStringList {} << idle;
        // A locked element is still selected and enters the move mode by a press.
        QTest::newRow("locked element selects") << QStringList {} << QPoint(450, 30) << L << false
                                                << QStringList {"L"} << QStringList {} << one;
    }
    // Selects the "before" ids, presses, checks the selection, partners and mode, then releases
    // and expects idle again without any history step.
    void mouseDown()
    {
        QFETCH(QStringList, before);
        QFETCH(QPoint, point);
        QFETCH(int, button);
        QFETCH(bool, shift);
        TBench b(kLayout);
        b.select(before);
        b.controller.mouseDown(point, button, shift);
        QTEST(b.selected(), "after");
        QTEST(b.partners(), "partners");
        QTEST(int(b.controller.mode()), "mode");
        // The fake page shows the same marks as the mirror.
        for (const QString &id : b.view.mirror().ids()) {
            QCOMPARE(b.sink.dom.item(id)->selState, b.view.item(id)->selState);
            QCOMPARE(b.sink.dom.item(id)->markWidth, b.view.item(id)->markWidth);
        }
        b.controller.mouseUp(point);
        QCOMPARE(int(b.controller.mode()), int(SurfaceMode::Idle));
        QVERIFY(b.host.captions.isEmpty()); // a click records nothing
    }

    void statusHint_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QString>("hint");
        QTest::newRow("unlocked") << QPoint(20, 20)
                                  << "Use Ctrl + Arrow key to move or Shift + Arrow key to resize";
        QTest::newRow("locked") << QPoint(450, 30) << "Component Locked";
    }
    // A left press on an unlocked element shows the arrow-key hint in status field 0; on locked L
    // it shows "Component Locked".
    void statusHint()
    {
        QFETCH(QPoint, point);
        TBench b(kLayout);
        b.controller.mouseDown(point, TSurfaceInput::Left, false);
        QTEST(b.host.status[0], "hint");
    }

    // A partner gets a dotted 2-pixel mark; selecting it too with Shift makes its mark solid and
    // drops it from the partners.
    void groupMarks()
    {
        TBench b(kLayout);
        b.controller.mouseDown({50, 220}, TSurfaceInput::Left, false);
        b.controller.mouseUp({50, 220});
        QCOMPARE(b.view.item("g2")->markStyle, QStringLiteral("dotted"));
        QCOMPARE(b.view.item("g2")->markWidth, 2);
        // Selecting the partner too turns its border solid and takes it off the partner list.
        b.controller.mouseDown({250, 220}, TSurfaceInput::Left, true);
        QCOMPARE(b.selected(), QStringList({"g1", "g2"}));
        QVERIFY(b.partners().isEmpty());
        QCOMPARE(b.view.item("g2")->markStyle, QStringLiteral("solid"));
        // Deselecting the only selected member releases the partner it brought in.
        TBench c(kLayout);
        c.select({"g1"});
        c.controller.mouseDown({50, 220}, TSurfaceInput::Left, true);
        QVERIFY(c.selected().isEmpty());
        QVERIFY(c.partners().isEmpty());
        QCOMPARE(c.view.item("g2")->markWidth, 0);
        QCOMPARE(c.sink.dom.item("g2")->markWidth, 0);
    }

    void band_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("partners");
        // (0, 0)-(250, 20) overlaps a and b; c starts at y 30 below the band.
        QTest::newRow("overlaps two")
            << QPoint(0, 0) << QPoint(250, 20) << QStringList {"a", "b"} << QStringList {};
        // A band drawn from bottom right to top left is normalised: y 0..65 now reaches c as well.
        QTest::newRow("drawn backwards")
            << QPoint(250, 65) << QPoint(0, 0) << QStringList {"a", "b", "c"} << QStringList {};
        // x 300..390 only touches b's right edge at 300 and ends before L at 400, so an edge
        // contact alone selects nothing.
        QTest::newRow("touching an edge selects nothing")
            << QPoint(300, 0) << QPoint(390, 100) << QStringList {} << QStringList {};
        // A band of zero width selects nothing even where it crosses the page.
        QTest::newRow("zero width selects nothing")
            << QPoint(600, 100) << QPoint(600, 300) << QStringList {} << QStringList {};
        // A band over g1 alone selects g1 and brings g2 as partner; one over both selects both and
        // leaves no partners.
        QTest::newRow("group member")
            << QPoint(0, 190) << QPoint(120, 260) << QStringList {"g1"} << QStringList {"g2"};
        QTest::newRow("whole group")
            << QPoint(0, 190) << QPoint(320, 260) << QStringList {"g1", "g2"} << QStringList {};
    }
    // The band must be shown in the fake DOM while dragging and hidden after release.
    void band()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        TBench b(kLayout);
        b.controller.mouseDown(from, TSurfaceInput::Left, false);
        b.controller.mouseMove(to, true);
        QVERIFY(b.sink.dom.bandShown);
        b.controller.mouseUp(to);
        QVERIFY(!b.sink.dom.bandShown);
        QTEST(b.selected(), "selected");
        QTEST(b.partners(), "partners");
    }

    void move_data()
    {
        QTest::addColumn<QStringList>("specs");
        QTest::addColumn<QStringList>("select");
        QTest::addColumn<bool>("snap");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QList<QPoint>>("expected");
        QTest::addColumn<QStringList>("captions");
        const QStringList move {"Move"};
        // Both snap rows expect the left edge rounded down to the grid: 37 + 10 = 47 gives 40, and
        // 37 + 2 = 39 gives 20, not 40.
        QTest::newRow("37 + 10 on grid 20 gives 40")
            << QStringList {"e1 2 37 60 40 40"} << QStringList {"e1"} << true << QPoint(10, 0)
            << QList<QPoint> {{40, 60}} << move;
        QTest::newRow("37 + 2 on grid 20 gives 20")
            << QStringList {"e1 2 37 60 40 40"} << QStringList {"e1"} << true << QPoint(2, 0)
            << QList<QPoint> {{20, 60}} << move;
        // Two selected elements with snapping on end at 40 and 60.
        QTest::newRow("two snap by the anchor")
            << QStringList {"e1 2 30 60 20 20", "e2 2 55 60 20 20"} << QStringList {"e1", "e2"}
            << true << QPoint(10, 0) << QList<QPoint> {{40, 60}, {60, 60}} << move;
        // Without snapping, 37 - 100 stops at the page's left edge, 0.
        QTest::newRow("stops at the left edge")
            << QStringList {"e1 2 37 60 40 40"} << QStringList {"e1"} << false << QPoint(-100, 0)
            << QList<QPoint> {{0, 60}} << move;
        // The whole selection stops together: e1 can go only 30 left, so e2 also moves 30, from 55
        // to 25, keeping the 25-pixel gap.
        QTest::newRow("group stops at the edge")
            << QStringList {"e1 2 30 60 20 20", "e2 2 55 60 20 20"} << QStringList {"e1", "e2"}
            << false << QPoint(-50, 0) << QList<QPoint> {{0, 60}, {25, 60}} << move;
        // A locked element does not move and no "Move" step is recorded.
        QTest::newRow("locked stays, records nothing")
            << QStringList {"e1 2 37 60 40 40 lock"} << QStringList {"e1"} << false
            << QPoint(10, 10) << QList<QPoint> {{37, 60}} << QStringList {};
        // Dragging a locked element still moves its unlocked partner by the full (10, 5) and
        // records a step.
        QTest::newRow("partner of a locked element moves and is kept")
            << QStringList {"e1 2 37 60 40 40 lock group=g", "e2 2 200 60 40 40 group=g"}
            << QStringList {"e1"} << false << QPoint(10, 5) << QList<QPoint> {{37, 60}, {210, 65}}
            << move;
        QTest::newRow("partners move with the selection")
            << QStringList {"e1 2 37 60 40 40 group=g", "e2 2 200 60 40 40 group=g"}
            << QStringList {"e1"} << false << QPoint(10, 5) << QList<QPoint> {{47, 65}, {210, 65}}
            << move;
        // A drag that ends where it began records nothing.
        QTest::newRow("no movement records nothing")
            << QStringList {"e1 2 37 60 40 40"} << QStringList {"e1"} << false << QPoint(0, 0)
            << QList<QPoint> {{37, 60}} << QStringList {};
    }
    // Drags from the centre of the first selected element by delta, then checks each element's
    // top-left in the model, the view and the fake DOM, in layout order.
    void move()
    {
        QFETCH(QStringList, specs);
        QFETCH(QStringList, select);
        QFETCH(bool, snap);
        QFETCH(QPoint, delta);
        QFETCH(QList<QPoint>, expected);
        TBench b(specs);
        b.settings.snapToGrid = snap;
        b.select(select);
        const QPoint start = b.viewRect(select.first()).center();
        b.drag(start, start + delta);
        for (int k = 0; k < expected.size(); ++k) {
            const QString id = specs[k].section(QLatin1Char(' '), 0, 0);
            QCOMPARE(b.modelRect(id).topLeft(), expected[k]);
            QCOMPARE(b.viewRect(id).topLeft(), expected[k]);
            QCOMPARE(b.sink.dom.item(id)->rect.topLeft(), expected[k]);
        }
        QTEST(b.host.captions, "captions");
    }

    void resizeRule_data()
    {
        QTest::addColumn<QRect>("start");
        QTest::addColumn<QString>("edge");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("E") << QRect(50, 10, 100, 40) << "E" << QPoint(30, 0) << true
                           << QRect(50, 10, 130, 40);
        // Pulling the east edge 200 left would give a negative width; the result is the minimum
        // 10.
        QTest::newRow("E to the minimum")
            << QRect(50, 10, 100, 40) << "E" << QPoint(-200, 0) << true << QRect(50, 10, 10, 40);
        QTest::newRow("S") << QRect(50, 10, 100, 40) << "S" << QPoint(0, 25) << true
                           << QRect(50, 10, 100, 65);
        // W by 95 would leave width 5; the width becomes the minimum 10 with the right edge fixed
        // at 150, so left is 140.
        QTest::newRow("W by 95 keeps the minimum")
            << QRect(50, 10, 100, 40) << "W" << QPoint(95, 0) << true << QRect(140, 10, 10, 40);
        // W by -80 would put left at -30; it stops at 0 and the right edge stays at 150, giving
        // width 150.
        QTest::newRow("W stops at the page edge")
            << QRect(50, 10, 100, 40) << "W" << QPoint(-80, 0) << true << QRect(0, 10, 150, 40);
        // N by 100 would pass the bottom edge at 90; height becomes 10 and top 80.
        QTest::newRow("N") << QRect(50, 50, 100, 40) << "N" << QPoint(0, 100) << true
                           << QRect(50, 80, 100, 10);
        // Corners of pictures keep the proportions.
        QTest::newRow("SE keeps the aspect")
            << QRect(0, 0, 200, 100) << "SE" << QPoint(100, 10) << true << QRect(0, 0, 220, 110);
        // NW keeps the bottom-right corner at (300, 200), so the 220x110 result starts at (80,
        // 90).
        QTest::newRow("NW keeps the aspect")
            << QRect(100, 100, 200, 100) << "NW" << QPoint(-100, -10) << true
            << QRect(80, 90, 220, 110);
        QTest::newRow("NE") << QRect(100, 100, 200, 100) << "NE" << QPoint(100, -10) << true
                            << QRect(100, 90, 220, 110);
        QTest::newRow("SW") << QRect(100, 100, 200, 100) << "SW" << QPoint(-100, 10) << true
                            << QRect(80, 100, 220, 110);
        // 30x20 pulled by (1, 100): width 31 wins, and the height 31 * 20 / 30 = 20.67 rounds to
        // 21.
        QTest::newRow("MulDiv rounds to nearest")
            << QRect(0, 0, 30, 20) << "SE" << QPoint(1, 100) << true << QRect(0, 0, 31, 21);
        // A zero-size element has no ratio to keep, so the corner follows the pointer: 50x20.
        QTest::newRow("corner of a zero-size element")
            << QRect(10, 10, 0, 0) << "SE" << QPoint(50, 20) << true << QRect(10, 10, 50, 20);
        // Zero height follows the pointer too: width 50 and left 0 from the SW pull, and a height
        // of 5 raised to the minimum 10.
        QTest::newRow("corner of a zero-height element")
            << QRect(10, 10, 40, 0) << "SW" << QPoint(-10, 5) << true << QRect(0, 10, 50, 10);
        // Other corners follow the pointer.
        QTest::newRow("SE follows the pointer")
            << QRect(0, 0, 200, 100) << "SE" << QPoint(100, 10) << false << QRect(0, 0, 300, 110);
        // Following the pointer, NW by (-100, 40) moves the top-left to (0, 140) and keeps the
        // bottom-right at (300, 200).
        QTest::newRow("NW follows the pointer")
            << QRect(100, 100, 200, 100) << "NW" << QPoint(-100, 40) << false
            << QRect(0, 140, 300, 60);
        // SW by (250, -200) takes both sides past the opposite edges: width and height become 10,
        // left 290 keeps the right edge at 300, and top stays 100.
        QTest::newRow("SW to the minimum") << QRect(100, 100, 200, 100) << "SW" << QPoint(250, -200)
                                           << false << QRect(290, 100, 10, 10);
    }
    void resizeRule()
    {
        QFETCH(QRect, start);
        QFETCH(QString, edge);
        QFETCH(QPoint, delta);
        QFETCH(bool, keep);
        QTEST(TResizeStrategy::Resized(start, edge, delta.x(), delta.y(), 10, 10, keep),
              "expected");
    }

    // Which kinds keep their proportions at a corner, with fillstyle -1 making a shape count as a
    // picture.
    void keepsProportions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("fillstyle");
        QTest::addColumn<bool>("keep");
        QTest::newRow("image") << int(ctImage) << 0 << true;
        QTest::newRow("rollover image") << int(ctRollImg) << 0 << true;
        QTest::newRow("art text") << int(ctArt) << 0 << true;
        QTest::newRow("Flash") << int(ctFlash) << 0 << true;
        QTest::newRow("rectangle with a picture") << int(ctShape) << -1 << true;
        QTest::newRow("ellipse with a picture") << int(ctEllipse) << -1 << true;
        QTest::newRow("rectangle with a gradient") << int(ctShape) << 5 << false;
        QTest::newRow("round rectangle") << int(ctRoundRect) << 0 << false;
        QTest::newRow("text") << int(ctText) << 0 << false;
        QTest::newRow("table") << int(ctTable) << 0 << false;
        QTest::newRow("script") << int(ctJs) << 0 << false;
    }
    // Holding Shift (the second argument) inverts the rule for every kind.
    void keepsProportions()
    {
        QFETCH(int, kind);
        QFETCH(int, fillstyle);
        QFETCH(bool, keep);
        auto e = TXMLWebComponent::CreateDetached();
        e->SetKind(kind);
        e->SetInt("fillstyle", fillstyle);
        QCOMPARE(TResizeStrategy::KeepsProportions(e.get(), false), keep);
        QCOMPARE(TResizeStrategy::KeepsProportions(e.get(), true), !keep);
    }

    // Full resize gestures: a press near a border or corner of the selected element, one move, a
    // release.
    void resizeGesture_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("right border") << "e 2 50 50 100 40" << QPoint(148, 70) << QPoint(30, 0)
                                      << false << QRect(50, 50, 130, 40) << QStringList {"Resize"};
        // The picture's corner keeps its ratio: 220x110, as in the pure rule; with Shift it
        // follows the pointer to 300x110.
        QTest::newRow("corner of a picture")
            << "e 3 0 0 200 100" << QPoint(198, 98) << QPoint(100, 10) << false
            << QRect(0, 0, 220, 110) << QStringList {"Resize"};
        QTest::newRow("corner of a picture with Shift")
            << "e 3 0 0 200 100" << QPoint(198, 98) << QPoint(100, 10) << true
            << QRect(0, 0, 300, 110) << QStringList {"Resize"};
        // The text box's corner follows the pointer, and with Shift it keeps the ratio instead.
        QTest::newRow("corner of a text box")
            << "e 2 0 0 200 100" << QPoint(198, 98) << QPoint(100, -40) << false
            << QRect(0, 0, 300, 60) << QStringList {"Resize"};
        QTest::newRow("corner of a text box with Shift")
            << "e 2 0 0 200 100" << QPoint(198, 98) << QPoint(100, 10) << true
            << QRect(0, 0, 220, 110) << QStringList {"Resize"};
        // A locked element enters resize mode but keeps its size and records nothing.
        QTest::newRow("locked element stays")
            << "e 2 50 50 100 40 lock" << QPoint(148, 70) << QPoint(30, 0) << false
            << QRect(50, 50, 100, 40) << QStringList {};
    }
    // After a recorded resize, status field 2 shows the new size as "width x height".
    void resizeGesture()
    {
        QFETCH(QString, layout);
        QFETCH(QPoint, press);
        QFETCH(QPoint, delta);
        QFETCH(bool, shift);
        TBench b({layout});
        b.select({"e"});
        b.controller.mouseDown(press, TSurfaceInput::Left, false);
        QCOMPARE(int(b.controller.mode()), int(SurfaceMode::Resize));
        b.controller.mouseMove(press + delta, true, shift);
        b.controller.mouseUp(press + delta);
        QTEST(b.modelRect("e"), "expected");
        QTEST(b.viewRect("e"), "expected");
        QTEST(b.host.captions, "captions");
        if (!b.host.captions.isEmpty())
            QCOMPARE(b.host.status[2],
                     QStringLiteral("%1 x %2")
                         .arg(b.modelRect("e").width())
                         .arg(b.modelRect("e").height()));
    }

    void keys_data()
    {
        QTest::addColumn<QStringList>("specs");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<int>("repeats");
        QTest::addColumn<QList<QRect>>("expected");
        QTest::addColumn<QStringList>("captions");
        // Held keys make one history step, recorded only when the key is released.
        const QStringList step {"Key Resize or Move"};
        // Three presses of Ctrl+Right, the first two followed by an auto-repeat key-up, move the
        // element 3 pixels in one step.
        QTest::newRow("held Ctrl+Right is one step")
            << QStringList {"e 2 50 50 100 40"} << 39 << true << 3
            << QList<QRect> {{53, 50, 100, 40}} << step;
        // Unlike a drag, Ctrl+arrow moves a locked element.
        QTest::newRow("Ctrl+Left moves a locked element")
            << QStringList {"e 2 50 50 100 40 lock"} << 37 << true << 1
            << QList<QRect> {{49, 50, 100, 40}} << step;
        // Ctrl+Up is not stopped by the top edge: top 0 becomes -1.
        QTest::newRow("Ctrl+Up passes the top edge")
            << QStringList {"e 2 50 0 100 40"} << 38 << true << 1
            << QList<QRect> {{50, -1, 100, 40}} << step;
        // Shift+Down pressed twice adds 2 to the height.
        QTest::newRow("Shift+Down grows") << QStringList {"e 2 50 50 100 40"} << 40 << false << 2
                                          << QList<QRect> {{50, 50, 100, 42}} << step;
        // Shift+Left cannot take the width below 1, and a key change that does nothing records no
        // step.
        QTest::newRow("Shift+Left keeps width 1")
            << QStringList {"e 2 50 50 1 40"} << 37 << false << 1 << QList<QRect> {{50, 50, 1, 40}}
            << QStringList {};
        // Partners move with the selection under the arrow keys too.
        QTest::newRow("partners move with keys")
            << QStringList {"e 2 50 50 100 40 group=g", "p 2 300 50 10 10 group=g"} << 40 << true
            << 2 << QList<QRect> {{50, 52, 100, 40}, {300, 52, 10, 10}} << step;
    }
    // Ctrl or Shift is passed as the opposite of each other, so each row is either a move or a
    // resize.
    void keys()
    {
        QFETCH(QStringList, specs);
        QFETCH(int, key);
        QFETCH(bool, ctrl);
        QFETCH(int, repeats);
        QFETCH(QList<QRect>, expected);
        TBench b(specs);
        b.select({"e"});
        for (int k = 0; k < repeats; ++k) {
            b.controller.keyDown(key, ctrl, !ctrl);
            if (k + 1 < repeats)
                b.controller.keyUp(key, true); // auto-repeat
        }
        // No step is recorded while the key is held, only after its final release.
        QVERIFY(b.host.captions.isEmpty());
        b.controller.keyUp(key, false);
        for (int k = 0; k < expected.size(); ++k) {
            const QString id = specs[k].section(QLatin1Char(' '), 0, 0);
            QCOMPARE(b.modelRect(id), expected[k]);
            QCOMPARE(b.sink.dom.item(id)->rect, expected[k]);
        }
        QTEST(b.host.captions, "captions");
    }

    // Keys the surface hands to the host as commands; F5 and Ctrl+F reach no command.
    void routedKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QList<int>>("commands");
        QTest::newRow("F5 swallowed") << 116 << false << QList<int> {};
        QTest::newRow("Ctrl+F swallowed") << 70 << true << QList<int> {};
        QTest::newRow("Ctrl+Z") << 90 << true << QList<int> {TSurfaceHost::Undo};
        QTest::newRow("Ctrl+Y") << 89 << true << QList<int> {TSurfaceHost::Redo};
        QTest::newRow("Ctrl+A") << 65 << true << QList<int> {TSurfaceHost::SelectAll};
        QTest::newRow("Ctrl+S") << 83 << true << QList<int> {TSurfaceHost::Save};
        QTest::newRow("Ctrl+L") << 76 << true << QList<int> {TSurfaceHost::Lock};
        QTest::newRow("Delete") << 46 << false << QList<int> {TSurfaceHost::Delete};
        QTest::newRow("Enter") << 13 << false << QList<int> {TSurfaceHost::EditComponent};
    }
    void routedKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, ctrl);
        TBench b(kLayout);
        b.select({"a"});
        b.controller.keyDown(key, ctrl, false);
        QTEST(b.host.commands, "commands");
    }

    // Context-menu state for a selection of text t, HTML code h and locked shapes s and s2.
    void contextMenu_data()
    {
        QTest::addColumn<QStringList>("select");
        QTest::addColumn<QString>("lock");
        QTest::addColumn<bool>("size");
        QTest::addColumn<bool>("link");
        QTest::addColumn<QString>("edit");
        QTest::newRow("nothing") << QStringList {} << "&Lock" << false << false << "";
        QTest::newRow("text") << QStringList {"t"} << "&Lock" << false << true << "&Edit Text";
        QTest::newRow("html code")
            << QStringList {"h"} << "&Lock" << false << false << "&Edit Html Code";
        // "&Unlock" is offered when every selected element is locked, as for s alone or s and s2;
        // one unlocked element among them gives "&Lock".
        QTest::newRow("locked shape") << QStringList {"s"} << "&Unlock" << false << true << "";
        QTest::newRow("two, one unlocked")
            << QStringList {"t", "s"} << "&Lock" << true << false << "";
        QTest::newRow("two, all locked")
            << QStringList {"s", "s2"} << "&Unlock" << true << false << "";
    }
    void contextMenu()
    {
        QFETCH(QStringList, select);
        TBench b(
            {"t 2 0 0 50 50", "h 12 100 0 50 50", "s 4 200 0 50 50 lock", "s2 4 300 0 50 50 lock"});
        b.select(select);
        const TContextMenuState s = PrepareContextMenu(b.controller.selection());
        QTEST(s.lockCaption, "lock");
        QTEST(s.showSize, "size");
        QTEST(s.showLink, "link");
        QTEST(s.editCaption, "edit");
    }

    // The page's load leaves an undo step; after saving, a drag of (30, 20) makes one "Move" step,
    // undo returns to the saved state, and redo gives (67, 80).
    void undoRedo()
    {
        TBench b({"e1 2 37 60 40 40"});
        QVERIFY(b.doc.canUndo()); // "Load Page" after "New Page"
        QVERIFY(!b.doc.canRedo());
        QVERIFY(b.doc.saveTo(QDir(m_home.path()).filePath("undo.wss")));
        QVERIFY(!b.doc.isModified());
        b.select({"e1"});
        b.drag({50, 70}, {80, 90});
        QCOMPARE(b.host.captions, QStringList {"Move"});
        QVERIFY(b.doc.isModified());
        QVERIFY(b.doc.canUndo());
        QVERIFY(!b.doc.canRedo());
        b.controller.clearSelection();
        QVERIFY(b.doc.undo());
        QCOMPARE(b.doc.page()->ComponentById("e1")->BoundsRect(), QRect(37, 60, 40, 40));
        QVERIFY(b.doc.canRedo());
        // Undo back to the step that was saved clears the modified flag; redo sets it again.
        QVERIFY(!b.doc.isModified()); // back at the saved step
        QVERIFY(b.doc.redo());
        QCOMPARE(b.doc.page()->ComponentById("e1")->BoundsRect(), QRect(67, 80, 40, 40));
        QVERIFY(b.doc.isModified());
        QVERIFY(!b.doc.canRedo());
    }

    // After undo and redo the view is brought up to date by changing only what differs; it
    // must end exactly as a fresh build of the restored page would stand, order included.
    // Showing a page again takes the drawn pictures as they stand while the drawing and its
    // files are unchanged; what changed, or lost a file, is drawn again.
    void pageShownAgainReusesDrawings_data()
    {
        // Each change is applied before the page is built again; redrawn names the elements whose
        // picture files must be new.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("redrawn");
        QTest::newRow("nothing") << "" << QStringList {};
        QTest::newRow("shape resized") << "shape" << QStringList {"s"};
        QTest::newRow("navigation bar moved") << "nav" << QStringList {"n"};
        QTest::newRow("art text changed") << "art" << QStringList {"t"};
        QTest::newRow("shape picture gone") << "shapeFile" << QStringList {"s"};
        QTest::newRow("one button picture gone") << "navFile" << QStringList {"n"};
    }
    // Art text lays its edges on the page's colour: a new page colour draws the art text shown
    // again at once; the same colour draws nothing.
    void artFollowsPageColour()
    {
        // Render services are installed for drawing; the guard's destructor removes the picture
        // services again when the test returns, including on a failed check.
        InstallRenderServices();
        struct TUninstall
        {
            ~TUninstall() { SetPictureServices(nullptr); }
        } uninstall;
        TBench b({"t 19 10 200 150 60", "x 2 300 10 50 50"});
        b.page->ComponentById("t")->SetAttr("text", "Hello");
        b.page->ComponentById("t")->SetAttr("fontsize", "28");
        b.pageView.clearPageView();
        b.pageView.applyPageColours();
        b.pageView.buildAll(true);
        TXMLWebComponent &art = *b.page->ComponentById("t");
        const QString before = art.GetAttr("previewfile");
        QVERIFY(QFileInfo::exists(before));
        // Applying the same page colour again keeps the same previewfile.
        b.pageView.applyPageColours();
        QCOMPARE(art.GetAttr("previewfile"), before);
        // A new background colour draws the art text at once: a new, existing file, named in the
        // box's html, with a different image.
        b.page->SetAttr("backgroundcolor", "#003300");
        b.pageView.applyPageColours();
        const QString after = art.GetAttr("previewfile");
        QVERIFY(after != before);
        QVERIFY(QFileInfo::exists(after));
        QVERIFY(b.sink.dom.item("t")->html.contains(QFileInfo(after).fileName()));
        QVERIFY(QImage(after) != QImage(before));
    }

    void pageShownAgainReusesDrawings()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, redrawn);
        InstallRenderServices();
        struct TUninstall
        {
            ~TUninstall() { SetPictureServices(nullptr); }
        } uninstall;
        // A shape, a navigation bar with two buttons, art text and one undrawn element; only s, n
        // and t have pictures.
        TBench b(
            {"s 10 10 10 100 50", "n 5 10 100 200 30", "t 19 10 200 150 60", "x 2 300 10 50 50"});
        b.page->ComponentById("n")->SetAttr("navcount", "2");
        const QStringList drawn {"s", "n", "t"};
        b.pageView.clearPageView();
        b.pageView.buildAll(true);
        // Marked as old: a picture written again gets a new time.
        const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
        QHash<QString, QStringList> before;
        for (const QString &id : drawn) {
            before[id] = PictureFiles(*b.page->ComponentById(id));
            QVERIFY(!before[id].isEmpty());
            for (const QString &f : std::as_const(before[id])) {
                QFile file(f);
                QVERIFY2(file.open(QIODevice::ReadWrite), qPrintable(f));
                QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
            }
        }
        // A change in size or place, or the loss of one of its files, should force only that
        // element to be drawn again.
        TXMLWebPage &page = *b.page;
        if (change == "shape")
            page.ComponentById("s")->SetWidth(120);
        else if (change == "nav")
            page.ComponentById("n")->SetLeft(40);
        else if (change == "art")
            page.ComponentById("t")->SetHeight(70);
        else if (change == "shapeFile")
            QVERIFY(QFile::remove(before["s"].first()));
        else if (change == "navFile")
            QVERIFY(QFile::remove(before["n"].last()));
        b.pageView.clearPageView();
        b.pageView.buildAll(true);
        QStringList again;
        for (const QString &id : drawn) {
            const TXMLWebComponent &e = *page.ComponentById(id);
            const QStringList now = PictureFiles(e);
            // An element counts as redrawn if its file list changed or any of its files no longer
            // carries the old time.
            bool same = now == before[id];
            for (const QString &f : now) {
                QVERIFY2(QFileInfo::exists(f), qPrintable(f));
                same = same && QFileInfo(f).lastModified() == old;
            }
            if (!same)
                again << id;
            // The box shows the picture the element names.
            QVERIFY(b.view.item(id)->html.contains(QFileInfo(now.first()).fileName()));
        }
        QCOMPARE(again, redrawn);
    }

    // Each change is recorded as a history step, then undone and redone; the view must each time
    // end equal to a fresh build.
    void restoredView_data()
    {
        QTest::addColumn<QString>("change");
        // Whether boxes are added (or the view built anew) on undo, on redo.
        QTest::addColumn<bool>("undoAdds");
        QTest::addColumn<bool>("redoAdds");
        QTest::newRow("move") << "move" << false << false;
        QTest::newRow("resize") << "resize" << false << false;
        QTest::newRow("lock") << "lock" << false << false;
        QTest::newRow("look") << "look" << false << false;
        QTest::newRow("content") << "content" << false << false;
        QTest::newRow("page colours") << "colours" << false << false;
        QTest::newRow("send to back") << "back" << false << false;
        QTest::newRow("bring to front") << "front" << false << false;
        QTest::newRow("delete in the middle") << "delete" << true << false;
        QTest::newRow("delete the first") << "deleteFirst" << true << false;
        QTest::newRow("add") << "add" << false << true;
        // Removing b and adding it back moves it to the end, so both undo and redo change the
        // order of the boxes and must add boxes or rebuild.
        QTest::newRow("moved to the end of the page") << "toEnd" << true << true;
    }
    void restoredView()
    {
        QFETCH(QString, change);
        QFETCH(bool, undoAdds);
        QFETCH(bool, redoAdds);
        // Five elements, two of them HTML code, with c as the target of most changes.
        TBench b({"a 2 10 10 100 50", "b 12 200 10 100 50", "c 2 50 30 100 50", "d 12 60 90 80 40",
                  "e 2 300 300 50 50"});
        TXMLWebPage &page = *b.page;
        TXMLWebComponent *target = page.ComponentById("c");
        if (change == "move")
            target->SetLeft(target->Left() + 7);
        else if (change == "resize")
            target->SetWidth(target->Width() + 30);
        else if (change == "lock")
            target->SetLocked(true);
        else if (change == "look") {
            target->SetAttr("bgcolor", "#ff0000");
            target->SetAttr("borderstyle", "2");
            target->SetAttr("borderwidth", "3");
        } else if (change == "content")
            page.ComponentById("a")->SetHtmlCode(QStringLiteral("<b>new</b>"));
        else if (change == "colours")
            page.SetAttr("backgroundcolor", "#00ff00");
        else if (change == "delete")
            page.RemoveComponent(target);
        else if (change == "deleteFirst")
            page.RemoveComponent(page.ComponentById("a"));
        else if (change == "add")
            AddElement(page, "n 2 5 5 20 20");
        else if (change == "back")
            page.SendToBack(page.ComponentById("d"));
        else if (change == "front")
            page.BringToFront(page.ComponentById("a"));
        else if (change == "toEnd") {
            page.RemoveComponent(page.ComponentById("b"));
            AddElement(page, "b 12 200 10 100 50");
        }
        // The change is made on the page directly and then recorded as one step named "Change",
        // giving undo something to restore.
        b.doc.recordChange(QStringLiteral("Change"));
        b.controller.setPage(&page);
        b.pageView.syncAll();
        QVERIFY(sameAsFreshBuild(b));
        // The view as the user leaves it: a selection and a cursor over a box.
        b.select({"c"});
        b.controller.clearSelection();
        b.view.setCursors(QStringLiteral("a"), QStringLiteral("move"));
        for (const bool back : {true, false}) {
            QVERIFY(back ? b.doc.undo() : b.doc.redo());
            b.controller.setPage(b.page);
            // Only the operations this sync sent are checked for an "add" or a "clear".
            const qsizetype before = b.sink.ops.size();
            b.pageView.syncAll();
            QVERIFY2(sameAsFreshBuild(b), back ? "undo" : "redo");
            bool added = false;
            for (qsizetype i = before; i < b.sink.ops.size(); ++i)
                added = added || b.sink.ops.at(i).at(0).toString() == "add"
                    || b.sink.ops.at(i).at(0).toString() == "clear";
            QCOMPARE(added, back ? undoAdds : redoAdds);
        }
    }

    // Elements named like the view's own nodes, or with markup in the id, must stay five plain
    // elements while the guide and grid overlay are shown.
    void hostileIds()
    {
        // Ids the view uses for its own nodes, and markup in an id, stay plain elements.
        TBench b({"Guide 12 0 0 50 50", "GRIDDIV 12 100 0 50 50", "CMP-x 12 200 0 50 50",
                  "x 12 300 0 50 50", "<b>\"q 12 400 0 50 50"});
        b.settings.showGuide = true;
        b.pageView.updateGuideBorder();
        b.pageView.setGridOverlay(true);
        QCOMPARE(b.view.mirror().ids().size(), 5);
        // A press at (20, 20) selects the element named Guide while the guide border stays shown.
        b.controller.mouseDown({20, 20}, TSurfaceInput::Left, false);
        QCOMPARE(b.selected(), QStringList {"Guide"});
        QVERIFY(b.view.mirror().guideShown);
        // The id's markup appears escaped in the box's html.
        QVERIFY(b.view.item("<b>\"q")->html.contains("&lt;b&gt;&quot;q"));
    }
};

QTEST_MAIN(TestSurface)
#include "tst_surface.moc"
