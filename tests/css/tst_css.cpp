/*
 * Tests how CSS link rules, stored as a elements under a site's css element, become CSS text, and
 * how TXMLWebCssStyle keeps them. Each test loads its own pugixml document and binds a sheet to
 * its css element, then checks either the generated text or the XML left in the document, so no
 * state passes between tests. The data-driven tests feed one rule to TXMLWebCssObject::CssText or
 * a whole list to StyleSheetText. The remaining tests write and read state elements, add, remove,
 * assign and merge rules, and check the assertions raised by an unbound sheet or a bad index.
 */
#include "dwWebCssStyle.h"
#include "gwErrors.h"

#include <QtTest>

#include <sstream>

namespace {

// A site document whose `css` holds the given rules (XML text of `a` elements).
void loadSite(pugi::xml_document &doc, const char *rules)
{
    // The css element comes first and one page follows it, which the assign test relies on when it
    // checks the element's position. A failing QVERIFY here ends only this helper, not the calling
    // test.
    const std::string text = std::string("<site><css>") + rules + "</css><page id=\"p1\"/></site>";
    QVERIFY(doc.load_string(text.c_str()));
}

QString xmlOf(pugi::xml_node node)
{
    // format_raw prints without indentation or line breaks, so the expected XML is compared as one
    // exact string.
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

// A rule body with a red link colour and empty hover, active and visited states, shared by the
// merge rows.
const char *kRed = "<link fontcolor=\"#ff0000\"/><hover/><active/><visited/>";

} // namespace

class TestCss : public QObject
{
    Q_OBJECT
private slots:
    void cssText_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("expected");
        // Only link sets anything, so only one line appears. The style letter U becomes
        // text-decoration underline, and every rule line ends with CR LF.
        QTest::newRow("named link state")
            << R"(<a cssname="nav"><link fontname="Verdana" fontsize="12" fontcolor="#ff0000" fontstyle="U"/><hover/><active/><visited/></a>)"
            << "a.nav:link{font-family:Verdana;font-size:12px;color:#ff0000;text-decoration: "
               "underline;}\r\n";
        // Lines come out in the order link, visited, active, hover, whatever the order of the
        // state elements.
        QTest::newRow("no name, states in link visited active hover order")
            << R"(<a cssname=""><link fontsize="10"/><hover fontsize="11"/><active fontsize="12"/><visited fontsize="13"/></a>)"
            << "a:link{font-size:10px;}\r\na:visited{font-size:13px;}\r\n"
               "a:active{font-size:12px;}\r\na:hover{font-size:11px;}\r\n";
        // Empty names and colours and a size of 0 set nothing, so the link state writes no line.
        // The background colour is written in lower case.
        QTest::newRow("hover background only")
            << R"(<a cssname="x"><link fontname="" fontsize="0" fontcolor="" bgcolor="" fontstyle=""/><hover bgcolor="#00FF80"/><active/><visited/></a>)"
            << "a.x:hover{background:#00ff80;}\r\n";
        // The letters map to decorations that come out in one fixed order, not the order of the
        // letters.
        QTest::newRow("decorations in fixed order")
            << R"(<a cssname="d"><link fontstyle="BLTUN"/></a>)"
            << "a.d:link{text-decoration: none underline line-through overline blink;}\r\n";
        // A size that is not a number and colour words are dropped; a rule with nothing set yields
        // an empty string.
        QTest::newRow("malformed size and colour words are not set")
            << R"(<a cssname="m"><link fontsize="big" fontcolor="red" bgcolor="transparent"/></a>)"
            << "";
        // The state element is found below a child of the rule, not only as a direct child.
        QTest::newRow("nested state element is found")
            << R"(<a cssname="n"><group><visited fontname="Arial"/></group></a>)"
            << "a.n:visited{font-family:Arial;}\r\n";
        QTest::newRow("family lists and quoted families stay as written")
            << R"(<a cssname="f"><link fontname="'Times New Roman', Arial, sans-serif"/></a>)"
            << "a.f:link{font-family:'Times New Roman', Arial, sans-serif;}\r\n";
        // A font name holding ; } < > is written as one double-quoted CSS string, with < and > as
        // the hex escapes \3c and \3e. This keeps it from closing the rule or the style element.
        QTest::newRow("a font name cannot end the rule or the style element")
            << "<a cssname=\"f\"><link fontname=\"x;\x7d&lt;/style&gt;&lt;script&gt;alert(1)"
               "&lt;/script&gt;\"/></a>"
            << "a.f:link{font-family:\"x;\x7d\\3c /style\\3e \\3c script\\3e alert(1)\\3c "
               "/script\\3e \";\x7d\r\n";
        // A double quote inside the name becomes \22, so the name stays one string.
        QTest::newRow("a quote in a font name is escaped inside one string")
            << "<a cssname=\"f\"><link fontname=\"a&quot;;color:red\"/></a>"
            << "a.f:link\x7b"
               "font-family:\"a\\22 ;color:red\";\x7d\r\n";
        // Characters of the rule name that could end the selector, such as braces, angle brackets
        // and the slash, are written as CSS hex escapes, each followed by a space.
        QTest::newRow("a rule name cannot end the selector")
            << "<a cssname=\"x\x7b\x7d&lt;/style&gt;\"><link fontsize=\"9\"/></a>"
            << "a.x\\7b \\7d \\3c \\2f style\\3e :link\x7b"
               "font-size:9px;\x7d\r\n";
    }
    void cssText()
    {
        QFETCH(QString, rule);
        QFETCH(QString, expected);
        pugi::xml_document doc;
        QVERIFY(doc.load_string(rule.toUtf8().constData()));
        // CssText works on the rule element itself, here the document's first child.
        QCOMPARE(TXMLWebCssObject(doc.first_child()).CssText(), expected);
    }

