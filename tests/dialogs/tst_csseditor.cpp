// The link style sheet editor: its name rules, import and the isolation of its working copy
// from the site's sheet until OK.
#include "CssEditorRules.h"
#include "dwWebSite.h"
#include "gwFolders.h"
#include "wCssEditor.h"

#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A site whose sheet has the named rules; the first rule's link state uses Verdana.
void MakeSite(TXMLWebSite &site, const QStringList &names)
{
    // Each listed name becomes one rule, added in list order, so RuleNames later lists them in
    // that order; only the link state of each rule is written, and linkStateKeepsItsFont reads
    // these values back.
    site.NewSite();
    for (const QString &name : names) {
        // NewRule hands back a rule that is not yet on the sheet; it joins only through AddRule
        // below, after its name and state are set.
        auto rule = site.StyleSheet().NewRule();
        rule->SetName(name);
        TCssFontInfo link;
        link.fontname = QStringLiteral("Verdana");
        link.size = 14;
        link.color = 0x0000FF;
        link.style = QStringLiteral("U");
        rule->WriteState(TXMLWebCssObject::StateLink, link);
        site.StyleSheet().AddRule(std::move(rule));
    }
}

// Prints the sheet's XML node in pugixml's raw format, with no indentation or line breaks, so two
// prints of an unchanged sheet give equal strings and any edit shows as a difference.
QString SheetXml(const TXMLWebCssStyle &sheet)
{
    std::ostringstream out;
    sheet.Node().print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

} // namespace

