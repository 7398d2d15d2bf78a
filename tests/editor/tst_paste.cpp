// Copy, Cut and Paste against the recording fake: what goes on the element clipboard, the new
// names and places of pasted elements, clipboard text that is no element clipboard, and the
// text and pictures other programs leave on the clipboard.
#include "../common/RecordingMessages.h"
#include "../common/TestHome.h"
#include "SurfaceFake.h"

#include "ClipboardCommands.h"
#include "InsertCommands.h"
#include "SiteElementCommands.h"
#include "cwHistoryManager.h"
#include "gwFolders.h"
#include "gwRenderServices.h"
#include "wEditorText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns an empty list for every file choice, so the bench's insert commands never get a file
// from a chooser.
class TNoChoosers : public TInsertChoosers
{
public:
    QStringList chooseFiles(const QString &, const QString &, bool) override { return {}; }
};

// The shared text editor as the paste of plain text uses it.
class TFakeTextEditor : public TTextEditorIntf
{
public:
    // Refuses every edit by returning false; only PasteText counts its calls and records what it
    // was given.
    bool EditText(TXMLWebComponent &, std::uint32_t, std::uint32_t, const QString &) override
    {
        return false;
    }
    // Counts the call and keeps the width of the element it receives, so plainText can check the
    // width the paste chose; the fixed 64 it returns is the height plainText then finds on the new
    // element's bounds.
    int PasteText(TXMLWebComponent &element, std::uint32_t, const QString &) override
    {
        ++pastes;
        width = element.Width();
        return 64;
    }
    // Running totals over the whole test case, since one editor is installed in initTestCase;
    // plainText therefore compares against the count it read before its own paste rather than
    // against zero.
    int pastes = 0;
    int width = 0;
};

// Fake surface bench with clipboard commands wired to an in-memory element clipboard and to a
// foreign-clipboard stub that each test fills through foreignData before pasting.
struct TPasteBench : TFakeSurfaceBench
{
    // Each layout row is "id kind left top width height" with optional flags, as the expected
    // rectangles below bear out; attrs are applied after the page is built.
    explicit TPasteBench(const QStringList &layout, const QStringList &attrs = {})
        : TFakeSurfaceBench(layout, true)
    {
        // Each entry sets one attribute, e.g. "bookmark1:bookname=bookmark1" sets bookname to
        // bookmark1 on element bookmark1; the id must be in the layout, since the result of
        // ComponentById is used without a check.
        for (const QString &a : attrs) {
            // "id:name=value"
            const QString id = a.section(QLatin1Char(':'), 0, 0);
            // Section from field 1 to the end keeps any later colons in the assignment, and the
            // value section likewise keeps any '=' after the first.
            const QString assignment = a.section(QLatin1Char(':'), 1);
            page->ComponentById(id)->SetAttr(assignment.section(QLatin1Char('='), 0, 0),
                                             assignment.section(QLatin1Char('='), 1));
        }
        // A fixed 1000 by 800 client area, so the places in the expectations do not depend on a
        // real window.
        TSurfaceMetrics m;
        m.clientWidth = 1000;
        m.clientHeight = 800;
        view.setMetrics(m);
        // Random choices return half their range and the screen is 1024 wide, so any size or place
        // the insert commands draw from them is the same on every run.
        insert.random = [](int n) { return n / 2; };
        insert.screenWidth = [] { return 1024; };
        // The foreign clipboard reads foreignData at the moment of each call, so a test may fill
        // it after construction; the lambda captures this, so the bench must not be copied or
        // moved.
        commands.foreign = [this] { return foreignData; };
        commands.foreignOffered = nullptr;
    }
    // Selects the ids one by one in the order given; the "copy order" rows rely on that order
    // reaching the clipboard.
    void select(const QStringList &ids)
    {
        for (const QString &id : ids)
            controller.selectOverlay(id);
    }
    // Ids in page order; pasted elements are expected appended after the ones already there.
    QStringList ids() const
    {
        QStringList out;
        for (int k = 0; k < page->ComponentCount(); ++k)
            out << page->Components(k)->Id();
        return out;
    }
    // Z-order of each element in page order; the tests expect it dense from 0 after pastes and
    // cuts.
    QList<int> zorders() const
    {
        QList<int> z;
        for (int k = 0; k < page->ComponentCount(); ++k)
            z << page->Components(k)->ZOrder();
        return z;
    }

