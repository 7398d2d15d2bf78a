// The rules of the element, page, fill and link dialogs, without windows.
#include "ComponentPropertyRules.h"
#include "FillEffectRules.h"
#include "HyperlinkRules.h"
#include "NameValueList.h"
#include "PagePropertyRules.h"
#include "cwMruManager.h"
#include "dwWebSite.h"
#include "gwFolders.h"
#include "gwPagePassword.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// name=value pairs, ";"-separated, for table rows.
TNameValueList Pairs(const QString &text)
{
    // An empty string gives an empty list; splitting it would give one pair with an empty name.
    TNameValueList list;
    if (text.isEmpty())
        return list;
    for (const QString &item : text.split(QLatin1Char(';'))) {
        // Each item is split at its first '|': "a|1" gives name "a" and value "1", and "flag|"
        // gives an empty value.
        const qsizetype eq = item.indexOf(QLatin1Char('|'));
        list.append({item.left(eq), item.mid(eq + 1)});
    }
    return list;
}
} // namespace

// Tests the rule classes behind the dialogs without windows: Load reads an element or page into a
// values struct, the test changes fields as a user would, and Write puts them back, so most checks
// follow one Load, change, Write path.
class TestPropertyRules : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Shared by all tests: the index page takes elements, and the about page holds the bookmark
    // "top" that the link tests look for.
    TXMLWebSite m_site;
    TXMLWebPage *m_index = nullptr;
    TXMLWebPage *m_about = nullptr;

    TXMLWebPage *addPage(const QString &name)
    {
        // Pages are added in order, and ChoosePage(1) reaching about shows the list keeps that
        // order: index at 0, about at 1.
        auto page = m_site.NewPage();
        page->SetName(name);
        return m_site.Pages(m_site.AddPage(std::move(page)));
    }
    TXMLWebComponent *add(TXMLWebPage *page, int kind)
    {
        auto c = page->NewComponent(kind);
        c->SetId(page->NewComponentId(kind));
        return page->Components(page->AddComponent(std::move(c)));
    }
    QString file(const QString &name)
    {
        // Writes a one-byte file and returns its path whether or not the write worked.
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("x");
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // QUILLMARK_HOME is set before ResetFolders so the folders are looked up in the temporary
        // directory.
        qputenv("QUILLMARK_HOME", m_dir.filePath("home").toUtf8());
        ResetFolders();
        m_site.NewSite();
        m_index = addPage(QStringLiteral("index"));
        m_about = addPage(QStringLiteral("about"));
        TXMLWebComponent *mark = add(m_about, ctBookmark);
        mark->SetAttr("bookname", "top");
    }

    // ---- Name/value lists ----------------------------------------------------------------

    void nameValueRead_data()
    {
        // In "pairs", items are ';'-separated and each splits at '|' into name and value, as Pairs
        // reads them.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pairs");
        // Repeated names keep every value, in order.
        QTest::newRow("repeated names keep every value") << "a=1\r\nb=2\r\na=3"
                                                         << "a|1;b|2;a|3";
        // Empty lines and lines starting with ';' are skipped.
        QTest::newRow("blank and comment lines skipped") << "\r\n;note\r\nx=y\r\n\r\n"
                                                         << "x|y";
        // Only the first '=' separates name from value; later ones belong to the value.
        QTest::newRow("name ends at the first =") << "url=a=b&c=d"
                                                  << "url|a=b&c=d";
        // A bare LF ends a line as CRLF does.
        QTest::newRow("bare LF lines") << "p=1\nq=2"
                                       << "p|1;q|2";
        // A line with no '=' is a name with an empty value.
        QTest::newRow("no = is a name with no value") << "flag"
                                                      << "flag|";
    }
    void nameValueRead()
    {
        QFETCH(QString, text);
        QFETCH(QString, pairs);
        QCOMPARE(ReadNameValueList(text), Pairs(pairs));
    }

    void nameValueRoundTrip_data()
    {
        QTest::addColumn<QString>("pairs");
        QTest::newRow("equals, commas, quotes") << "FlashVars|a=1,b=\"two\";src|'x',y;q|\"\"";
        QTest::newRow("same name twice") << "movie|a.swf;movie|b.swf";
        QTest::newRow("empty value") << "autostart|";
    }
    void nameValueRoundTrip()
    {
        QFETCH(QString, pairs);
        const TNameValueList list = Pairs(pairs);
        // Writing and then reading must give the same list, even when values hold '=', commas or
        // quotes, or a name repeats.
        QCOMPARE(ReadNameValueList(WriteNameValueList(list)), list);
    }

    void nameValueNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "quality" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("holds =") << "a=b" << false;
        QTest::newRow("comment start") << ";x" << false;
        QTest::newRow("line break") << "a\nb" << false;
    }
    void nameValueNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        // CheckNameValueName returns a message, empty when the name is accepted; each refused name
        // would read back differently: '=' moves the split, a leading ';' reads as a comment, and
        // a line break splits the pair.
        QCOMPARE(CheckNameValueName(name).isEmpty(), accepted);
    }

    // ---- Hyperlink -----------------------------------------------------------------------

    void linkRoundTrip()
    {
        // New rules start on a page link with no page chosen, index −1.
        THyperlinkRules rules(&m_site, nullptr);
        QCOMPARE(rules.Kind(), int(lkPage));
        QCOMPARE(rules.PageIndex(), -1);
        const QString link = MakePageLink(m_about->Id(), QStringLiteral("top"));
        rules.SetLink(link);
        QCOMPARE(rules.Kind(), int(lkPage));
        // PageIndex points into PageNames, so the link's id resolves to "about".
        QCOMPARE(rules.PageNames().value(rules.PageIndex()), QStringLiteral("about"));
        QCOMPARE(rules.PageBookmark(), QStringLiteral("top"));
        QCOMPARE(rules.GetLink(), link);

        THyperlinkRules gone(&m_site, nullptr);
        // An id no page has still gives a page link, but with no page chosen, and GetLink returns
        // an empty string.
        gone.SetLink(QStringLiteral("page://nosuchid"));
        QCOMPARE(gone.Kind(), int(lkPage));
        QCOMPARE(gone.PageIndex(), -1);
        QCOMPARE(gone.GetLink(), QString());

        THyperlinkRules choose(&m_site, nullptr);
        // ChoosePage picks by list position; about's bookmark list starts with an empty entry for
        // no bookmark, and the link made carries no bookmark.
        choose.ChoosePage(1);
        QCOMPARE(choose.PageBookmarks(), (QStringList {QString(), QStringLiteral("top")}));
        QCOMPARE(choose.GetLink(), MakePageLink(m_about->Id()));

        THyperlinkRules download(&m_site, nullptr);
        download.SetLink(QStringLiteral("download://home/u/a b.zip"));
        QCOMPARE(download.Kind(), int(lkDownload));
        QCOMPARE(download.Path(), QStringLiteral("/home/u/a b.zip"));
        QCOMPARE(download.GetLink(), QStringLiteral("download://home/u/a b.zip"));
        download.SetPath(QString());
        QCOMPARE(download.GetLink(), QString());
    }

    // The page list keeps the ids behind its entries: pages that share a name, or have none,
    // are told apart.
    void linkPageIds_data()
    {
        QTest::addColumn<int>("page"); // index of the linked page in the list below, -1: gone
        QTest::newRow("second of two with one name") << 2;
        QTest::newRow("first of two with one name") << 1;
        QTest::newRow("empty name") << 3;
        QTest::newRow("gone, beside a page without a name") << -1;
    }
    void linkPageIds()
    {
        QFETCH(int, page);
        TXMLWebSite site;
        site.NewSite();
        // Pages are built in the order index, twin, twin and one with no name, so positions 1 and
        // 2 share a name and 3 has none.
        for (const char *name : {"index", "twin", "twin", ""}) {
            auto p = site.NewPage();
            p->SetName(QString::fromLatin1(name));
            site.AddPage(std::move(p));
        }
        // "gone" is an id no page has.
        const QString id = page < 0 ? QStringLiteral("gone") : site.PageByIndex(page)->Id();
        THyperlinkRules rules(&site, nullptr);
        rules.SetLink(MakePageLink(id, QStringLiteral("top")));
        // The page is found by id, not by name, so each twin resolves to its own position.
        QCOMPARE(rules.PageIndex(), page);
        QCOMPARE(rules.GetLink(), page < 0 ? QString() : MakePageLink(id, QStringLiteral("top")));
        // A page that is gone cannot be chosen, so the test stops here.
        if (page < 0)
            return;
        THyperlinkRules chosen(&site, nullptr);
        chosen.ChoosePage(page);
        QCOMPARE(chosen.GetLink(), MakePageLink(id));
    }

    void linkKindChange_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("bookmarkEnabled");
        QTest::addColumn<bool>("targetEnabled");
        // An empty address takes the new kind's prefix.
        QTest::newRow("empty to mail") << "" << 3 << "mailto:" << false << false;
        QTest::newRow("empty to web") << "" << 2 << "http://" << true << true;
        // A known prefix is swapped for the new kind's; the rest of the address stays.
        QTest::newRow("http to ftp") << "http://a.org/x" << 4 << "ftp://a.org/x" << false << false;
        // Prefixes are matched without regard to case: "MAILTO:" is recognised and replaced.
        QTest::newRow("mailto to http")
            << "MAILTO:me@a.org" << 2 << "http://me@a.org" << true << true;
        // An address with no known prefix is left as typed.
        QTest::newRow("no prefix kept") << "www.a.org" << 4 << "www.a.org" << false << false;
        // The bookmark and target boxes are enabled for kinds 2 and 0 and disabled for 3 and 4.
        QTest::newRow("blank empties") << "http://a.org" << 0 << "" << true << true;
    }
    void linkKindChange()
    {
        QFETCH(QString, address);
        QFETCH(int, kind);
        QFETCH(QString, result);
        QFETCH(bool, bookmarkEnabled);
        QFETCH(bool, targetEnabled);
        THyperlinkRules rules(&m_site, nullptr);
        // The address is set while the kind is web, so the switch that follows is what converts
        // it.
        rules.ChooseKind(2);
        rules.SetAddress(address);
        rules.ChooseKind(kind);
        QCOMPARE(rules.Address(), result);
        QCOMPARE(rules.WebBookmarkEnabled(), bookmarkEnabled);
        QCOMPARE(rules.TargetEnabled(), targetEnabled);
        // For kind 0 only the empty address is checked, not GetLink.
        if (kind != 0)
            QCOMPARE(rules.GetLink(), result);
    }

    void linkBookmarkMerge_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("bookmark");
        QTest::addColumn<QString>("result");
        QTest::newRow("appended") << "http://a.org/p"
                                  << "sec"
                                  << "http://a.org/p#sec";
        // Everything from the first '#' on is replaced, so "#old#x" goes as a whole.
        QTest::newRow("replaced") << "http://a.org/p#old#x"
                                  << "new"
                                  << "http://a.org/p#new";
        // An empty bookmark drops the '#' as well.
        QTest::newRow("cleared") << "http://a.org/p#old"
                                 << ""
                                 << "http://a.org/p";
    }
    void linkBookmarkMerge()
    {
        QFETCH(QString, address);
        QFETCH(QString, bookmark);
        QFETCH(QString, result);
        THyperlinkRules rules(&m_site, nullptr);
        rules.ChooseKind(lkHttp);
        rules.SetAddress(address);
        rules.SetWebBookmark(bookmark);
        QCOMPARE(rules.Address(), result);
    }

    void linkSetLinkDoesNotRewrite()
    {
        // Opening on a stored link never rewrites its address.
        THyperlinkRules rules(&m_site, nullptr);
        // A stored mail link keeps its address and kind, and the target box is disabled for it.
        rules.SetLink(QStringLiteral("mailto:me@a.org"));
        QCOMPARE(rules.Kind(), int(lkMailto));
        QCOMPARE(rules.Address(), QStringLiteral("mailto:me@a.org"));
        QVERIFY(!rules.TargetEnabled());
        // The bookmark is read from the stored address's fragment, and the address itself is left
        // as it was.
        rules.SetLink(QStringLiteral("http://a.org/#here"));
        QCOMPARE(rules.Address(), QStringLiteral("http://a.org/#here"));
        QCOMPARE(rules.WebBookmark(), QStringLiteral("here"));
    }

    void linkRecentOnClose()
    {
        // The recent list holds up to 20 addresses, newest at entry 0.
        TMRUManager recent(20);
        recent.AddEntry(QStringLiteral("http://old.org"));
        THyperlinkRules web(&m_site, &recent);
        // The rules offer the recent list's entries for the address box.
        QCOMPARE(web.RecentAddresses(), QStringList {QStringLiteral("http://old.org")});
        web.ChooseKind(lkHttp);
        web.SetAddress(QStringLiteral("http://new.org"));
        web.Close(&recent); // Cancel as well as OK
        // The web address set last becomes entry 0.
        QCOMPARE(recent.Entry(0), QStringLiteral("http://new.org"));

        THyperlinkRules page(&m_site, &recent);
        page.ChoosePage(0);
        // Closing on a page link adds nothing: the list still holds only the old and new
        // addresses.
        page.Close(&recent);
        QCOMPARE(recent.EntryCount(), 2);
    }

    void linkStyles()
    {
        THyperlinkRules none(&m_site, nullptr);
        // On a sheet with no rules the style list holds one empty entry and no style is chosen.
        QCOMPARE(none.StyleEntries(), QStringList {QString()});
        QCOMPARE(none.GetStyleName(), QString());

        TXMLWebSite site;
        site.NewSite();
        for (const char *name : {"plain", "Bold"}) {
            auto rule = site.StyleSheet().NewRule();
            rule->SetName(QString::fromLatin1(name));
            site.StyleSheet().AddRule(std::move(rule));
        }
        THyperlinkRules rules(&site, nullptr);
        QCOMPARE(rules.GetStyleName(), QStringLiteral("plain")); // the first rule by default
        rules.SetStyleName(QStringLiteral("bold"));
        // SetStyleName matches without regard to case and gives back the rule's own spelling; a
        // name no rule has chooses none.
        QCOMPARE(rules.GetStyleName(), QStringLiteral("Bold"));
        rules.SetStyleName(QStringLiteral("missing"));
        QCOMPARE(rules.GetStyleName(), QString());
        rules.SetStyleName(QStringLiteral("plain"));
        rules.ShowStylePart(false);
        // With the style part hidden no style is given, even though "plain" was chosen.
        QCOMPARE(rules.GetStyleName(), QString());
    }

    // ---- Element properties --------------------------------------------------------------

    void propertiesTabs_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("tabs");
        QTest::addColumn<int>("front");
        // Each row lists the tabs shown for an element kind and the one in front when the dialog
        // opens.
        QTest::newRow("text") << int(ctText)
                              << QList<int> {ptGeneral, ptColorsBorders, ptConvertToImage}
                              << int(ptGeneral);
        QTest::newRow("image") << int(ctImage) << QList<int> {ptGeneral, ptColorsBorders, ptImage}
                               << int(ptImage);
        QTest::newRow("nav") << int(ctNav) << QList<int> {ptGeneral} << int(ptGeneral);
        QTest::newRow("iFrame") << int(ctIFrame) << QList<int> {ptGeneral} << int(ptGeneral);
        QTest::newRow("embed") << int(ctEmbed) << QList<int> {ptGeneral, ptPlugIn, ptParameters}
                               << int(ptPlugIn);
        QTest::newRow("hr") << int(ctHr) << QList<int> {ptGeneral, ptHorizontalRule}
                            << int(ptHorizontalRule);
    }
    void propertiesTabs()
    {
        QFETCH(int, kind);
        QFETCH(QList<int>, tabs);
        QFETCH(int, front);
        TXMLWebComponent *e = add(m_index, kind);
        const TComponentPropertyValues v = TComponentPropertyRules::Load(*e, m_index);
        QList<int> shown;
        // Collects the indices of the shown tabs in tab order, for comparison with the row's list.
        for (int t = 0; t < ptTabCount; ++t)
            if (v.shown[t])
                shown << t;
        QCOMPARE(shown, tabs);
        QCOMPARE(int(v.front), front);
        // HasDialog is false for the page body and for the kind number 22.
        QVERIFY(!TComponentPropertyRules::HasDialog(ctBody));
        QVERIFY(!TComponentPropertyRules::HasDialog(22));
    }

    void imageBorderInnerSize_data()
    {
        // Expected inner sizes are the outer 100 by 80 less twice the border: 5 gives 90 by 70,
        // and no stored width uses 3, giving 94 by 74.
        QTest::addColumn<int>("stored"); // borderwidth, 0: none stored (the dialog shows 3)
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::newRow("stored width") << 5 << "90"
                                      << "70";
        QTest::newRow("no stored width") << 0 << "94"
                                         << "74";
    }
    void imageBorderInnerSize()
    {
        QFETCH(int, stored);
        TXMLWebComponent *e = add(m_index, ctImage);
        e->SetInt("width", 100);
        e->SetInt("height", 80);
        e->SetInt("borderstyle", 1);
        if (stored != 0)
            e->SetInt("borderwidth", stored);
        TComponentPropertyValues v = TComponentPropertyRules::Load(*e, m_index);
        QTEST(v.width, "width");
        QTEST(v.height, "height");
        // Write adds the border back, so the outer size is unchanged.
        TComponentPropertyRules::Write(v, *e);
        QCOMPARE(e->Width(), 100);
        QCOMPARE(e->Height(), 80);
        // Without a border the typed size is the element's size.
        v.borderStyle = 0;
        TComponentPropertyRules::Write(v, *e);
        // Traced: 100 − 2 × 5 = 90 with a stored width, 100 − 2 × 3 = 94 without.
        QCOMPARE(e->Width(), 100 - 2 * (stored != 0 ? stored : 3));
    }

    void imageFileRules()
    {
        const QString pic = file(QStringLiteral("Pic.gif"));
        TXMLWebComponent *e = add(m_index, ctImage);
        e->SetAttr("src", pic);
        e->SetInt("originwidth", 7);
        TComponentPropertyValues v = TComponentPropertyRules::Load(*e, m_index);
        // A path that names no file and no web address is ignored.
        v.file = m_dir.filePath(QStringLiteral("none.gif"));
        TComponentPropertyRules::Write(v, *e);
        QCOMPARE(e->GetAttr("src"), pic);
        // A web address is taken even with an upper-case scheme, and also becomes the preview
        // file.
        v.file = QStringLiteral("HTTP://a.org/b.gif");
        TComponentPropertyRules::Write(v, *e);
        QCOMPARE(e->GetAttr("src"), v.file);
        QCOMPARE(e->GetAttr("previewfile"), v.file);
        // Another file whose name differs only in case is another file here.
        const QString other = file(QStringLiteral("pic.gif"));
        e->SetAttr("src", pic);
        v.file = other;
        v.chosenWidth = 30;
        v.chosenHeight = 20;
        // The new name differs from the stored one only in case, and the element takes it, storing
        // the chosen size as its original size.
        TComponentPropertyRules::Write(v, *e);
        QCOMPARE(e->GetAttr("src"), other);
        QCOMPARE(e->GetInt("originwidth"), 30);
        QCOMPARE(e->GetInt("originheight"), 20);
    }

    void exportNameCleaned_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("message");
        // CheckValues cleans exportName in place and returns a message only when it had to change
        // it.
        QTest::newRow("clean") << "logo.gif"
                               << "logo.gif" << false;
        // The expected name is whatever CleanFileName makes of the path; the test also requires
        // that it holds no '/'.
        QTest::newRow("path") << "../../etc/x.gif" << CleanFileName("../../etc/x.gif") << true;
        QTest::newRow("colon") << "a:b.gif"
                               << "a_b.gif" << true;
    }
    void exportNameCleaned()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, message);
        TXMLWebComponent *e = add(m_index, ctImage);
        TComponentPropertyValues v = TComponentPropertyRules::Load(*e, m_index);
        v.exportChecked = true;
        v.exportName = typed;
        QCOMPARE(!TComponentPropertyRules::CheckValues(v).isEmpty(), message);
        QCOMPARE(v.exportName, stored);
        QVERIFY(!v.exportName.contains(QLatin1Char('/')));
        TComponentPropertyRules::Write(v, *e);
        QCOMPARE(e->GetAttr("filename"), stored);
        // An exported name also sets changefilename to "1".
        QCOMPARE(e->GetAttr("changefilename"), QStringLiteral("1"));
    }

    void marqueeDefaults()
    {
        TXMLWebComponent *e = add(m_index, ctMarquee);
        e->SetAttr("behavior", "alternate");
        e->SetAttr("direction", "Up");
        e->SetInt("scrolldelay", 200);
        TComponentPropertyValues v = TComponentPropertyRules::Load(*e, m_index);
        // "alternate" reads as behaviour 1 and "Up" as direction 2; with nothing stored, the
        // scroll amount is 6 and the loop count −1.
        QCOMPARE(v.behavior, 1);
        QCOMPARE(v.direction, 2);
        QCOMPARE(v.scrollDelay, 200);
        QCOMPARE(v.scrollAmount, 6);
        QCOMPARE(v.loopCount, -1);
        v.behavior = 0;
        v.direction = 0;
        v.scrollDelay = 85;
        TComponentPropertyRules::Write(v, *e);
        // Behaviour 0, direction 0, delay 85, amount 6 and loop −1 write nothing, so these
        // attributes end up empty.
        for (const char *name : {"behavior", "direction", "scrolldelay", "scrollamount", "loop"})
            QCOMPARE(e->GetAttr(name), QString());
        v.loopCount = 3;
        v.direction = 3;
        TComponentPropertyRules::Write(v, *e);
        QCOMPARE(e->GetAttr("loop"), QStringLiteral("3"));
        // Direction 3 writes "Down".
        QCOMPARE(e->GetAttr("direction"), QStringLiteral("Down"));
    }

    void ruleSizeAndImage()
    {
        TXMLWebComponent *e = add(m_index, ctHr);
        TComponentPropertyValues v = TComponentPropertyRules::Load(*e, m_index);
        // A new rule starts with size 2 and shading on.
        QCOMPARE(v.hrSize, 2);
        QVERIFY(v.shading);
        v.hrSize = 4;
        v.shading = false;
        v.usingImage = true;
        v.file = QStringLiteral("/r/bar.gif");
        TComponentPropertyRules::Write(v, *e);
        // After this write the element is 19 high, noshade is "true" because shading is off, and
        // the picture path is also the preview.
        QCOMPARE(e->Height(), 19);
        QCOMPARE(e->GetAttr("noshade"), QStringLiteral("true"));
        QCOMPARE(e->GetAttr("previewfile"), v.file);
        v = TComponentPropertyRules::Load(*e, m_index);
        // Loading again sees the picture setting, so it survives a round trip.
        QVERIFY(v.usingImage);
        v.usingImage = false;
        TComponentPropertyRules::Write(v, *e);
        QCOMPARE(e->GetAttr("usimage"), QStringLiteral("0"));
        // Turning the picture off writes usimage "0" and removes src.
        QCOMPARE(e->GetAttr("src"), QString());
    }

    void shapeFills()
    {
        // A rounded rectangle keeps its solid colour in fromcolor.
        TXMLWebComponent *round = add(m_index, ctRoundRect);
        round->SetAttr("fromcolor", "#102030");
        round->SetAttr("bgcolor", "#ffffff");
        TComponentPropertyValues v = TComponentPropertyRules::Load(*round, m_index);
        // A rounded rectangle reads its fill from fromcolor even when bgcolor is set; the radius
        // defaults to 20.
        QCOMPARE(v.fillColour, HtmlToColor(QStringLiteral("#102030")));
        QCOMPARE(v.radius, 20);
        v.fillColour = RGBColor(0xaa, 0xbb, 0xcc);
        v.radius = 9;
        TComponentPropertyRules::Write(v, *round);
        // Writing stores the fill in fromcolor as lower-case hex and clears bgcolor.
        QCOMPARE(round->GetAttr("fromcolor"), QStringLiteral("#aabbcc"));
        QCOMPARE(round->GetAttr("bgcolor"), QString());
        QCOMPARE(round->GetInt("radius"), 9);

        // A rectangle with a gradient: no border style, the outline choice stays.
        TXMLWebComponent *rect = add(m_index, ctShape);
        v = TComponentPropertyRules::Load(*rect, m_index);
        // A new shape starts with border width 1.
        QCOMPARE(v.borderWidth, 1);
        v.outline = true;
        v.fillStyle = 7;
        v.fromColour = RGBColor(255, 0, 0);
        TComponentPropertyRules::Write(v, *rect);
        // With a gradient the border style is cleared, and the outline choice is kept in spborder.
        QCOMPARE(rect->GetInt("borderstyle"), 0);
        QCOMPARE(rect->GetAttr("spborder"), QStringLiteral("1"));
        QCOMPARE(rect->GetInt("fillstyle"), 7);
        QCOMPARE(rect->GetAttr("fromcolor"), QStringLiteral("#ff0000"));
        v.fillStyle = 0;
        TComponentPropertyRules::Write(v, *rect);
        // Back at fill style 0 the border style returns to 1.
        QCOMPARE(rect->GetInt("borderstyle"), 1);
    }

    void formFields()
    {
        TXMLWebComponent *form = add(m_index, ctForm);
        form->SetInt("formtype", 1);
        form->SetAttr("formname", "contact");
        TXMLWebComponent *menu = add(m_index, ctForm);
        menu->SetInt("formtype", 9);
        menu->SetAttr("options", "Red=1\r\nRed=2");
        TComponentPropertyValues v = TComponentPropertyRules::Load(*menu, m_index);
        // Both "Red" options are kept, each with its own value.
        QCOMPARE(v.options.size(), 2);
        QCOMPARE(v.options.at(1).value, QStringLiteral("2"));
        int at = -1;
        // pageForms pairs each form's id with its name; the test does not assume their order and
        // finds the form by id.
        for (int i = 0; i < v.pageForms.size(); ++i)
            if (v.pageForms.at(i).first == form->Id())
                at = i;
        QVERIFY(at >= 0);
        QCOMPARE(v.pageForms.at(at).second, QStringLiteral("contact"));
        // belongsTo is an index into pageForms and is written as that form's id in parentform.
        v.belongsTo = at;
        v.options.append({QStringLiteral("a=b"), QStringLiteral("c,\"d\"")});
        TComponentPropertyRules::Write(v, *menu);
        QCOMPARE(menu->GetAttr("parentform"), form->Id());
        // The added option follows the others after a CRLF, with name and value joined by '='.
        QCOMPARE(menu->GetAttr("options"), QStringLiteral("Red=1\r\nRed=2\r\na=b=c,\"d\""));

        TXMLWebComponent *area = add(m_index, ctForm);
        area->SetInt("formtype", 4);
        v = TComponentPropertyRules::Load(*area, m_index);
        v.formValue = QStringLiteral("one\ntwo");
        TComponentPropertyRules::Write(v, *area);
        // Line breaks in the value are stored as CRLF.
        QCOMPARE(area->GetAttr("formvalue"), QStringLiteral("one\r\ntwo"));
    }

    void embedParameters()
    {
        TXMLWebComponent *e = add(m_index, ctEmbed);
        e->SetInt("embedtype", 3);
        e->SetAttr("customparams", "volume=10\r\nvolume=20");
        TComponentPropertyValues v = TComponentPropertyRules::Load(*e, m_index);
        QCOMPARE(v.params.size(), 2); // both rows, each with its own value
        // For this embed type the controls option is offered and starts ticked.
        QVERIFY(v.showControlsShown);
        QVERIFY(v.showControls);
        v.showControls = false;
        TComponentPropertyRules::Write(v, *e);
        // The parameter text is written back unchanged when the controls choice changes.
        QCOMPARE(e->GetAttr("customparams"), QStringLiteral("volume=10\r\nvolume=20"));
        QCOMPARE(e->GetAttr("realcontrol"), QStringLiteral("1"));
    }

    // ---- Page properties -----------------------------------------------------------------

    void pageDefaults()
    {
        TXMLWebPage *p = addPage(QStringLiteral("blank"));
        const TPagePropertyValues v = TPagePropertyRules::Load(*p);
        // A new page has no text or background colour, no picture and no music, and its sound
        // loops forever.
        QCOMPARE(v.text, kNoColor);
        QCOMPARE(v.background, kNoColor);
        QVERIFY(!v.useImage);
        QVERIFY(!v.useMusic);
        QVERIFY(v.loopForever);
        // The character set starts on item 1, ISO-8859-1.
        QCOMPARE(v.charsetItem, 1);
        QCOMPARE(v.charsetCode, QStringLiteral("ISO-8859-1"));
        QCOMPARE(v.align, 0);
        QCOMPARE(v.event, 0);
        // All four event slots start with effect 0 and duration 0.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(v.effect[i], 0);
            QCOMPARE(v.duration[i], 0);
        }
    }

    void pageEffectSlots()
    {
        TXMLWebPage *p = addPage(QStringLiteral("fx"));
        TPagePropertyValues v = TPagePropertyRules::Load(*p);
        // SelectEvent keeps the shown effect and duration in the current slot and shows the new
        // slot's; switching away and back brings back 1 and 5.
        TPagePropertyRules::SelectEvent(v, 1);
        v.shownEffect = 1;
        v.shownDuration = 5;
        TPagePropertyRules::SelectEvent(v, 2);
        QCOMPARE(v.shownEffect, 0);
        TPagePropertyRules::SelectEvent(v, 1);
        QCOMPARE(v.shownEffect, 1);
        QCOMPARE(v.shownDuration, 5);
        TPagePropertyRules::Write(v, *p);
        QCOMPARE(p->GetAttr("effectstyle1"), QStringLiteral("1"));
        QCOMPARE(p->GetAttr("effectduration1"), QStringLiteral("5"));
        // A slot never edited is written as "0".
        QCOMPARE(p->GetAttr("effectstyle0"), QStringLiteral("0"));
    }

    void pageBackgroundAndCharset_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("charsetcode");
        // Item 1 writes charset "0" with ISO-8859-1, item 2 writes "1" with UTF8, and item 0
        // writes "-1" with the typed code, or "0" and no code when none is typed.
        QTest::newRow("ansi") << 1 << ""
                              << "0"
                              << "ISO-8859-1";
        QTest::newRow("utf8") << 2 << ""
                              << "1"
                              << "UTF8";
        QTest::newRow("user") << 0 << "windows-1250"
                              << "-1"
                              << "windows-1250";
        QTest::newRow("user empty") << 0 << ""
                                    << "0"
                                    << "";
    }
    void pageBackgroundAndCharset()
    {
        QFETCH(int, item);
        QFETCH(QString, code);
        QFETCH(QString, charset);
        QFETCH(QString, charsetcode);
        TXMLWebPage *p = addPage(QStringLiteral("cs"));
        p->SetAttr("bgimage", "/pics/Back.gif");
        p->SetAttr("bgpreview", "/work/back-preview.gif");
        p->SetAttr("bgimagedata", "R0lG");
        TPagePropertyValues v = TPagePropertyRules::Load(*p);
        // A stored bgimage turns the picture choice on.
        QVERIFY(v.useImage);
        v.charsetItem = item;
        v.charsetCode = code;
        v.loopForever = false;
        v.loops = 3;
        TPagePropertyRules::Write(v, *p);
        QCOMPARE(p->GetAttr("charset"), charset);
        QCOMPARE(p->GetAttr("charsetcode"), charsetcode);
        // With loopForever off the loop count is written; with it on, −1 is written.
        QCOMPARE(p->GetAttr("bgsoundloop"), QStringLiteral("3"));
        // The same picture keeps its preview.
        QCOMPARE(p->GetAttr("bgpreview"), QStringLiteral("/work/back-preview.gif"));
        v.useImage = false;
        v.loopForever = true;
        TPagePropertyRules::Write(v, *p);
        QCOMPARE(p->GetAttr("bgsoundloop"), QStringLiteral("-1"));
        // Turning the picture off clears the picture, its preview and its data together.
        for (const char *name : {"bgimage", "bgpreview", "bgimagedata"})
            QCOMPARE(p->GetAttr(name), QString());
    }

    void pagePassword()
    {
        TXMLWebPage *p = addPage(QStringLiteral("secret"));
        TPagePropertyValues v = TPagePropertyRules::Load(*p);
        QVERIFY(!v.hasStoredPassword);
        v.protect = true;
        v.newPassword = QStringLiteral("open sesame");
        TPagePropertyRules::Write(v, *p);
        const QString hash = p->GetAttr("protectpassword");
        // Only a hash is stored; the typed password does not appear in it.
        QVERIFY(IsHashedPassword(hash));
        QVERIFY(!hash.contains(QLatin1String("sesame")));

        v = TPagePropertyRules::Load(*p);
        QVERIFY(v.hasStoredPassword);
        QCOMPARE(v.newPassword, QString()); // never shown
        TPagePropertyRules::Write(v, *p);
        QCOMPARE(p->GetAttr("protectpassword"), hash); // an empty box keeps it

        // Typing another password replaces the hash with a new one.
        v.newPassword = QStringLiteral("other");
        TPagePropertyRules::Write(v, *p);
        QVERIFY(p->GetAttr("protectpassword") != hash);
        QVERIFY(IsHashedPassword(p->GetAttr("protectpassword")));

        v = TPagePropertyRules::Load(*p);
        v.removePassword = true;
        v.protect = false;
        TPagePropertyRules::Write(v, *p);
        // removePassword clears the hash, and protection off writes enableprotect "0".
        QCOMPARE(p->GetAttr("protectpassword"), QString());
        QCOMPARE(p->GetAttr("enableprotect"), QStringLiteral("0"));
    }

    // ---- Fill effects --------------------------------------------------------------------

    void fillOpen_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("samples");
        QTest::addColumn<bool>("picture");
        // Each row gives a stored fill style, the group, variant and sample count the rules open
        // on, and whether they open on the picture page.
        QTest::newRow("solid") << 0 << 1 << 0 << 4 << false;
        // Style 18 opens group 4, variant 1, where only two samples exist.
        QTest::newRow("style 18") << 18 << 4 << 1 << 2 << false;
        QTest::newRow("style 7") << 7 << 1 << 2 << 4 << false;
        QTest::newRow("picture") << -1 << 1 << 0 << 4 << true;
    }
    void fillOpen()
    {
        QFETCH(int, style);
        QFETCH(int, group);
        QFETCH(int, variant);
        QFETCH(int, samples);
        QFETCH(bool, picture);
        TXMLWebComponent *e = add(m_index, ctShape);
        e->SetInt("fillstyle", style);
        e->SetAttr("fillimage", "/p/tile.gif");
        // fillmode 1 reads as a stretched picture.
        e->SetInt("fillmode", 1);
        TFillEffectRules rules;
        rules.LoadFill(*e);
        QCOMPARE(rules.Group(), group);
        QCOMPARE(rules.Variant(), variant);
        QCOMPARE(rules.SampleCount(), samples);
        QCOMPARE(rules.PicturePage(), picture);
        if (picture) {
            QVERIFY(rules.Stretched());
            QCOMPARE(rules.Picture(), QStringLiteral("/p/tile.gif"));
        }
        rules.Apply();
        // Apply writes the style back, except that style 0 is written as 5.
        QCOMPARE(e->GetInt("fillstyle"), style == 0 ? 5 : style);
    }

    void fillPictureOk()
    {
        const QString tile = file(QStringLiteral("tile.gif"));
        TXMLWebComponent *e = add(m_index, ctShape);
        TFillEffectRules rules;
        rules.LoadFill(*e);
        rules.ShowPicturePage(true);
        // On the picture page OK stays disabled until a picture is set.
        QVERIFY(!rules.OkEnabled());
        rules.SetPicture(tile);
        QVERIFY(rules.OkEnabled());
        // Not stretched writes fillmode 0.
        rules.SetStretched(false);
        rules.Apply();
        QCOMPARE(e->GetInt("fillstyle"), -1);
        QCOMPARE(e->GetInt("fillmode"), 0);
        QCOMPARE(e->GetAttr("fillimage"), tile);
        // The picture's data is stored along with its path.
        QVERIFY(!e->GetAttr("fillimagedata").isEmpty());
        // Back to the gradient page before OK: a gradient after all.
        rules.ShowPicturePage(false);
        rules.ChooseGroup(4);
        rules.ChooseVariant(3); // not offered in the last group
        rules.Apply();
        // The variant not offered in group 4 still gives a gradient, style 17.
        QCOMPARE(e->GetInt("fillstyle"), 17);

        TFillEffectRules detached;
        // kNoColor as a start colour reads back as white.
        detached.SetFromColor(kNoColor);
        QCOMPARE(detached.FromColor(), RGBColor(255, 255, 255));
    }
};

// QTEST_GUILESS_MAIN fits here because no widgets are built.
QTEST_GUILESS_MAIN(TestPropertyRules)
#include "tst_propertyrules.moc"
