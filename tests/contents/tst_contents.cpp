// The "Site Contents" commands without a display: page names and their messages, page
// sequences keeping the display order, element stacking and renames against the recording
// fake of the surface, the "modified" rule and undo past a page rename.
#include "../common/TestHome.h"
#include "../editor/SurfaceFake.h"

#include "PageView.h"
#include "SiteCommands.h"
#include "SiteElementCommands.h"
#include "gwFolders.h"
#include "gwMessages.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Records each text passed to show and ask, and the icon of each question, then answers every
// question with the fixed `answer`; it ignores the buttons offered, so a test sets Ok or Cancel
// directly.
class TAnsweringMessages : public TMessageService
{
public:
    void show(const QString &text) override { shown << text; }
    int ask(const QString &text, const QList<int> &, Icon icon) override
    {
        asked << text;
        icons << icon;
        return answer;
    }
    QStringList shown, asked;
    QList<int> icons;
    int answer = Ok;
};

// Non-owning pointer: initTestCase moves the owning unique_ptr into SetMessageService and keeps
// this copy so tests can read the logs and set the answer.
TAnsweringMessages *g_messages = nullptr;

// The display order 0 .. n-1 holds: every position has exactly one page.
bool DisplayOrderHolds(const TPageCommands &pages, const TXMLWebSite &site)
{
    QList<int> seen;
    for (int k = 0; k < site.PageCount(); ++k)
        seen << site.Pages(k)->PageIndex();
    std::sort(seen.begin(), seen.end());
    for (int k = 0; k < seen.size(); ++k)
        if (seen[k] != k || pages.pageAt(k)->PageIndex() != k)
            return false;
    return true;
}

// One page shown on the recording fake with the element commands on it.
struct TBench : TFakeSurfaceBench
{
    using TFakeSurfaceBench::TFakeSurfaceBench;
    // Built after the base class, so the bench's doc, controller and pageView already exist when
    // the element commands take them.
    TElementCommands elements{doc, controller, pageView};
};

// Four elements added a, b, c, d; the "as built" stacking row expects them listed topmost first as
// d, c, b, a, so the last one added lies on top.
const QStringList kStack = {"a 2 0 0 50 50", "b 2 60 0 50 50", "c 2 120 0 50 50", "d 2 180 0 50 50"};

} // namespace

