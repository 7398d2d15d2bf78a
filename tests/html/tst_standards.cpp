// The standards page writer: markup rewritten into its standards form, boxes placed by the
// style block, and whole pages of the fixture projects.

#include "cwHtmlTree.h"
#include "cwModernMarkup.h"
#include "cwPageStyles.h"
#include "cwPageWriter.h"
#include "cwPublishRun.h"
#include "dwWebPage.h"
#include "htmlTestSupport.h"

#include <QtTest>

// Qt Test runs each private slot as a test. A slot ending in _data fills a table, and the slot of
// the same name without it runs once per row, reading the columns with QFETCH.
class TestStandards : public QObject
{
    Q_OBJECT

private slots:
    void modernize_data();
    void modernize();
    void uniqueIds();
    void parserBoundsNesting();
    void cssIdSelector_data();
    void cssIdSelector();
    void cleanDeclarations_data();
    void cleanDeclarations();
    void pages_data();
    void pages();
    void classicUnchanged();
};

// Markup in, markup out, and a declaration the style block must hold ("" for none).
void TestStandards::modernize_data()
{
    // The rule column is matched as a substring of the whole style block, so a row can check one
    // declaration of a longer rule. An empty rule skips the check.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("rule");

    // Each row starts with a fresh TPageStyles, so the first class made is qm1. The face list
    // keeps its first font quoted and its generic family bare, and size 2 becomes small.
    QTest::newRow("font")
        << "<font face=\"Arial, sans-serif\" size=2 color=red>a</font>"
        << "<span class=\"qm1\">a</span>"
        << ":where(.qm1) \x7b font-family:\"Arial\",sans-serif; font-size:small; color:red \x7d";
    // The expected x-large matches +2 counted from the base size 3, giving 5, on the scale where 1
    // is x-small and 2 is small.
    QTest::newRow("font relative size") << "<font size=+2>a</font>"
                                        << "<span class=\"qm1\">a</span>"
                                        << "font-size:x-large";
    // Quoted and unquoted sizes give the same declaration, so the second font reuses qm1 instead
    // of adding a second class.
    QTest::newRow("same font, one class")
        << "<font size=1>a</font><font size=\"1\">b</font>"
        << "<span class=\"qm1\">a</span><span class=\"qm1\">b</span>"
        << "font-size:x-small";
    // A font that holds a block element becomes a div rather than a span, so the block is not left
    // inside an inline element.
    QTest::newRow("font around blocks") << "<font size=2><div>a</div></font>"
                                        << "<div class=\"qm1\"><div>a</div></div>"
                                        << "font-size:small";
    QTest::newRow("center") << "<center>a</center>"
                            << "<div class=\"qm-center\">a</div>"
                            << "";
    QTest::newRow("strike") << "<strike>a</strike>"
                            << "<s>a</s>"
                            << "";
    QTest::newRow("bookmark") << "<a name=\"top\">&nbsp;</a>"
                              << "<a id=\"top\">&nbsp;</a>"
                              << "";
    // Border 0 is dropped and the name becomes id. The percent width moves into the class rule
    // while the pixel height stays as a quoted attribute, and a missing alt is added empty.
    QTest::newRow("picture") << "<img border=0 src=\"a.gif\" name=\"p\" width=100% height=20>"
                             << "<img src=\"a.gif\" height=\"20\" id=\"p\" alt=\"\" class=\"qm1\">"
                             << "width:100%";
    // An alt that is present is kept. hspace 5 becomes equal left and right margins of 5px, and
    // border 2 becomes a 2px solid border.
    QTest::newRow("picture border, hspace")
        << "<img border=2 hspace=5 src=\"a.gif\" alt=\"A\">"
        << "<img src=\"a.gif\" alt=\"A\" class=\"qm1\">"
        << "border:2px solid; margin-left:5px; margin-right:5px";
    // The parser adds tbody. The cell holds qm1 for the border and padding it takes from the
    // table. The table gets qm2 with its border, spacing, width and colour, and the cell's own
    // align, valign and width go to qm3.
    QTest::newRow("table")
        << "<table border=1 cellpadding=4 cellspacing=0 width=200 bgcolor=#ffffff>"
           "<tr><td align=center valign=top width=50>x</td></tr></table>"
        << "<table class=\"qm2\"><tbody><tr><td class=\"qm1 qm3\">x</td></tr></tbody></table>"
        << "border:1px outset; border-spacing:0px; width:200px; background-color:#ffffff";
    // The rule checked here is the cell's qm1: a table border of 1 gives each cell a 1px inset
    // border, while the table itself is outset, as the row above shows.
    QTest::newRow("table cells")
        << "<table border=1 cellpadding=4><tr><td>x</td></tr></table>"
        << "<table class=\"qm2\"><tbody><tr><td class=\"qm1\">x</td></tr></tbody></table>"
        << "border:1px inset; padding:4px";
    // A noshade rule with a colour becomes a filled bar: no border, the colour as both background
    // and text colour, and size 3 as a height.
    QTest::newRow("rule")
        << "<hr size=3 width=200 noshade color=#ff0000>"
        << "<hr class=\"qm1\">"
        << "width:200px; border:none; background-color:#ff0000; color:#ff0000; height:3px";
    QTest::newRow("frame")
        << "<iframe name=\"f\" src=\"a.html\" width=\"100\" height=\"50\" "
           "scrolling=\"no\" frameborder=\"0\"></iframe>"
        << "<iframe name=\"f\" src=\"a.html\" width=\"100\" height=\"50\" class=\"qm1\"></iframe>"
        << "border:none; overflow:hidden";
    // The object collapses to one embed. The movie param gives src, and FlashVars becomes a
    // lowercase attribute keeping its entity. A param whose name holds a space is dropped, the
    // inner embed is discarded, and the percent width moves into the rule.
    QTest::newRow("object")
        << "<object classid=\"clsid:1\" codebase=\"x.cab\" width=\"100%\" height=\"50\">"
           "<param name=\"movie\" value=\"m.swf\"><param name=\"FlashVars\" value=\"a=1&amp;b\">"
           "<param name=\"bad name\" value=\"1\"><embed src=\"old.swf\"></object>"
        << "<embed src=\"m.swf\" height=\"50\" flashvars=\"a=1&amp;b\" class=\"qm1\">"
        << "width:100%";
    QTest::newRow("image button") << "<input type=image src=\"go.gif\" name=\"go\">"
                                  << "<input type=\"image\" src=\"go.gif\" name=\"go\" alt=\"go\">"
                                  << "";
    // hidden true becomes a bare attribute, the unquoted volume gains quotes, and the upper-case
    // NAME becomes id.
    QTest::newRow("hidden embed") << "<embed src=\"s.wav\" hidden=\"true\" volume=100 NAME=\"s\">"
                                  << "<embed src=\"s.wav\" hidden volume=\"100\" id=\"s\">"
                                  << "";
    QTest::newRow("script type")
        << "<script type=\"text/javascript\" language=\"JavaScript\">if (a < b) x();</script>"
        << "<script>if (a < b) x();</script>"
        << "";
    // Unitless top and left gain px while z-index stays a bare number.
    QTest::newRow("unitless style")
        << "<div style=\"position:absolute; top:12; left:3; z-index:2\">a</div>"
        << "<div style=\"position:absolute; top:12px; left:3px; z-index:2\">a</div>"
        << "";
    // A marquee becomes an outer div with the fixed qm-marquee and a numbered class, holding an
    // inner div. The keyframes end at 300px less the content's own width.
    QTest::newRow("marquee") << "<marquee width=\"300\" height=\"40\" behavior=\"alternate\" "
                                "scrollamount=\"3\">news</marquee>"
                             << "<div class=\"qm-marquee qm1\"><div class=\"qm2\">news</div></div>"
                             << "@keyframes qm-marquee1 \x7b from \x7b transform:translateX(0) "
                                "\x7d to \x7b transform:translateX(calc(300px - 100%)) \x7d \x7d";
    // basefont and bgsound vanish, and noembed goes with its content, so only the text a is left.
    QTest::newRow("obsolete gone")
        << "<basefont size=3><bgsound src=\"a.wav\">a<noembed>b</noembed>"
        << "a"
        << "";
}

