// Inserting, run against the recording fake: the defaults of every insert command, ids and
// stacking of new elements, form fields and their form, the insertion tool, pictures from
// files and drops, media, Flash movies, the e-mail form example and the editor registry.
#include "../common/RecordingMessages.h"
#include "../common/TestHome.h"
#include "../common/TestSwf.h"
#include "SurfaceFake.h"

#include "EditingMarkup.h"
#include "ElementEditors.h"
#include "InsertCommands.h"
#include "SiteElementCommands.h"
#include "cwRichServices.h"
#include "cwRichText.h"
#include "gwConfig.h"
#include "gwDesktop.h"
#include "gwRenderServices.h"
#include "wEditorText.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest>

namespace {

// Stands in for the file choosers: each call is counted and its filter, start folder and multiple
// flag kept for the checks, and answer is returned as the user's choice; an empty answer makes the
// insert commands act as on Cancel, as imageButton, media and imagesFromFiles show.
class TTestChooser : public TInsertChoosers
{
public:
    QStringList chooseFiles(const QString &filter, const QString &startFolder,
                            bool multiple) override
    {
        ++calls;
        lastFilter = filter;
        lastStart = startFolder;
        lastMultiple = multiple;
        return answer;
    }
    QStringList answer;
    QString lastFilter, lastStart;
    bool lastMultiple = false;
    int calls = 0;
};

// Answers the hint dialog as a user who ticks "Don't show this message again".
class TRecordingDesktop : public TDesktopServices
{
public:
    // The counter belongs to the test and must outlive this service.
    explicit TRecordingDesktop(int *shown)
        : m_shown(shown)
    {
    }
    // Folder browsing and opening in a browser are refused; only the hint dialog is exercised.
    bool BrowseForFolder(const QString &, const QString &, QString &) override { return false; }
    bool OpenInBrowser(const QString &) override { return false; }
    // Counts each hint shown and reports the box as ticked, which is why editorRegistry expects
    // the second HTML insertion to show no hint.
    bool ShowHintDialog(const QString &, bool &dontShowAgain) override
    {
        ++*m_shown;
        dontShowAgain = true;
        return true;
    }

private:
    int *m_shown;
};

// The shared text editor as a user who writes lines of text and presses OK (or Cancel when
// there are none); it notes the text colour it was told.
class TWritingTextEditor : public TTextEditorIntf
{
public:
    // Notes the text colour it is given; with no lines it answers Cancel without touching the
    // element, otherwise it writes "A line of words" and one "More" paragraph per further line, so
    // twelve lines make twelve paragraphs, marks the document modified and returns what StoreText
    // returns.
    bool EditText(TXMLWebComponent &element, std::uint32_t textColour, std::uint32_t,
                  const QString &) override
    {
        told = textColour;
        if (lines == 0)
            return false;
        TRichText text;
        text.setDefaultTextColour(textColour);
        QTextCursor c(text.document());
        for (int i = 0; i < lines; ++i)
            c.insertText(i == 0 ? QStringLiteral("A line of words") : QStringLiteral("\nMore"));
        text.document()->setModified(true);
        return StoreText(text, element);
    }
    // Pasting puts in nothing.
    int PasteText(TXMLWebComponent &, std::uint32_t, const QString &) override { return 0; }
    int lines = 0;
    std::uint32_t told = 0;
};

// The bench's scroll position: a view point plus (30, 40) is the document point, so a press at
// (100, 100) lands at (130, 140).
const QPoint kScroll(30, 40);

// A fake surface built from layout strings of id, kind, left, top, width and height, so "t 2 10 10
// 200 60" is a 200 x 60 box at (10, 10); the view is 1000 x 800, scrolled to kScroll.
struct TInsertBench : TFakeSurfaceBench
{
    explicit TInsertBench(const QStringList &layout = {})
        : TFakeSurfaceBench(layout)
    {
        TSurfaceMetrics m;
        m.clientWidth = 1000;
        m.clientHeight = 800;
        m.scrollX = kScroll.x();
        m.scrollY = kScroll.y();
        view.setMetrics(m);
        // Every random number is the middle of its range.
        insert.random = [](int n) { return n / 2; };
        // The horizontal line preset takes its width from this: three fifths of 1024 gives 614.
        insert.screenWidth = [] { return 1024; };
        // Sends the rectangle the insert tool ends with to insertFromTool, so mouse presses and
        // releases in the tool tests make real elements.
        controller.toolInsert
            = [this](int kind, const QRect &r) { insert.insertFromTool(kind, r); };
    }
    int steps() const { return page->History().Count(); }
    // value gives an empty string when no caption was recorded.
    QString lastCaption() const { return host.captions.value(host.captions.size() - 1); }
    // New elements are appended, so this is the one inserted last.
    TXMLWebComponent *last() const { return page->Components(page->ComponentCount() - 1); }
    QStringList ids() const
    {
        QStringList out;
        for (int k = 0; k < page->ComponentCount(); ++k)
            out << page->Components(k)->Id();
        return out;
    }
    // The model and both views agree on the element.
    void checkShown(const TXMLWebComponent &e) const
    {
        QVERIFY(view.item(e.Id()));
        QCOMPARE(view.item(e.Id())->rect, e.BoundsRect());
        QCOMPARE(sink.dom.item(e.Id())->rect, e.BoundsRect());
        QCOMPARE(view.item(e.Id())->z, e.ZOrder());
    }

    TTestChooser chooser;
    // Declared after chooser, which it takes by reference, so the chooser is built first.
    TInsertCommands insert {doc, controller, pageView, chooser};
};

// Where a new element of that size lands on an empty spot: the centre of the bench's visible
// part (1000 x 800 at the scroll position).
QPoint Centred(QSize size)
{
    // For a 100 x 100 element: (30 + 900 / 2, 40 + 700 / 2) = (480, 390). An odd difference rounds
    // down, as (1000 - 271) / 2 = 364.
    return kScroll + QPoint((1000 - size.width()) / 2, (800 - size.height()) / 2);
}

// A solid picture whose size becomes the inserted element's size in the image tests.
QImage Picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

} // namespace

// m_home is the test home, m_files holds the fixture pictures, movies and text, and m_messages
// collects each message shown, cleared before every test.
class TestInsert : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    QTemporaryDir m_files;
    QStringList m_messages;

    QString file(const QString &name) const { return m_files.filePath(name); }