    TNoChoosers choosers;
    TInsertCommands insert {doc, controller, pageView, choosers};
    TQuillmarkClipBoard clip; // in memory: the tests own their clipboard
    // Declared after insert and clip because members are built in declaration order and these
    // commands take both by reference.
    TClipboardCommands commands {doc, controller, insert, clip};
    TForeignClipboard foreignData;
};

} // namespace

class TestPaste : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    // Filled by the recording message service installed once for the run and cleared before every
    // test.
    QStringList m_messages;
    TFakeTextEditor m_editor;

private slots:
    void initTestCase()
    {
        // Prepares the home folder, render services, a recording message service and the fake text
        // editor once for all tests; cleanup takes the editor out again before the work folder is
        // removed.
        PrepareTestHome(m_home);
        InstallRenderServices();
        SetMessageService(std::make_unique<TRecordingMessages>(&m_messages));
        SetTextEditor(&m_editor);
    }
    void cleanupTestCase()
    {
        SetTextEditor(nullptr);
        DeleteWorkFolder();
    }
    // Cleared per test so foreignClipboardText can compare the exact list of messages.
    void init() { m_messages.clear(); }

    void paste_data()
    {
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<QStringList>("attrs");
        QTest::addColumn<QStringList>("copied");
        QTest::addColumn<bool>("otherPage");
        QTest::addColumn<bool>("contextMenu");
        QTest::addColumn<QStringList>("pastedIds");
        QTest::addColumn<QList<QPoint>>("pastedAt");
        QTest::addColumn<QStringList>("checks"); // "id:attr=value" on pasted elements

        // On its own page a pasted element is offset by (10, 10): image1 at (10, 20) gives image2
        // at (20, 30).
        QTest::newRow("image1 on its page")
            << QStringList {"image1 3 10 20 100 50"} << QStringList {} << QStringList {"image1"}
            << false << false << QStringList {"image2"} << QList<QPoint> {{20, 30}}
            << QStringList {};
        // text2 is selected before text1, so the copies come in that order: text3 from text2 at
        // (50, 50) lands at (60, 60), and text4 from text1 at (20, 20).
        QTest::newRow("two in copy order, both offset")
            << QStringList {"text1 2 10 10 100 20", "text2 2 50 50 100 20"} << QStringList {}
            << QStringList {"text2", "text1"} << false << false << QStringList {"text3", "text4"}
            << QList<QPoint> {{60, 60}, {20, 20}} << QStringList {};
        // With the clipboard published under another page id, the pasted element keeps its
        // coordinates (10, 20).
        QTest::newRow("another page keeps places")
            << QStringList {"image1 3 10 20 100 50"} << QStringList {} << QStringList {"image1"}
            << true << false << QStringList {"image2"} << QList<QPoint> {{10, 20}}
            << QStringList {};
        // From the context menu one element goes to the last press, (300, 200), instead of being
        // offset.
        QTest::newRow("context menu puts one at the press")
            << QStringList {"image1 3 10 20 100 50"} << QStringList {} << QStringList {"image1"}
            << false << true << QStringList {"image2"} << QList<QPoint> {{300, 200}}
            << QStringList {};
        // With two elements the press is not used: both get the usual (10, 10) offset, in copy
        // order.
        QTest::newRow("context menu with two offsets")
            << QStringList {"text1 2 10 10 100 20", "text2 2 50 50 100 20"} << QStringList {}
            << QStringList {"text1", "text2"} << false << true << QStringList {"text3", "text4"}
            << QList<QPoint> {{20, 20}, {60, 60}} << QStringList {};
        QTest::newRow("context menu from another page keeps")
            << QStringList {"image1 3 10 20 100 50"} << QStringList {} << QStringList {"image1"}
            << true << true << QStringList {"image2"} << QList<QPoint> {{10, 20}} << QStringList {};
        // Copying g1 alone pastes all three members of gp1 at their own places, each with group 0
        // and an empty groupname.
        QTest::newRow("group pasted ungrouped")
            << QStringList {"g1 2 10 10 50 20 group=gp1", "g2 2 100 10 50 20 group=gp1",
                            "g3 2 200 10 50 20 group=gp1"}
            << QStringList {} << QStringList {"g1"} << true << false
            << QStringList {"text1", "text2", "text3"}
            << QList<QPoint> {{10, 10}, {100, 10}, {200, 10}}
            << QStringList {"text1:group=0", "text1:groupname=", "text3:group=0"};
        // The bookmark's name follows its new id rather than keeping the copied bookname.
        QTest::newRow("bookmark named after its id")
            << QStringList {"bookmark1 16 10 10 20 20"}
            << QStringList {"bookmark1:bookname=bookmark1"} << QStringList {"bookmark1"} << false
            << false << QStringList {"bookmark2"} << QList<QPoint> {{20, 20}}
            << QStringList {"bookmark2:bookname=bookmark2"};
        // A radio keeps formname "colour" so it stays in the same group; it takes the first free
        // id, formradio1.
        QTest::newRow("radio keeps its group")
            << QStringList {"formradio2 14 10 10 20 20"}
            << QStringList {"formradio2:formtype=6", "formradio2:formname=colour"}
            << QStringList {"formradio2"} << false << false << QStringList {"formradio1"}
            << QList<QPoint> {{20, 20}} << QStringList {"formradio1:formname=colour"};
        // A text field takes its new id as formname but keeps its parentform.
        QTest::newRow("text box takes a new name")
            << QStringList {"formtext1 14 10 10 120 20"}
            << QStringList {"formtext1:formtype=3", "formtext1:formname=formtext1",
                            "formtext1:parentform=form1"}
            << QStringList {"formtext1"} << false << false << QStringList {"formtext2"}
            << QList<QPoint> {{20, 20}}
            << QStringList {"formtext2:formname=formtext2", "formtext2:parentform=form1"};
        // IMAGE1 and Image2 both count as taken, so ids are compared without letter case and the
        // paste gets image3.
        QTest::newRow("ids free in any letter case")
            << QStringList {"IMAGE1 3 10 20 100 50", "Image2 3 200 20 10 10"} << QStringList {}
            << QStringList {"IMAGE1"} << false << false << QStringList {"image3"}
            << QList<QPoint> {{20, 30}} << QStringList {};
        // The lock flag travels with the copy.
        QTest::newRow("locked stays locked")
            << QStringList {"text1 2 10 10 100 20 lock"} << QStringList {} << QStringList {"text1"}
            << true << false << QStringList {"text2"} << QList<QPoint> {{10, 10}}
            << QStringList {"text2:lock=1"};
    }
    // Copies the chosen elements, optionally republishes them as from another page, presses at
    // (300, 200), pastes, checks ids, selection, places, z-order, mirror and file names, then
    // undoes the paste in one step.
    void paste()
    {
        QFETCH(QStringList, layout);
        QFETCH(QStringList, attrs);
        QFETCH(QStringList, copied);
        QFETCH(bool, otherPage);
        QFETCH(bool, contextMenu);
        QFETCH(QStringList, pastedIds);
        QFETCH(QList<QPoint>, pastedAt);
        QFETCH(QStringList, checks);
        TPasteBench b(layout, attrs);
        const QStringList before = b.ids();
        b.select(copied);
        // Copy must succeed and add no history step: captions stay empty until the paste.
        QVERIFY(b.commands.copy());
        QVERIFY(b.host.captions.isEmpty()); // copy records nothing
        // Publishes the clipboard's elements under the page id "page99", so the paste sees them as
        // coming from a page other than the bench's.
        if (otherPage) {
            // The same elements as another page (or another program) would have put there.
            b.clip.Fetch();
            b.clip.Clear();
            for (int k = 0; k < b.clip.Count(); ++k)
                b.clip.Append(b.clip.Item(k));
            b.clip.Publish("page99");
        }
        // The last press on the page: the body at (300, 200).
        b.controller.mouseDown(QPoint(300, 200), TSurfaceInput::Right, false);
        b.controller.mouseUp(QPoint(300, 200));
        const int n = int(pastedIds.size());
        // paste returns the number of elements it added, which must equal the expected new ids.
        QCOMPARE(b.commands.paste(contextMenu), n);
        QCOMPARE(b.ids(), before + pastedIds);
        // After a paste the pasted elements, and only they, are selected.
        QCOMPARE(b.selected(), pastedIds);
        for (int k = 0; k < n; ++k) {
            const TXMLWebComponent *e = b.page->ComponentById(pastedIds[k]);
            // Pasted elements go on top in order: the k-th one gets z equal to the number of
            // elements before plus k, and the fake DOM must show the same rectangle and z.
            QCOMPARE(e->BoundsRect().topLeft(), pastedAt[k]);
            QCOMPARE(e->ZOrder(), int(before.size()) + k);
            QCOMPARE(b.sink.dom.item(e->Id())->rect, e->BoundsRect());
            QCOMPARE(b.sink.dom.item(e->Id())->z, e->ZOrder());
            // Each pasted element needs a file name of its own, different from every element
            // already on the page.
            QVERIFY(!e->GetAttr("filename").isEmpty());
            for (const QString &id : before)
                QVERIFY(e->GetAttr("filename") != b.page->ComponentById(id)->GetAttr("filename"));
        }
        // Each check is "id:attr=value", read like the bench's attrs; an empty value, as in
        // "text1:groupname=", expects an empty attribute.
        for (const QString &c : checks) {
            const QString id = c.section(QLatin1Char(':'), 0, 0);
            const QString a = c.section(QLatin1Char(':'), 1);
            QCOMPARE(b.page->ComponentById(id)->GetAttr(a.section(QLatin1Char('='), 0, 0)),
                     a.section(QLatin1Char('='), 1));
        }
        // The whole paste is one history step named "Paste", so a single undo restores the
        // original id list.
        QCOMPARE(b.host.captions, QStringList {"Paste"});
        // One step: undo gives the page as it was.
        QVERIFY(b.doc.undo());
        QCOMPARE(b.ids(), before);
    }

    // Three pastes from one copy all land at (20, 30), the same (10, 10) offset from the original,
    // not shifted further each time; each goes on top, so z runs 0 to 3.
    void pasteThreeTimesSameSpot()
    {
        TPasteBench b({"image1 3 10 20 100 50"});
        b.select({"image1"});
        QVERIFY(b.commands.copy());
        for (int k = 0; k < 3; ++k)
            QCOMPARE(b.commands.paste(), 1);
        QCOMPARE(b.ids(), (QStringList {"image1", "image2", "image3", "image4"}));
        for (const QString &id : {QString("image2"), QString("image3"), QString("image4")})
            QCOMPARE(b.page->ComponentById(id)->BoundsRect(), QRect(20, 30, 100, 50));
        QCOMPARE(b.zorders(), (QList<int> {0, 1, 2, 3}));
    }

    // Cut removes b as one "Cut" step, renumbers z to 0 and 1, and leaves b on the element
    // clipboard, whose paste comes back under a new id.
    void cutDeletesWithOneStep()
    {
        TPasteBench b({"a 2 0 0 10 10", "b 2 20 0 10 10", "c 2 40 0 10 10"});
        TElementCommands elements(b.doc, b.controller, b.pageView);
        b.select({"b"});
        QVERIFY(b.commands.cut(elements));
        QCOMPARE(b.ids(), (QStringList {"a", "c"}));
        QCOMPARE(b.zorders(), (QList<int> {0, 1}));
        QCOMPARE(b.host.captions, QStringList {"Cut"});
        QVERIFY(!b.clip.IsEmpty());
        QCOMPARE(b.commands.paste(), 1);
        // The pasted copy of b is named text1, as no element on the page has that id, and takes
        // the top z, 2.
        QCOMPARE(b.ids(), (QStringList {"a", "c", "text1"}));
        QCOMPARE(b.zorders(), (QList<int> {0, 1, 2}));
    }

    // Clipboard text in the element format that cannot be pasted: plain words, cut-off XML,
    // another root element, an empty clipboard, an unknown kind, the body's kind and a component
    // without a kind.
    void foreignClipboardText_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("not xml") << QByteArray("just some words");
        QTest::newRow("cut xml") << QByteArray(
            "<clipboard PID=\"page1\"><Component type=\"2\" id=\"x\"");
        QTest::newRow("another document")
            << QByteArray("<html><Component type=\"2\" id=\"x\"/></html>");
        QTest::newRow("empty clipboard") << QByteArray("<clipboard PID=\"page1\"></clipboard>");
        QTest::newRow("unknown kind")
            << QByteArray("<clipboard PID=\"page1\"><Component type=\"99\" id=\"x\"/></clipboard>");
        QTest::newRow("the body kind")
            << QByteArray("<clipboard PID=\"page1\"><Component type=\"1\" id=\"x\"/></clipboard>");
        QTest::newRow("no kind") << QByteArray(
            "<clipboard><Component id=\"x\" left=\"5\"/></clipboard>");
    }
    // Each payload must paste nothing, leave the page and history untouched and report exactly one
    // "nothing pasted" message.
    void foreignClipboardText()
    {
        QFETCH(QByteArray, data);
        TMemoryClipboardStore store;
        store.SetData(kClipboardFormat, data);
        TPasteBench b({"a 2 0 0 10 10"});
        TQuillmarkClipBoard clip(&store);
        TClipboardCommands commands(b.doc, b.controller, b.insert, clip);
        // The foreign source is emptied so nothing other than the element clipboard text can
        // supply a paste.
        commands.foreign = [] { return TForeignClipboard(); };
        commands.foreignOffered = nullptr;
        b.select({"a"});
        QCOMPARE(commands.paste(), 0);
        QCOMPARE(b.ids(), QStringList {"a"});
        QVERIFY(b.host.captions.isEmpty());
        QCOMPARE(m_messages, QStringList {TClipboardCommands::NothingPastedMessage()});
    }

    // A pasted element whose src and previewfile point outside every folder, and whose filename
    // tries to climb two folders, must not touch files there.
    void pathAttributesAreOnlyRead()
    {
        // A picture element whose paths point outside every folder: pasted as it is, nothing
        // written or removed there.
        QTemporaryDir outside;
        const QString victim = outside.filePath("keep.txt");
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep");
        f.close();
        // src and previewfile both name the file to keep; filename is a relative path leading
        // upward.
        const QByteArray text = "<clipboard PID=\"p9\"><Component type=\"3\" id=\"image1\" "
                                "left=\"1\" top=\"2\" width=\"30\" height=\"20\" src=\""
            + victim.toUtf8() + "\" previewfile=\"" + victim.toUtf8()
            + "\" filename=\"../../x\"/></clipboard>";
        TMemoryClipboardStore store;
        store.SetData(kClipboardFormat, text);
        TPasteBench b({});
        TQuillmarkClipBoard clip(&store);
        TClipboardCommands commands(b.doc, b.controller, b.insert, clip);
        QCOMPARE(commands.paste(), 1);
        const TXMLWebComponent *e = b.page->Components(0);
        QCOMPARE(e->Id(), QString("image1"));
        // The filename is replaced by a fresh one starting with "image" and without any folder
        // part.
        QVERIFY(e->GetAttr("filename").startsWith("image"));
        QVERIFY(!e->GetAttr("filename").contains('/'));
        // The outside folder still holds its one file, so nothing was written, moved or removed
        // there.
        QVERIFY(QFile::exists(victim));
        QCOMPARE(QDir(outside.path()).entryList(QDir::Files), QStringList {"keep.txt"});
    }

    // Plain text from another program becomes a text element at the last left press, (120, 80),
    // filled through the shared text editor.
    void plainText()
    {
        TPasteBench b({"text1 2 0 0 10 10"});
        b.foreignData.text = "Hello from elsewhere";
        b.controller.mouseDown(QPoint(120, 80), TSurfaceInput::Left, false);
        b.controller.mouseUp(QPoint(120, 80));
        const int pastes = m_editor.pastes;
        QCOMPARE(b.commands.paste(), 1);
        QCOMPARE(m_editor.pastes, pastes + 1);
        // The editor saw the new element at width 412, and its returned 64 became the element's
        // height, giving the bounds (120, 80, 412, 64).
        QCOMPARE(m_editor.width, 412);
        const TXMLWebComponent *e = b.page->ComponentById("text2");
        QVERIFY(e);
        QCOMPARE(e->Kind(), int(ctText));
        QCOMPARE(e->BoundsRect(), QRect(120, 80, 412, 64));
        // A text paste is recorded as "Insert Component", not as "Paste".
        QCOMPARE(b.host.captions, QStringList {"Insert Component"});
    }

    // Pictures from another program are saved as paste1.jpg, paste2.jpg in the import folder
    // without overwriting a paste.jpg already there, and become elements of the picture's own
    // size.
    void bitmap()
    {
        const QString import = ImportFolder();
        // Starts from an empty import folder so the numbering of saved pictures is known.
        QDir(import).removeRecursively();
        QVERIFY(QDir().mkpath(import));
        // A file of that name that is no picture of ours stays as it is.
        QFile taken(QDir(import).filePath("paste.jpg"));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write("someone else's");
        taken.close();

        TPasteBench b({});
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        b.foreignData.image = image;
        // Two pastes of the same picture give two elements and two files, each paste its own
        // "Insert Component" step.
        QCOMPARE(b.commands.paste(), 1);
        QCOMPARE(b.commands.paste(), 1);
        QCOMPARE(b.ids(), (QStringList {"image1", "image2"}));
        const TXMLWebComponent *first = b.page->ComponentById("image1");
        QCOMPARE(first->GetAttr("src"), QDir(import).filePath("paste1.jpg"));
        QCOMPARE(first->GetAttr("previewfile"), first->GetAttr("src"));
        QCOMPARE(b.page->ComponentById("image2")->GetAttr("src"),
                 QDir(import).filePath("paste2.jpg"));
        QCOMPARE(first->BoundsRect().size(), QSize(30, 20));
        // The original size is stored as originwidth and originheight besides the bounds.
        QCOMPARE(first->GetInt("originwidth"), 30);
        QCOMPARE(first->GetInt("originheight"), 20);
        QCOMPARE(QImage(first->GetAttr("src")).size(), QSize(30, 20));
        QVERIFY(taken.open(QIODevice::ReadOnly));
        QCOMPARE(taken.readAll(), QByteArray("someone else's"));
        // The saved picture stays outside the work folder.
        QVERIFY(!first->GetAttr("src").startsWith(WorkFolder()));
        QCOMPARE(b.host.captions, (QStringList {"Insert Component", "Insert Component"}));
    }

    // When the foreign clipboard holds text and a picture, both are pasted, the text element
    // first, and paste returns 2.
    void textAndBitmapTogether()
    {
        TPasteBench b({});
        b.foreignData.text = "words";
        b.foreignData.image = QImage(8, 8, QImage::Format_RGB32);
        b.foreignData.image.fill(Qt::blue);
        QCOMPARE(b.commands.paste(), 2);
        QCOMPARE(b.ids(), (QStringList {"text1", "image1"}));
    }

    // canCopy needs a selection; canPaste needs either foreign text or elements on the element
    // clipboard, and an empty foreign text alone does not enable it.
    void enabling()
    {
        TPasteBench b({"a 2 0 0 10 10"});
        QVERIFY(!b.commands.canCopy());
        QVERIFY(!b.commands.canPaste());
        b.foreignData.text = "x";
        QVERIFY(b.commands.canPaste());
        b.foreignData.text.clear();
        b.select({"a"});
        QVERIFY(b.commands.canCopy());
        QVERIFY(b.commands.copy());
        QVERIFY(b.commands.canPaste());
    }
};

QTEST_MAIN(TestPaste)
#include "tst_paste.moc"
