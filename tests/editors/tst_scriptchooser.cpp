// The script chooser's rules, headless: the library, choose and edit modes, the preview text of
// each parameter kind and what OK writes back. The fixture library holds one script per kind.
#include "cwMarkupKinds.h"
#include "dwWebComponent.h"
#include "gwFolders.h"
#include "gwLinks.h"
#include "wEditorJavaScriptRules.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// A column value inside an expression.
#define FETCHED(Type, name) (*static_cast<Type *>(QTest::qData(#name, ::qMetaTypeId<Type>())))

namespace {

// The fixture library. Its entries, in order, are listed in the library slot, and ChooseEntry
// indexes follow that order.
const QString kLibrary = QStringLiteral(QUILL_TEST_DATA_DIR "/js.dat");

// Returns an empty string when the file cannot be opened, so content checks fail instead of
// reading a closed file.
QString ReadText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Builds a path into the source tree's component data. For example, Arrow("down") gives
// .../data/Component/arrow_down.gif.
QString Arrow(const char *name)
{
    return QStringLiteral(QUILL_SOURCE_DIR "/data/Component/arrow_%1.gif")
        .arg(QString::fromLatin1(name));
}

} // namespace

// Each slot builds its own rules object over the same preview folder inside m_dir, so no rules
// state carries over between slots.
class TestScriptChooser : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The preview subfolder's path is only computed here, not created.
    QString folder() const { return m_dir.filePath(QStringLiteral("preview")); }

