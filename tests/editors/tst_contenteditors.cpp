// The rollover, slide show, HTML code, publishing file and inline frame editors, driven
// offscreen as a user drives them, and through the element-editor registry (insert, edit,
// Cancel).
#include "../common/RecordingMessages.h"
#include "../common/WhenModal.h"
#include "../html/htmlTestSupport.h"
#include "ElementEditors.h"
#include "cwExportSite.h"
#include "cwHtmlHighlighter.h"
#include "dwWebPage.h"
#include "dwWebSite.h"
#include "gwFolders.h"
#include "gwLinks.h"
#include "wAskLink.h"
#include "wEditorFrame.h"
#include "wEditorHtmlCode.h"
#include "wEditorPublishFile.h"
#include "wEditorRollover.h"
#include "wEditorSlideShow.h"
#include "wEditorSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

// A column value inside an expression.
#define FETCHED(Type, name) (*static_cast<Type *>(QTest::qData(#name, ::qMetaTypeId<Type>())))

namespace {

// Builds the path of one of the arrow GIFs under the source tree's data/Component folder; for
// example, Arrow("up") gives ".../data/Component/arrow_up.gif". The tests use these as real
// pictures that load at 16 x 16.
QString Arrow(const char *name)
{
    return QStringLiteral(QUILL_SOURCE_DIR "/data/Component/arrow_%1.gif")
        .arg(QString::fromLatin1(name));
}

// The element's attributes as one text, to see that nothing changed.
QString Attributes(const TXMLWebComponent &e)
{
    // pugixml walks the attributes in document order, so the joined "name=value" lines also change
    // if the editor reorders attributes.
    QStringList out;
    for (pugi::xml_attribute a : e.Node().attributes())
        out << QString::fromUtf8(a.name()) + "=" + QString::fromUtf8(a.value());
    return out.join('\n');
}

// Writes a solid red RGB32 picture of the given size into the temporary directory and returns its
// path. The frame tests read only its size back.
QString MakePicture(const QTemporaryDir &dir, const QString &name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

} // namespace

// Each slot drives one editor dialog or its rules object directly, by calling the handlers behind
// its buttons. A recording message service lets a test assert exactly which messages the editors
// raised.
class TestContentEditors : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled by the recording service and cleared by init() before every test, so each test sees
    // only its own messages.
    QStringList m_messages;
    // The service that was installed before the tests ran; cleanupTestCase puts it back.
    std::unique_ptr<TMessageService> m_previous;
    // One site shared by all tests, holding the pages "home", "about" and "contact" in that order.
    TXMLWebSite m_site;
    // Owned by m_site and never deleted here.
    TXMLWebPage *m_page = nullptr;

private slots:
    void initTestCase()
    {
        // SetMessageService hands back the service it replaces; that one is kept so it can be
        // restored at the end.
        m_previous = SetMessageService(std::make_unique<TRecordingMessages>(&m_messages));
        m_site.NewSite();
        for (const char *name : {"home", "about", "contact"}) {
            auto page = m_site.NewPage();
            page->SetName(QString::fromLatin1(name));
            // AddPage takes ownership, so the page is reached later only through m_site.Pages(n).
            m_site.AddPage(std::move(page));
        }
        // Index 1 is "about". The frame tests use it as the frame's own page, which is why
        // frameNew expects only "home" and "contact" in the page list.
        m_page = m_site.Pages(1);
    }
    void cleanupTestCase() { SetMessageService(std::move(m_previous)); }
    void init() { m_messages.clear(); }

    // ---- Rollover Image ----