class TestContents : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    // The home folder is prepared before anything reads the program's folders, and the message
    // service is replaced once for the whole run.
    void initTestCase()
    {
        PrepareTestHome(m_home);
        auto messages = std::make_unique<TAnsweringMessages>();
        g_messages = messages.get();
        SetMessageService(std::move(messages));
    }
    // Runs before every test function and data row, so messages asked in one row never show up in
    // the next, and a Cancel set by one row does not carry over.
    void init()
    {
        g_messages->shown.clear();
        g_messages->asked.clear();
        g_messages->icons.clear();
        g_messages->answer = TMessageService::Ok;
    }
    // Removes the work folder that PrepareTestHome created.
    void cleanupTestCase() { DeleteWorkFolder(); }

    // Columns: the typed text, whether the rename is accepted, the text the edit shows afterwards,
    // and the one message expected through ask (empty for none). Empty or blank text silently
    // restores "page2". "INDEX" clashes with page 0 ignoring case, while "Page2" passes because it
    // is the page's own name.
    void renamePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        // The expected texts must match the program's wording character for character, since the
        // comparison is exact.
        const QString invalid = QStringLiteral("You can not use these character in page name :\n"
                                               "    \\ / : * ? \" < > |");
        const QString inUse = QStringLiteral("The new page name you selected is already in use.\n"
                                             "Please try a different name.");
        QTest::newRow("empty restored") << "" << false << "page2" << "";
        QTest::newRow("blanks only restored") << "   " << false << "page2" << "";
        QTest::newRow("slash refused") << "a/b" << false << "page2" << invalid;
        QTest::newRow("bar refused") << "x|y" << false << "page2" << invalid;
        QTest::newRow("other page in other case") << "INDEX" << false << "page2" << inUse;
        QTest::newRow("own name in other case") << "Page2" << true << "Page2" << "";
        QTest::newRow("trimmed") << "  about  " << true << "about" << "";
        QTest::newRow("own name unchanged") << "page2" << true << "page2" << "";
    }
    void renamePage()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        TEditDocument doc;
        doc.startBlankSite();
        TPageCommands pages(doc);
        pages.addPage();
        // Saving first makes isModified start false, so the later check sees only what the rename
        // itself changed.
        QVERIFY(doc.saveTo(QDir(m_home.path()).filePath("names.wss")));
        QVERIFY(!doc.isModified());
        // The history count before the rename, to prove that a rename adds no undo step.
        const int steps = pages.pageAt(1)->History().Count();

        const TNameEdit result = pages.renamePage(1, text);
        QCOMPARE(result.accepted, accepted);
        QCOMPARE(result.text, shown);
        // A refused or restored rename leaves the page named "page2".
        QCOMPARE(pages.pageAt(1)->Name(), accepted ? shown : QStringLiteral("page2"));
        // Refusals go through ask, not show, so the Warning icon can be checked.
        QCOMPARE(g_messages->asked, message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(g_messages->icons.value(0), int(TMessageService::Warning));
        // A new name is a change to save, without a history step.
        QCOMPARE(doc.isModified(), accepted && shown != QLatin1String("page2"));
        QCOMPARE(pages.pageAt(1)->History().Count(), steps);
    }

    // Script commands: add, clone, show:n, rm:n (answer Ok), rmcancel:n (answer Cancel), up:n,
    // down:n, sort, ren:n:name. "result" is the index returned by the last command that returns
    // one, -1 meaning nothing happened. In "sort by character codes", "C" (0x43) sorts before "a"
    // and "b", and the shown page "b" moves to index 2.
    void pageSequences_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("shown");
        QTest::newRow("add twice") << "add add" << QStringList{"index", "page2", "page3"} << 2 << "page3";
        QTest::newRow("remove first selects new first") << "add add rm:0" << QStringList{"page2", "page3"} << 0 << "page2";
        QTest::newRow("remove third selects second") << "add add rm:2" << QStringList{"index", "page2"} << 1 << "page2";
        QTest::newRow("remove cancelled") << "add add rmcancel:1" << QStringList{"index", "page2", "page3"} << -1 << "page3";
        QTest::newRow("last page stays") << "rm:0" << QStringList{"index"} << -1 << "index";
        QTest::newRow("up on first nothing") << "add show:0 up:0" << QStringList{"index", "page2"} << -1 << "index";
        QTest::newRow("up on second swaps") << "add add show:1 up:1" << QStringList{"page2", "index", "page3"} << 0 << "page2";
        QTest::newRow("down on last nothing") << "add add down:2" << QStringList{"index", "page2", "page3"} << -1 << "page3";
        QTest::newRow("down keeps shown page") << "add add show:0 down:0" << QStringList{"page2", "index", "page3"} << 1 << "index";
        QTest::newRow("sort by character codes") << "add add ren:0:b ren:1:C ren:2:a show:0 sort" << QStringList{"C", "a", "b"} << 2 << "b";
        // Removing page2 frees its name, so the next added page takes "page2" again, but it is
        // appended at index 2.
        QTest::newRow("freed name used again") << "add add rm:1 add" << QStringList{"index", "page3", "page2"} << 2 << "page2";
        QTest::newRow("clone appends") << "add show:0 clone" << QStringList{"index", "page2", "page3"} << 2 << "page3";
        QTest::newRow("move then remove") << "add add show:2 up:2 rm:1" << QStringList{"index", "page2"} << 0 << "index";
    }
    void pageSequences()
    {
        QFETCH(QString, script);
        TEditDocument doc;
        doc.startBlankSite();
        TPageCommands pages(doc);
        int released = 0;
        // Counts calls; checked only when a real removal succeeded, which must release exactly one
        // page.
        pages.releasePage = [&released] { ++released; };
        int result = -1;
        for (const QString &op : script.split(u' ')) {
            const QStringList f = op.split(u':');
            // A missing second field gives 0, which commands without an argument ignore.
            const int n = f.value(1).toInt();
            // Added and cloned pages are shown at once, as the index they return is also `result`.
            if (f[0] == QLatin1String("add"))
                doc.setPage(pages.pageAt(result = pages.addPage()));
            else if (f[0] == QLatin1String("clone"))
                doc.setPage(pages.pageAt(result = pages.clonePage()));
            else if (f[0] == QLatin1String("show"))
                doc.setPage(pages.pageAt(n));
            else if (f[0] == QLatin1String("rm") || f[0] == QLatin1String("rmcancel")) {
                // removePage asks before removing, so the answer is set per command; Cancel makes
                // it return -1 and keep the page.
                g_messages->answer = f[0] == QLatin1String("rm") ? TMessageService::Ok : TMessageService::Cancel;
                result = pages.removePage(n);
                // The returned page is shown only after a successful removal; on -1 the shown page
                // stays as it was.
                if (result >= 0)
                    doc.setPage(pages.pageAt(result));
            } else if (f[0] == QLatin1String("up"))
                result = pages.moveUp(n);
            else if (f[0] == QLatin1String("down"))
                result = pages.moveDown(n);
            else if (f[0] == QLatin1String("sort"))
                result = pages.sortPages(doc.page()->Name());
            else if (f[0] == QLatin1String("ren"))
                QVERIFY(pages.renamePage(n, f.value(2)).accepted);
            // Checked after every command, with the command as the failure text, so the first step
            // that breaks the order is named.
            QVERIFY2(DisplayOrderHolds(pages, *doc.site()), qPrintable(op));
        }
        QTEST(pages.pageNames(), "names");
        QTEST(result, "result");
        QTEST(doc.page()->Name(), "shown");
        // The commands' current index must follow whichever page the document shows.
        QCOMPARE(pages.currentIndex(), doc.page()->PageIndex());
        if (script.contains(QLatin1String("rm:")) && result >= 0)
            QCOMPARE(released, 1);
    }

    // A single page cannot be removed. addPage gives the new page one history record, "New Page",
    // and marks the document modified. A clone takes the next free name, page3, keeps its
    // components' ids, and gets new file names that start with the kind's name.
    void newAndClonedPages()
    {
        TEditDocument doc;
        doc.startBlankSite();
        TPageCommands pages(doc);
        AddElement(*doc.page(), "text1 2 10 10 100 50");
        AddElement(*doc.page(), "shape1 4 10 100 100 50");
        QVERIFY(!pages.canRemove());
        TXMLWebPage *added = pages.pageAt(pages.addPage());
        QCOMPARE(added->History().Count(), 1);
        QCOMPARE(added->History().Record(0).caption, QStringLiteral("New Page"));
        QVERIFY(pages.canRemove());
        QVERIFY(doc.isModified());

        TXMLWebPage *source = doc.page();
        TXMLWebPage *clone = pages.pageAt(pages.clonePage());
        QCOMPARE(clone->Name(), QStringLiteral("page3"));
        QVERIFY(clone->Id() != source->Id());
        QCOMPARE(clone->History().Record(0).caption, QStringLiteral("Clone Page"));
        QCOMPARE(clone->ComponentCount(), 2);
        for (int k = 0; k < 2; ++k) {
            const TXMLWebComponent *copy = clone->Components(k);
            // The original is found by the copy's id, so each copied component keeps its id on the
            // new page.
            const TXMLWebComponent *original = source->ComponentById(copy->Id());
            QVERIFY(original);
            // Each element writes files named after `filename`: the copy needs its own.
            QVERIFY(!copy->FileName().isEmpty());
            QVERIFY(copy->FileName() != original->FileName());
            QVERIFY(copy->FileName().startsWith(QString::fromLatin1(ComponentKindName(copy->Kind()))));
        }
        // The copy is a page of its own.
        clone->ComponentById("text1")->SetLeft(300);
        QCOMPARE(source->ComponentById("text1")->Left(), 10);
    }

    // On Cancel, removePage returns -1 after asking exactly this question with a Warning icon;
    // both pages stay and a page is still shown.
    void removeAsksFirst()
    {
        TEditDocument doc;
        doc.startBlankSite();
        TPageCommands pages(doc);
        pages.addPage();
        g_messages->answer = TMessageService::Cancel;
        QCOMPARE(pages.removePage(1), -1);
        QCOMPARE(g_messages->asked,
                 QStringList{QStringLiteral("Are you sure you want to remove the selected page?  \n\n"
                                            "Warning: this cannot be undone.")});
        QCOMPARE(g_messages->icons, QList<int>{TMessageService::Warning});
        QCOMPARE(pages.pageCount(), 2);
        QVERIFY(doc.page());
    }

    // The "taken" row renames page 0 to "page2" after page 1 became "about", so undo cannot give
    // page 1 back its old name.
    void undoPastPageRename_data()
    {
        QTest::addColumn<bool>("nameTaken");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("old name free: it comes back") << false << QStringList{"index", "page2"};
        QTest::newRow("old name taken: the page keeps its name") << true << QStringList{"page2", "about"};
    }
    // Page 1 gets a component recorded as a history step and is then renamed. Undo removes the
    // component, and the name goes back to "page2" only when no other page holds it.
    void undoPastPageRename()
    {
        QFETCH(bool, nameTaken);
        TEditDocument doc;
        doc.startBlankSite();
        TPageCommands pages(doc);
        TXMLWebPage *page = pages.pageAt(pages.addPage());
        doc.setPage(page);
        AddElement(*page, "text1 2 10 10 100 50");
        doc.recordChange(QStringLiteral("Insert Component"));
        QVERIFY(pages.renamePage(1, QStringLiteral("about")).accepted);
        if (nameTaken)
            QVERIFY(pages.renamePage(0, QStringLiteral("page2")).accepted);
        QVERIFY(doc.undo());
        QTEST(pages.pageNames(), "names");
        QCOMPARE(page->PageIndex(), 1);
        QCOMPARE(page->ComponentCount(), 0);
        // Two pages of one name would be written into one file.
        QStringList lower;
        for (const QString &name : pages.pageNames())
            lower << name.toLower();
        lower.removeDuplicates();
        QCOMPARE(lower.size(), pages.pageCount());
        QVERIFY(doc.redo());
        QCOMPARE(page->ComponentCount(), 1);
        QCOMPARE(lower.size(), pages.pageCount());
    }

    // Columns: the element to select, the command (-1 for none), the expected order topmost first,
    // and the single caption recorded; an empty caption means the command returns false and
    // records nothing. For example, moving "a" up from the bottom swaps it with "b", giving d, c,
    // a, b.
    void stacking_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("caption");
        // Kept as ints because the data column is int; cast back to Stacking where the command
        // runs.
        const int fwd = TElementCommands::BringForward, back = TElementCommands::SendBackward,
                  front = TElementCommands::BringToFront, bottom = TElementCommands::SendToBack;
        QTest::newRow("as built: topmost first") << "" << -1 << QStringList{"d", "c", "b", "a"} << "";
        QTest::newRow("move up one step") << "a" << fwd << QStringList{"d", "c", "a", "b"} << "Move Front";
        QTest::newRow("move up the topmost: nothing") << "d" << fwd << QStringList{"d", "c", "b", "a"} << "";
        QTest::newRow("move down the lowest: nothing") << "a" << back << QStringList{"d", "c", "b", "a"} << "";
        QTest::newRow("move down one step") << "c" << back << QStringList{"d", "b", "c", "a"} << "Move Back";
        QTest::newRow("to the front") << "a" << front << QStringList{"a", "d", "c", "b"} << "Move to All Front";
        QTest::newRow("topmost to the back is listed last") << "d" << bottom << QStringList{"c", "b", "a", "d"} << "Move to All Back";
    }
    // Besides the order, every element's z on the view and in the sink's DOM must equal its ZOrder
    // in the model, and the selected element stays selected.
    void stacking()
    {
        QFETCH(QString, id);
        QFETCH(int, command);
        QFETCH(QString, caption);
        TBench b(kStack);
        if (!id.isEmpty())
            b.elements.selectElement(id);
        if (command >= 0)
            QCOMPARE(b.elements.stack(TElementCommands::Stacking(command)), !caption.isEmpty());
        QTEST(b.elements.elementOrder(), "order");
        QCOMPARE(b.host.captions, caption.isEmpty() ? QStringList() : QStringList{caption});
        // The surface shows the new stacking, on the page as in the mirror.
        for (int k = 0; k < b.page->ComponentCount(); ++k) {
            const TXMLWebComponent *e = b.page->Components(k);
            QCOMPARE(b.view.item(e->Id())->z, e->ZOrder());
            QCOMPARE(b.sink.dom.item(e->Id())->z, e->ZOrder());
        }
        if (!id.isEmpty())
            QCOMPARE(b.selected(), QStringList{id});
    }

    // Selecting "c" after "b" replaces the selection, scrolls the surface to "c" as its last
    // operation, and marks "b" unselected with the string "false".
    void selectScrollsIntoView()
    {
        TBench b(kStack);
        b.elements.selectElement("b");
        b.elements.selectElement("c");
        QCOMPARE(b.selected(), QStringList{"c"});
        QCOMPARE(b.sink.ops.last(), SurfaceOp::ScrollTo("c"));
        QCOMPARE(b.view.item("b")->selState, QStringLiteral("false"));
    }

    // Deleting "b" from a..d closes the gap in the stacking: "d" drops to ZOrder 2 and "a" stays
    // at 0. The element leaves the view and the DOM, one "Delete" step is recorded, and the
    // selection empties, so a second delete finds nothing and returns false.
    void deleteKeepsStacking()
    {
        TBench b(kStack);
        b.elements.selectElement("b");
        QVERIFY(b.elements.deleteSelection());
        QCOMPARE(b.elements.elementOrder(), (QStringList{"d", "c", "a"}));
        QCOMPARE(b.page->ComponentById("d")->ZOrder(), 2);
        QCOMPARE(b.page->ComponentById("a")->ZOrder(), 0);
        QVERIFY(!b.view.item("b") && !b.sink.dom.item("b"));
        QCOMPARE(b.host.captions, QStringList{"Delete"});
        QVERIFY(b.controller.selection().isEmpty());
        QVERIFY(!b.elements.deleteSelection());
    }

    // Ids used by the surface itself ("guide", "GridDiv", the "CMP-" prefix), markup and a leading
    // digit are refused with the invalid-id message. "Text2" collides with text2 ignoring case.
    // Blanks and unknown elements are refused with no message. Surrounding blanks are trimmed, so
    // " hello_2 " becomes "hello_2".
    void renameElement_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        const QString inUse = QStringLiteral("The new component name you selected is already in use.\n"
                                             "Please try a different name.");
        const QString invalid = InvalidElementIdMessage();
        const QStringList none;
        QTest::newRow("id of another in other case") << none << "text1" << "Text2" << false << "text1" << inUse;
        QTest::newRow("blanks") << none << "text1" << "  " << false << "text1" << "";
        QTest::newRow("no such element") << none << "nope" << "x" << false << "nope" << "";
        QTest::newRow("the guide's id") << none << "text1" << "guide" << false << "text1" << invalid;
        QTest::newRow("the grid's id") << none << "text1" << "GridDiv" << false << "text1" << invalid;
        QTest::newRow("an overlay's id") << none << "text1" << "CMP-x" << false << "text1" << invalid;
        QTest::newRow("markup") << none << "text1" << "a\"><b>" << false << "text1" << invalid;
        QTest::newRow("leading digit") << none << "text1" << "1a" << false << "text1" << invalid;
        QTest::newRow("nothing selected") << none << "text1" << "hello" << true << "hello" << "";
        QTest::newRow("another selected") << QStringList{"text2"} << "text1" << "hello" << true << "hello" << "";
        QTest::newRow("itself selected") << QStringList{"text2", "text1"} << "text1" << " hello_2 " << true << "hello_2" << "";
        QTest::newRow("own id in other case") << none << "text1" << "TEXT1" << true << "TEXT1" << "";
        QTest::newRow("html box shows the id") << none << "html1" << "code7" << true << "code7" << "";
        QTest::newRow("form keeps its fields") << none << "form1" << "contact" << true << "contact" << "";
    }
    void renameElement()
    {
        QFETCH(QStringList, selected);
        QFETCH(QString, old);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        // form1 holds field1, tied to it by the parentform attribute set below, so renaming the
        // form must update the field.
        TBench b({"text1 2 0 0 50 50", "text2 2 60 0 50 50", "html1 12 120 0 80 50",
                  "form1 14 0 100 300 200", "field1 14 10 110 100 20"});
        b.page->ComponentById("form1")->SetAttr("formtype", "1");
        b.page->ComponentById("field1")->SetAttr("formtype", "2");
        b.page->ComponentById("field1")->SetAttr("parentform", "form1");
        // Selected before the rename, to check that the selection follows the new id.
        for (const QString &id : selected)
            b.controller.selectOverlay(id);
        QVERIFY(b.doc.saveTo(QDir(m_home.path()).filePath("elements.wss")));
        const int steps = b.page->History().Count();

        const TNameEdit result = b.elements.renameElement(old, text);
        QCOMPARE(result.accepted, accepted);
        QCOMPARE(result.text, shown);
        QCOMPARE(g_messages->asked, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(b.page->History().Count(), steps);
        // The comparison is case-sensitive, so "TEXT1" for "text1" counts as a rename and marks
        // the document modified.
        const bool renamed = accepted && shown != old;
        QCOMPARE(b.doc.isModified(), renamed);
        if (!renamed)
            return;
        // Exactly that element changed its id, in the model, the mirror and the page.
        QVERIFY(!b.page->ComponentById(old) || shown.compare(old, Qt::CaseInsensitive) == 0);
        QCOMPARE(b.page->ComponentById(shown)->Id(), shown);
        QVERIFY(!b.view.item(old));
        QVERIFY(b.view.item(shown));
        // The view's mirror and the sink's DOM must list the same ids in the same order before
        // sorting.
        QStringList mirror = b.view.mirror().ids(), dom = b.sink.dom.ids();
        QCOMPARE(dom, mirror);
        mirror.sort();
        QStringList expected{"text1", "text2", "html1", "form1", "field1"};
        // The anchored pattern replaces only an entry equal to the old id; the ids used here are
        // plain word characters. For example, the selection {"text2", "text1"} becomes {"text2",
        // "hello_2"}.
        expected.replaceInStrings(QRegularExpression(QStringLiteral("^%1$").arg(old)), shown);
        expected.sort();
        QCOMPARE(mirror, expected);
        // The selection still names the same elements, under their ids now.
        QStringList nowSelected = selected;
        nowSelected.replaceInStrings(QRegularExpression(QStringLiteral("^%1$").arg(old)), shown);
        QCOMPARE(b.selected(), nowSelected);
        for (const QString &id : nowSelected)
            QCOMPARE(b.view.item(id)->selState, QStringLiteral("true"));
        // The HTML box's markup carries its id, so the new id must appear in it.
        if (old == QLatin1String("html1"))
            QVERIFY(b.view.item(shown)->html.contains(shown));
        // The field's parentform must now name the renamed form.
        if (old == QLatin1String("form1"))
            QCOMPARE(b.page->ComponentById("field1")->GetAttr("parentform"), shown);
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestContents)
#include "tst_contents.moc"