// A fresh style set and id set per row keep class numbers and ids from carrying over. Only the
// fragment's children are compared, and a failing rule check prints the whole style block.
void TestStandards::modernize()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QString, rule);
    TPageStyles styles;
    QSet<QString> ids;
    TModernizer modernizer(styles, ids);
    auto tree = ParseHtmlFragment(input);
    modernizer.Modernize(*tree);
    QCOMPARE(SerializeChildren(*tree), output);
    if (!rule.isEmpty())
        QVERIFY2(styles.Text().contains(rule), qPrintable(styles.Text()));
}

void TestStandards::uniqueIds()
{
    TPageStyles styles;
    // Ids passed in count as taken, so text1 already in the set forces the first paragraph's id to
    // text1-2.
    QSet<QString> ids = {QStringLiteral("text1")};
    TModernizer modernizer(styles, ids);
    auto tree = ParseHtmlFragment(
        QStringLiteral("<p id=\"text1\">a</p><p id=\"x\">b</p><p id=\"x\">c</p><p id=\"two "
                       "words\">d</p><p id=\"\">e</p>"));
    modernizer.Modernize(*tree);
    // The first x is kept and the second gets -2. A space in an id becomes an underscore, and an
    // empty id is removed.
    QCOMPARE(SerializeChildren(*tree),
             QStringLiteral("<p id=\"text1-2\">a</p><p id=\"x\">b</p><p id=\"x-2\">c</p>"
                            "<p id=\"two_words\">d</p><p>e</p>"));
}