    void rolloverMissingPreview()
    {
        // The normal picture points at a file that does not exist, while the "over" picture is the
        // real down arrow. Loading must cope with the missing one by showing the placeholder.
        auto e = TXMLWebComponent::CreateDetached();
        e->SetAttr("src", "/nowhere/normal.gif");
        e->SetAttr("previewfile", "/nowhere/normal.gif");
        e->SetAttr("preloadimg", Arrow("down"));
        e->SetAttr("preloadpreviewfile", Arrow("down"));
        TfrmEditorRollover dialog;
        dialog.LoadRollover(*e);
        QCOMPARE(dialog.normalBox()->text(), QStringLiteral("/nowhere/normal.gif"));
        QCOMPARE(dialog.rules().picture1, TRolloverRules::Placeholder());
        // The down arrow loads, so picture 2 has its real 16 x 16 size.
        QCOMPARE(dialog.rules().picture2.size(), QSize(16, 16));
        // The picture control is centred in the 440 x 141 box.
        QCOMPARE(dialog.pictureControl()->geometry(),
                 QRect(QPoint((440 - 100) / 2, (141 - 75) / 2), QSize(100, 75)));
        // Typing a real file shows it.
        dialog.normalBox()->setText(Arrow("up"));
        // The control takes the size of the new picture instead of the placeholder's 100 x 75.
        // With a 440 x 141 box, the placeholder's centred position was (170, 33).
        QCOMPARE(dialog.pictureControl()->size(), QSize(16, 16));
        // The pointer over the picture shows picture 2 and plays the sound.
        QStringList played;
        // Replaces the sound hook with a recorder, so nothing is played and the file name can be
        // checked. It is emptied again at the end so later tests get the default.
        EditorServices().playSound = [&played](const QString &f) { played << f; };
        dialog.soundBox()->setText("/s/ding.wav");
        QEvent enter(QEvent::Enter);
        // sendEvent delivers the event synchronously, so the swapped picture and the sound call
        // are both in place before the next line runs.
        QApplication::sendEvent(dialog.pictureControl(), &enter);
        // At (3, 5) the down arrow is drawn and the up arrow is not.
        auto shown = [&dialog] { return dialog.pictureControl()->pixmap().toImage().pixel(3, 5); };
        QCOMPARE(shown(), dialog.rules().picture2.pixel(3, 5));
        // Pixel (3, 5) is one where the two arrows differ, so the comparison tells which picture
        // is shown.
        QVERIFY(shown() != dialog.rules().picture1.pixel(3, 5));
        QCOMPARE(played, QStringList {"/s/ding.wav"});
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(dialog.pictureControl(), &leave);
        // After Leave, picture 1 is shown again; it is now the up arrow typed above, not the
        // placeholder.
        QCOMPARE(shown(), dialog.rules().picture1.pixel(3, 5));
        EditorServices().playSound = {};
    }

    // OK needs both paths filled in. With either one blank, the dialog stays open and exactly one
    // kRolloverBlank message is recorded. A path to a missing file still counts as filled, as the
    // third row shows.
    void rolloverOk_data()
    {
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("over");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("only normal") << Arrow("up") << "" << false;
        QTest::newRow("only over") << "" << Arrow("up") << false;
        QTest::newRow("both, one missing") << Arrow("up") << "/gone.gif" << true;
    }
    void rolloverOk()
    {
        TfrmEditorRollover dialog;
        // FETCHED reads the column inline instead of declaring a local as QFETCH does.
        dialog.normalBox()->setText(FETCHED(QString, normal));
        dialog.overBox()->setText(FETCHED(QString, over));
        // confirm() is the OK handler; it either accepts the dialog or leaves the result unset.
        dialog.confirm();
        QFETCH(bool, accepted);
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        QCOMPARE(m_messages, accepted ? QStringList() : QStringList {kRolloverBlank});
    }