private slots:
    void library()
    {
        TScriptChooserRules rules(folder());
        QVERIFY(rules.LoadLibrary(kLibrary));
        // Indexes follow this list: 1 is Greeting (text), 2 is Picture, 3 is Scroll bar colours, 4
        // is Linked picture, and 5 is Scrolling pictures.
        QCOMPARE(rules.EntryNames(),
                 QStringList({"Back to top", "Greeting", "Picture", "Scroll bar colours",
                              "Linked picture", "Scrolling pictures"}));
        // Nothing chosen yet: OK does nothing.
        QVERIFY(!rules.Confirm());
        // Choosing Greeting sets kind spText, its text and the default font choice. It also writes
        // a preview file that wraps the text in a font tag inside a div.
        rules.ChooseEntry(1);
        QCOMPARE(rules.Kind(), int(spText));
        QCOMPARE(rules.text, QStringLiteral("Hello there"));
        QCOMPARE(rules.fontName, kDefaultChoice);
        const QString page = ReadText(rules.PreviewFile());
        QVERIFY2(page.startsWith("<html><body><div><font "), qPrintable(page));
        // The preview file ends in CRLF.
        QVERIFY(page.contains("Hello there</font></div></body></html>\r\n"));

        // A library path that does not exist makes LoadLibrary return false and leaves no entries,
        // so Confirm still refuses.
        TScriptChooserRules missing(folder());
        QVERIFY(!missing.LoadLibrary(m_dir.filePath("none/js.dat")));
        QVERIFY(missing.EntryNames().isEmpty());
        QVERIFY(!missing.Confirm());
    }

    void textParameter_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("size");
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QStringList>("stored"); // jsfontname, jsfontsize, jsfontcolor
        // Red, given as RGB(255, 0, 0), becomes #ff0000 in both the preview and jsfontcolor.
        QTest::newRow("all set") << "Arial"
                                 << "3" << quint32(RGBColor(255, 0, 0)) << "Hi"
                                 << "<font face=\"Arial\" size=3 color=#ff0000>Hi</font>"
                                 << QStringList {"Arial", "3", "#ff0000"};
        // With every choice left at default, the placeholders stay unreplaced in the preview,
        // including the mixed-case %FontSize%, and all three attributes are stored empty.
        QTest::newRow("defaults") << kDefaultChoice << kDefaultChoice << quint32(kNoColor) << "Yo"
                                  << "<font %fontname% %FontSize% %fontcolor%>Yo</font>"
                                  << QStringList {"", "", ""};
        // Only the size placeholder is replaced. The text "a & b" goes into the preview without
        // escaping.
        QTest::newRow("size only")
            << kDefaultChoice << "7" << quint32(kNoColor) << "a & b"
            << "<font %fontname% size=7 %fontcolor%>a & b</font>" << QStringList {"", "7", ""};
    }
    // Each row sets the four fields on entry 1, compares PreviewScript(false), and then checks
    // what Confirm stored on the record. paramdata holds the text.
    void textParameter()
    {
        QFETCH(QString, font);
        QFETCH(QString, size);
        QFETCH(quint32, colour);
        QFETCH(QString, text);
        TScriptChooserRules rules(folder());
        QVERIFY(rules.LoadLibrary(kLibrary));
        rules.ChooseEntry(1);
        rules.fontName = font;
        rules.fontSize = size;
        rules.fontColor = colour;
        rules.text = text;
        // FETCHED reads the column inline where a QFETCH local is not wanted.
        QCOMPARE(rules.PreviewScript(false), FETCHED(QString, preview));
        QVERIFY(rules.Confirm());
        const QStringList stored
            = {rules.Record()->GetAttr("jsfontname"), rules.Record()->GetAttr("jsfontsize"),
               rules.Record()->GetAttr("jsfontcolor")};
        QCOMPARE(stored, FETCHED(QStringList, stored));
        QCOMPARE(rules.Record()->GetAttr("paramdata"), text);
    }

    // Edit mode reads the element, never the library, and shows what the element holds.
    void editText_data()
    {
        // The first three columns are stored on the element; the last three are what the rules
        // must read back from them.
        QTest::addColumn<QString>("jsfontname");
        QTest::addColumn<QString>("jsfontsize");
        QTest::addColumn<QString>("jsfontcolor");
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("size");
        QTest::addColumn<quint32>("colour");
        // The font name is matched regardless of case and comes back as "Arial". #0000ff is read
        // back as RGB(0, 0, 255).
        QTest::newRow("any case") << "aRiAl"
                                  << "5"
                                  << "#0000ff"
                                  << "Arial"
                                  << "5" << quint32(RGBColor(0, 0, 255));
        // Empty attributes read back as the default choice and kNoColor.
        QTest::newRow("empty") << ""
                               << ""
                               << "" << kDefaultChoice << kDefaultChoice << quint32(kNoColor);
        // An unlisted font and size read back as empty strings, not as the default choice, which
        // sets this row apart from "empty".
        QTest::newRow("unlisted") << "Comic"
                                  << "9"
                                  << ""
                                  << ""
                                  << "" << quint32(kNoColor);
    }
    void editText()
    {
        // A detached text-kind element with jspaser 1. Its script uses %fontname% and the
        // parameter placeholder %t%, with "Mine" as the data.
        auto e = TXMLWebComponent::CreateDetached();
        e->SetInt("jspaser", 1);
        e->SetAttr("script", "<b %fontname%>%t%</b>");
        e->SetAttr("paramname", "%t%");
        e->SetAttr("paramdata", "Mine");
        e->SetAttr("jsfontname", FETCHED(QString, jsfontname));
        e->SetAttr("jsfontsize", FETCHED(QString, jsfontsize));
        e->SetAttr("jsfontcolor", FETCHED(QString, jsfontcolor));
        TScriptChooserRules rules(folder());
        // EditScript switches to edit mode. With no library loaded, the entry list stays empty.
        rules.EditScript(*e);
        QVERIFY(rules.EditMode());
        QVERIFY(rules.EntryNames().isEmpty());
        QCOMPARE(rules.text, QStringLiteral("Mine"));
        QCOMPARE(rules.fontName, FETCHED(QString, font));
        QCOMPARE(rules.fontSize, FETCHED(QString, size));
        QCOMPARE(rules.fontColor, FETCHED(quint32, colour));
        // The preview replaces %t% with the element's paramdata.
        QVERIFY(ReadText(rules.PreviewFile()).contains(">Mine</b>"));
    }

    void pictureKinds()
    {
        TScriptChooserRules rules(folder());
        QVERIFY(rules.LoadLibrary(kLibrary));
        // Kind 2 with defaults: the library's picture is decoded into the preview folder.
        rules.ChooseEntry(2);
        // Entry 2 starts on the default image.
        QCOMPARE(rules.imagePath, kDefaultImage);
        const QString preview = rules.PreviewScript(true);
        // The decoded default picture is named "jsp" plus five characters from 0-9 and A-V, then
        // .gif. Only its presence in the preview folder is checked.
        const QRegularExpression name(QStringLiteral("src=\"(jsp[0-9A-V]{5}\\.gif)\""));
        const QRegularExpressionMatch m = name.match(preview);
        QVERIFY2(m.hasMatch(), qPrintable(preview));
        QVERIFY(QFile::exists(folder() + "/" + m.captured(1)));
        // A picture path that names no file is not stored.
        const QString before = rules.Record()->GetAttr("paramdata");
        // Confirm still succeeds with a path to a file that does not exist, but it leaves
        // jsimagesrc empty and paramdata unchanged.
        rules.imagePath = m_dir.filePath("gone.gif");
        QVERIFY(rules.Confirm());
        QVERIFY(rules.Record()->GetAttr("jsimagesrc").isEmpty());
        QCOMPARE(rules.Record()->GetAttr("paramdata"), before);
        // A real one is copied into the preview and stored with its data.
        rules.imagePath = Arrow("down");
        // A real file is copied into the preview folder under its own name, and the preview refers
        // to the copy by that bare name.
        QVERIFY(rules.PreviewScript(false).contains("src=\"arrow_down.gif\""));
        QVERIFY(QFile::exists(folder() + "/arrow_down.gif"));
        QVERIFY(rules.Confirm());
        QCOMPARE(rules.Record()->GetAttr("jsimagesrc"), Arrow("down"));
        QCOMPARE(rules.Record()->GetAttr("jspreview"), Arrow("down"));
        // jsimagesrc and jspreview keep the original path, while paramdata holds the file's
        // contents as base64 text.
        QCOMPARE(rules.Record()->GetAttr("paramdata"), FileToBase64Text(Arrow("down")));

        // Kind 4 confirmed with the default picture keeps the library's data.
        rules.ChooseEntry(4);
        // The library's own paramdata for entry 4 is captured so it can be compared after Confirm.
        const QString library = rules.Record()->GetAttr("paramdata");
        rules.PreviewScript(true);
        QCOMPARE(rules.linkImagePath, kDefaultImage);
        rules.link = "page2.html";
        rules.linkTarget = "_blank";
        rules.linkTitle = "Next";
        // lightToBlur adds class="light" to the preview and is stored as highlightmode 1.
        rules.lightToBlur = true;
        QVERIFY(rules.PreviewScript(true).contains("class=\"light\""));
        QVERIFY(rules.Confirm());
        // Left on the default picture, the entry stores no jsimagesrc and keeps the library's
        // paramdata.
        QCOMPARE(rules.Record()->GetAttr("jsimagesrc"), QString());
        QCOMPARE(rules.Record()->GetAttr("paramdata"), library);
        QCOMPARE(rules.Record()->GetAttr("linkurl"), QStringLiteral("page2.html"));
        QCOMPARE(rules.Record()->GetAttr("linktype"), QStringLiteral("_blank"));
        QCOMPARE(rules.Record()->GetAttr("linktitle"), QStringLiteral("Next"));
        QCOMPARE(rules.Record()->GetInt("highlightmode"), 1);
        // This kind reports a 0 x 0 inserted size, the same as the linked picture row of
        // insertedSize.
        QCOMPARE(InsertedScriptSize(*rules.Record()), QSize(0, 0));
    }

    // The seven colours fill the places as they stand; a '%' in them moves nothing.
    void scrollBarColours_data()
    {
        QTest::addColumn<QStringList>("colours");
        QTest::addColumn<QString>("expected");
        // The first two colours fill scrollbar-color, and the other five go into the comment in
        // slot order. The template's own width:100% is left as it is.
        QTest::newRow("colours") << QStringList {"#010101", "#020202", "#030303", "#040404",
                                                 "#050505", "#060606", "#070707"}
                                 << "<style>html{scrollbar-color:#010101 #020202;width:100%}"
                                    "</style><!-- #030303 #040404 #050505 #060606 #070707 -->";
        // Percent signs in the data are copied literally: "%d%%" is not collapsed and "%1" is not
        // substituted. The empty fifth slot leaves two spaces between its neighbours.
        QTest::newRow("percent in data")
            << QStringList {"%s", "%d%%", "a%", "%", "", "%1", "x"}
            << "<style>html{scrollbar-color:%s %d%%;width:100%}</style><!-- a% %  %1 x -->";
    }
    void scrollBarColours()
    {
        QFETCH(QStringList, colours);
        QFETCH(QString, expected);
        TScriptChooserRules rules(folder());
        QVERIFY(rules.LoadLibrary(kLibrary));
        rules.ChooseEntry(3);
        // The slots start from the entry's defaults, so the first slot is #ff0000 before it is
        // overwritten.
        QCOMPARE(rules.colorSlots[0], QStringLiteral("#ff0000")); // defaults from the entry
        for (int n = 0; n < 7; ++n)
            rules.colorSlots[n] = colours.at(n);
        // The preview appends a "<p>sample</p>" paragraph after the script markup.
        QCOMPARE(rules.PreviewScript(false), expected + "<p>sample</p>");
        QVERIFY(rules.Confirm());
        // Slots 0 to 6 are stored as color1 to color7.
        for (int n = 0; n < 7; ++n)
            QCOMPARE(rules.Record()->GetAttr(QStringLiteral("color%1").arg(n + 1)), colours.at(n));
        // The page writer fills the same places the same way.
        QCOMPARE(ScriptMarkup(*rules.Record(), true), expected);
    }

    void scrollingPictures_data()
    {
        QTest::addColumn<int>("direction");
        // template_ is a class marker the preview must contain; box is the outer div's size style.
        QTest::addColumn<QString>("template_");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QSize>("inserted");
        // The pictures are 16 x 16.
        QTest::newRow("up") << int(sdUp) << "class=\"up\""
                            << "width:26;height:32" << QSize(26, 32);
        QTest::newRow("down") << int(sdDown) << "class=\"down\""
                              << "width:26;height:32" << QSize(26, 32);
        QTest::newRow("left") << int(sdLeft) << "class=\"left\""
                              << "width:32;height:26" << QSize(32, 26);
        QTest::newRow("right") << int(sdRight) << "class=\"right\""
                               << "width:32;height:26" << QSize(32, 26);
    }
    void scrollingPictures()
    {
        QFETCH(int, direction);
        TScriptChooserRules rules(folder());
        QVERIFY(rules.LoadLibrary(kLibrary));
        // Entry 5 starts with no pictures, so the preview is empty and Confirm returns false.
        rules.ChooseEntry(5);
        QVERIFY(rules.PreviewScript(false).isEmpty());
        QVERIFY(!rules.Confirm()); // no picture: the window stays open
        // Two pictures are added. The quotes in the second title must come out as &quot; in the
        // preview's alt text but be stored raw.
        rules.AddPictures({Arrow("up"), Arrow("left")});
        rules.titles[1] = "Second \"one\"";
        rules.direction = direction;
        const QString preview = rules.PreviewScript(false);
        QVERIFY2(preview.contains(FETCHED(QString, template_)), qPrintable(preview));
        QVERIFY2(preview.startsWith("<div id=\"demo\" style=\"overflow:hidden;"
                                    + FETCHED(QString, box) + "\"><div id=\"demo\""),
                 qPrintable(preview));
        // The preview shows copies in its own folder, never the user's files.
        QVERIFY(preview.contains("<img src=\"arrow_up.gif\" border=0 alt=\""));
        QVERIFY(!preview.contains(QUILL_SOURCE_DIR));
        QVERIFY(preview.contains("alt=\"Second &quot;one&quot;\""));
        // Up and down, which are below sdLeft, put "<br>\r\n" after each picture, two for two
        // pictures. Left and right put none.
        QCOMPARE(preview.count("<br>\r\n"), direction < sdLeft ? 2 : 0);
        if (direction == sdLeft)
            QVERIFY(preview.contains("height=\"100%\""));
        QVERIFY(rules.Confirm());
        const TXMLWebComponent &r = *rules.Record();
        // The stored files are the original paths, not the preview copies. The titles keep the
        // empty first entry.
        QCOMPARE(SplitCommaText(r.GetAttr("files")), QStringList({Arrow("up"), Arrow("left")}));
        QCOMPARE(SplitCommaText(r.GetAttr("titles")), QStringList({"", "Second \"one\""}));
        QCOMPARE(r.GetInt("direction"), direction);
        QCOMPARE(InsertedScriptSize(r), FETCHED(QSize, inserted));
    }

    void removePicture_data()
    {
        // The columns are the removed index, the index selected afterwards, and the files that
        // remain.
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("left");
        // Removing the last of three selects the new last, index 1. Removing the first selects 0,
        // and removing the middle selects 1.
        QTest::newRow("last") << 2 << 1 << QStringList {"a", "b"};
        QTest::newRow("first") << 0 << 0 << QStringList {"b", "c"};
        QTest::newRow("middle") << 1 << 1 << QStringList {"a", "c"};
    }
    void removePicture()
    {
        TScriptChooserRules rules(folder());
        rules.AddPictures({"a", "b", "c"});
        // links run parallel to files. They shrink with them, and the first link still matches the
        // first remaining file.
        rules.links = QStringList {"la", "lb", "lc"};
        QCOMPARE(rules.RemovePicture(FETCHED(int, removed)), FETCHED(int, selected));
        QCOMPARE(rules.files, FETCHED(QStringList, left));
        QCOMPARE(rules.links.size(), 2);
        QCOMPARE(rules.links.first(), "l" + rules.files.first());
    }

    void insertedSize_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSize>("size");
        // Kinds 0, 1 and 3 report 104 x 31; kind 4 reports 0 x 0. Kind 5's size is checked in
        // scrollingPictures.
        QTest::newRow("none") << 0 << QSize(104, 31);
        QTest::newRow("text") << 1 << QSize(104, 31);
        QTest::newRow("scroll bar") << 3 << QSize(104, 31);
        QTest::newRow("linked picture") << 4 << QSize(0, 0);
    }
    void insertedSize()
    {
        auto e = TXMLWebComponent::CreateDetached();
        // Only jspaser is set on an otherwise empty element, so the size depends on the kind
        // alone.
        e->SetInt("jspaser", FETCHED(int, kind));
        QCOMPARE(InsertedScriptSize(*e), FETCHED(QSize, size));
    }
};

// Builds the application and runs the slots in order.
QTEST_MAIN(TestScriptChooser)
#include "tst_scriptchooser.moc"
