// The Arrange commands against the recording fake: quick aligns, the Align and Size dialogs'
// rules (Space Equally's rounding), Group / UnGroup, the locks and what locked elements refuse,
// the history steps each records (undone alone), and the z-order invariant.
#include "../common/TestHome.h"
#include "SurfaceFake.h"

#include "ArrangeCommands.h"
#include "SiteElementCommands.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// Test bench over the recording fake surface, built fresh in each test from layout strings whose
// last four numbers are left, top, width and height, as the expected rects show: "a 2 0 10 100 50"
// is the rect 0,10,100,50.
struct TBench : TFakeSurfaceBench
{
    explicit TBench(const QStringList &layout)
        : TFakeSurfaceBench(layout, true)
    {
        // The client area is 1200x900, but screenSize reports 1280x1024. A quick align of a single
        // element uses the screen size, so AlignRight puts an 80-wide element at 1280 - 80 = 1200
        // and AlignBottom puts a 50-high one at 1024 - 50 = 974.
        TSurfaceMetrics m;
        m.clientWidth = 1200;
        m.clientHeight = 900;
        view.setMetrics(m);
        arrange.screenSize = [] { return QSize(1280, 1024); };
    }
    // Adds each id to the current selection in the given order and does not clear it first. The
    // order matters because the first selected element is the reference the aligns measure from.
    void select(const QStringList &ids)
    {
        for (const QString &id : ids)
            controller.selectOverlay(id);
    }
    // Model bounds are returned in the order of ids, not the page's order, so expected lists can
    // always name a, b, c, d.
    QList<QRect> modelRects(const QStringList &ids) const
    {
        QList<QRect> out;
        for (const QString &id : ids)
            out << page->ComponentById(id)->BoundsRect();
        return out;
    }
    // Press, then a move to the midpoint and a move to the target, then release, so the controller
    // sees an intermediate position before the gesture ends.
    void drag(QPoint from, QPoint to)
    {
        controller.mouseDown(from, TSurfaceInput::Left, false);
        controller.mouseMove((from + to) / 2, true);
        controller.mouseMove(to, true);
        controller.mouseUp(to);
    }
    // Sorted z-orders of every element. Comparing them with Range(n) checks that the values are
    // exactly 0..n-1, with no gap and no duplicate, whatever order the page lists them in.
    QList<int> zorders() const
    {
        QList<int> z;
        for (int k = 0; k < page->ComponentCount(); ++k)
            z << page->Components(k)->ZOrder();
        std::sort(z.begin(), z.end());
        return z;
    }
    // This member is initialised before the constructor body runs, so the body's screenSize
    // assignment replaces whatever it had.
    TArrangeCommands arrange {doc, controller};
};

// Returns 0, 1, ..., n-1; for n of 0 or less the list is empty.
QList<int> Range(int n)
{
    QList<int> out;
    for (int k = 0; k < n; ++k)
        out << k;
    return out;
}

// Four elements whose lefts (0, 10, 50, 90), tops (10, 100, 200, 300), rights (100, 50, 110, 170)
// and bottoms (60, 120, 230, 340) all differ, so each align row shows which element served as the
// reference.
const QStringList kFour
    = {"a 2 0 10 100 50", "b 2 10 100 40 20", "c 2 50 200 60 30", "d 2 90 300 80 40"};

} // namespace