    // Apply keeps the stored previewfile only when the normal path equals the loaded src exactly.
    // "/p/a.gif" differs from "/p/A.gif" only in case, yet it counts as a change, so previewfile
    // then follows the new path, just as in the "changed" row.
    void rolloverApply_data()
    {
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("src");
        QTest::addColumn<QString>("previewfile");
        QTest::newRow("unchanged keeps the preview") << "/p/A.gif"
                                                     << "/p/A.gif"
                                                     << "/work/old.gif";
        QTest::newRow("case counts") << "/p/a.gif"
                                     << "/p/a.gif"
                                     << "/p/a.gif";
        QTest::newRow("changed") << "/q/b.gif"
                                 << "/q/b.gif"
                                 << "/q/b.gif";
    }
    void rolloverApply()
    {
        auto e = TXMLWebComponent::CreateDetached();
        e->SetAttr("src", "/p/A.gif");
        e->SetAttr("previewfile", "/work/old.gif");
        e->SetAttr("preloadimg", "/p/over.gif");
        e->SetAttr("preloadpreviewfile", "/work/over.gif");
        // Load and Apply are used on the same element without any dialog, to test the rules alone.
        TRolloverRules rules;
        rules.Load(*e);
        rules.normalPath = FETCHED(QString, normal);
        rules.alt = "Alt";
        rules.link = "x.html";
        rules.Apply(*e);
        QCOMPARE(e->GetAttr("src"), FETCHED(QString, src));
        QCOMPARE(e->GetAttr("previewfile"), FETCHED(QString, previewfile));
        // The over picture was not touched, so its preview is kept whatever happens to the normal
        // one.
        QCOMPARE(e->GetAttr("preloadpreviewfile"), QStringLiteral("/work/over.gif"));
        QCOMPARE(e->GetAttr("alt"), QStringLiteral("Alt"));
        // The rule's link is stored under the attribute name "linkurl".
        QCOMPARE(e->GetAttr("linkurl"), QStringLiteral("x.html"));
    }

    // ---- Flash Slideshow ----

    void slideShowSizes()
    {
        // newSize comes from the pictures first added. Two 16 x 16 arrows give 16 x 16, and a
        // picture added later does not change it.
        TSlideShowRules rules;
        rules.Add({Arrow("up"), Arrow("down")});
        QCOMPARE(rules.newSize, QSize(16, 16));
        rules.Add({m_dir.filePath("broken.gif")});
        QCOMPARE(rules.newSize, QSize(16, 16)); // only the first pictures count
        rules.RemoveAll();
        // "broken.gif" is never created. When the first picture cannot be read, the size falls
        // back to 300 x 200.
        rules.Add({m_dir.filePath("broken.gif")});
        QCOMPARE(rules.newSize, QSize(300, 200));
        // One link entry is kept for each picture, so after RemoveAll and a single Add there is
        // exactly one.
        QCOMPARE(rules.links.size(), 1);
    }

