// The rich text as the element stores it: the three forms, the lists, texts the component
// cannot read, first-version import and text as a picture.
#include "cwRichServices.h"
#include "cwRichTable.h"
#include "dwWebComponent.h"
#include "dwWebPage.h"
#include "dwWebSite.h"
#include "gwFolders.h"
#include "gwLinks.h"
#include "gwServices.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTextTable>

namespace {

// Appends text at the end of the document, whatever the caret was.
void typeText(TRichText &t, const QString &text)
{
    QTextCursor c(t.document());
    c.movePosition(QTextCursor::End);
    c.insertText(text);
}

// Returns a cursor anchored at from with its position at to. Equal values give an empty selection.
QTextCursor sel(TRichText &t, int from, int to)
{
    QTextCursor c(t.document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    return c;
}

// Marks from..to with the hyperlink style, then attaches link info holding only the url. Both
// steps use the same cursor.
void link(TRichText &t, int from, int to, const QString &url)
{
    QTextCursor c = sel(t, from, to);
    t.convertSelection(c, ConvSetHyperlink, {});
    t.setLinkData(c, EncodeLinkInfo(url, {}, {}, {}));
}

// Builds a detached element of kind 2, the kind the demo loop treats as text. Its file name
// text123 is the one the no-path picture test expects as text123.gif.
std::unique_ptr<TXMLWebComponent> textElement(int width = 200, int height = 100)
{
    auto e = TXMLWebComponent::CreateDetached();
    e->SetKind(2);
    e->SetWidth(width);
    e->SetHeight(height);
    e->SetFileName(QStringLiteral("text123"));
    return e;
}

} // namespace

class TestRichServices : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Writes a 10x6 picture of one colour into the temporary folder, in the format given by the
    // name's extension, and returns its path.
    QString picture(const QString &name, QColor colour = Qt::blue)
    {
        QImage img(10, 6, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = QDir(m_dir.path()).filePath(name);
        img.save(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        qputenv("QUILLMARK_HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
        QDir().mkpath(m_dir.filePath(QStringLiteral("home")));
        ResetFolders();
        SetupFolders();
        // The work folder is made after the folders are set up. The picture tests write there when
        // they get no path.
        MakeWorkFolder();
    }

    void storeWritesFormsAndLists()
    {
        auto e = textElement();
        // Leftovers of an earlier state with more entries.
        e->SetInt("dlcount", 4);
        e->SetInt("imgcount", 5);
        for (int i = 0; i < 5; ++i) {
            e->SetAttr(QStringLiteral("imgsource%1").arg(i), QStringLiteral("old"));
            e->SetAttr(QStringLiteral("imgsrc%1").arg(i), QStringLiteral("old"));
        }
        for (int i = 0; i < 4; ++i) {
            e->SetAttr(QStringLiteral("dlsrc%1").arg(i), QStringLiteral("old"));
            e->SetAttr(QStringLiteral("dllink%1").arg(i), QStringLiteral("old"));
        }
        TRichText t;
        // In "get a and b here ", a sits at 4..5 and b at 10..11.
        typeText(t, QStringLiteral("get a and b here "));
        link(t, 4, 5, QStringLiteral("download:///srv/files/a.zip"));
        link(t, 10, 11, QStringLiteral("download:///srv/files/b.pdf"));
        QTextCursor c(t.document());
        c.movePosition(QTextCursor::End);
        const QString p1 = picture(QStringLiteral("one.png"));
        const QString p2 = picture(QStringLiteral("two.png"));
        // Pictures one, two and then one again make three image entries from only two files.
        t.insertPicture(c, p1);
        t.insertPicture(c, p2);
        c.insertText(QStringLiteral(" "));
        t.insertPicture(c, p1);
        QVERIFY(StoreText(t, *e));

        QCOMPARE(e->GetInt("dlcount"), 2);
        QCOMPARE(e->GetInt("imgcount"), 3);
        // dlsrc keeps the path after the download scheme and dllink just the file name. imgsource
        // keeps the full path and imgsrc the file name.
        QCOMPARE(e->GetAttr("dlsrc0"), QStringLiteral("/srv/files/a.zip"));
        QCOMPARE(e->GetAttr("dllink1"), QStringLiteral("b.pdf"));
        QCOMPARE(e->GetAttr("imgsource1"), p2);
        QCOMPARE(e->GetAttr("imgsrc2"), QStringLiteral("one.png"));
        // These names lie just past the new counts of 2 downloads and 3 images, so each must be
        // gone.
        for (const char *gone : {"dlsrc2", "dllink3", "imgsource3", "imgsrc4"})
            QVERIFY2(!e->HasAttr(gone), gone);
        // The export form points pictures at the images URL. HtmlCode points them at the file
        // itself.
        QVERIFY(e->ExportHtml().contains(QStringLiteral("src=\"") + ToImagesUrl(p1)));
        QVERIFY(e->HtmlCode().contains(QStringLiteral("src=\"") + ToFileUrl(p2)));
        QVERIFY(e->ExportHtml().contains(QStringLiteral("href=\"download:///srv/files/a.zip\"")));
        // With no background chosen, the stored editor background is kRichNoColour.
        QCOMPARE(e->GetInt("editorbgcolor"), int(kRichNoColour));

        TRichText again;
        QVERIFY(LoadText(again, *e));
        // Reloading the stored element gives byte-for-byte the same saved document.
        QCOMPARE(again.save(), t.save());
    }

    // The stored path does not exist. Storing with a site folder finds a file of the same name
    // under site/images and repoints both the element and the open text to it.
    void missingPictureFoundInSubDir()
    {
        const QString site = m_dir.filePath(QStringLiteral("site"));
        QDir().mkpath(site + QStringLiteral("/images"));
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        img.save(site + QStringLiteral("/images/gone.png"));
        TRichText t;
        QTextCursor c(t.document());
        t.insertPicture(c, QStringLiteral("/nowhere/gone.png"));
        auto e = textElement();
        StoreText(t, *e, site);
        QCOMPARE(e->GetAttr("imgsource0"), site + QStringLiteral("/images/gone.png"));
        QVERIFY(e->HtmlCode().contains(ToFileUrl(site + QStringLiteral("/images/gone.png"))));
        QCOMPARE(t.picturePaths(), QStringList {site + QStringLiteral("/images/gone.png")});
    }

    // Opening a text or a table looks a picture that is no longer at its path up by name in
    // the export picture folder next to the project file, as storing it does; the element
    // itself changes only when the text is stored.
    void missingPictureFoundOnLoad_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("inFolder");
        QTest::newRow("text picture") << int(ctText) << true;
        QTest::newRow("table cell picture") << int(ctTable) << true;
        QTest::newRow("table cell picture missing everywhere") << int(ctTable) << false;
    }
    void missingPictureFoundOnLoad()
    {
        QFETCH(int, kind);
        QFETCH(bool, inFolder);
        // Each row gets its own folder, so a picture saved for one row cannot be found by another.
        const QString site = m_dir.filePath(QStringLiteral("loadsite%1%2").arg(kind).arg(inFolder));
        QDir().mkpath(site + QStringLiteral("/images"));
        const QString found = site + QStringLiteral("/images/cell.png");
        if (inFolder) {
            QImage img(4, 4, QImage::Format_RGB32);
            img.fill(Qt::red);
            QVERIFY(img.save(found));
        }
        const QString gone = QStringLiteral("/nowhere/cell.png");
        auto e = textElement();
        e->SetKind(kind);
        {
            TRichText t;
            QTextCursor c(t.document());
            // For a table, the picture goes into cell (1,1) of a new 2x2 table.
            if (kind == ctTable)
                c = InsertNewTable(c, 2, 2, 0)->cellAt(1, 1).firstCursorPosition();
            t.insertPicture(c, gone);
            // Marked modified so the store writes the element.
            t.document()->setModified(true);
            StoreText(t, *e);
        }
        // The element starts with the path as given, which does not exist.
        QCOMPARE(e->GetAttr("imgsource0"), gone);

        TRichText t;
        QVERIFY(LoadText(t, *e, site));
        const QString expected = inFolder ? found : gone;
        QCOMPARE(t.picturePaths(), QStringList {expected});
        // The path is swapped on load without marking the document modified or adding an undo
        // step.
        QVERIFY(!t.document()->isModified());
        QVERIFY(!t.document()->isUndoAvailable());
        // Loading alone leaves the element untouched.
        QCOMPARE(e->GetAttr("imgsource0"), gone);
        QVERIFY(StoreText(t, *e, site));
        // Only storing writes the found path. In the row with no file anywhere, the old path
        // stays.
        QCOMPARE(e->GetAttr("imgsource0"), expected);
        QVERIFY(e->HtmlCode().contains(ToFileUrl(expected)));
    }

    // A text the component cannot read (made by the Windows program): rebuilt from the
    // cached editing HTML, and nothing stored changes until the text is edited.
    // A stored document made elsewhere, or none at all next to a cached fragment (texts
    // written by other programs), is rebuilt from the editing HTML.
    void foreignTextFallsBackToCachedHtml_data()
    {
        QTest::addColumn<QString>("stored");
        // The first row has stored bytes in a format not our own. The second has no stored
        // document at all, only the cached fragments.
        QTest::newRow("foreign rvf") << Base64Lines(QByteArray("-8\r\n<foreign rich text data>"));
        QTest::newRow("empty rvf") << QString();
    }
    void foreignTextFallsBackToCachedHtml()
    {
        QFETCH(QString, stored);
        auto e = textElement();
        const QString foreign = stored;
        e->SetRichData(foreign);
        const QString html = QStringLiteral(
            "<FONT style=\"font-size:13px\" color=\"#000000\" face=\"Arial\"><div>Hello "
            "<B>bold</B> <a href=\"http://x.y/\" target=\"_blank\">link</a></div>\r\n</FONT>");
        e->SetHtmlCode(html);
        e->SetExportHtml(QStringLiteral("<div class=\"qrxd\">cached</div>"));
        TRichText t;
        QVERIFY(LoadText(t, *e));
        // keepCaches is set, so the stored forms stay as they are until the text is edited.
        QVERIFY(t.keepCaches());
        // Tags are dropped and their words joined: "Hello bold link".
        QCOMPARE(t.document()->toPlainText(), QStringLiteral("Hello bold link"));
        // Unedited, StoreText returns false and every stored form keeps its exact value.
        QVERIFY(!StoreText(t, *e));
        QCOMPARE(e->RichData(), foreign);
        QCOMPARE(e->HtmlCode(), html);
        QCOMPARE(e->ExportHtml(), QStringLiteral("<div class=\"qrxd\">cached</div>"));

        // Edited: all three forms are written, the link keeps its target.
        QTextCursor c(t.document());
        c.movePosition(QTextCursor::End);
        c.insertText(QStringLiteral("!"));
        // After one edit all three forms are rewritten, with RichData now in our own stored
        // format.
        QVERIFY(StoreText(t, *e));
        QVERIFY(TRichText::isStoredFormat(FromBase64Lines(e->RichData())));
        QVERIFY(e->ExportHtml().contains(
            QStringLiteral("<a href=\"http://x.y/\" target=\"_blank\">link")));
    }

    // The demo's texts carry only their cached fragments: each opens with its words, storing
    // it unedited changes nothing, and an edit keeps the words and writes our own format.
    void demoTextsOpenFromCachedHtml()
    {
        TXMLWebSite site;
        // The test expects LoadFromFile to return 1 for the demo project.
        QCOMPARE(site.LoadFromFile(QStringLiteral(QUILL_SOURCE_DIR "/examples/demo/demo.wss")), 1);
        int texts = 0;
        for (int p = 0; p < site.PageCount(); ++p) {
            TXMLWebPage *page = site.Pages(p);
            for (int i = 0; i < page->ComponentCount(); ++i) {
                TXMLWebComponent *e = page->Components(i);
                // Only kind 2 elements, the texts, are checked.
                if (e->Kind() != 2)
                    continue;
                ++texts;
                const QString html = e->HtmlCode();
                const QString exported = e->ExportHtml();
                TRichText t;
                QVERIFY(LoadText(t, *e));
                const QString words = t.document()->toPlainText().simplified();
                // Each text must open with more than 10 characters of words. The element id names
                // a failure.
                QVERIFY2(words.size() > 10, qPrintable(e->Id()));
                QVERIFY(!StoreText(t, *e));
                QCOMPARE(e->HtmlCode(), html);
                QCOMPARE(e->ExportHtml(), exported);

                QTextCursor c(t.document());
                c.movePosition(QTextCursor::End);
                c.insertText(QStringLiteral(" More."));
                QVERIFY(StoreText(t, *e));
                QVERIFY(TRichText::isStoredFormat(FromBase64Lines(e->RichData())));
                TRichText again;
                QVERIFY(LoadText(again, *e));
                // Once our own format is stored, reloading no longer keeps the caches.
                QVERIFY(!again.keepCaches());
                QCOMPARE(again.document()->toPlainText().simplified(),
                         words + QStringLiteral(" More."));
            }
        }
        // At least three demo texts must have been checked.
        QVERIFY(texts >= 3);
    }

    void placeholderOpensEmpty()
    {
        auto e = textElement();
        // An element holding only the new-text placeholder opens empty, and LoadText reports
        // false.
        e->SetAttr("html", kNewTextPlaceholder);
        TRichText t;
        QVERIFY(!LoadText(t, *e));
        QVERIFY(t.isEmpty());
    }

    void unreadableTextIsNeverOverwrittenWithEmpty()
    {
        auto e = textElement();
        // Bytes that are neither our format nor backed by cached HTML: the load reports true yet
        // the text is empty. Storing is refused, so those bytes survive.
        const QString foreign = Base64Lines(QByteArray("not ours"));
        e->SetRichData(foreign);
        TRichText t;
        QVERIFY(LoadText(t, *e));
        QVERIFY(t.isEmpty());
        QVERIFY(!StoreText(t, *e));
        QCOMPARE(e->RichData(), foreign);
    }

    void importFirstVersionText_data()
    {
        // 0 our format, 1 foreign + html, 2 foreign only, 3 none, 4 none + written text,
        // 5 foreign + html in the page colour of its day
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("plain");
        QTest::newRow("readable") << 0 << true << QStringLiteral("first version");
        QTest::newRow("foreign with cached html") << 1 << true << QStringLiteral("cached words");
        QTest::newRow("foreign, nothing else") << 2 << false << QString();
        QTest::newRow("empty") << 3 << true << QString();
        QTest::newRow("empty, written page text kept") << 4 << true << QString();
        // The cached HTML stays, but leaves the text colour to the page.
        QTest::newRow("foreign with cached html naming a colour")
            << 5 << true << QStringLiteral("cached words");
    }
    void importFirstVersionText()
    {
        QFETCH(int, source);
        QFETCH(bool, result);
        QFETCH(QString, plain);
        auto e = textElement();
        // Rows 3 and 4 pass no data at all.
        QByteArray data;
        if (source == 0) {
            TRichText old;
            typeText(old, QStringLiteral("first version"));
            // Style 0 gets a font other than Arial. The import replaces it with Arial and with the
            // colour passed in.
            old.styles().textStyles[0].fontName = QStringLiteral("Times New Roman");
            data = old.save();
        } else if (source == 1 || source == 2 || source == 5) {
            data = QByteArray("foreign data");
        }
        if (source == 1)
            e->SetAttr("html", QStringLiteral("<div>cached words</div>"));
        if (source == 5)
            e->SetAttr("html",
                       QStringLiteral("<FONT color=\"#336699\" face=\"Arial\">"
                                      "<div>cached words</div></FONT>"));
        if (source == 4)
            e->SetExportHtml(QStringLiteral("<div class=\"qrxd\">written</div>"));
        TRichTextServicesImpl services;
        // The same colour value is passed for every row. The result says whether the import
        // produced a text.
        QCOMPARE(services.ImportV1Text(*e, data, 0x00336699), result);
        TRichText t;
        // The load result is not checked. Row 2 holds only foreign bytes and opens empty.
        LoadText(t, *e);
        QCOMPARE(t.document()->toPlainText(), plain);
        if (source == 0) {
            QCOMPARE(t.styles().text(0).fontName, QStringLiteral("Arial"));
            QCOMPARE(t.styles().text(0).colour, 0x00336699u);
            QVERIFY(e->ExportHtml().startsWith(QStringLiteral("<div class=\"qrxd\">")));
        }
        if (source == 1)
            QCOMPARE(e->HtmlCode(), QStringLiteral("<div>cached words</div>"));
        // The color attribute is dropped from the FONT tag while its face stays.
        if (source == 5)
            QCOMPARE(e->HtmlCode(),
                     QStringLiteral("<FONT face=\"Arial\"><div>cached words</div></FONT>"));
        // Row 2 keeps the foreign bytes as they were, stored as base64 lines.
        if (source == 2)
            QCOMPARE(FromBase64Lines(e->RichData()), data);
        // Row 4 keeps the export text already written.
        if (source == 4)
            QCOMPARE(e->ExportHtml(), QStringLiteral("<div class=\"qrxd\">written</div>"));
    }

    void textPictureRefusals_data()
    {
        QTest::addColumn<bool>("withText");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // With nothing stored, or a side of zero, no picture is made and no file is left behind.
        QTest::newRow("empty rvf") << false << 100 << 50;
        QTest::newRow("zero width") << true << 0 << 50;
        QTest::newRow("zero height") << true << 100 << 0;
    }
    void textPictureRefusals()
    {
        QFETCH(bool, withText);
        QFETCH(int, width);
        QFETCH(int, height);
        auto e = textElement(width, height);
        if (withText) {
            TRichText t;
            typeText(t, QStringLiteral("x"));
            // Text is stored only in the size rows, so in those rows the size alone is at fault.
            StoreText(t, *e);
        }
        const QString path = m_dir.filePath(QStringLiteral("refused.gif"));
        TRichTextServicesImpl services;
        QVERIFY(!services.RenderTextPicture(*e, path));
        QVERIFY(!QFile::exists(path));
    }

    void textPictureFromCachedHtml()
    {
        auto e = textElement(120, 40);
        // Only the cached editing HTML is set. The picture is still drawn at the element's 120x40.
        e->SetHtmlCode(QStringLiteral("<div><B>cached only</B></div>"));
        const QString path = m_dir.filePath(QStringLiteral("cached.gif"));
        TRichTextServicesImpl services;
        QVERIFY(services.RenderTextPicture(*e, path));
        QCOMPARE(QImage(path).size(), QSize(120, 40));
        QCOMPARE(e->RichData(), QString()); // nothing stored changes
    }

    // The picture's file is the element's stored name reduced to one clean component in the
    // work folder, whatever the project file says.
    void textPictureNameStaysInWorkFolder_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("parent escape") << QStringLiteral("../../escaped");
        QTest::newRow("absolute") << QStringLiteral("/tmp/elsewhere/abs");
        QTest::newRow("backslashes") << QStringLiteral("..\\..\\win");
    }
    void textPictureNameStaysInWorkFolder()
    {
        QFETCH(QString, stored);
        auto e = textElement(60, 20);
        TRichText t;
        typeText(t, QStringLiteral("name"));
        StoreText(t, *e);
        e->SetFileName(stored);
        // Hidden files are counted too, so exactly one new file must appear in the work folder.
        const QStringList before = QDir(WorkFolder()).entryList(QDir::Files | QDir::Hidden);
        TRichTextServicesImpl services;
        QVERIFY(services.RenderTextPicture(*e, QString()));
        const QStringList after = QDir(WorkFolder()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(after.size(), before.size() + 1);
        // TextPictureName gives the reduced name the picture was written under.
        const QString made = QDir(WorkFolder()).filePath(TextPictureName(*e));
        QVERIFY(QFile::exists(made));
        QCOMPARE(QFileInfo(made).absolutePath(), QDir(WorkFolder()).absolutePath());
        // The absolute stored name must not have been written outside the work folder.
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/elsewhere/abs.gif")));
    }

    // A table element is drawn from its own stored document.
    void tablePicture()
    {
        auto e = TXMLWebComponent::CreateDetached();
        e->SetKind(ctTable);
        e->SetWidth(200);
        e->SetHeight(60);
        TRichText t;
        QTextCursor c(t.document());
        QTextTable *table = InsertNewTable(c, 1, 2, 0);
        TCellLook red = CellLookOf(table->cellAt(0, 1));
        // 0x0000FF keeps red in its low byte, as the count of red pixels below checks.
        red.colour = 0x0000FF;
        SetCellLook(table, table->cellAt(0, 1), red);
        // The table look is applied after the cell change, before storing.
        ApplyTableLook(table);
        t.document()->setModified(true);
        StoreText(t, *e);
        const QString path = m_dir.filePath(QStringLiteral("table.gif"));
        TRichTextServicesImpl services;
        QVERIFY(services.RenderTextPicture(*e, path));
        const QImage gif(path);
        int reds = 0;
        // Cell (0,1) is the right one of two in a 200-wide element. The scan covers x 100..199 and
        // y 0..29, which is 3000 pixels, of which more than 300 must be red.
        for (int x = 100; x < 200; ++x)
            for (int y = 0; y < 30; ++y)
                reds += QColor(gif.pixel(x, y)) == QColor(Qt::red);
        QVERIFY2(reds > 300, qPrintable(QString::number(reds)));
    }

    // The height a text or table needs: its layout at the width inside the border, plus the
    // border; nothing for an element without text.
    void fitHeight_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("border");
        QTest::newRow("text") << int(ctText) << 0;
        QTest::newRow("text in a border") << int(ctText) << 5;
        QTest::newRow("table") << int(ctTable) << 0;
        QTest::newRow("table in a border") << int(ctTable) << 2;
    }
    void fitHeight()
    {
        QFETCH(int, kind);
        QFETCH(int, border);
        auto e = TXMLWebComponent::CreateDetached();
        e->SetKind(kind);
        e->SetWidth(120);
        e->SetHeight(10);
        // With only the placeholder, there is no text and the height is 0.
        e->SetAttr("html", kNewTextPlaceholder);
        QCOMPARE(TextFitHeight(*e), 0);
        // The border is set only in the border rows, before the text is stored.
        if (border > 0) {
            e->SetInt("borderstyle", 1);
            e->SetInt("borderwidth", border);
        }
        TRichText t;
        QTextCursor c(t.document());
        if (kind == ctTable)
            c = InsertNewTable(c, 3, 2, 0)->cellAt(2, 1).firstCursorPosition();
        c.insertText(QStringLiteral("Words that wrap at a narrow width, more than once."));
        t.document()->setModified(true);
        QVERIFY(StoreText(t, *e));
        TRichText laid;
        QVERIFY(LoadText(laid, *e));
        // The inside width is 120 less the border on both sides. A border of 5 gives 110.
        const int inside = laid.fitHeight(120 - 2 * border);
        QVERIFY(inside >= laid.documentHeight(120 - 2 * border));
        if (kind == ctText) {
            // For text the fit height equals the laid-out document height. For a table it may be
            // larger.
            QVERIFY(inside > laid.fitHeight(2000)); // it wraps
            QCOMPARE(inside, laid.documentHeight(120 - 2 * border));
        }
        // The element's height is the inside height plus both borders. A border of 5 adds 10.
        QCOMPARE(TextFitHeight(*e), inside + 2 * border);
    }

    // Text without a colour of its own is drawn in the page's current text colour, not in
    // the one the page had when the text was stored; a run with its own colour keeps it.
    void textPictureFollowsPageColour()
    {
        TXMLWebSite site;
        site.NewSite();
        site.AddPage(site.NewPage());
        TXMLWebPage *page = site.Pages(0);
        // The page's current text colour is blue.
        page->SetAttr("textcolor", "#0000ff");
        {
            auto e = page->NewComponent(ctText);
            e->SetWidth(300);
            e->SetHeight(60);
            e->SetFileName(QStringLiteral("colours"));
            page->AddComponent(std::move(e));
        }
        TXMLWebComponent *e = page->Components(0);
        TRichText t;
        TTextStyle &base = t.styles().textStyles[0];
        base.colour = 0x0000FF; // red: the page's colour when the text was stored
        base.size = 36;
        base.bold = true;
        // The styles are refreshed after the style table is edited and before any text uses it.
        t.refreshStyles();
        // In "WW MM", MM at 3..5 gets its own green.
        typeText(t, QStringLiteral("WW MM"));
        QTextCursor own = sel(t, 3, 5);
        TConversionArgs args;
        args.colour = 0x00FF00;
        t.convertSelection(own, ConvColour, args);
        t.document()->setModified(true);
        StoreText(t, *e);

        const QString path = m_dir.filePath(QStringLiteral("colours.gif"));
        TRichTextServicesImpl services;
        QVERIFY(services.RenderTextPicture(*e, path));
        const QImage gif = QImage(path).convertToFormat(QImage::Format_RGB32);
        // blueRight tracks the rightmost blue pixel and greenLeft the leftmost green one.
        int blue = 0, red = 0, green = 0, blueRight = 0, greenLeft = gif.width();
        for (int y = 0; y < gif.height(); ++y)
            for (int x = 0; x < gif.width(); ++x) {
                const QColor c = gif.pixelColor(x, y);
                if (c.blue() > 200 && c.red() < 60 && c.green() < 60) {
                    ++blue;
                    blueRight = std::max(blueRight, x);
                }
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                    ++red;
                if (c.green() > 200 && c.red() < 60 && c.blue() < 60) {
                    ++green;
                    greenLeft = std::min(greenLeft, x);
                }
            }
        // Blue comes from WW and green from MM, with no red at all. Every green pixel lies right
        // of every blue one, so each colour sits on its own word.
        QVERIFY2(blue > 50 && red == 0 && green > 50 && greenLeft > blueRight,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(blue).arg(red).arg(green)));
    }