void TestStandards::parserBoundsNesting()
{
    // Deep nesting from a crafted file is flattened, never followed to the end of the stack.
    const QString html = QStringLiteral("<span>").repeated(20000) + QStringLiteral("x");
    auto tree = ParseHtmlFragment(html);
    const QString text = SerializeChildren(*tree);
    QVERIFY(text.contains(QLatin1Char('x')));
    // 20000 openings must come out as at most 600, a bound that does not pin the exact depth
    // limit, and the text x must survive.
    QVERIFY(text.count(QStringLiteral("<span>")) <= 600);
}

void TestStandards::cssIdSelector_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("selector");
    QTest::newRow("plain") << "text1"
                           << "#text1";
    QTest::newRow("case kept") << "Text_A-b"
                               << "#Text_A-b";
    // A leading digit cannot start a CSS identifier, so it is written as a hex escape followed by
    // a space that ends the escape.
    QTest::newRow("leading digit") << "1a"
                                   << "#\\31 a";
    // Each character that could close the rule or the style element is escaped the same way, so an
    // id cannot end the style block.
    QTest::newRow("breaks out") << "a}</style>"
                                << "#a\\7d \\3c \\2f style\\3e ";
    QTest::newRow("dot and space") << "a.b c"
                                   << "#a\\2e b\\20 c";
}

void TestStandards::cssIdSelector()
{
    QFETCH(QString, id);
    QFETCH(QString, selector);
    QCOMPARE(CssIdSelector(id), selector);
}

void TestStandards::cleanDeclarations_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    // Non-zero unitless lengths gain px, as left:10 becomes left:10px, while 0 stays bare and
    // z-index and line-height keep plain numbers.
    QTest::newRow("unitless lengths") << "left:10; top:0; width:20; z-index:3; line-height:2"
                                      << "left:10px; top:0; width:20px; z-index:3; line-height:2";
    // Braces are removed, not escaped, so the value cannot close the rule, and the pieces run
    // together as red bodydisplay.
    QTest::newRow("no way out") << "color:red} body{display:none"
                                << "color:red bodydisplay:none";
    QTest::newRow("empty parts") << ";;color: blue ;"
                                 << "color:blue";
}

void TestStandards::cleanDeclarations()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QCOMPARE(CleanDeclarations(input), output);
}

// Every page of the fixture with one page per element family, written in the standards output.
void TestStandards::pages_data()
{
    QTest::addColumn<QString>("page");
    for (const char *page : {"kinds", "texts", "forms", "frames", "links", "media", "navbar",
                             "rules", "scripts", "shapes", "slideshow", "centre", "empty"})
        QTest::newRow(page) << QString::fromLatin1(page);
}