class TestArrange : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    // Each bench needs the test home in the temporary directory, and cleanupTestCase removes the
    // work folder again.
    void initTestCase() { PrepareTestHome(m_home); }
    void cleanupTestCase() { DeleteWorkFolder(); }

    // With one element selected, the quick align goes to the screen edge. With several, the others
    // take the first selected element's edge: "right of the first" gives b 100 - 40 = 60 and c 100
    // - 60 = 40, and "bottom of the first" gives b 340 - 20 = 320.
    void quickAlign_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("how");
        QTest::addColumn<QList<QRect>>("expected"); // a, b, c, d
        QTest::newRow("left one goes to 0")
            << QStringList {"c"} << int(Arrange::AlignLeft)
            << QList<QRect> {
                   {0, 10, 100, 50}, {10, 100, 40, 20}, {0, 200, 60, 30}, {90, 300, 80, 40}};
        QTest::newRow("left B then A takes B")
            << QStringList {"b", "a"} << int(Arrange::AlignLeft)
            << QList<QRect> {
                   {10, 10, 100, 50}, {10, 100, 40, 20}, {50, 200, 60, 30}, {90, 300, 80, 40}};
        QTest::newRow("right one to the screen")
            << QStringList {"d"} << int(Arrange::AlignRight)
            << QList<QRect> {
                   {0, 10, 100, 50}, {10, 100, 40, 20}, {50, 200, 60, 30}, {1200, 300, 80, 40}};
        QTest::newRow("right of the first")
            << QStringList {"a", "b", "c"} << int(Arrange::AlignRight)
            << QList<QRect> {
                   {0, 10, 100, 50}, {60, 100, 40, 20}, {40, 200, 60, 30}, {90, 300, 80, 40}};
        QTest::newRow("top of the first")
            << QStringList {"c", "a"} << int(Arrange::AlignTop)
            << QList<QRect> {
                   {0, 200, 100, 50}, {10, 100, 40, 20}, {50, 200, 60, 30}, {90, 300, 80, 40}};
        QTest::newRow("bottom one to the screen")
            << QStringList {"a"} << int(Arrange::AlignBottom)
            << QList<QRect> {
                   {0, 974, 100, 50}, {10, 100, 40, 20}, {50, 200, 60, 30}, {90, 300, 80, 40}};
        QTest::newRow("bottom of the first")
            << QStringList {"d", "b"} << int(Arrange::AlignBottom)
            << QList<QRect> {
                   {0, 10, 100, 50}, {10, 320, 40, 20}, {50, 200, 60, 30}, {90, 300, 80, 40}};
    }
    // Every quick align must return true, move the model as expected, leave the sink's DOM rects
    // equal to the model, and record exactly one step captioned by QuickAlignCaption.
    void quickAlign()
    {
        QFETCH(QStringList, order);
        QFETCH(int, how);
        TBench b(kFour);
        b.select(order);
        QVERIFY(b.arrange.quickAlign(Arrange::QuickAlign(how)));
        QTEST(b.modelRects({"a", "b", "c", "d"}), "expected");
        for (const QString &id : QStringList {"a", "b", "c", "d"})
            QCOMPARE(b.sink.dom.item(id)->rect, b.page->ComponentById(id)->BoundsRect());
        QCOMPARE(b.host.captions,
                 QStringList {Arrange::QuickAlignCaption(Arrange::QuickAlign(how))});
    }

    // L is locked, and g1 is grouped with g2. Aligning left to a's 100 still moves the locked L
    // and the selected g1, while g2, which is not selected, stays at 600.
    void quickAlignMovesLockedNotPartners()
    {
        TBench b({"a 2 100 10 50 50", "L 2 300 80 50 50 lock", "g1 2 400 200 50 50 group=gp",
                  "g2 2 600 200 50 50 group=gp"});
        b.select({"a", "L", "g1"});
        QVERIFY(b.arrange.quickAlign(Arrange::AlignLeft));
        QCOMPARE(b.page->ComponentById("L")->Left(), 100);
        QCOMPARE(b.page->ComponentById("g1")->Left(), 100);
        QCOMPARE(b.page->ComponentById("g2")->Left(), 600);
    }

    // SpacedEqually keeps the smallest and largest values, spreads the others evenly between them
    // by rank, and returns them in input order: 90,50,0,10 ranks as 0,10,50,90 and becomes
    // 90,60,0,30. Halves round to even (1.5 to 2, 2.5 to 2) and thirds round to nearest (3.33 to
    // 3, 6.67 to 7). Of two equal values, the earlier one gets the lower slot.
    void spacedEqually_data()
    {
        QTest::addColumn<QList<int>>("edges");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("0 10 50 90") << QList<int> {0, 10, 50, 90} << QList<int> {0, 30, 60, 90};
        QTest::newRow("selection order kept")
            << QList<int> {90, 50, 0, 10} << QList<int> {90, 60, 0, 30};
        QTest::newRow("two do nothing") << QList<int> {5, 70} << QList<int> {5, 70};
        QTest::newRow("half rounds to even up") << QList<int> {0, 1, 3} << QList<int> {0, 2, 3};
        QTest::newRow("half rounds to even down") << QList<int> {0, 0, 5} << QList<int> {0, 2, 5};
        QTest::newRow("thirds round to nearest")
            << QList<int> {0, 9, 9, 10} << QList<int> {0, 3, 7, 10};
        QTest::newRow("equal edges stay") << QList<int> {20, 20, 20} << QList<int> {20, 20, 20};
    }
    void spacedEqually()
    {
        QFETCH(QList<int>, edges);
        QTEST(Arrange::SpacedEqually(edges), "expected");
    }

    // As the rows use them, horizontal 1 to 4 mean left sides, centres, right sides and Space
    // Equally, vertical 2 to 4 mean centres, bottoms and Space Equally, and 0 leaves that axis
    // alone. The first selected element is the reference: "centres both" puts b's centre on a's
    // 50,35, giving 50 - 20 = 30 and 35 - 10 = 25.
    void alignDialog_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<int>("vertical");
        QTest::addColumn<QList<QRect>>("expected"); // a, b, c, d
        QTest::addColumn<QStringList>("captions");
        // A change, or any Space Equally, records exactly one step with this caption.
        const QStringList step {"Advanced Align"};
        QTest::newRow("left sides") << QStringList {"c", "a"} << 1 << 0
                                    << QList<QRect> {{50, 10, 100, 50},
                                                     {10, 100, 40, 20},
                                                     {50, 200, 60, 30},
                                                     {90, 300, 80, 40}}
                                    << step;
        QTest::newRow("centres both") << QStringList {"a", "b"} << 2 << 2
                                      << QList<QRect> {{0, 10, 100, 50},
                                                       {30, 25, 40, 20},
                                                       {50, 200, 60, 30},
                                                       {90, 300, 80, 40}}
                                      << step;
        QTest::newRow("right sides and bottoms") << QStringList {"d", "c"} << 3 << 3
                                                 << QList<QRect> {{0, 10, 100, 50},
                                                                  {10, 100, 40, 20},
                                                                  {110, 310, 60, 30},
                                                                  {90, 300, 80, 40}}
                                                 << step;
        QTest::newRow("space equally lefts") << QStringList {"d", "a", "c", "b"} << 4 << 0
                                             << QList<QRect> {{0, 10, 100, 50},
                                                              {30, 100, 40, 20},
                                                              {60, 200, 60, 30},
                                                              {90, 300, 80, 40}}
                                             << step;
        // Space Equally over two elements moves nothing but still records the step, unlike the 0,
        // 0 row and the single-selection row below.
        QTest::newRow("space equally two still records") << QStringList {"a", "d"} << 4 << 4
                                                         << QList<QRect> {{0, 10, 100, 50},
                                                                          {10, 100, 40, 20},
                                                                          {50, 200, 60, 30},
                                                                          {90, 300, 80, 40}}
                                                         << step;
        QTest::newRow("horizontal first then vertical") << QStringList {"b", "c", "d"} << 1 << 4
                                                        << QList<QRect> {{0, 10, 100, 50},
                                                                         {10, 100, 40, 20},
                                                                         {10, 200, 60, 30},
                                                                         {10, 300, 80, 40}}
                                                        << step;
        QTest::newRow("no change records nothing") << QStringList {"a", "b"} << 0 << 0
                                                   << QList<QRect> {{0, 10, 100, 50},
                                                                    {10, 100, 40, 20},
                                                                    {50, 200, 60, 30},
                                                                    {90, 300, 80, 40}}
                                                   << QStringList {};
        // Unlike the quick aligns, the dialog does not align a lone element to the screen: nothing
        // moves and nothing is recorded.
        QTest::newRow("one selected does nothing") << QStringList {"b"} << 1 << 1
                                                   << QList<QRect> {{0, 10, 100, 50},
                                                                    {10, 100, 40, 20},
                                                                    {50, 200, 60, 30},
                                                                    {90, 300, 80, 40}}
                                                   << QStringList {};
    }
    // After each row the view's rects must still follow the model.
    void alignDialog()
    {
        QFETCH(QStringList, order);
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        TBench b(kFour);
        b.select(order);
        b.arrange.align(horizontal, vertical);
        QTEST(b.modelRects({"a", "b", "c", "d"}), "expected");
        QTEST(b.host.captions, "captions");
        for (const QString &id : QStringList {"a", "b", "c", "d"})
            QCOMPARE(b.view.item(id)->rect, b.page->ComponentById(id)->BoundsRect());
    }

    // As the rows use them, 0 keeps a dimension, 1 shrinks to the smallest, 2 grows to the largest
    // and 3 takes the typed text. The widths of b, c, d are 40, 60, 80 and their heights 20, 30,
    // 40, so shrink gives 40 wide and grow gives 40 high. Typed text is trimmed (" 15 " gives 15),
    // and text that is not a number or is below 1 gives 1.
    void sizeDialog_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("widthText");
        QTest::addColumn<QString>("heightText");
        QTest::addColumn<QList<QSize>>("expected"); // b, c, d (selected in that order)
        QTest::newRow("shrink width") << 1 << 0 << ""
                                      << "" << QList<QSize> {{40, 20}, {40, 30}, {40, 40}};
        QTest::newRow("grow height") << 0 << 2 << ""
                                     << "" << QList<QSize> {{40, 40}, {60, 40}, {80, 40}};
        QTest::newRow("typed both") << 3 << 3 << "120"
                                    << " 15 " << QList<QSize> {{120, 15}, {120, 15}, {120, 15}};
        QTest::newRow("not a number gives 1") << 3 << 0 << "wide"
                                              << "" << QList<QSize> {{1, 20}, {1, 30}, {1, 40}};
        QTest::newRow("below 1 gives 1") << 0 << 3 << ""
                                         << "-20" << QList<QSize> {{40, 1}, {60, 1}, {80, 1}};
    }
    // a is not selected and must keep its rect; the whole resize is a single "Group Size" step.
    void sizeDialog()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, widthText);
        QFETCH(QString, heightText);
        QFETCH(QList<QSize>, expected);
        TBench b(kFour);
        b.select({"b", "c", "d"});
        QVERIFY(b.arrange.size(width, height, widthText, heightText));
        QList<QSize> sizes;
        for (const QRect &r : b.modelRects({"b", "c", "d"}))
            sizes << r.size();
        QCOMPARE(sizes, expected);
        QCOMPARE(b.modelRects({"a"}).first(), QRect(0, 10, 100, 50));
        QCOMPARE(b.host.captions, QStringList {"Group Size"});
    }

    // Group gives the whole selection one shared name beginning "gp" and records one step. The
    // rest of the test checks that group membership drives what a click selects and what UnGroup
    // clears.
    void groupAndUnGroup()
    {
        TBench b(kFour);
        b.select({"a", "b", "c"});
        // Steps are counted before grouping, so the caption checks look only at what group and
        // unGroup add.
        const int steps = b.host.captions.size();
        QVERIFY(b.arrange.group());
        const QString name = b.page->ComponentById("a")->GroupName();
        QVERIFY(name.startsWith("gp"));
        for (const QString &id : QStringList {"a", "b", "c"}) {
            QVERIFY(b.page->ComponentById(id)->Grouped());
            QCOMPARE(b.page->ComponentById(id)->GroupName(), name);
        }
        QVERIFY(!b.page->ComponentById("d")->Grouped());
        QCOMPARE(b.host.captions.mid(steps), QStringList {"Group"});
        QVERIFY(b.doc.isModified());
        // Clicking one member now brings the other two as partners.
        b.controller.clearSelection();
        // (60, 210) lies inside c (50..110 by 200..230), so only c is selected, and a and b come
        // along as its two partners.
        b.controller.mouseDown(QPoint(60, 210), TSurfaceInput::Left, false);
        b.controller.mouseUp(QPoint(60, 210));
        QCOMPARE(b.selected(), QStringList {"c"});
        QCOMPARE(b.controller.selection().partners().size(), 2);
        // UnGroup clears the partners' marks; the selected member keeps its own.
        QVERIFY(b.arrange.unGroup());
        QVERIFY(!b.page->ComponentById("a")->Grouped());
        QVERIFY(b.page->ComponentById("a")->GroupName().isEmpty());
        QVERIFY(!b.page->ComponentById("b")->Grouped());
        QVERIFY(b.page->ComponentById("c")->Grouped());
        QCOMPARE(b.host.captions.mid(steps), (QStringList {"Group", "UnGroup"}));
        // UnGroup must leave the z-orders at 0..3.
        QCOMPARE(b.zorders(), Range(4));
    }

    // Group, UnGroup and the locks are steps of their own: after an align, Undo takes back only
    // the command and Redo brings it again.
    void attributeCommandsUndoAlone_data()
    {
        // Lock All and Unlock All record steps captioned "Lock" and "Unlock", the same as the
        // single-selection commands.
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("caption");
        const QStringList plain {"a 2 100 10 50 50", "b 2 300 80 50 50"};
        const QStringList grouped {"a 2 100 10 50 50 group=gp", "b 2 300 80 50 50 group=gp"};
        const QStringList locked {"a 2 100 10 50 50 lock", "b 2 300 80 50 50 lock"};
        QTest::newRow("Group") << plain << "group"
                               << "Group";
        QTest::newRow("UnGroup") << grouped << "ungroup"
                                 << "UnGroup";
        QTest::newRow("Lock") << plain << "lock"
                              << "Lock";
        QTest::newRow("Unlock") << locked << "unlock"
                                << "Unlock";
        QTest::newRow("Lock All") << plain << "lockall"
                                  << "Lock";
        QTest::newRow("Unlock All") << locked << "unlockall"
                                    << "Unlock";
    }
    void attributeCommandsUndoAlone()
    {
        QFETCH(QStringList, layout);
        QFETCH(QString, command);
        TBench b(layout);
        // A click on a: a grouped member brings the other as its partner.
        b.controller.mouseDown(QPoint(120, 30), TSurfaceInput::Left, false);
        b.controller.mouseUp(QPoint(120, 30));
        // For ungroup, b must stay a partner rather than become selected, because unGroup only
        // clears partners; for the other commands b joins the selection directly.
        if (command != "ungroup")
            b.select({"b"});
        // The align is the step just before the command, so Undo must stop at the aligned state
        // rather than go back to the layout.
        QVERIFY(b.arrange.quickAlign(Arrange::AlignTop));
        // Snapshot of id, top, group name (or "-" when not grouped) and lock flag for a and b; two
        // equal snapshots show that a state was restored.
        const auto state = [&b] {
            QStringList out;
            for (const QString &id : {QStringLiteral("a"), QStringLiteral("b")}) {
                const TXMLWebComponent *e = b.page->ComponentById(id);
                out << QStringLiteral("%1 %2 %3 %4")
                           .arg(id)
                           .arg(e->Top())
                           .arg(e->Grouped() ? e->GroupName() : QStringLiteral("-"))
                           .arg(e->Locked());
            }
            return out;
        };
        const QStringList aligned = state();
        bool done = false;
        if (command == "group")
            done = b.arrange.group();
        else if (command == "ungroup")
            done = b.arrange.unGroup();
        else if (command == "lock" || command == "unlock")
            done = b.arrange.lock(command == "lock");
        else
            done = b.arrange.lockAll(command == "lockall");
        QVERIFY(done);
        const QStringList changed = state();
        // The command must change the snapshot, or the undo check that follows would prove
        // nothing.
        QVERIFY(changed != aligned);
        QTEST(b.host.captions.last(), "caption");
        QVERIFY(b.doc.undo());
        QCOMPARE(state(), aligned);
        QVERIFY(b.doc.redo());
        QCOMPARE(state(), changed);
    }

    // Selecting both members directly leaves no partners, so unGroup has nothing to clear: it
    // returns false and g2 stays grouped.
    void unGroupWithoutPartnersDoesNothing()
    {
        TBench b({"g1 2 10 10 50 50 group=gp", "g2 2 100 10 50 50 group=gp"});
        b.select({"g1", "g2"});
        QVERIFY(b.controller.selection().partners().isEmpty());
        QVERIFY(!b.arrange.unGroup());
        QVERIFY(b.page->ComponentById("g2")->Grouped());
    }

    // e is 10,10,100,50. A drag from (40,30) inside it to (140,130) would move it by 100,100 to
    // 110,110. A drag from (108,30), near its right edge at 110, to 200 would widen it by 92 to
    // 192. While locked it keeps its rect in both cases.
    void locksRefuse_data()
    {
        QTest::addColumn<QString>("how"); // lock, lockall
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("locked drag stays")
            << "lock" << QPoint(40, 30) << QPoint(140, 130) << QRect(10, 10, 100, 50);
        QTest::newRow("locked resize stays")
            << "lock" << QPoint(108, 30) << QPoint(200, 30) << QRect(10, 10, 100, 50);
        QTest::newRow("lock all drag stays")
            << "lockall" << QPoint(40, 30) << QPoint(140, 130) << QRect(10, 10, 100, 50);
        QTest::newRow("unlocked again moves")
            << "unlock" << QPoint(40, 30) << QPoint(140, 130) << QRect(110, 110, 100, 50);
        QTest::newRow("unlock all resizes")
            << "unlockall" << QPoint(108, 30) << QPoint(200, 30) << QRect(10, 10, 192, 50);
    }
    void locksRefuse()
    {
        QFETCH(QString, how);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        // f is never selected: only lockAll reaches it, and lockAll(false) clears it again.
        TBench b({"e 2 10 10 100 50", "f 2 300 300 40 40"});
        b.select({"e"});
        // The unlock rows also lock first, so every row checks that the lock reached the model,
        // the view and the selection.
        if (how == "lock" || how == "unlock")
            QVERIFY(b.arrange.lock(true));
        else
            QVERIFY(b.arrange.lockAll(true));
        QVERIFY(b.page->ComponentById("e")->Locked());
        QCOMPARE(b.view.item("e")->locked, QString("true"));
        QVERIFY(b.controller.selection().allLocked());
        if (how == "unlock")
            QVERIFY(b.arrange.lock(false));
        if (how == "unlockall")
            QVERIFY(b.arrange.lockAll(false));
        const bool locked = how == "lock" || how == "lockall";
        // f ends locked only in the "lockall" row; in "unlockall" it was locked and then cleared.
        QCOMPARE(b.page->ComponentById("f")->Locked(), how == "lockall");
        QCOMPARE(b.sink.dom.item("e")->locked, QString(locked ? "true" : "false"));
        QVERIFY(b.doc.isModified());
        b.drag(from, to);
        QTEST(b.page->ComponentById("e")->BoundsRect(), "expected");
        QCOMPARE(b.view.item("e")->rect, b.page->ComponentById("e")->BoundsRect());
        // Each lock command is a step; a refused gesture records none.
        QCOMPARE(b.host.captions.mid(0, 2),
                 locked ? QStringList {"Lock"} : (QStringList {"Lock", "Unlock"}));
        // Locked rows hold only the Lock step. Unlocked rows hold Lock, Unlock and the gesture's
        // own step, three in all.
        QCOMPARE(b.host.captions.size(), locked ? 1 : 3);
    }

    // Without a selection, quick align, group and lock return false and record nothing. lockAll
    // needs no selection, as locksRefuse shows with f, but it fails on a page with no elements.
    void commandsNeedSelection()
    {
        TBench b(kFour);
        QVERIFY(!b.arrange.quickAlign(Arrange::AlignLeft));
        QVERIFY(!b.arrange.group());
        QVERIFY(!b.arrange.lock(true));
        QVERIFY(b.host.captions.isEmpty());
        TBench empty({});
        QVERIFY(!empty.arrange.lockAll(true));
    }

    // Each row ends by deleting two of the five elements.
    void zorderInvariant_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("delete two") << "delete";
        QTest::newRow("group then delete") << "group";
        QTest::newRow("send to all back then delete") << "stack";
    }
    void zorderInvariant()
    {
        QFETCH(QString, command);
        TBench b({"p 2 0 0 10 10", "q 2 20 0 10 10", "r 2 40 0 10 10", "s 2 60 0 10 10",
                  "t 2 80 0 10 10"});
        // Element commands share the bench's document and controller, and they also take its page
        // view.
        TElementCommands elements(b.doc, b.controller, b.pageView);
        if (command == "group") {
            b.select({"q", "s"});
            QVERIFY(b.arrange.group());
        } else if (command == "stack") {
            b.select({"s"});
            QVERIFY(elements.stack(TElementCommands::SendToBack));
            // Sending s to the back gives it z 0 and pushes r up to 3, so the deletion below
            // starts from reordered z-orders.
            QCOMPARE(b.page->ComponentById("s")->ZOrder(), 0);
            QCOMPARE(b.page->ComponentById("r")->ZOrder(), 3);
            // TBench::select does not clear, so the selection is cleared first to make s and q the
            // whole selection.
            b.controller.clearSelection();
            b.select({"s", "q"});
        } else {
            b.select({"q", "s"});
        }
        QVERIFY(elements.deleteSelection());
        // The three remaining elements must be renumbered to 0, 1, 2, and the sink's DOM must
        // carry the same z for each of them.
        QCOMPARE(b.zorders(), Range(3));
        for (int k = 0; k < b.page->ComponentCount(); ++k) {
            const TXMLWebComponent *e = b.page->Components(k);
            QCOMPARE(b.sink.dom.item(e->Id())->z, e->ZOrder());
        }
    }
};

QTEST_MAIN(TestArrange)
#include "tst_arrange.moc"