    // kNoColor is saved as an empty text and a real colour as lowercase "#rrggbb"; for example,
    // RGBColor(255, 102, 0) gives "#ff6600". The title position is saved as its number.
    void slideShowSave_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<quint32>("title");
        QTest::addColumn<quint32>("background");
        QTest::addColumn<QStringList>("expected"); // titleposition, titlecolor, titlebgcolor
        QTest::newRow("no colours")
            << 0 << quint32(kNoColor) << quint32(kNoColor) << QStringList {"0", "", ""};
        QTest::newRow("bottom, white on orange")
            << 1 << quint32(RGBColor(255, 255, 255)) << quint32(RGBColor(255, 102, 0))
            << QStringList {"1", "#ffffff", "#ff6600"};
    }
    void slideShowSave()
    {
        auto e = TXMLWebComponent::CreateDetached();
        // The second file name contains a space, so the CommaText quoting must survive the load
        // and save round trip.
        e->SetAttr("files", CommaText({"/p/one.gif", "/p/two words.gif"}));
        // Only one link is given for two files. Save pads the list with an empty entry, as checked
        // further down.
        e->SetAttr("links", CommaText({"a.html"}));
        e->SetInt("showbutton", 0);
        e->SetInt("duration", 9);
        TfrmEditorSlideShow dialog;
        // Loading fills the picture list and selects its first row.
        dialog.LoadSlideShow(*e);
        QCOMPARE(dialog.pictureList()->count(), 2);
        QCOMPARE(dialog.pictureList()->currentRow(), 0);
        // rules() returns a reference, so these assignments change the dialog's own rules that
        // Save then writes.
        dialog.rules().titlePosition = FETCHED(int, position);
        TSlideShowRules &r = dialog.rules();
        r.titleColor = FETCHED(quint32, title);
        r.titleBgColor = FETCHED(quint32, background);
        r.Save(*e);
        QCOMPARE(QStringList({e->GetAttr("titleposition"), e->GetAttr("titlecolor"),
                              e->GetAttr("titlebgcolor")}),
                 FETCHED(QStringList, expected));
        QCOMPARE(e->GetAttr("showbutton"), QStringLiteral("0"));
        QCOMPARE(e->GetAttr("duration"), QStringLiteral("9"));
        QCOMPARE(SplitCommaText(e->GetAttr("links")), QStringList({"a.html", ""}));
        // The preview file is the first picture of the list.
        QCOMPARE(e->GetAttr("previewfile"), QStringLiteral("/p/one.gif"));
        QCOMPARE(SplitCommaText(e->GetAttr("files")),
                 QStringList({"/p/one.gif", "/p/two words.gif"}));
    }

    void slideShowList()
    {
        TfrmEditorSlideShow dialog;
        // With no pictures, OK neither accepts the dialog nor raises a message.
        dialog.confirm();
        QVERIFY(dialog.result() != QDialog::Accepted); // an empty list keeps it open, silently
        QVERIFY(m_messages.isEmpty());
        // The paths do not exist; the list accepts them anyway.
        dialog.addPictures({"/a.gif", "/b.gif", "/c.gif"});
        dialog.pictureList()->setCurrentRow(2);
        // Removing the last row (2) selects the new last row (1).
        dialog.removePicture();
        QCOMPARE(dialog.pictureList()->currentRow(), 1);
        dialog.pictureList()->setCurrentRow(0);
        // Removing row 0 of ["/a.gif", "/b.gif"] leaves "/b.gif" selected in row 0.
        dialog.removePicture();
        QCOMPARE(dialog.rules().files, QStringList {"/b.gif"});
        QCOMPARE(dialog.pictureList()->currentRow(), 0);
        // Stands in for the link prompt: it sets link and title and returns true as the OK of that
        // prompt would, leaving the second text untouched. It applies to the selected row 0.
        SetAskLinkHandler([](QString &link, QString &, QString &title) {
            link = "pics.html";
            title = "Title";
            return true;
        });
        dialog.linkPicture();
        // Cleared again so later code gets the normal prompt.
        SetAskLinkHandler({});
        QCOMPARE(dialog.rules().links, QStringList {"pics.html"});
        QCOMPARE(dialog.rules().titles, QStringList {"Title"});
        // The list is now non-empty, so OK accepts.
        dialog.confirm();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // ---- Html Editor ----

    void highlight_data()
    {
        // "at" is a character offset into the code. In the shared line, 1 is "p", 4 falls in
        // "class", 10 is "x", 13 is "a", 16 falls in "amp", 25 is inside the comment's opening, 34
        // falls in "blink2" and 43 is the unquoted "y".
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("role");
        const QString line = QStringLiteral("<p class=\"x\">a &amp; b<!-- c --><blink2 id=y>");
        QTest::newRow("tag") << line << 1 << int(THtmlHighlighter::Tag);
        QTest::newRow("attribute name") << line << 4 << int(THtmlHighlighter::AttrName);
        QTest::newRow("attribute value") << line << 10 << int(THtmlHighlighter::AttrValue);
        QTest::newRow("text") << line << 13 << int(THtmlHighlighter::Text);
        QTest::newRow("entity") << line << 16 << int(THtmlHighlighter::Entity);
        QTest::newRow("comment") << line << 25 << int(THtmlHighlighter::Comment);
        QTest::newRow("unknown tag") << line << 34 << int(THtmlHighlighter::UnknownTag);
        QTest::newRow("unquoted value") << line << 43 << int(THtmlHighlighter::AttrValue);
        // Offset 9 lies in "still" on the second line, so the comment state must carry from one
        // text block into the next.
        QTest::newRow("comment over lines")
            << "<!-- a\nstill -->" << 9 << int(THtmlHighlighter::Comment);
        // Offset 6 is the "s" of "src" on the second line, so an open tag carries over the line
        // break too.
        QTest::newRow("tag over lines")
            << "<img\n src=\"a.gif\">" << 6 << int(THtmlHighlighter::AttrName);
    }
    void highlight()
    {
        TfrmEditorHtmlCode dialog;
        dialog.SetCode(FETCHED(QString, code));
        QFETCH(int, at);
        // Highlighter formats live in each block's layout, with ranges relative to the block. The
        // offset is therefore turned into a block-local position before the ranges are searched.
        const QTextBlock block = dialog.editor()->document()->findBlock(at);
        QTextCharFormat found;
        for (const QTextLayout::FormatRange &r : block.layout()->formats())
            if (at - block.position() >= r.start && at - block.position() < r.start + r.length)
                found = r.format;
        const QTextCharFormat expected
            = dialog.highlighter()->format(THtmlHighlighter::Role(FETCHED(int, role)));
        // Only the colour and italic style are compared, since those are what the roles set apart.
        QCOMPARE(found.foreground().color(), expected.foreground().color());
        QCOMPARE(found.fontItalic(), expected.fontItalic());
    }

    void codeTyping()
    {
        TfrmEditorHtmlCode dialog;
        TCodeEdit *edit = dialog.editor();
        // A fixed-pitch font is required so that columns of code line up.
        QVERIFY(edit->font().fixedPitch());
        QTest::keyClicks(edit, "  <p>   ");
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, "x");
        QTest::keyClick(edit, Qt::Key_Tab);
        QTest::keyClicks(edit, "y");
        QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(edit, Qt::Key_F1);
        // The expected text shows several behaviours. Return dropped the trailing spaces of "  <p>
        // " and indented the next line by the same two spaces. Tab between "x" and "y" produced
        // one space. Shift+Return and F1 added nothing to what GetCode returns.
        QCOMPARE(dialog.GetCode(), QStringLiteral("  <p>\n  x y"));

        // "Open" replaces the whole text; Undo brings the old one back.
        const QString file = m_dir.filePath("snippet.html");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<b>new</b>");
        f.close();
        // Opening a file replaces the whole text as one undo step, so a single undo() brings the
        // typed text back.
        QVERIFY(dialog.OpenFile(file));
        QCOMPARE(dialog.GetCode(), QStringLiteral("<b>new</b>"));
        edit->undo();
        QCOMPARE(dialog.GetCode(), QStringLiteral("  <p>\n  x y"));
        // A file of 8-bit Western text keeps its accented letters; UTF-8 loses its mark.
        for (const auto &[bytes, text] :
             {std::pair {QByteArray("<p>Caf\xe9 \x80 5</p>"), QStringLiteral("<p>Café € 5</p>")},
              std::pair {QByteArray("\xef\xbb\xbf<p>Caf\xc3\xa9</p>"),
                         QStringLiteral("<p>Café</p>")}}) {
            // Truncate matters: without it, a shorter second file would keep the tail of the
            // first.
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
            f.close();
            QVERIFY(dialog.OpenFile(file));
            QCOMPARE(dialog.GetCode(), text);
        }
        // A missing file makes OpenFile fail and raises exactly one message; the earlier opens
        // raised none.
        QVERIFY(!dialog.OpenFile(m_dir.filePath("none.html")));
        QCOMPARE(m_messages.size(), 1);
    }

    // ---- Publishing File ----

    void publishDestination_data()
    {
        // Codes 2, 3 and 4 round-trip unchanged. An unknown code such as 7 falls back to 2, the
        // root folder.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("back");
        QTest::newRow("root") << 2 << 2;
        QTest::newRow("images") << 3 << 3;
        QTest::newRow("files") << 4 << 4;
        QTest::newRow("unknown") << 7 << 2;
    }
    void publishDestination()
    {
        TfrmEditorFile dialog;
        QCOMPARE(dialog.GetDestination(), 2); // "(Root Folder)" at first
        dialog.SetDestination(FETCHED(int, code));
        QCOMPARE(dialog.GetDestination(), FETCHED(int, back));
    }

    void publishFiles()
    {
        TfrmEditorFile dialog;
        // The list includes a space, a duplicate and embedded quotes, so the comma text must keep
        // duplicates and quote correctly both ways.
        const QStringList files = {"/a/report one.pdf", "/b/x.zip", "/b/x.zip", "/c/\"q\".txt"};
        dialog.SetFileList(CommaText(files));
        QCOMPARE(SplitCommaText(dialog.GetFileList()), files);
        dialog.removeSelected(); // nothing selected: nothing removed
        QCOMPARE(dialog.fileList()->count(), 4);
        // Row 1 is the first "/b/x.zip". Removing it keeps the other copy at what becomes row 1.
        dialog.fileList()->setCurrentRow(1);
        dialog.removeSelected();
        QCOMPARE(SplitCommaText(dialog.GetFileList()),
                 QStringList({"/a/report one.pdf", "/b/x.zip", "/c/\"q\".txt"}));
        dialog.removeAll();
        // An empty list gives an empty text, not an empty quoted entry.
        QCOMPARE(dialog.GetFileList(), QString());
    }

    // ---- iFrame ----

    void frameNew()
    {
        TfrmEditorFrame dialog;
        // The frame's own page ("about") is left out of the pages it may show.
        dialog.SetFramePage(*m_page);
        QCOMPARE(dialog.pageNames(), QStringList({"home", "contact"}));
        auto e = TXMLWebComponent::CreateDetached();
        // A fresh dialog writes its defaults. These are a frame of type 1 with no source, no
        // border and no scrolling, direction 1 with built-in arrows 0 and 1 as images 1 and 2, and
        // no size for the scroll pictures.
        dialog.WriteFrame(*e);
        const QList<QPair<const char *, QString>> expected = {
            {"frametype", "1"},
            {"src", ""},
            {"frameborder", "0"},
            {"scroll", "no"},
            {"auto", "0"},
            {"direction", "1"},
            {"image1", FrameArrowPicture(0)},
            {"image2", FrameArrowPicture(1)},
            {"image3", ""},
            {"image4", ""},
        };
        for (const auto &[name, value] : expected)
            QCOMPARE(e->GetAttr(name), value);
        QVERIFY(!e->HasAttr("swidth"));
        QVERIFY(FrameArrowPicture(0).startsWith(ComponentFolder()));
        // Built-in arrows 0 and 3 are both 16 x 16, so their combined size is 16 x 16.
        QCOMPARE(FrameScrollPictureSize(FrameArrowPicture(0), FrameArrowPicture(3)), QSize(16, 16));
    }

    void frameEdit()
    {
        auto e = TXMLWebComponent::CreateDetached();
        // Automatic scrolling is off, the direction is horizontal (0), and the source is the id of
        // "contact".
        e->SetInt("auto", 0);
        e->SetInt("direction", 0);
        e->SetInt("frametype", 0);
        e->SetAttr("src", m_site.Pages(2)->Id());
        TfrmEditorFrame dialog;
        dialog.SetFramePage(*m_page);
        dialog.LoadFrame(*e);
        // These setters run after LoadFrame, so they override what was loaded.
        dialog.SetSourceType(0);
        dialog.SetFrameBorder(1);
        dialog.SetScrolling("auto");
        dialog.SetSource(e->GetAttr("src"));
        // The caller's values stand although the scrolling variant is off.
        QCOMPARE(dialog.GetFrameBorder(), 1);
        QCOMPARE(dialog.GetScrolling(), QStringLiteral("auto"));
        QCOMPARE(dialog.GetSourceType(), 0);
        QCOMPARE(dialog.GetSource(), m_site.Pages(2)->Id());
        // With direction 0, the first picture is built-in arrow 2, the left and right pair.
        QCOMPARE(dialog.pictureBox(0), FrameArrowPicture(2)); // horizontal: left and right
        dialog.setCustomImages(true);
        // Turning custom images on and off again resets the border to 0 and the scrolling to "no",
        // discarding the values set above.
        dialog.setCustomImages(false);
        QCOMPARE(dialog.GetFrameBorder(), 0);
        QCOMPARE(dialog.GetScrolling(), QStringLiteral("no"));
        // The frame's own page and a deleted page select nothing.
        dialog.SetSource(m_page->Id());
        // The frame's own page is not in the list, so asking for it selects nothing. The same
        // holds for an id no page has.
        QCOMPARE(dialog.GetSource(), QString());
        dialog.SetSource("page-gone");
        QCOMPARE(dialog.GetSource(), QString());
    }

    void frameScrollSize_data()
    {
        QTest::addColumn<QSize>("first");
        QTest::addColumn<QSize>("second");
        QTest::addColumn<QSize>("stored");
        // The stored size is the larger width and the larger height of the two pictures; for
        // example, (16, 40) and (24, 30) give (24, 40). If either picture cannot be read, 20 x 20
        // is stored.
        QTest::newRow("larger of each") << QSize(16, 40) << QSize(24, 30) << QSize(24, 40);
        QTest::newRow("second missing") << QSize(16, 12) << QSize() << QSize(20, 20);
        QTest::newRow("both missing") << QSize() << QSize() << QSize(20, 20);
    }
    void frameScrollSize()
    {
        QFETCH(QSize, first);
        QFETCH(QSize, second);
        TfrmEditorFrame dialog;
        dialog.setCustomImages(true);
        dialog.choosePicture(
            0, first.isValid() ? MakePicture(m_dir, "up.png", first) : m_dir.filePath("no-up.png"));
        dialog.choosePicture(1,
                             second.isValid() ? MakePicture(m_dir, "down.png", second)
                                              : m_dir.filePath("no-down.png"));
        auto e = TXMLWebComponent::CreateDetached();
        dialog.SaveScrolling(*e);
        QCOMPARE(QSize(e->GetInt("swidth"), e->GetInt("sheight")), FETCHED(QSize, stored));
        // Saving with custom pictures also turns automatic scrolling on.
        QCOMPARE(e->GetInt("auto"), 1);
        QCOMPARE(e->GetAttr("image1"), dialog.pictureBox(0));
    }

    // A frame showing a web address still gets its scroll pictures written and named.
    void frameAddressScrollPictures_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QStringList>("pictures");
        QTest::newRow("vertical") << 1 << QStringList {"arrow_up.gif", "arrow_down.gif"};
        QTest::newRow("horizontal") << 0 << QStringList {"arrow_left.gif", "arrow_right.gif"};
    }
    void frameAddressScrollPictures()
    {
        QFETCH(QStringList, pictures);
        // A separate site is built so the shared pages are not published. The frame type 1 element
        // with an external address source is its only component.
        TXMLWebSite site;
        site.NewSite();
        auto index = site.NewPage();
        index->SetName("index");
        site.AddPage(std::move(index));
        TXMLWebPage *page = site.Pages(0);
        auto e = page->NewComponent(ctIFrame);
        e->SetInt("frametype", 1);
        e->SetAttr("src", "http://127.0.0.1/other.html");
        e->SetInt("auto", 1);
        e->SetInt("direction", FETCHED(int, direction));
        // image1 to image4 receive built-in arrows 0 to 3. The direction then picks which pair is
        // published: 1 picks up and down, 0 picks left and right.
        for (int n = 0; n < 4; ++n)
            e->SetAttr(QStringLiteral("image%1").arg(n + 1), FrameArrowPicture(n));
        e->SetInt("swidth", 16);
        e->SetInt("sheight", 16);
        e->SetWidth(300);
        e->SetHeight(200);
        page->AddComponent(std::move(e));
        QTemporaryDir work, out;
        {
            // The publish scope ends with the block, before the written page is read.
            TPublishRunScope scope(FixtureRun(&site, work.path()));
            TExportFileList files;
            // "images" and "files" name the output subfolders; the pictures are expected under
            // "images/".
            ExportSite(site, out.path(), "images", files, true, "files");
        }
        QFile written(out.filePath(PageOutputName(*page)));
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Read as Latin-1, which is enough for the plain ASCII checks that follow.
        const QString html = QString::fromLatin1(written.readAll());
        QVERIFY(html.contains("src=\"http://127.0.0.1/other.html\""));
        for (const QString &picture : pictures) {
            QVERIFY2(QFile::exists(out.filePath("images/" + picture)), qPrintable(picture));
            QVERIFY2(html.contains("src=\"images/" + picture + "\""), qPrintable(picture));
        }
    }

    // ---- Through the registry: insert, edit, Cancel ----

    void insertThroughRegistry_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSize>("size");
        // Each kind's default size on insert. HTML, frame and publish file use fixed sizes, while
        // rollover and slide show take their 16 x 16 picture's size.
        QTest::newRow("html") << int(ctHtml) << QSize(200, 125);
        QTest::newRow("rollover") << int(ctRollImg) << QSize(16, 16);
        QTest::newRow("frame") << int(ctIFrame) << QSize(200, 100);
        QTest::newRow("slide show") << int(ctSlideShow) << QSize(16, 16);
        QTest::newRow("publish file") << int(ctPublishFile) << QSize(200, 100);
    }
    void insertThroughRegistry()
    {
        QFETCH(int, kind);
        const TElementEditor *editor = ElementEditors().Find(kind);
        // Every kind in the table must register both an insert and an edit function.
        QVERIFY(editor && editor->insert && editor->edit);
        TEditorContext context {&m_site, m_page, nullptr, QString()};
        // Fill each dialog as a user would, then OK.
        WhenModal<QDialog>([](QDialog *d) {
            if (auto *html = qobject_cast<TfrmEditorHtmlCode *>(d))
                html->SetCode("<b>hi</b>");
            if (auto *roll = qobject_cast<TfrmEditorRollover *>(d)) {
                roll->normalBox()->setText(Arrow("up"));
                roll->overBox()->setText(Arrow("down"));
                roll->confirm();
                return;
            }
            if (auto *show = qobject_cast<TfrmEditorSlideShow *>(d)) {
                show->addPictures({Arrow("left")});
                show->confirm();
                return;
            }
            if (auto *files = qobject_cast<TfrmEditorFile *>(d)) {
                files->SetDestination(4);
                files->addFiles({"/f/a.pdf"});
            }
            d->accept();
        });
        std::unique_ptr<TXMLWebComponent> e = editor->insert(context);
        QVERIFY(e);
        QCOMPARE(e->Kind(), kind);
        QCOMPARE(QSize(e->Width(), e->Height()), FETCHED(QSize, size));
        // The default branch is the frame case.
        switch (kind) {
        case ctHtml:
            QCOMPARE(e->GetAttr("script"), QStringLiteral("<b>hi</b>"));
            break;
        case ctRollImg:
            QCOMPARE(e->GetAttr("previewfile"), Arrow("up"));
            QCOMPARE(e->GetAttr("preloadpreviewfile"), Arrow("down"));
            QCOMPARE(e->GetInt("rollstyle"), 1);
            break;
        case ctSlideShow:
            // With one picture, the comma text is just that path.
            QCOMPARE(e->GetAttr("files"), Arrow("left"));
            QCOMPARE(e->GetAttr("duration"), QStringLiteral("5"));
            QCOMPARE(e->GetAttr("showbutton"), QStringLiteral("1"));
            break;
        case ctPublishFile:
            QCOMPARE(e->GetAttr("destination"), QStringLiteral("4"));
            QCOMPARE(e->GetAttr("files"), QStringLiteral("/f/a.pdf"));
            break;
        default:
            QCOMPARE(e->GetAttr("scroll"), QStringLiteral("no"));
            break;
        }

        // Cancel on the element just made changes nothing and reports no change.
        const QString before = Attributes(*e);
        WhenModal<QDialog>([](QDialog *d) { d->reject(); });
        // edit returns false when the dialog is rejected.
        QVERIFY(!editor->edit(context, *e));
        QCOMPARE(Attributes(*e), before);
        // Cancel on insert gives no element.
        WhenModal<QDialog>([](QDialog *d) { d->reject(); });
        // insert returns no element when its dialog is rejected.
        QVERIFY(!editor->insert(context));
    }

    void editThroughRegistry()
    {
        TEditorContext context {&m_site, m_page, nullptr, QString()};
        auto e = TXMLWebComponent::CreateDetached();
        e->SetKind(ctPublishFile);
        e->SetInt("destination", 3);
        e->SetAttr("files", "/x/a.txt");
        // Runs when edit opens the file dialog. It first checks that the stored destination was
        // loaded, then changes it.
        WhenModal<TfrmEditorFile>([](TfrmEditorFile *d) {
            QCOMPARE(d->GetDestination(), 3); // "Folder for images"
            d->SetDestination(4);
            d->accept();
        });
        QVERIFY(ElementEditors().Find(ctPublishFile)->edit(context, *e));
        QCOMPARE(e->GetInt("destination"), 4);
        // Only the destination was changed, so the file list is written back as it was.
        QCOMPARE(e->GetAttr("files"), QStringLiteral("/x/a.txt"));
    }
};

QTEST_MAIN(TestContentEditors)
#include "tst_contenteditors.moc"