    void textPictureTransparentAndCut()
    {
        // At 80x18 only about the first of the five lines fits, so the rest is cut.
        auto e = textElement(80, 18);
        TRichText t;
        typeText(t, QStringLiteral("Line one\nLine two\nLine three\nLine four\nLine five"));
        StoreText(t, *e);
        // With no editor background attribute, white areas become see-through.
        e->RemoveAttr("editorbgcolor");
        const QString path = m_dir.filePath(QStringLiteral("text.gif"));
        TRichTextServicesImpl services;
        QVERIFY(services.RenderTextPicture(*e, path));
        const QImage gif(path);
        QCOMPARE(gif.size(), QSize(80, 18));
        // The bottom-right corner holds no text and is fully transparent.
        QCOMPARE(qAlpha(gif.pixel(79, 17)), 0); // white areas are see-through
        bool opaque = false;
        // An opaque pixel in the top-left 40x14 shows that text was drawn.
        for (int x = 0; x < 40 && !opaque; ++x)
            for (int y = 0; y < 14 && !opaque; ++y)
                opaque = qAlpha(gif.pixel(x, y)) == 255;
        QVERIFY(opaque);

        // No path: the work folder and the element's file name.
        QVERIFY(services.RenderTextPicture(*e, QString()));
        // WorkFolder is joined without a separator, so its value ends with one.
        QVERIFY(QFile::exists(WorkFolder() + QStringLiteral("text123.gif")));
    }
};

int main(int argc, char **argv)
{
    // A QGuiApplication is enough: the tests draw text and pictures but open no windows.
    QGuiApplication app(argc, argv);
    TestRichServices test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_richservices.moc"