private slots:
    // Fixtures: four readable pictures of known sizes in three formats, one with an upper-case
    // extension saved with its format named; broken.png holds text; notes.txt is no picture;
    // movie.swf and plain.swf are movies of 320 x 240 and 550 x 400, while fake.swf is no movie.
    void initTestCase()
    {
        PrepareTestHome(m_home);
        InstallRenderServices();
        // Messages the code shows are recorded into m_messages instead of being displayed.
        SetMessageService(std::make_unique<TRecordingMessages>(&m_messages));
        QVERIFY(Picture(40, 30).save(file("a.png")));
        QVERIFY(Picture(64, 48).save(file("b.bmp")));
        QVERIFY(Picture(20, 10).save(file("c.jpg")));
        QVERIFY(Picture(8, 8).save(file("d.PNG"), "PNG"));
        QFile broken(file("broken.png"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        QFile text(file("notes.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("hello");
        text.close();
        for (const auto &[name, bytes] :
             {std::pair<const char *, QByteArray> {"movie.swf", MakeSwf(320, 240, true)},
              {"plain.swf", MakeSwf(550, 400, false)},
              {"fake.swf", QByteArray("GIF89a not a movie")}}) {
            QFile f(file(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
    }
    void cleanupTestCase() { DeleteWorkFolder(); }
    // Each test checks only the messages it caused.
    void init() { m_messages.clear(); }

    // A new element lands in the middle of what is in sight, moved down and right while an
    // element already has its corner there.
    void newPlace_data()
    {
        // Traced against the centre (480, 390): a corner at (470, 380), 10 off on each axis,
        // pushes the spot to (500, 410); one at (460, 410), 20 off, leaves it free, as does b at
        // (500, 390), 20 off on x. In the cascade each step of 20 meets the next corner, ending at
        // (540, 450). A 1200 x 900 element cannot be centred in 1000 x 800 and goes to the
        // top-left of what is in sight.
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("expected");
        const QPoint centre = Centred(QSize(100, 100)); // (480, 390)
        QTest::newRow("empty page") << QStringList {} << QSize(100, 100) << centre;
        QTest::newRow("elements elsewhere")
            << QStringList {"a 2 0 0 900 900", "b 2 500 390 50 50"} << QSize(100, 100) << centre;
        QTest::newRow("a corner there")
            << QStringList {"a 2 470 380 10 10"} << QSize(100, 100) << centre + QPoint(20, 20);
        QTest::newRow("a cascade of three")
            << QStringList {"a 4 480 390 100 100", "b 2 500 410 100 100", "c 9 519 429 10 10"}
            << QSize(100, 100) << centre + QPoint(60, 60);
        QTest::newRow("twenty pixels off is free")
            << QStringList {"a 2 460 410 10 10"} << QSize(100, 100) << centre;
        QTest::newRow("larger than what is in sight")
            << QStringList {} << QSize(1200, 900) << kScroll;
    }
    // NewPlace only computes the spot; nothing is inserted.
    void newPlace()
    {
        QFETCH(QStringList, layout);
        QFETCH(QSize, size);
        TInsertBench b(layout);
        QTEST(b.insert.NewPlace(size), "expected");
    }

    // Insert three times: three boxes, each in sight of the others.
    void insertsDoNotStack()
    {
        // Three text boxes of 150 x 90, starting at the centred spot (455, 395), each one step of
        // (20, 20) further than the one before.
        TInsertBench b;
        for (int k = 0; k < 3; ++k)
            QVERIFY(b.insert.insertPreset(QStringLiteral("actInserText")));
        const QPoint centre = Centred(QSize(150, 90));
        for (int k = 0; k < 3; ++k)
            QCOMPARE(b.page->Components(k)->BoundsRect().topLeft(), centre + k * QPoint(20, 20));
    }

    // After the text editor's OK a text box is as high as its text laid out at the width inside
    // its border, plus the border; it never shrinks, and Cancel changes nothing. The editor is
    // told the window text colour on a page without a text colour.
    void textBoxGrowsToItsText_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("border");
        QTest::addColumn<bool>("grows");
        QTest::newRow("one line keeps the box") << 1 << 0 << false;
        QTest::newRow("twelve lines") << 12 << 0 << true;
        QTest::newRow("twelve lines in a border") << 12 << 4 << true;
        QTest::newRow("cancel") << 0 << 0 << false;
    }
    void textBoxGrowsToItsText()
    {
        QFETCH(int, lines);
        QFETCH(int, border);
        QFETCH(bool, grows);
        // A text box of 200 x 60 at (10, 10) is the one edited.
        TInsertBench b({"t 2 10 10 200 60"});
        TXMLWebComponent &e = *b.page->ComponentById("t");
        if (border > 0) {
            e.SetInt("borderstyle", 1);
            e.SetInt("borderwidth", border);
        }
        TWritingTextEditor writer;
        writer.lines = lines;
        SetTextEditor(&writer);
        // A desktop whose window text is not black.
        const QPalette before = QGuiApplication::palette();
        QPalette dark = before;
        dark.setColor(QPalette::WindowText, QColor(0x10, 0x20, 0x30));
        QGuiApplication::setPalette(dark);
        TEditorContext context {b.doc.site(), b.page, nullptr, QString()};
        // The editor registered for text boxes calls the writer installed above; the writer and
        // the palette are both restored before any check can fail.
        const bool confirmed = ElementEditors().Find(ctText)->edit(context, e);
        SetTextEditor(nullptr);
        QGuiApplication::setPalette(before);
        QCOMPARE(confirmed, lines > 0);
        QCOMPARE(writer.told, RGBColor(0x10, 0x20, 0x30));
        TRichText stored;
        // The expected height comes from the stored text fitted to the width inside the border:
        // with border 4 the text is laid out at 192 and the box must be that height plus 8. When
        // no text can be loaded the measure is 0.
        const int measured = LoadText(stored, e) ? stored.fitHeight(200 - 2 * border) : 0;
        QCOMPARE(e.Height(), grows ? measured + 2 * border : 60);
        // The box never ends lower than its measured text, and the width stays at 200.
        QVERIFY(e.Height() >= (lines > 0 ? measured : 0));
        QCOMPARE(e.Width(), 200);
    }

    void presetDefaults_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("attrs");
        // The placeholder text new text boxes and marquees carry.
        const QString placeholder = QStringLiteral("html=Double click to edit text");
        QTest::newRow("text") << "actInserText" << 2 << "text1" << QSize(150, 90)
                              << QStringList {placeholder};
        QTest::newRow("rectangle") << "actInsertRect" << 4 << "shape1" << QSize(130, 90)
                                   << QStringList {"bgcolor=#c0c0c0"};
        QTest::newRow("round rectangle")
            << "actInsertRoundRect" << 10 << "roundrect1" << QSize(130, 90)
            << QStringList {"fillstyle=5", "spborder=0", "fromcolor=#FFFFFF", "shapetype=1",
                            "radius=20"};
        QTest::newRow("ellipse") << "actInsertEllipse" << 11 << "ellipse1" << QSize(130, 90)
                                 << QStringList {"fillstyle=5", "spborder=0", "fromcolor=#FFFFFF",
                                                 "shapetype=2", "radius="};
        // Three fifths of a 1024-pixel screen; hrsize + 15 high.
        QTest::newRow("horizontal line")
            << "actInsertHR" << 9 << "hr1" << QSize(614, 17) << QStringList {"hrsize=2"};
        QTest::newRow("marquee") << "actInsertMarquee" << 7 << "marquee1" << QSize(150, 90)
                                 << QStringList {placeholder};
        QTest::newRow("bookmark") << "actInsertBookmark" << 16 << "bookmark1" << QSize(29, 29)
                                  << QStringList {"bookname=bookmark1"};
    }
    // An existing element x is selected first, so finding only the new element selected afterwards
    // shows the selection was replaced; x holds z order 0, so the new one gets 1.
    void presetDefaults()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, attrs);
        TInsertBench b({"x 2 0 0 10 10"});
        b.controller.selectOverlay("x");
        const int steps = b.steps();
        TXMLWebComponent *e = b.insert.insertPreset(action);
        QVERIFY(e);
        QTEST(e->Kind(), "kind");
        QTEST(e->Id(), "id");
        QTEST(e->BoundsRect().size(), "size");
        QCOMPARE(e->BoundsRect().topLeft(), Centred(e->BoundsRect().size()));
        QCOMPARE(e->ZOrder(), 1);
        // The element's file name begins with the name of its kind.
        QVERIFY(e->FileName().startsWith(QString::fromLatin1(ComponentKindName(e->Kind()))));
        // Each expected attribute is written name=value and split at the first '='; an empty
        // value, as the ellipse's radius, must read back empty.
        for (const QString &a : attrs)
            QCOMPARE(e->GetAttr(a.section(u'=', 0, 0)), a.section(u'=', 1));
        QCOMPARE(b.steps(), steps + 1);
        QCOMPARE(b.host.captions, QStringList {"Insert Component"});
        QCOMPARE(b.selected(), QStringList {e->Id()});
        b.checkShown(*e);
        // Round rectangles and ellipses are drawn to a picture when shown, so a preview file must
        // exist.
        if (e->Kind() == ctRoundRect || e->Kind() == ctEllipse)
            QVERIFY(FileExists(e->GetAttr("previewfile"))); // drawn when shown
        QVERIFY(m_messages.isEmpty());
    }

    // Ids take the smallest free number; the new element lies on top.
    void idAndZOrderSequence()
    {
        // Ids reuse the smallest free number and z orders stay 0 to n - 1 without a gap: deleting
        // text2 lowers text3 from 2 to 1, and the new text2 goes on top at 2, in the model and in
        // the view.
        TInsertBench b;
        for (int k = 0; k < 3; ++k)
            b.insert.insertPreset("actInserText");
        QCOMPARE(b.ids(), QStringList({"text1", "text2", "text3"}));
        for (int k = 0; k < 3; ++k)
            QCOMPARE(b.page->Components(k)->ZOrder(), k);
        TElementCommands commands(b.doc, b.controller, b.pageView);
        commands.selectElement("text2");
        QVERIFY(commands.deleteSelection());
        TXMLWebComponent *again = b.insert.insertPreset("actInserText");
        QCOMPARE(again->Id(), QStringLiteral("text2"));
        QCOMPARE(again->ZOrder(), 2);
        QCOMPARE(b.page->ComponentById("text1")->ZOrder(), 0);
        QCOMPARE(b.page->ComponentById("text3")->ZOrder(), 1);
        QCOMPARE(b.view.item("text2")->z, 2);
    }

    void formFields_data()
    {
        // before lists the form types inserted first. One-line text, multi-line text and hidden
        // fields join the last form area on the page; with no form area, as after another text
        // box, they join none. A second radio button shares the first one's formname.
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("formType");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("formname");
        QTest::addColumn<QString>("parentform");
        QTest::addColumn<QSize>("size");
        QTest::newRow("form area") << QList<int> {} << 1 << "form1"
                                   << "form1"
                                   << "" << QSize(104, 31);
        QTest::newRow("push button alone") << QList<int> {} << 2 << "formbutton1"
                                           << "formbutton1"
                                           << "" << QSize(120, 25);
        QTest::newRow("one-line text joins the form") << QList<int> {1} << 3 << "formtext1"
                                                      << "formtext1"
                                                      << "form1" << QSize(200, 25);
        QTest::newRow("multi-line text") << QList<int> {1} << 4 << "textarea1"
                                         << "textarea1"
                                         << "form1" << QSize(200, 125);
        QTest::newRow("check box") << QList<int> {} << 5 << "formcheckbox1"
                                   << "formcheckbox1"
                                   << "" << QSize(25, 25);
        QTest::newRow("radio button") << QList<int> {} << 6 << "formradio1"
                                      << "formradio1"
                                      << "" << QSize(25, 25);
        QTest::newRow("second radio shares the name") << QList<int> {6} << 6 << "formradio2"
                                                      << "formradio1"
                                                      << "" << QSize(25, 25);
        QTest::newRow("hidden field") << QList<int> {1} << 8 << "formhidden1"
                                      << "formhidden1"
                                      << "form1" << QSize(104, 31);
        QTest::newRow("drop-down list") << QList<int> {} << 9 << "formselect1"
                                        << "formselect1"
                                        << "" << QSize(200, 25);
        QTest::newRow("joins the last of two forms") << QList<int> {1, 1} << 3 << "formtext1"
                                                     << "formtext1"
                                                     << "form2" << QSize(200, 25);
        QTest::newRow("a form area joins nothing") << QList<int> {1} << 1 << "form2"
                                                   << "form2"
                                                   << "" << QSize(104, 31);
        QTest::newRow("second text box numbered") << QList<int> {3} << 3 << "formtext2"
                                                  << "formtext2"
                                                  << "" << QSize(200, 25);
    }
    void formFields()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, formType);
        QFETCH(QString, parentform);
        TInsertBench b;
        for (int t : before)
            QVERIFY(b.insert.insertFormField(t));
        const int steps = b.steps();
        QFETCH(QSize, size);
        // Centred, past the corners of the fields inserted before.
        const QPoint place = b.insert.NewPlace(size);
        QCOMPARE(place.x() - Centred(size).x(), place.y() - Centred(size).y());
        TXMLWebComponent *e = b.insert.insertFormField(formType);
        QVERIFY(e);
        QCOMPARE(e->Kind(), int(ctForm));
        QCOMPARE(e->GetInt("formtype"), formType);
        QTEST(e->Id(), "id");
        QTEST(e->GetAttr("formname"), "formname");
        QCOMPARE(e->GetAttr("parentform"), parentform);
        const TXMLWebComponent *form
            = parentform.isEmpty() ? nullptr : b.page->ComponentById(parentform);
        // parentformname mirrors the form area's formname, or stays empty without a form.
        QCOMPARE(e->GetAttr("parentformname"), form ? form->GetAttr("formname") : QString());
        QTEST(e->BoundsRect().size(), "size");
        // Only the push button, type 2, gets a buttontype.
        QCOMPARE(e->GetAttr("buttontype"), formType == 2 ? QStringLiteral("1") : QString());
        QCOMPARE(e->BoundsRect().topLeft(), place);
        QCOMPARE(b.steps(), steps + 1);
        QCOMPARE(b.selected(), QStringList {e->Id()});
        b.checkShown(*e);
    }

    // Type 7 asks for a picture first, and Cancel inserts nothing. A readable picture gives the
    // field its own size and source.
    void imageButton()
    {
        TInsertBench b;
        // Cancel in the picture chooser inserts nothing.
        QVERIFY(!b.insert.insertFormField(7));
        QCOMPARE(b.page->ComponentCount(), 0);
        b.chooser.answer = {file("b.bmp")};
        TXMLWebComponent *e = b.insert.insertFormField(7);
        QVERIFY(e);
        QCOMPARE(e->Id(), QStringLiteral("formimage1"));
        QCOMPARE(e->BoundsRect().size(), QSize(64, 48));
        QCOMPARE(e->GetAttr("src"), file("b.bmp"));
        QCOMPARE(e->GetAttr("previewfile"), file("b.bmp"));
        QCOMPARE(e->GetInt("originwidth"), 64);
        QCOMPARE(e->GetInt("originheight"), 48);
        // ImagePath becomes the folder of the chosen picture.
        QCOMPARE(Config().ImagePath, m_files.path());
        // A picture that cannot be read: the message, and a field without picture.
        b.chooser.answer = {file("broken.png")};
        e = b.insert.insertFormField(7);
        QVERIFY(e);
        // An unreadable picture still yields a field, 50 x 50 with no source, after the message.
        QCOMPARE(e->BoundsRect().size(), QSize(50, 50));
        QCOMPARE(e->GetAttr("src"), QString());
        QCOMPARE(m_messages, QStringList {"Invalid image file type or with wrong extension."});
    }

    void insertTool_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QList<QPoint>>("moves");
        QTest::addColumn<QPoint>("release");
        // Presses, moves and releases are view coordinates; the element is in document
        // coordinates, kScroll added. A release 1 pixel off the press counts as a click and gives
        // the default size, while 2 pixels off makes a 2 x 0 element, below the 10 x 10 shown
        // while dragging. The release point, not the last move, sets the far corner: (180, 160)
        // gives 80 x 60.
        QTest::addColumn<QRect>("element"); // document coordinates (scroll 30, 40)
        QTest::newRow("text click: default size at the press point")
            << 2 << QPoint(100, 100) << QList<QPoint> {} << QPoint(100, 100)
            << QRect(130, 140, 150, 90);
        QTest::newRow("shape click") << 4 << QPoint(100, 100) << QList<QPoint> {}
                                     << QPoint(100, 100) << QRect(130, 140, 130, 90);
        QTest::newRow("300 right, 1 down")
            << 2 << QPoint(100, 100) << QList<QPoint> {{250, 100}, {400, 101}} << QPoint(400, 101)
            << QRect(130, 140, 300, 1);
        QTest::newRow("a 1-pixel drag is a click")
            << 4 << QPoint(100, 100) << QList<QPoint> {{101, 101}} << QPoint(101, 101)
            << QRect(130, 140, 130, 90);
        QTest::newRow("2 pixels is a drag") << 2 << QPoint(100, 100) << QList<QPoint> {{102, 100}}
                                            << QPoint(102, 100) << QRect(130, 140, 2, 0);
        QTest::newRow("dragged back to the press point")
            << 2 << QPoint(100, 100) << QList<QPoint> {{200, 200}, {100, 100}} << QPoint(100, 100)
            << QRect(130, 140, 150, 90);
        // Pressed at (300, 300) and released at (200, 250): the corners swap, giving view (200,
        // 250) to (300, 300), or (230, 290) at 100 x 50 in the document.
        QTest::newRow("left and up: normalised")
            << 4 << QPoint(300, 300) << QList<QPoint> {{250, 280}, {200, 250}} << QPoint(200, 250)
            << QRect(230, 290, 100, 50);
        QTest::newRow("left only") << 2 << QPoint(300, 300) << QList<QPoint> {{260, 360}}
                                   << QPoint(260, 360) << QRect(290, 340, 40, 60);
        QTest::newRow("released elsewhere than the last move")
            << 2 << QPoint(100, 100) << QList<QPoint> {{150, 150}} << QPoint(180, 160)
            << QRect(130, 140, 80, 60);
    }
    // The tool reports its kind to the host on start and 0 when it ends; the shown rectangle
    // starts at 10 x 10 on the press, and the element appears only on release, as one step,
    // selected, with the tool back to idle.
    void insertTool()
    {
        QFETCH(int, kind);
        QFETCH(QPoint, press);
        QFETCH(QList<QPoint>, moves);
        QFETCH(QPoint, release);
        TInsertBench b;
        const int steps = b.steps();
        b.controller.startInsertTool(kind);
        QCOMPARE(b.host.toolChanges, QList<int> {kind});
        QCOMPARE(int(b.controller.mode()), int(SurfaceMode::InsertTool));
        b.controller.mouseDown(press, TSurfaceInput::Left, false);
        QVERIFY(b.view.mirror().insertShown);
        QCOMPARE(b.view.mirror().insertRect, QRect(press + kScroll, QSize(10, 10)));
        for (const QPoint &m : moves) {
            b.controller.mouseMove(m, true);
            // The rectangle shown never falls below the minimum size.
            const QRect shown = b.sink.dom.insertRect;
            QVERIFY(shown.width() >= 10 && shown.height() >= 10);
            // The shown rectangle must hold the top-left of the drag's normalised rectangle, the
            // upper-left corner spanned by press and current point.
            QVERIFY(shown.contains(QRect(press + kScroll, m + kScroll).normalized().topLeft()));
        }
        QCOMPARE(b.page->ComponentCount(), 0);
        b.controller.mouseUp(release);
        QVERIFY(!b.view.mirror().insertShown);
        QVERIFY(!b.sink.dom.insertShown);
        QCOMPARE(b.page->ComponentCount(), 1);
        const TXMLWebComponent *e = b.last();
        QCOMPARE(e->Kind(), kind);
        QTEST(e->BoundsRect(), "element");
        if (kind == ctText)
            QCOMPARE(e->GetAttr("html"), QStringLiteral("Double click to edit text"));
        else
            QCOMPARE(e->GetAttr("bgcolor"), QStringLiteral("#c0c0c0"));
        QCOMPARE(b.steps(), steps + 1);
        QCOMPARE(b.lastCaption(), QStringLiteral("Insert Component"));
        QCOMPARE(b.selected(), QStringList {e->Id()});
        QCOMPARE(int(b.controller.mode()), int(SurfaceMode::Idle));
        QCOMPARE(b.host.toolChanges, QList<int>({kind, 0}));
        b.checkShown(*e);
    }

    // a lies at (100, 100) with size 100 x 50, so view (100, 80) is document (130, 120), on a.
    void insertToolDetails()
    {
        TInsertBench b({"a 2 100 100 100 50"});
        b.controller.startInsertTool(ctShape);
        // The cursor is a crosshair over elements and the page alike.
        b.controller.mouseMove({100, 80}, false); // over "a" (document 130, 120)
        QCOMPARE(b.view.item("a")->overlayCursor, QStringLiteral("crosshair"));
        b.controller.mouseMove({600, 600}, false);
        QCOMPARE(b.view.mirror().bodyCursor, QStringLiteral("crosshair"));
        // A press on an element starts the rectangle there, it does not select it.
        b.controller.mouseDown({100, 80}, TSurfaceInput::Left, false);
        QVERIFY(b.selected().isEmpty());
        b.controller.mouseMove({200, 180}, true);
        // A second press while the rectangle is shown (its release was lost) ends it.
        b.controller.mouseDown({220, 190}, TSurfaceInput::Left, false);
        // The second press at (220, 190) finishes the pending rectangle from (100, 80): document
        // (130, 120), 120 x 110; the release that follows makes nothing more.
        QCOMPARE(b.page->ComponentCount(), 2);
        QCOMPARE(b.last()->BoundsRect(), QRect(130, 120, 120, 110));
        QCOMPARE(int(b.controller.mode()), int(SurfaceMode::Idle));
        b.controller.mouseUp({220, 190});
        QCOMPARE(b.page->ComponentCount(), 2);
        QCOMPARE(b.view.item("a")->overlayCursor, QStringLiteral("default"));
        QCOMPARE(b.view.mirror().bodyCursor, QStringLiteral("default"));

        // Another insertion disarms the tool.
        b.controller.startInsertTool(ctText);
        // The ellipse is the third element; the tool armed just before goes back to idle with a
        // tool change of 0.
        b.insert.insertPreset("actInsertEllipse");
        QCOMPARE(int(b.controller.mode()), int(SurfaceMode::Idle));
        QCOMPARE(b.host.toolChanges.last(), 0);
        // Disarmed by its button: nothing is made.
        b.controller.startInsertTool(ctText);
        // After endInsertTool a click on the page makes nothing, so the count stays at 3.
        b.controller.endInsertTool();
        b.controller.mouseDown({500, 500}, TSurfaceInput::Left, false);
        b.controller.mouseUp({500, 500});
        QCOMPARE(b.page->ComponentCount(), 3);
    }

    // Four pictures: four elements, four steps, the last one selected alone.
    void imagesFromFiles()
    {
        // Four pictures picked at once come in as four steps with ids image1 to image4, only the
        // last one selected.
        TInsertBench b;
        b.chooser.answer = {file("a.png"), file("b.bmp"), file("c.jpg"), file("d.PNG")};
        const int steps = b.steps();
        QCOMPARE(b.insert.insertImagesFromFiles(), 4);
        QVERIFY(b.chooser.lastMultiple);
        QVERIFY(b.chooser.lastFilter.contains("*.png"));
        QCOMPARE(b.steps(), steps + 4);
        QCOMPARE(b.host.captions, QStringList(4, "Insert Component"));
        QCOMPARE(b.ids(), QStringList({"image1", "image2", "image3", "image4"}));
        QCOMPARE(b.selected(), QStringList {"image4"});
        const QList<QSize> sizes = {{40, 30}, {64, 48}, {20, 10}, {8, 8}};
        // Each centred, then moved down and right past the corners of the ones before.
        const QList<QPoint> corners = {{510, 425}, {538, 456}, {560, 475}, {586, 496}};
        QCOMPARE(corners[0], Centred(sizes[0]));
        for (int k = 0; k < 4; ++k) {
            const TXMLWebComponent *e = b.page->Components(k);
            QCOMPARE(e->BoundsRect(), QRect(corners[k], sizes[k]));
            // originwidth keeps the picture's own width, and the preview is the source file
            // itself.
            QCOMPARE(e->GetInt("originwidth"), sizes[k].width());
            QCOMPARE(e->GetAttr("src"), e->GetAttr("previewfile"));
            b.checkShown(*e);
        }
        QCOMPARE(Config().ImagePath, m_files.path());
        // One that cannot be read is left out with the message; the others go in.
        b.chooser.answer = {file("broken.png"), file("a.png")};
        // Only a.png goes in; the unreadable file brings the message once.
        QCOMPARE(b.insert.insertImagesFromFiles(), 1);
        QCOMPARE(m_messages, QStringList {"Invalid image file type or with wrong extension."});
        // Cancel: nothing.
        b.chooser.answer.clear();
        QCOMPARE(b.insert.insertImagesFromFiles(), 0);
        // Four elements from the first call and one from the second.
        QCOMPARE(b.page->ComponentCount(), 5);
    }

    void drops_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QByteArray>("library");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("inserted"); // src of each new image, in order
        QTest::addColumn<QString>("background");
        const QByteArray none;
        QTest::newRow("two pictures") << QStringList {"a.png", "b.bmp"} << none << true
                                      << QStringList {"a.png", "b.bmp"} << "";
        QTest::newRow("a lone text file is refused")
            << QStringList {"notes.txt"} << none << false << QStringList {} << "";
        QTest::newRow("text file and picture: only the picture")
            << QStringList {"notes.txt", "c.jpg"} << none << true << QStringList {"c.jpg"} << "";
        QTest::newRow("upper-case extension")
            << QStringList {"d.PNG"} << none << true << QStringList {"d.PNG"} << "";
        QTest::newRow("a picture that cannot be read")
            << QStringList {"broken.png", "a.png"} << none << true << QStringList {"a.png"} << "";
        QTest::newRow("nothing local") << QStringList {} << none << false << QStringList {} << "";
        // Rows with library data drop b.bmp together with a library payload; only the rows named
        // library picture and library background add anything, while the other two payloads are
        // accepted but change nothing.
        QTest::newRow("library picture") << QStringList {"b.bmp"} << QByteArray("\x01\x00\x00", 3)
                                         << true << QStringList {"b.bmp"} << "";
        QTest::newRow("library background")
            << QStringList {"b.bmp"} << QByteArray("\x01\x01\x00", 3) << true << QStringList {}
            << "b.bmp";
        QTest::newRow("library data of another shape")
            << QStringList {"b.bmp"} << QByteArray("\x02\x00\x00", 3) << true << QStringList {}
            << "";
        QTest::newRow("library data too long")
            << QStringList {"b.bmp"} << QByteArray("\x01\x00\x00\x00", 4) << true << QStringList {}
            << "";
    }
    // dragEnter decides acceptance from the drag alone; the drop at view (50, 60) puts every new
    // image at document (80, 100). Each image is one step and a background one more, named Change
    // Background; bgpreview must equal bgimage in every row, both empty when none was set.
    void drops()
    {
        QFETCH(QStringList, files);
        QFETCH(QByteArray, library);
        QFETCH(QStringList, inserted);
        QFETCH(QString, background);
        TInsertBench b;
        TSurfaceDrag drag;
        for (const QString &f : files)
            drag.files << file(f);
        // An empty payload means the drag has no library data at all.
        drag.hasLibraryData = !library.isEmpty();
        drag.libraryData = library;
        QTEST(b.insert.dragEnter(drag), "accepted");
        const int steps = b.steps();
        b.insert.drop(drag, {50, 60});
        QStringList srcs;
        for (int k = 0; k < b.page->ComponentCount(); ++k) {
            const TXMLWebComponent *e = b.page->Components(k);
            srcs << QFileInfo(e->GetAttr("src")).fileName();
            // All at the drop point, scroll added.
            QCOMPARE(e->BoundsRect().topLeft(), kScroll + QPoint(50, 60));
            b.checkShown(*e);
        }
        QCOMPARE(srcs, inserted);
        QCOMPARE(QFileInfo(b.page->GetAttr("bgimage")).fileName(), background);
        QCOMPARE(b.page->GetAttr("bgpreview"), b.page->GetAttr("bgimage"));
        QCOMPARE(b.steps(), steps + int(inserted.size()) + (background.isEmpty() ? 0 : 1));
        if (!background.isEmpty())
            QCOMPARE(b.lastCaption(), QStringLiteral("Change Background"));
    }

    // The library's double click: at 100, 100 of the visible area, or as the background.
    void libraryDoubleClick()
    {
        // A picture double-clicked in the library goes to view (100, 100), document (130, 140), at
        // its own size of 40 x 30; as background it sets bgimage. An unreadable one is refused
        // with the message, and the earlier background stays.
        TInsertBench b;
        QVERIFY(b.insert.insertLibraryImage(file("a.png"), false));
        QCOMPARE(b.last()->BoundsRect(), QRect(kScroll + QPoint(100, 100), QSize(40, 30)));
        QVERIFY(b.insert.insertLibraryImage(file("b.bmp"), true));
        QCOMPARE(b.page->GetAttr("bgimage"), file("b.bmp"));
        QCOMPARE(b.host.captions, QStringList({"Insert Component", "Change Background"}));
        QVERIFY(!b.insert.insertLibraryImage(file("broken.png"), true));
        QCOMPARE(b.page->GetAttr("bgimage"), file("b.bmp"));
        QCOMPARE(m_messages, QStringList {"Invalid image file type or with wrong extension."});
    }

    // SetBackgroundImage sets bgimage and bgpreview to the file as one step, and the fake page
    // body gets the file's local URL in the attribute the check reads, without a rebuild.
    void background()
    {
        TInsertBench b;
        QVERIFY(b.insert.SetBackgroundImage(file("a.png")));
        QCOMPARE(b.page->GetAttr("bgimage"), file("a.png"));
        QCOMPARE(b.page->GetAttr("bgpreview"), file("a.png"));
        QCOMPARE(b.host.captions, QStringList {"Change Background"});
        // The page shows it at once.
        QCOMPARE(b.sink.dom.bodyAttrs.value(5), LocalFileUrl(file("a.png")));
    }

    void media_data()
    {
        // Each media type checks its size, whether a plugin address is set, and the first filter
        // offered to the chooser.
        QTest::addColumn<int>("embedType");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("plugin");
        QTest::addColumn<QString>("firstFilter");
        QTest::newRow("audio")
            << 1 << QSize(300, 70) << false
            << "All Sounds (*.wav *.mid *.midi *.rmi *.ra *.ram *.au *.snd *.aif *.aiff *.mp3)";
        QTest::newRow("windows media") << 2 << QSize(300, 200) << true
                                       << "Windows Media Files (*.avi *.asf *.asx *.wmv *.wmx)";
        QTest::newRow("real media")
            << 3 << QSize(300, 200) << false << "Real Media Files (*.ra *.rm *.ram)";
        QTest::newRow("quicktime")
            << 4 << QSize(300, 200) << true << "QuickTime Media Files (*.qt *.mov *.movie)";
    }
    // Every media type starts the chooser in SoundPath, and the first call with no answer inserts
    // nothing. Any chosen file is taken, the filter list ends with All Files, autostart is on, and
    // SoundPath becomes the folder of the chosen file.
    void media()
    {
        QFETCH(int, embedType);
        QFETCH(bool, plugin);
        TInsertBench b;
        Config().SoundPath = QStringLiteral("/nowhere/sound");
        QVERIFY(!b.insert.insertMedia(embedType)); // cancelled
        QCOMPARE(b.chooser.lastStart, QStringLiteral("/nowhere/sound"));
        QCOMPARE(b.page->ComponentCount(), 0);
        const QString clip = file("notes.txt"); // the chooser decides; any file is taken
        b.chooser.answer = {clip};
        TXMLWebComponent *e = b.insert.insertMedia(embedType);
        QVERIFY(e);
        // Qt filters are joined by ";;", so section 0 is the first filter and section -1 the last.
        QTEST(b.chooser.lastFilter.section(";;", 0, 0), "firstFilter");
        QCOMPARE(b.chooser.lastFilter.section(";;", -1), QStringLiteral("All Files (*)"));
        QCOMPARE(e->Kind(), int(ctEmbed));
        QCOMPARE(e->Id(), QStringLiteral("embed1"));
        QTEST(e->BoundsRect().size(), "size");
        QCOMPARE(e->BoundsRect().topLeft(), Centred(e->BoundsRect().size()));
        QCOMPARE(e->GetInt("embedtype"), embedType);
        QCOMPARE(e->GetAttr("autostart"), QStringLiteral("1"));
        QCOMPARE(e->GetAttr("src"), clip);
        QCOMPARE(!e->GetAttr("pluginaddress").isEmpty(), plugin);
        QCOMPARE(Config().SoundPath, m_files.path());
        QCOMPARE(b.host.captions, QStringList {"Insert Component"});
        b.checkShown(*e);
    }

    void qtFilter_data()
    {
        // Examples: "Real Media Files(*.ra;*.rm)|*.ra;*.rm|All Files(*.*)|*.*" becomes "Real Media
        // Files (*.ra *.rm);;All Files (*)", and a trailing description without its pattern, as B,
        // is left out.
        QTest::addColumn<QString>("pairs");
        QTest::addColumn<QString>("qt");
        QTest::newRow("one") << "Wave Sounds (*.wav)|*.wav"
                             << "Wave Sounds (*.wav)";
        QTest::newRow("list and all files")
            << "Real Media Files(*.ra;*.rm)|*.ra;*.rm|All Files(*.*)|*.*"
            << "Real Media Files (*.ra *.rm);;All Files (*)";
        QTest::newRow("odd part left out") << "A (*.a)|*.a|B"
                                           << "A (*.a)";
    }
    void qtFilter()
    {
        QFETCH(QString, pairs);
        QTEST(QtFileFilter(pairs), "qt");
    }

    // Flash starts the chooser in FlashPath and then stores the chosen folder there; the element
    // takes the movie's 320 x 240, centred, with loop and autoplay on.
    void flash()
    {
        TInsertBench b;
        Config().FlashPath = QStringLiteral("/nowhere/flash");
        b.chooser.answer = {file("movie.swf")};
        TXMLWebComponent *e = b.insert.insertFlash();
        QVERIFY(e);
        QCOMPARE(b.chooser.lastStart, QStringLiteral("/nowhere/flash"));
        QCOMPARE(Config().FlashPath, m_files.path());
        QCOMPARE(e->Kind(), int(ctFlash));
        QCOMPARE(e->BoundsRect(), QRect(Centred(QSize(320, 240)), QSize(320, 240)));
        QCOMPARE(e->GetAttr("loop"), QStringLiteral("1"));
        QCOMPARE(e->GetAttr("autoplay"), QStringLiteral("1"));
        QCOMPARE(e->GetAttr("src"), file("movie.swf"));
        // The still: a new file in the user's Preview folder (not the work folder, which goes
        // at exit), the same bytes kept in the element.
        const QString still = e->GetAttr("previewfile");
        // The still is a GIF whose name starts with "swf" in the Preview folder, of the movie's
        // size, its bytes kept base64 in previewdata; the view's box shows it through its local
        // file URL.
        QVERIFY2(still.startsWith(PreviewFolder() + "swf") && still.endsWith(".gif"),
                 qPrintable(still));
        QVERIFY(FileExists(still));
        QCOMPARE(FileToBase64Text(still), e->GetAttr("previewdata"));
        QCOMPARE(QImage(still).size(), QSize(320, 240));
        QVERIFY(b.view.item(e->Id())->html.contains(LocalFileUrl(still)));
        QCOMPARE(b.host.captions, QStringList {"Insert Component"});

        // The same movie again: a second file with the same picture.
        TXMLWebComponent *again = b.insert.insertFlash();
        // A second insertion of the same movie writes a new still file with the same bytes.
        QVERIFY(again->GetAttr("previewfile") != still);
        QCOMPARE(again->GetAttr("previewdata"), e->GetAttr("previewdata"));

        // A plain movie works too; what is no movie is refused with the message.
        b.chooser.answer = {file("plain.swf")};
        // A plain movie takes its own 550 x 400.
        QCOMPARE(b.insert.insertFlash()->BoundsRect().size(), QSize(550, 400));
        const int count = b.page->ComponentCount();
        const int steps = b.steps();
        b.chooser.answer = {file("fake.swf")};
        // fake.swf is refused with the message, and neither an element nor a step is added.
        QVERIFY(!b.insert.insertFlash());
        QCOMPARE(m_messages, QStringList {"Invalid Flash File!"});
        QCOMPARE(b.page->ComponentCount(), count);
        QCOMPARE(b.steps(), steps);
    }

    // Shown again (undo, reopening), a still whose file is there is kept; a missing one is
    // written again from the element's data.
    void flashStillRestored()
    {
        // refreshPreviews keeps a still whose file exists; once the file is deleted it writes a
        // new one under the work folder from previewdata, which the last check compares byte for
        // byte.
        TInsertBench b;
        b.chooser.answer = {file("plain.swf")};
        TXMLWebComponent *e = b.insert.insertFlash();
        const QString still = e->GetAttr("previewfile");
        b.pageView.refreshPreviews(*e);
        QCOMPARE(e->GetAttr("previewfile"), still);
        QVERIFY(QFile::remove(still));
        b.pageView.refreshPreviews(*e);
        QVERIFY(e->GetAttr("previewfile") != still);
        QVERIFY(e->GetAttr("previewfile").startsWith(WorkFolder()));
        QCOMPARE(FileToBase64Text(e->GetAttr("previewfile")), e->GetAttr("previewdata"));
    }

    void emailForm()
    {
        // x is selected first; afterwards the selection is exactly the six new elements, made in
        // one step named Insert Sample form.
        TInsertBench b({"x 2 0 0 10 10"});
        b.controller.selectOverlay("x");
        const int steps = b.steps();
        QVERIFY(b.insert.insertEmailForm());
        QCOMPARE(b.steps(), steps + 1);
        QCOMPARE(b.host.captions, QStringList {"Insert Sample form"});
        const QStringList six
            = {"form1", "formtext1", "formtext2", "textarea1", "formbutton1", "text1"};
        QCOMPARE(b.ids().mid(1), six);
        QCOMPARE(b.selected(), six);
        // The six span (29, 60) to (300, 296) of their base point; that span is centred.
        const QPoint ab = Centred(QSize(271, 236)) - QPoint(29, 60);
        // The span is 271 x 236 (300 - 29 by 296 - 60); centred it starts at (394, 322), so the
        // base point ab is (365, 262) and the form area sits at (465, 322).
        const QList<QRect> rects = {
            {ab + QPoint(100, 60), QSize(104, 31)},  {ab + QPoint(100, 100), QSize(150, 23)},
            {ab + QPoint(100, 131), QSize(150, 23)}, {ab + QPoint(100, 162), QSize(200, 100)},
            {ab + QPoint(100, 271), QSize(100, 25)}, {ab + QPoint(29, 102), QSize(67, 114)},
        };
        const QStringList names = {"form1", "name", "subject", "message", "submit", ""};
        for (int k = 0; k < 6; ++k) {
            const TXMLWebComponent *e = b.page->ComponentById(six[k]);
            QCOMPARE(e->BoundsRect(), rects[k]);
            // x keeps z order 0, so the six follow at 1 to 6 in this order.
            QCOMPARE(e->ZOrder(), k + 1);
            QCOMPARE(e->GetAttr("formname"), names[k]);
            // The four fields belong to form1; the form area itself and the labels do not get this
            // check.
            if (k >= 1 && k <= 4)
                QCOMPARE(e->GetAttr("parentform"), QStringLiteral("form1"));
            b.checkShown(*e);
        }
        const TXMLWebComponent *form = b.page->ComponentById("form1");
        QVERIFY(form->GetAttr("action").startsWith("mailto:"));
        QCOMPARE(form->GetAttr("method"), QStringLiteral("post"));
        QCOMPARE(form->GetAttr("enctype"), QStringLiteral("text/plain"));
        QCOMPARE(b.page->ComponentById("formbutton1")->GetAttr("formvalue"),
                 QStringLiteral("submit"));
        const TXMLWebComponent *labels = b.page->ComponentById("text1");
        // The labels' markup begins with a 13-pixel Arial font tag and is exported unchanged.
        QVERIFY(labels->HtmlCode().startsWith("<font style=\"font-size:13px\" face=\"Arial\""));
        QCOMPARE(labels->ExportHtml(), labels->HtmlCode());
        // The labels' stored text is ours and reads back as the three words.
        TRichText rich;
        // The labels' rich data loads back and reads as the three words once whitespace is
        // simplified.
        QVERIFY(rich.loadBase64(labels->RichData()));
        QCOMPARE(rich.document()->toPlainText().simplified(),
                 QStringLiteral("Name Subject Message"));
    }

    void editorRegistry()
    {
        TInsertBench b;
        // The content, drawn and table kinds' editors register with the registry itself; the
        // others join later.
        const QList<int> own = {ctJs,          ctHtml, ctRollImg, ctIFrame, ctSlideShow,
                                ctPublishFile, ctNav,  ctArt,     ctTable};
        // Each editor insert command's kind can be inserted and edited exactly when it is in own;
        // text, marquee and image boxes are editable as well.
        for (const TEditorInsertCommand &c : EditorInsertCommands()) {
            QVERIFY2(ElementEditors().CanInsert(c.kind) == own.contains(c.kind),
                     qPrintable(c.action));
            QVERIFY2(ElementEditors().CanEdit(c.kind) == own.contains(c.kind),
                     qPrintable(c.action));
        }
        QVERIFY(ElementEditors().CanEdit(ctText));
        QVERIFY(ElementEditors().CanEdit(ctMarquee));
        QVERIFY(ElementEditors().CanEdit(ctImage)); // the picture chooser
        // The mechanism with a stand-in: the table's own editor steps aside meanwhile.
        const TElementEditor tableEditor = *ElementEditors().Find(ctTable);
        ElementEditors().Unregister(ctTable);
        QVERIFY(!ElementEditors().CanEdit(ctTable));
        TEditorContext context {b.doc.site(), b.page, nullptr, QString()};
        // With no editor registered for the kind, insertWithEditor makes nothing.
        QVERIFY(!b.insert.insertWithEditor(ctTable, context)); // none registered

        bool cancel = false;
        ElementEditors().Register(
            ctTable,
            {[&cancel](const TEditorContext &c) -> std::unique_ptr<TXMLWebComponent> {
                 if (cancel)
                     return nullptr;
                 auto e = c.page->NewComponent(ctTable);
                 e->SetWidth(315);
                 e->SetHeight(115);
                 return e;
             },
             {}});
        QVERIFY(ElementEditors().CanInsert(ctTable));
        QVERIFY(!ElementEditors().CanEdit(ctTable));
        TXMLWebComponent *e = b.insert.insertWithEditor(ctTable, context);
        QVERIFY(e);
        QCOMPARE(e->BoundsRect(), QRect(Centred(QSize(315, 115)), QSize(315, 115)));
        QCOMPARE(b.host.captions, QStringList {"Insert Component"});
        cancel = true;
        QVERIFY(!b.insert.insertWithEditor(ctTable, context));
        QCOMPARE(b.page->ComponentCount(), 1);
        QCOMPARE(b.host.captions.size(), 1);
        ElementEditors().Unregister(ctTable);
        // Unregistering takes away insertion too; the saved table editor is then put back.
        QVERIFY(!ElementEditors().CanInsert(ctTable));
        ElementEditors().Register(ctTable, tableEditor);

        // An HTML code element brings the hint, until the user ticks it off.
        int hints = 0;
        // The previous desktop service is kept and restored at the end.
        auto previous = SetDesktopServices(std::make_unique<TRecordingDesktop>(&hints));
        ElementEditors().Register(ctHtml,
                                  {[](const TEditorContext &c) {
                                       auto e = c.page->NewComponent(ctHtml);
                                       e->SetWidth(200);
                                       e->SetHeight(125);
                                       return e;
                                   },
                                   {}});
        // The hint starts enabled; the first HTML insertion shows it once and, with the box
        // ticked, stores ShowHtmlHint as false, so the second insertion shows none.
        QVERIFY(ConfigIni().ReadBool("Hint", "ShowHtmlHint", true));
        QVERIFY(b.insert.insertWithEditor(ctHtml, context));
        QCOMPARE(hints, 1);
        QVERIFY(!ConfigIni().ReadBool("Hint", "ShowHtmlHint", true));
        QVERIFY(b.insert.insertWithEditor(ctHtml, context));
        QCOMPARE(hints, 1);
        ElementEditors().Unregister(ctHtml);
        SetDesktopServices(std::move(previous));
    }
};

QTEST_MAIN(TestInsert)
#include "tst_insert.moc"