// Covers TCssSheetEditor, which holds the rules without a window, and the TfrmCssEditor and
// TfrmCssEditorItem windows; each test builds its own site, so no sheet is shared between tests.
class TestCssEditor : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The home folder is pointed into the temporary directory before ResetFolders runs, so the
        // folder lookups that follow see the new variable.
        qputenv("QUILLMARK_HOME", m_dir.filePath("home").toUtf8());
        ResetFolders();
    }

    void rename_data()
    {
        // Each row renames the rule at "row" of a sheet holding style1 and News; a refused name
        // must leave the names exactly as they were.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message"); // its first words; empty: accepted
        QTest::addColumn<QStringList>("after");
        const QStringList both {"style1", "News"};
        QTest::newRow("free name") << 0 << "menu"
                                   << "" << QStringList {"menu", "News"};
        QTest::newRow("blank") << 0 << "  "
                               << "The style name should not be empty." << both;
        // Names are compared without regard to case: "NEWS" clashes with the existing "News".
        QTest::newRow("other rule, other case")
            << 0 << "NEWS"
            << "The name you specified is already in use." << both;
        // Even the rule's own name in another case counts as in use, so a change of case alone is
        // refused.
        QTest::newRow("own name, other case")
            << 1 << "news"
            << "The name you specified is already in use." << both;
        // Spaces, braces and a leading digit each make the name unusable and produce the same
        // message.
        QTest::newRow("not a class name") << 0 << "a b{}"
                                          << "A style name may hold" << both;
        QTest::newRow("starts with a digit") << 0 << "1st"
                                             << "A style name may hold" << both;
    }
    void rename()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(QString, message);
        TXMLWebSite site;
        MakeSite(site, {"style1", "News"});
        TCssSheetEditor editor;
        editor.SetSheet(site.StyleSheet().Node());
        // Rename returns the text of the message it would show, or an empty string when the name
        // is taken; startsWith lets the row give only the message's first words, and QVERIFY2
        // prints the full text on failure.
        const QString shown = editor.Rename(row, name);
        QVERIFY2(message.isEmpty() ? shown.isEmpty() : shown.startsWith(message),
                 qPrintable(shown));
        QTEST(editor.RuleNames(), "after");
    }

    // "&Add" proposes style3 on a sheet of two; the rule joins only when added.
    void addNumbersAfterTheCount()
    {
        TXMLWebSite site;
        MakeSite(site, {"a", "b"});
        TCssSheetEditor editor;
        editor.SetSheet(site.StyleSheet().Node());
        // The proposed name is "style" followed by the rule count plus one: two rules give style3.
        auto rule = editor.NewRule();
        QCOMPARE(rule->Name(), QStringLiteral("style3"));
        QCOMPARE(editor.RuleNames().size(), 2);
        editor.AddRule(std::move(rule));
        QCOMPARE(editor.RuleNames(), (QStringList {"a", "b", "style3"}));
    }

    void import_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("after");
        const QByteArray rule1 = "<a cssname=\"style1\"><link/><hover/><active/><visited/></a>";
        // The imported style1 clashes with the sheet's own style1 and becomes style2, while menu
        // is free and kept; imported rules follow the existing ones.
        QTest::newRow("clashing name is numbered")
            << "<site><css>" + rule1 + "<a cssname=\"menu\"/></css></site>"
            << QStringList {"style1", "style2", "menu"};
        // Each character a style name may not hold becomes an underscore: "x}body{color:red" gives
        // "x_body_color_red".
        QTest::newRow("unusable name is made usable")
            << QByteArray("<site><css><a cssname=\"x}body{color:red\"/></css></site>")
            << QStringList {"style1", "x_body_color_red"};
        // A file with no css element, or one that is not well-formed XML, imports nothing and
        // leaves the sheet as it was.
        QTest::newRow("no sheet") << QByteArray("<site/>") << QStringList {"style1"};
        QTest::newRow("not XML") << QByteArray("<site><css>") << QStringList {"style1"};
    }
    void import()
    {
        QFETCH(QByteArray, file);
        const QString path = m_dir.filePath("other.wss");
        QFile f(path);
        // Every data row writes to the same path; Truncate keeps a shorter file from keeping the
        // tail of the previous row's content.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(file);
        f.close();
        TXMLWebSite site;
        MakeSite(site, {"style1"});
        TCssSheetEditor editor;
        editor.SetSheet(site.StyleSheet().Node());
        editor.ImportFrom(path);
        QTEST(editor.RuleNames(), "after");
    }

    // Whatever happens in the dialog, the site's sheet changes only when the caller takes the
    // working copy; taking it gives the edited rules.
    void cancelLeavesTheSiteAlone()
    {
        TXMLWebSite site;
        MakeSite(site, {"style1", "News"});
        const QString before = SheetXml(site.StyleSheet());
        {
            // The enclosing block ends this dialog's lifetime before the site's sheet is compared,
            // so the comparison also covers whatever happens when the dialog is destroyed.
            TfrmCssEditor dialog;
            dialog.SetSheet(site.StyleSheet().Node());
            QCOMPARE(dialog.List()->count(), 2);
            // Row 0 is current on opening, so RemoveStyle removes style1 and News moves up to row
            // 0, which the item edit then renames.
            QCOMPARE(dialog.List()->currentRow(), 0);
            dialog.RemoveStyle();
            dialog.List()->item(0)->setText(QStringLiteral("renamed"));
            QCOMPARE(dialog.Rules().RuleNames(), QStringList {"renamed"});
        }
        QCOMPARE(SheetXml(site.StyleSheet()), before);

        TfrmCssEditor dialog;
        dialog.SetSheet(site.StyleSheet().Node());
        // Editing an item's text is a rename under the same name rules; the clash with style1
        // sends the item's text back to the old name.
        dialog.List()->item(1)->setText(QStringLiteral("style1")); // refused, keeps "News"
        QCOMPARE(dialog.List()->item(1)->text(), QStringLiteral("News"));
        dialog.List()->item(1)->setText(QStringLiteral("footer"));
        // Assign is the step that brings the dialog's working copy into the site; the checks after
        // it see the edited name in both the rule list and the generated sheet text.
        site.StyleSheet().Assign(dialog.Sheet());
        QCOMPARE(site.StyleSheet().RuleCount(), 2);
        QCOMPARE(site.StyleSheet().Rules(1)->Name(), QStringLiteral("footer"));
        QVERIFY(site.StyleSheet().StyleSheetText().contains("footer"));
    }

    // The "Link" tab shows no font or size, yet an edit of the other tabs keeps them.
    void linkStateKeepsItsFont()
    {
        TXMLWebSite site;
        MakeSite(site, {"style1"});
        TXMLWebCssObject *rule = site.StyleSheet().Rules(0);
        // With true passed in, the window is titled "Edit Style".
        TfrmCssEditorItem item(true);
        QCOMPARE(item.windowTitle(), QStringLiteral("Edit Style"));
        item.LoadRule(*rule);
        // State index 1 read through the dialog must equal the same state read straight from the
        // rule after LoadRule.
        TCssFontInfo hover = item.StateEditor(1)->Read();
        QCOMPARE(hover, rule->ReadState(1));
        item.WriteRule(*rule);
        // Index 0 is the link state MakeSite wrote through StateLink; after WriteRule its font,
        // size, style and colour must still be the ones MakeSite set.
        const TCssFontInfo link = rule->ReadState(0);
        QCOMPARE(link.fontname, QStringLiteral("Verdana"));
        QCOMPARE(link.size, 14);
        QCOMPARE(link.style, QStringLiteral("U"));
        QCOMPARE(link.color, TColor(0x0000FF));
    }
};

QTEST_MAIN(TestCssEditor)
#include "tst_csseditor.moc"