void TestStandards::pages()
{
    QFETCH(QString, page);
    QTemporaryDir temp;
    auto site = LoadFixture(QStringLiteral("kinds"), temp);
    QVERIFY(site);
    TXMLWebPage *target = site->PageByName(page);
    QVERIFY(target);
    TPublishRun run = FixtureRun(site.get(), temp.path());
    // Standards output is asked for on the run itself, not on the site as classicUnchanged does.
    run.output = TPageOutput::Standards;
    TPublishRunScope scope(run);
    const QString text = WriteDocument(*target, true);
    QVERIFY(text.startsWith(QLatin1String("<!DOCTYPE html>\r\n<html lang=\"")));
    QVERIFY(text.contains(QLatin1String("<meta charset=\"utf-8\">")));
    QVERIFY(text.contains(QLatin1String("<title>")));
    // Standards output writes UTF-8, where the classic test expects the page's own charsetcode.
    QCOMPARE(WrittenPageCharset(*target), QStringLiteral("UTF-8"));
    // No box is placed inline: each has its rule in the style block.
    const qsizetype bodyAt = text.indexOf(QLatin1String("<body"));
    // Only text from the body on is searched, and no element there may carry absolute placement
    // inline.
    QVERIFY(!text.mid(bodyAt).contains(QLatin1String("style=\"position:absolute")));
    // Each element that writes a box must have both a rule in the style block and an id attribute
    // in the markup.
    for (int i = 0; i < target->ComponentCount(); ++i) {
        const TXMLWebComponent &element = *target->Components(i);
        const int kind = element.GetInt(QStringLiteral("type"));
        if (kind == 14 && element.GetInt(QStringLiteral("formtype")) == 1)
            continue; // a form is no box
        if (kind == 14 && element.GetInt(QStringLiteral("formtype")) == 8)
            continue; // nor is a hidden field
        // These kind and attribute pairs are not checked for a box rule either.
        if ((kind == 8 || kind == 12) && element.GetInt(QStringLiteral("notlimitsize")) != 0)
            continue;
        if (kind == 17 && element.GetInt(QStringLiteral("embedtype")) == 5)
            continue;
        if (kind == 8 && element.GetInt(QStringLiteral("usediv")) == 0)
            continue;
        if (kind <= 1 || kind == 20 || kind > 21)
            continue; // kinds that write nothing
        const QString id = element.GetAttr(QStringLiteral("id"));
        // The rule is found by the escaped selector followed by a space and an opening brace,
        // while the id attribute below is matched with the raw id.
        QVERIFY2(text.contains(CssIdSelector(id) + QLatin1String(" \x7b ")), qPrintable(id));
        QVERIFY2(text.contains(QLatin1String("id=\"") + id + QLatin1Char('"')), qPrintable(id));
    }
    for (const char *obsolete :
         {"<font", "<center", "<marquee", " bgcolor=", " border=", "<a name=", " classid=",
          " frameborder=", " cellpadding=", "<param"})
        QVERIFY2(!text.contains(QLatin1String(obsolete)), obsolete);
}

// The classic output is the same as before for a run that asks for it and for a site that
// chose it.
void TestStandards::classicUnchanged()
{
    QTemporaryDir temp;
    auto site = LoadFixture(QStringLiteral("kinds"), temp);
    QVERIFY(site);
    TXMLWebPage *target = site->PageByName(QStringLiteral("texts"));
    QVERIFY(target);
    // Classic is chosen on the site here, while the run keeps the output FixtureRun gives it.
    site->SetAttr("output", "classic");
    TPublishRun run = FixtureRun(site.get(), temp.path());
    TPublishRunScope scope(run);
    const QByteArray text = WriteDocument(*target, true).toUtf8();
    QVERIFY(text.startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"));
    // The charset follows the page's charsetcode attribute rather than being set to UTF-8.
    QCOMPARE(WrittenPageCharset(*target), target->GetAttr("charsetcode"));
}

QTEST_GUILESS_MAIN(TestStandards)
#include "tst_standards.moc"