    void styleSheetText_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("expected");
        // No rules, or rules that set nothing, give an empty string with no style element.
        // Otherwise the rule lines are wrapped in a style element of type text/css, with every
        // line ending CR LF.
        QTest::newRow("no rules") << ""
                                  << "";
        QTest::newRow("rules that set nothing")
            << R"(<a cssname="a"><link/><hover/><active/><visited/></a><a cssname="b"/>)"
            << "";
        QTest::newRow("two rules")
            << R"(<a cssname="a"><link fontsize="9"/></a><a cssname="b"><hover fontcolor="#0000ff"/></a>)"
            << "<style type=\"text/css\">\r\na.a:link{font-size:9px;}\r\n"
               "a.b:hover{color:#0000ff;}\r\n</style>\r\n";
    }
    void styleSheetText()
    {
        QFETCH(QString, rules);
        QFETCH(QString, expected);
        pugi::xml_document doc;
        loadSite(doc, rules.toUtf8().constData());
        TXMLWebCssStyle sheet;
        sheet.Bind(doc.child("site").child("css"));
        QCOMPARE(sheet.StyleSheetText(), expected);
    }

    void writeAndReadStates()
    {
        pugi::xml_document doc;
        loadSite(doc, "");
        TXMLWebCssStyle sheet;
        sheet.Bind(doc.child("site").child("css"));
        // The raw pointer is taken before the rule is moved into AddRule, which returns index 0.
        // The test then uses it to compare and edit that same rule.
        auto rule = sheet.NewRule();
        TXMLWebCssObject *raw = rule.get();
        raw->SetName(QStringLiteral("Menü"));
        TCssFontInfo hover;
        hover.fontname = QStringLiteral("Liberation Sans");
        hover.size = 14;
        // As the expected XML shows, the low byte of the colour is written as the red part, so
        // 0x0000ff becomes #ff0000.
        hover.color = 0x0000ff; // red
        hover.style = QStringLiteral("UB");
        raw->WriteState(TXMLWebCssObject::StateHover, hover);
        QCOMPARE(sheet.AddRule(std::move(rule)), 0);

        // Added rules live in the site document, in the order the states were made.
        const pugi::xml_node a = doc.child("site").child("css").child("a");
        // A written state's attributes come in the order fontname, fontstyle, fontsize, fontcolor,
        // bgcolor, and an empty background is still written as an empty attribute.
        QCOMPARE(
            xmlOf(a),
            QStringLiteral("<a cssname=\"Menü\"><link/><hover fontname=\"Liberation Sans\" "
                           "fontstyle=\"UB\" fontsize=\"14\" fontcolor=\"#ff0000\" bgcolor=\"\"/>"
                           "<active/><visited/></a>"));
        TXMLWebCssStyle reread;
        reread.Bind(doc.child("site").child("css"));
        QCOMPARE(reread.RuleCount(), 1);
        QCOMPARE(reread.Rules(0)->ReadState(TXMLWebCssObject::StateHover), hover);
        QCOMPARE(reread.Rules(0)->ReadState(TXMLWebCssObject::StateLink), TCssFontInfo());
        // Names are matched without regard to case, including the non-ASCII Ü.
        QVERIFY(reread.RuleByName(QStringLiteral("MENÜ")));
        QVERIFY(reread.Rules(0)->SameAs(*raw));

        // A state element that is missing reads as not set and is not written.
        raw->Node().remove_child("visited");
        raw->WriteState(TXMLWebCssObject::StateVisited, hover);
        QVERIFY(!raw->Node().child("visited"));
        QCOMPARE(raw->ReadState(TXMLWebCssObject::StateVisited), TCssFontInfo());
    }

    void addAndRemoveRules()
    {
        pugi::xml_document doc;
        loadSite(doc, R"(<a cssname="one"/><a cssname="two"/>)");
        TXMLWebCssStyle sheet;
        sheet.Bind(doc.child("site").child("css"));
        QCOMPARE(sheet.RuleCount(), 2);
        auto rule = sheet.NewRule();
        rule->SetName(QStringLiteral("three"));
        // AddRule appends and returns the new index, and RemoveRule returns the index it removed,
        // or -1 for nullptr.
        QCOMPARE(sheet.AddRule(std::move(rule)), 2);
        QCOMPARE(sheet.RemoveRule(sheet.RuleByName(QStringLiteral("TWO"))), 1);
        QCOMPARE(sheet.RemoveRule(nullptr), -1);
        // A rule made by NewRule carries four empty state elements, while rules loaded from the
        // document stay as written.
        QCOMPARE(xmlOf(doc.child("site").child("css")),
                 QStringLiteral("<css><a cssname=\"one\"/><a cssname=\"three\"><link/><hover/>"
                                "<active/><visited/></a></css>"));
        QCOMPARE(sheet.Rules(1)->Name(), QStringLiteral("three"));
        QVERIFY(!sheet.RuleByName(QStringLiteral("two")));
    }

    void assertions()
    {
        // An unbound sheet throws EQuillAssertion on both NewRule and Rules. A bound sheet throws
        // for any index outside 0 to RuleCount minus one.
        TXMLWebCssStyle unbound;
        QVERIFY_THROWS_EXCEPTION(EQuillAssertion, unbound.NewRule());
        QVERIFY_THROWS_EXCEPTION(EQuillAssertion, unbound.Rules(0));
        pugi::xml_document doc;
        loadSite(doc, R"(<a cssname="one"/>)");
        TXMLWebCssStyle sheet;
        sheet.Bind(doc.child("site").child("css"));
        QVERIFY_THROWS_EXCEPTION(EQuillAssertion, sheet.Rules(1));
        QVERIFY_THROWS_EXCEPTION(EQuillAssertion, sheet.Rules(-1));
    }

    void assignReplacesTheCssElementInPlace()
    {
        pugi::xml_document site;
        loadSite(site, R"(<a cssname="old"/>)");
        TXMLWebCssStyle sheet;
        sheet.Bind(site.child("site").child("css"));

        // The style sheet editor works on a detached copy and hands it back.
        pugi::xml_document edited;
        edited.append_copy(site.child("site").child("css"));
        edited.child("css").child("a").attribute("cssname").set_value("new");
        edited.child("css").append_child("a").append_attribute("cssname").set_value("extra");
        TXMLWebCssStyle editor;
        editor.Bind(edited.child("css"));
        // Assign puts the edited css in place of the bound one, which stays the first child of
        // site before the page, and the sheet's rules are read again from it.
        sheet.Assign(editor);

        QCOMPARE(sheet.RuleCount(), 2);
        QCOMPARE(sheet.Rules(0)->Name(), QStringLiteral("new"));
        QCOMPARE(std::string(site.child("site").first_child().name()), std::string("css"));
        QCOMPARE(xmlOf(site.child("site")),
                 QStringLiteral("<site><css><a cssname=\"new\"/><a cssname=\"extra\"/></css>"
                                "<page id=\"p1\"/></site>"));

        TXMLWebCssStyle unbound;
        unbound.Assign(editor); // nothing to replace: ignored
        QCOMPARE(unbound.RuleCount(), 0);
    }

    void importedFontNamesAreCleaned()
    {
        pugi::xml_document site;
        loadSite(site, "");
        pugi::xml_document imported;
        QVERIFY(imported.load_string(
            "<css><a cssname=\"n\"><link fontname=\"Arial;\x7d&lt;/style&gt;\"/></a></css>"));
        TXMLWebCssStyle sheet;
        sheet.Bind(site.child("site").child("css"));
        // Merging strips ; } < > from the imported font name, so "Arial;}</style>" becomes
        // "Arial/style".
        sheet.MergeStyles(imported.child("css"));
        QCOMPARE(sheet.Rules(0)->ReadState(TXMLWebCssObject::StateLink).fontname,
                 QStringLiteral("Arial/style"));
    }

    void mergeStyles_data()
    {
        QTest::addColumn<QString>("siteRules");
        QTest::addColumn<QString>("importedRules");
        QTest::addColumn<QStringList>("names");
        const QString red = QString::fromLatin1(kRed);
        const QString blue = QStringLiteral("<link fontcolor=\"#0000ff\"/>");
        // Names are compared without case, so an imported STYLE1 with the same states matches
        // style1 and nothing is added.
        QTest::newRow("identical rule adds nothing")
            << "<a cssname=\"style1\">" + red + "</a>"
            << "<a cssname=\"STYLE1\">" + red + "</a>" << QStringList {"style1"};
        // The same name with different states gets its trailing number raised by one: style1 gives
        // style2.
        QTest::newRow("different rule gets the next number")
            << "<a cssname=\"style1\">" + red + "</a>"
            << "<a cssname=\"style1\">" + blue + "</a>" << QStringList {"style1", "style2"};
        // When style2 already holds a different rule, the numbering goes on to style3.
        QTest::newRow("next number taken by a different rule")
            << "<a cssname=\"style1\">" + red + "</a><a cssname=\"style2\"/>"
            << "<a cssname=\"style1\">" + blue + "</a>"
            << QStringList {"style1", "style2", "style3"};
        // An imported style1 whose states equal the existing style2 is not added.
        QTest::newRow("renamed rule equal to the numbered one adds nothing")
            << "<a cssname=\"style1\">" + red + "</a><a cssname=\"style2\">" + blue + "</a>"
            << "<a cssname=\"style1\">" + blue + "</a>" << QStringList {"style1", "style2"};
        // Clashes are also checked against rules added earlier in the same import. A name with no
        // trailing number gets 1, so the second nav becomes nav1.
        QTest::newRow("new names are added, clashes inside the import too")
            << ""
            << "<a cssname=\"nav\">" + red + "</a><a cssname=\"nav\">" + blue + "</a>"
            << QStringList {"nav", "nav1"};
    }
    void mergeStyles()
    {
        QFETCH(QString, siteRules);
        QFETCH(QString, importedRules);
        QFETCH(QStringList, names);
        pugi::xml_document site;
        loadSite(site, siteRules.toUtf8().constData());
        pugi::xml_document imported;
        QVERIFY(imported.load_string(("<css>" + importedRules + "</css>").toUtf8().constData()));
        TXMLWebCssStyle sheet;
        sheet.Bind(site.child("site").child("css"));
        sheet.MergeStyles(imported.child("css"));

        QStringList actual;
        // Names are read from the site document in element order, so the check covers both the
        // names and where the merged rules were placed.
        for (pugi::xml_node a : site.child("site").child("css").children("a"))
            actual << QString::fromUtf8(a.attribute("cssname").value());
        QCOMPARE(actual, names);
        QCOMPARE(sheet.RuleCount(), int(names.size()));
        // The import is copied, never moved out of its document.
        QCOMPARE(int(std::distance(imported.child("css").children("a").begin(),
                                   imported.child("css").children("a").end())),
                 int(importedRules.count("<a ")));
    }
};

QTEST_GUILESS_MAIN(TestCss)
#include "tst_css.moc"
