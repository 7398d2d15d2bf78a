#include "../common/RecordingMessages.h"
#include "cwHistoryManager.h"
#include "dwWebSite.h"
#include "gwCommonFunc.h"
#include "gwErrors.h"
#include "gwLinks.h"
#include "gwMessages.h"
#include "gwPagePassword.h"

#include <QCryptographicHash>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The document as canonical text, for comparing two trees.
QByteArray Canonical(const pugi::xml_node &node)
{
    struct Writer : pugi::xml_writer
    {
        QByteArray out;
        void write(const void *data, size_t size) override
        {
            out.append(static_cast<const char *>(data), qsizetype(size));
        }
    } writer;
    node.print(writer, "", pugi::format_raw);
    return writer.out;
}

// A project with what a saved file must keep: attributes no code knows about, cached content
// children, text with line breaks and non-ASCII characters, and a comment.
const char *const kFixture
    = "<site sitename=\"Demo\" custom=\"kept\"><css><a cssname=\"nav\"><link fontname=\"Verdana\"/>"
      "<hover/><active/><visited/></a></css>"
      "<page id=\"p1\" name=\"index\" pageindex=\"1\"><body title=\"Caf\xc3\xa9 "
      "\xe6\x97\xa5\xe6\x9c\xac\" "
      "keywords=\"one&#10;two\">"
      "<Component id=\"text1\" type=\"2\" left=\"10\" top=\"20\" width=\"300\" height=\"40\" "
      "zorder=\"0\" filename=\"text1\" newhtml=\"1\" futureattr=\"x &amp; y\">"
      "<htmlcode>&lt;p&gt;Hello&lt;/p&gt;</htmlcode><rvf>QUJD</rvf></Component>"
      "<!-- a note --><Component id=\"image1\" type=\"3\" zorder=\"1\" src=\"/nowhere/a.gif\"/>"
      "</body></page>"
      "<page id=\"p2\" name=\"about\" pageindex=\"0\"><body/></page></site>";

} // namespace

class TestSite : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_messages;
    std::unique_ptr<TMessageService> m_previous;

    QString Path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("QUILLMARK_HOME", m_dir.filePath("home").toUtf8());
        m_previous = SetMessageService(
            std::make_unique<TRecordingMessages>(&m_messages, TMessageService::Ok));
    }
    void cleanupTestCase() { SetMessageService(std::move(m_previous)); }
    void init() { m_messages.clear(); }

    void integerReading_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<int>("lock");
        QTest::newRow("absent") << "<Component/>" << 0;
        QTest::newRow("empty") << "<Component lock=\"\"/>" << 0;
        QTest::newRow("letters") << "<Component lock=\"abc\"/>" << 0;
        QTest::newRow("trailing junk") << "<Component lock=\"1x\"/>" << 0;
        QTest::newRow("overflow") << "<Component lock=\"99999999999\"/>" << 0;
        QTest::newRow("one") << "<Component lock=\"1\"/>" << 1;
        QTest::newRow("negative") << "<Component lock=\"-7\"/>" << -7;
    }
    void integerReading()
    {
        QFETCH(QString, xml);
        QFETCH(int, lock);
        pugi::xml_document doc;
        QVERIFY(doc.load_string(xml.toUtf8().constData()));
        TXMLWebComponent c(doc.first_child());
        QCOMPARE(c.GetInt("lock"), lock);
        QCOMPARE(c.Kind(), int(ctUnknow));
        QCOMPARE(c.GetAttr("missing"), QString());
    }

    void cachedContent_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("richData");
        QTest::addColumn<QString>("htmlCode");
        QTest::newRow("old text") << "<Component type=\"2\" html=\"H\" rvf=\"R\" editcode=\"E\"/>"
                                  << "R"
                                  << "H";
        QTest::newRow("old table")
            << "<Component type=\"15\" htmlcode=\"H\" html=\"x\" rvf=\"R\" editcode=\"E\"/>"
            << "E"
            << "H";
        QTest::newRow("flag without child") << "<Component type=\"2\" newhtml=\"1\" html=\"H\"/>"
                                            << ""
                                            << "";
        QTest::newRow("children") << "<Component type=\"2\" newhtml=\"1\" newcode=\"1\">"
                                     "<rvf>R</rvf><htmlcode>H</htmlcode></Component>"
                                  << "R"
                                  << "H";
    }
    void cachedContent()
    {
        QFETCH(QString, xml);
        QFETCH(QString, richData);
        QFETCH(QString, htmlCode);
        pugi::xml_document doc;
        QVERIFY(doc.load_string(xml.toUtf8().constData()));
        TXMLWebComponent c(doc.first_child());
        QCOMPARE(c.RichData(), richData);
        QCOMPARE(c.HtmlCode(), htmlCode);

        // Writing moves the text into a child and empties the old attributes.
        c.SetHtmlCode(u"<b>new</b>");
        c.SetExportHtml("<i>ex</i>");
        QCOMPARE(c.HtmlCode(), QStringLiteral("<b>new</b>"));
        QCOMPARE(c.ExportHtml(), QStringLiteral("<i>ex</i>"));
        QCOMPARE(c.GetAttr("newhtml"), QStringLiteral("1"));
        QCOMPARE(c.GetAttr("html"), QString());
        QCOMPARE(c.GetAttr("htmlcode"), QString());
        c.SetHtmlCode(QStringLiteral("second"));
        QCOMPARE(c.HtmlCode(), QStringLiteral("second"));
        QCOMPARE(int(std::distance(c.Node().children("htmlcode").begin(),
                                   c.Node().children("htmlcode").end())),
                 1);
    }

    void unboundRecordIsHarmless()
    {
        TXMLWebComponent c;
        c.SetAttr("left", "5");
        QCOMPARE(c.GetAttr("left"), QString());
        QCOMPARE(c.Left(), 0);
        QVERIFY_THROWS_EXCEPTION(EQuillAssertion, c.Node());
        QVERIFY_THROWS_EXCEPTION(EQuillAssertion, c.SetNode({}));
    }

    void newSiteAndNaming()
    {
        TXMLWebSite site;
        site.NewSite();
        QCOMPARE(Canonical(site.Document()),
                 QByteArray("<site sitename=\"New Site\"><css/></site>"));
        QCOMPARE(site.NewPageName(), QStringLiteral("index"));
        auto first = site.NewPage();
        first->SetName(site.NewPageName());
        QCOMPARE(site.AddPage(std::move(first)), 0);
        TXMLWebPage *index = site.Pages(0);
        QVERIFY(QRegularExpression("^p\\d+$").match(index->Id()).hasMatch());
        QCOMPARE(index->Node().parent(), site.Root());
        QCOMPARE(Canonical(site.Root().child("page").first_child()), QByteArray("<body/>"));
        QCOMPARE(index->PageIndex(), 0);

        for (int i = 0; i < 2; ++i) {
            auto page = site.NewPage();
            page->SetName(site.NewPageName());
            site.AddPage(std::move(page));
        }
        QCOMPARE(site.Pages(1)->Name(), QStringLiteral("page2"));
        QCOMPARE(site.Pages(2)->Name(), QStringLiteral("page3"));
        QVERIFY(site.Pages(1)->Id() != site.Pages(2)->Id());
        TXMLWebPage *page2 = site.PageByName("PAGE2");
        QVERIFY(page2);
        site.MovePageToEnd(page2);
        QCOMPARE(site.RemovePage(page2), 1);
        QCOMPARE(site.NewPageName(), QStringLiteral("page2"));
        QCOMPARE(site.PageByIndex(1)->Name(), QStringLiteral("page3"));
        QVERIFY_THROWS_EXCEPTION(EQuillAssertion, site.PageByIndex(2));

        // Element ids fill the first gap; form fields use the sub-kind's name.
        TXMLWebPage &page = *index;
        for (const char *id : {"image1", "IMAGE3", "formtext1"}) {
            auto c = page.NewComponent(ctImage);
            c->SetId(QString::fromLatin1(id));
            page.AddComponent(std::move(c));
        }
        QCOMPARE(page.NewComponentId(ctImage), QStringLiteral("image2"));
        QCOMPARE(page.NewComponentId(ctText), QStringLiteral("text1"));
        QCOMPARE(page.NewFormFieldName(ftText), QStringLiteral("formtext2"));
        QCOMPARE(page.ComponentById("Image3"), page.Components(1));
        auto fresh = page.NewComponent(ctShape);
        QCOMPARE(fresh->ZOrder(), 3);
        QVERIFY(fresh->FileName().startsWith("shape"));

        // Names made in the same millisecond stay distinct across the site.
        QSet<QString> names;
        for (int i = 0; i < 50; ++i) {
            auto c = site.Pages(1)->NewComponent(ctArt);
            names.insert(c->FileName());
            site.Pages(1)->AddComponent(std::move(c));
        }
        QCOMPARE(names.size(), 50);
    }

    // The site's page output: Classic HTML only when it says so; anything else, and nothing,
    // is the standards output. Setting it writes one of the two words.
    void outputChoice_data()
    {
        QTest::addColumn<QByteArray>("site");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<bool>("classic");
        QTest::newRow("older project") << QByteArray("<site><css/></site>") << false << false;
        QTest::newRow("empty") << QByteArray("<site output=\"\"><css/></site>") << false << false;
        QTest::newRow("classic") << QByteArray("<site output=\"classic\"><css/></site>") << true
                                 << true;
        QTest::newRow("classic as typed")
            << QByteArray("<site output=\" Classic\"><css/></site>") << true << true;
        QTest::newRow("standards")
            << QByteArray("<site output=\"standards\"><css/></site>") << true << false;
        QTest::newRow("unknown word")
            << QByteArray("<site output=\"xhtml\"><css/></site>") << true << false;
    }
    void outputChoice()
    {
        QFETCH(QByteArray, site);
        const QString path = QDir::temp().filePath(
            QStringLiteral("output-%1.wss").arg(QCoreApplication::applicationPid()));
        WriteFile(path, site);
        TXMLWebSite web;
        QCOMPARE(web.LoadFromFile(path), 1);
        QFile::remove(path);
        QTEST(web.OutputChosen(), "chosen");
        QTEST(web.ClassicOutput(), "classic");
        for (const bool classic : {true, false}) {
            web.SetClassicOutput(classic);
            QCOMPARE(web.GetAttr("output"),
                     classic ? QStringLiteral("classic") : QStringLiteral("standards"));
            QVERIFY(web.OutputChosen());
            QCOMPARE(web.ClassicOutput(), classic);
        }
        int outputs = 0;
        for (const pugi::xml_attribute a : web.Root().attributes())
            outputs += std::strcmp(a.name(), "output") == 0;
        QCOMPARE(outputs, 1);
    }

    void stacking()
    {
        TXMLWebSite site;
        site.NewSite();
        auto owned = site.NewPage();
        TXMLWebPage &page = *owned;
        for (int i = 0; i < 4; ++i)
            page.AddComponent(page.NewComponent(ctShape));
        auto z = [&page] {
            QList<int> values;
            for (int i = 0; i < page.ComponentCount(); ++i)
                values << page.Components(i)->ZOrder();
            return values;
        };
        QCOMPARE(z(), QList<int>({0, 1, 2, 3}));
        page.BringForward(page.Components(3));
        QCOMPARE(z(), QList<int>({0, 1, 2, 3}));
        page.SendToBack(page.Components(2));
        QCOMPARE(z(), QList<int>({1, 2, 0, 3}));
        page.BringToFront(page.Components(0));
        QCOMPARE(z(), QList<int>({3, 1, 0, 2}));
        page.SendBackward(page.Components(1));
        QCOMPARE(z(), QList<int>({3, 0, 1, 2}));
        page.SortByZOrder();
        QCOMPARE(z(), QList<int>({0, 1, 2, 3}));
        // The records survive the page's move into the site.
        TXMLWebComponent *top = page.Components(3);
        site.AddPage(std::move(owned));
        QCOMPARE(site.Pages(0)->Components(3), top);
        QCOMPARE(top->Node().parent(), site.Pages(0)->Body());
        QCOMPARE(site.Pages(0)->RemoveComponent(top), 3);
        QCOMPARE(site.Pages(0)->Body().select_nodes("Component").size(), size_t(3));
    }

    void pageOrder_data()
    {
        QTest::addColumn<QString>("indexes"); // pageindex of the pages, "-" for none
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << "- - -"
                              << "0 1 2";
        QTest::newRow("one missing") << "2 - 0"
                                     << "0 1 2";
        QTest::newRow("junk") << "1 x 0"
                              << "0 1 2";
        QTest::newRow("valid") << "2 0 1"
                               << "2 0 1";
        QTest::newRow("repeat") << "1 1 0"
                                << "1 2 0";
        QTest::newRow("gap") << "5 9 0"
                             << "1 2 0";
    }
    void pageOrder()
    {
        QFETCH(QString, indexes);
        QFETCH(QString, expected);
        QByteArray xml = "<site><css/>";
        int n = 0;
        for (const QString &index : indexes.split(' ')) {
            xml += "<page id=\"p" + QByteArray::number(n) + "\" name=\"n" + QByteArray::number(n)
                + "\"" + (index == "-" ? QByteArray() : " pageindex=\"" + index.toUtf8() + "\"")
                + "><body/></page>";
            ++n;
        }
        xml += "</site>";
        WriteFile(Path("order.wss"), xml);
        TXMLWebSite site;
        QCOMPARE(site.LoadFromFile(Path("order.wss")), 1);
        QStringList got;
        for (int i = 0; i < site.PageCount(); ++i)
            got << QString::number(site.Pages(i)->PageIndex());
        QCOMPARE(got.join(' '), expected);
    }

    void pageMoves()
    {
        TXMLWebSite site;
        site.NewSite();
        for (const char *name : {"b", "C", "a"}) {
            auto page = site.NewPage();
            page->SetName(QString::fromLatin1(name));
            site.AddPage(std::move(page));
        }
        auto order = [&site] {
            QString s;
            for (int i = 0; i < site.PageCount(); ++i)
                s += site.PageByIndex(i)->Name();
            return s;
        };
        site.MovePageUp(site.PageByName("b"));
        QCOMPARE(order(), QStringLiteral("bCa"));
        site.MovePageDown(site.PageByName("a"));
        QCOMPARE(order(), QStringLiteral("bCa"));
        site.MovePageUp(site.PageByName("a"));
        QCOMPARE(order(), QStringLiteral("baC"));
        site.MovePageToEnd(site.PageByName("b"));
        QCOMPARE(order(), QStringLiteral("aCb"));
        site.SortPagesByName();
        QCOMPARE(order(), QStringLiteral("Cab"));
        QCOMPARE(site.Pages(0)->Name(), QStringLiteral("C"));

        auto clone = site.ClonePage(site.PageByName("a"));
        QVERIFY(clone->Id() != site.PageByName("a")->Id());
        QCOMPARE(clone->PageIndex(), 3);
        clone->SetName("a2");
        site.AddPage(std::move(clone));
        QCOMPARE(site.PageByName("a")->Name(), QStringLiteral("a"));
        QCOMPARE(site.PageFileNameById(site.PageByName("a2")->Id()), QStringLiteral("a2.html"));
        QCOMPARE(site.PageFileNameById("nope"), QStringLiteral("#"));
        site.PageByName("a2")->SetExt(".htm");
        QCOMPARE(site.PageByName("a2")->FileName(), QStringLiteral("a2.htm"));
    }

    void loadSaveKeepsEverything()
    {
        WriteFile(Path("keep.wss"), kFixture);
        TXMLWebSite site;
        QCOMPARE(site.LoadFromFile(Path("keep.wss")), 1);
        QCOMPARE(site.FileName(), Path("keep.wss"));
        QCOMPARE(site.PageCount(), 2);
        TXMLWebPage *index = site.PageById("P1");
        QCOMPARE(index->GetAttr("title"),
                 QString::fromUtf8("Caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac"));
        QCOMPARE(index->GetAttr("keywords"), QStringLiteral("one\ntwo"));
        QCOMPARE(index->ComponentCount(), 2);
        QVERIFY(index->NotYetShown());
        QCOMPARE(index->Components(0)->HtmlCode(), QStringLiteral("<p>Hello</p>"));
        QCOMPARE(index->Components(0)->GetAttr("futureattr"), QStringLiteral("x & y"));
        QCOMPARE(site.StyleSheet().RuleCount(), 1);

        const QByteArray before = Canonical(site.Document());
        site.SaveToFile(Path("saved.wss"));
        QCOMPARE(site.GetAttr("FullPath"), Path("saved.wss"));
        QCOMPARE(site.FileName(), Path("keep.wss"));
        TXMLWebSite again;
        QCOMPARE(again.LoadFromFile(Path("saved.wss")), 1);
        QCOMPARE(Canonical(again.Document()), Canonical(site.Document()));
        // Apart from FullPath, the saved tree is the loaded one.
        again.Root().remove_attribute("FullPath");
        QCOMPARE(Canonical(again.Document()), before);
        QVERIFY(m_messages.isEmpty());

        TXMLWebSite copy;
        copy.Assign(site);
        QCOMPARE(Canonical(copy.Document()), Canonical(site.Document()));
        QCOMPARE(copy.FileName(), QString());
        QCOMPARE(copy.PageCount(), 2);
        copy.Pages(0)->SetName("changed");
        QCOMPARE(site.Pages(0)->Name(), QStringLiteral("index"));
    }

    // Cached editing HTML of older texts named the base text colour on its outer FONT, so the
    // editing view kept showing the page colour of the day the text was stored. Loading takes
    // that colour out of the opening tag only; run colours and other kinds stay.
    void oldTextCachesLeaveColourToPage_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("htmlCode");
        const QString runs = QStringLiteral("<div>a <font color=\"#FF0000\">red</font></div>");
        auto escaped = [](QString text) {
            return text.replace('&', "&amp;").replace('<', "&lt;").replace('"', "&quot;");
        };
        QTest::newRow("text, cached child")
            << "<Component type=\"2\" newhtml=\"1\"><htmlcode>"
                + escaped("<FONT style=\"font-size:13px\" color=\"#123456\" face=\"Arial\">" + runs
                          + "</FONT>")
                + "</htmlcode></Component>"
            << "<FONT style=\"font-size:13px\" face=\"Arial\">" + runs + "</FONT>";
        QTest::newRow("older text, attribute, bare value")
            << "<Component type=\"2\" html=\""
                + escaped("  <font COLOR=#000000 face=Arial>" + runs + "</font>") + "\"/>"
            << "<font face=Arial>" + runs + "</font>";
        QTest::newRow("older table") << "<Component type=\"15\" htmlcode=\""
                + escaped("<FONT color='#00FF00' style=\"font-size:13px\"><table></table></FONT>")
                + "\"/>"
                                     << "<FONT style=\"font-size:13px\"><table></table></FONT>";
        QTest::newRow("marquee") << "<Component type=\"7\" newhtml=\"1\"><htmlcode>"
                + escaped("<FONT color=\"#0000FF\" face=\"Arial\">x</FONT>")
                + "</htmlcode></Component>"
                                 << "<FONT face=\"Arial\">x</FONT>";
        QTest::newRow("already without a colour")
            << "<Component type=\"2\" newhtml=\"1\"><htmlcode>"
                + escaped("<FONT style=\"font-size:13px\" face=\"Arial\">" + runs + "</FONT>")
                + "</htmlcode></Component>"
            << "<FONT style=\"font-size:13px\" face=\"Arial\">" + runs + "</FONT>";
        QTest::newRow("colour only on a run") << "<Component type=\"2\" newhtml=\"1\"><htmlcode>"
                + escaped(runs)
                + "</htmlcode></Component>" << runs;
        QTest::newRow("HTML code element") << "<Component type=\"12\" newhtml=\"1\"><htmlcode>"
                + escaped("<FONT color=\"#0000FF\">x</FONT>") + "</htmlcode></Component>"
                                           << "<FONT color=\"#0000FF\">x</FONT>";
    }
    void oldTextCachesLeaveColourToPage()
    {
        QFETCH(QString, component);
        QFETCH(QString, htmlCode);
        const QString file = Path("oldtext.wss");
        WriteFile(file,
                  ("<site><page id=\"p1\" name=\"index\" pageindex=\"0\">"
                   "<body textcolor=\"#654321\">"
                   + component + "</body></page></site>")
                      .toUtf8());
        TXMLWebSite site;
        QCOMPARE(site.LoadFromFile(file), 1);
        TXMLWebPage *page = site.Pages(0);
        QCOMPARE(page->Components(0)->HtmlCode(), htmlCode);
    }

    void savedPagePasswordIsHashed_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("protect");
        QTest::newRow("clear, protected") << "S\u00e9cret 42"
                                          << "1";
        QTest::newRow("clear, protection off") << "Secret42"
                                               << "0";
        QTest::newRow("already hashed") << HashPagePassword("Secret42") << "1";
        QTest::newRow("empty") << ""
                               << "1";
    }
    void savedPagePasswordIsHashed()
    {
        QFETCH(QString, stored);
        QFETCH(QString, protect);
        TXMLWebSite site;
        site.NewSite();
        auto page = site.NewPage();
        page->SetName("locked");
        page->SetAttr("enableprotect", protect);
        page->SetAttr("protectpassword", stored);
        site.AddPage(std::move(page));
        site.SaveToFile(Path("locked.wss"));

        const QByteArray bytes = ReadFile(Path("locked.wss"));
        TXMLWebSite again;
        QCOMPARE(again.LoadFromFile(Path("locked.wss")), 1);
        const QString saved = again.Pages(0)->GetAttr("protectpassword");
        QCOMPARE(site.Pages(0)->GetAttr("protectpassword"), saved);
        if (stored.isEmpty() || IsHashedPassword(stored)) {
            QCOMPARE(saved, stored);
            return;
        }
        QVERIFY(!bytes.contains(stored.toUtf8()));
        QVERIFY(IsHashedPassword(saved));
        // The form protect.js checks: sha256$salt$SHA-256(salt + password).
        const QStringList parts = saved.split('$');
        QCOMPARE(parts.at(2),
                 QString::fromLatin1(QCryptographicHash::hash((parts.at(1) + stored).toUtf8(),
                                                              QCryptographicHash::Sha256)
                                         .toHex()));
        QCOMPARE(again.Pages(0)->GetAttr("enableprotect"), protect);
    }

    void duplicateIdsGetFreshIds()
    {
        WriteFile(Path("dup.wss"),
                  "<site><css/><page id=\"p1\" name=\"index\" pageindex=\"0\"><body>"
                  "<Component id=\"image1\" type=\"3\"/><Component id=\"IMAGE1\" type=\"3\"/>"
                  "<Component type=\"2\"/><Component id=\"formtext1\" type=\"14\" formtype=\"3\"/>"
                  "<Component id=\"FormText1\" type=\"14\" formtype=\"3\" formname=\"keep\"/>"
                  "</body></page></site>");
        TXMLWebSite site;
        QCOMPARE(site.LoadFromFile(Path("dup.wss")), 1);
        TXMLWebPage *page = site.Pages(0);
        QStringList ids;
        for (int i = 0; i < page->ComponentCount(); ++i)
            ids << page->Components(i)->Id();
        QCOMPARE(ids, QStringList({"image1", "image2", "text1", "formtext1", "formtext2"}));
        QCOMPARE(page->Components(4)->GetAttr("formname"), QStringLiteral("keep"));
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // "<dir>" makes a folder, "<none>" nothing
        QTest::addColumn<int>("result"); // 0: fails with the message
        QTest::addColumn<QString>("message"); // when not the invalid-file message
        QTest::newRow("not xml") << "a.wss" << QByteArray("this is not xml") << 0 << QString();
        QTest::newRow("empty") << "b.wss" << QByteArray() << 0 << QString();
        QTest::newRow("wrong root")
            << "c.wss" << QByteArray("<html><page/></html>") << 0 << QString();
        QTest::newRow("first version in wss")
            << "d.wss" << QByteArray("<document/>") << 0 << QString();
        QTest::newRow("first version")
            << "e.QRX" << QByteArray("<document><body/></document>") << 2 << QString();
        QTest::newRow("truncated") << "f.wss" << QByteArray(kFixture).left(200) << 0 << QString();
        QTest::newRow("missing") << "g.wss" << QByteArray("<none>") << 0
                                 << "Cannot open the project %1: No such file or directory";
        QTest::newRow("folder") << "h.wss" << QByteArray("<dir>") << 0
                                << "Cannot open the project %1: it is a folder";
        QTest::newRow("binary") << "i.wss" << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << 0
                                << QString();
    }
    void badInput()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, result);
        QFETCH(QString, message);
        const QString path = Path("bad/" + name);
        message = message.isEmpty() ? QStringLiteral("Invalid Quillmark File! Load Failed!  ")
                                    : message.arg(path);
        QDir().mkpath(Path("bad"));
        if (content == "<dir>")
            QDir().mkpath(path);
        else if (content != "<none>")
            WriteFile(path, content);
        TXMLWebSite site;
        site.NewSite();
        if (result) {
            QCOMPARE(site.LoadFromFile(path), result);
            QVERIFY(m_messages.isEmpty());
        } else {
            try {
                site.LoadFromFile(path);
                QFAIL("no failure");
            } catch (const EQuillError &e) {
                QCOMPARE(e.message(), message);
            }
            QCOMPARE(m_messages, QStringList {message});
        }
        QCOMPARE(site.PageCount(), 0);
        QVERIFY(!site.Root());
    }

    void failedSaveKeepsOldFile_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<int>("size"); // of the project's text
        QTest::newRow("no such folder") << false << 200000;
        QTest::newRow("disk full") << true << 200000;
        // Small enough to sit in a write buffer until the file is closed: the failure shows
        // only at the final flush.
        QTest::newRow("disk full at the last flush") << true << 9000;
    }
    void failedSaveKeepsOldFile()
    {
        QFETCH(bool, diskFull);
        QFETCH(int, size);
        const QString path = diskFull ? Path("full/site.wss") : Path("nofolder/x/site.wss");
        QByteArray old;
        if (diskFull) {
            WriteFile(path, kFixture);
            old = ReadFile(path);
        }
        TXMLWebSite site;
        site.NewSite();
        site.SetAttr("big", QString(size, u'x'));
        // A file size limit makes the write fail the way a full disk does, even for root.
        struct rlimit saved;
        getrlimit(RLIMIT_FSIZE, &saved);
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        if (diskFull) {
            struct rlimit small = saved;
            small.rlim_cur = std::min(65536, size / 2);
            setrlimit(RLIMIT_FSIZE, &small);
        }
        bool threw = false;
        try {
            site.SaveToFile(path);
        } catch (const EQuillError &e) {
            threw = e.message() == QStringLiteral("Save Failed! ");
        }
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        QVERIFY(threw);
        QCOMPARE(m_messages, QStringList {"Save Failed! "});
        QCOMPARE(ReadFile(path), old);
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(),
                 diskFull ? 1 : 0);
    }

    void saveWithResources_data()
    {
        QTest::addColumn<QByteArray>("second"); // bytes of b/photo.jpg; a/photo.jpg is "AAAA"
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<QString>("secondRef");
        QTest::newRow("different sizes")
            << QByteArray("BBBBBB") << QStringList {"bg.gif", "photo.jpg", "photo1.jpg"}
            << "WSB://mysite.files\\photo1.jpg";
        QTest::newRow("same file elsewhere")
            << QByteArray("AAAA") << QStringList {"bg.gif", "photo.jpg"}
            << "WSB://mysite.files\\photo.jpg";
        QTest::newRow("same size, other bytes")
            << QByteArray("ABCD") << QStringList {"bg.gif", "photo.jpg", "photo1.jpg"}
            << "WSB://mysite.files\\photo1.jpg";
    }
    void saveWithResources()
    {
        QFETCH(QByteArray, second);
        QFETCH(QStringList, targets);
        QFETCH(QString, secondRef);
        QTemporaryDir dir;
        const QString a = dir.filePath("a/photo.jpg"), b = dir.filePath("b/photo.jpg");
        const QString bg = dir.filePath("a/bg.gif");
        WriteFile(a, "AAAA");
        WriteFile(b, second);
        WriteFile(bg, "GIF89a");

        TXMLWebSite site;
        site.NewSite();
        for (const QString &picture : {a, b}) {
            auto page = site.NewPage();
            page->SetName(site.NewPageName());
            auto image = page->NewComponent(ctImage);
            image->SetAttr("src", picture);
            image->SetAttr("previewfile", picture);
            page->AddComponent(std::move(image));
            site.AddPage(std::move(page));
        }
        TXMLWebPage *first = site.Pages(0);
        first->SetAttr("bgimage", bg);
        auto text = first->NewComponent(ctText);
        text->SetInt("imgcount", 1);
        text->SetAttr("imgsource0", bg);
        text->SetHtmlCode(QStringLiteral("<img src=\"FILE:///") + UrlTail(bg) + "\">");
        text->SetExportHtml(QStringLiteral("<img src=\"images:///") + UrlTail(bg) + "\">");
        first->AddComponent(std::move(text));
        auto missing = first->NewComponent(ctFlash);
        missing->SetAttr("src", "/no/such/movie.swf");
        first->AddComponent(std::move(missing));

        TXMLWebSite copy;
        copy.Assign(site);
        QStringList fileList;
        const QString project = dir.filePath("x/mysite.wss");
        QDir().mkpath(dir.filePath("x"));
        copy.SaveWithResources(project, ".files", true, fileList, {});
        QStringList gotTargets;
        for (int k = 1; k < fileList.size(); k += 2)
            gotTargets << fileList.at(k);
        QCOMPARE(gotTargets, targets);
        QCOMPARE(copy.Pages(0)->Components(0)->GetAttr("src"),
                 QStringLiteral("WSB://mysite.files\\photo.jpg"));
        QCOMPARE(copy.Pages(0)->Components(0)->GetAttr("previewfile"),
                 QStringLiteral("WSB://mysite.files\\photo.jpg"));
        QCOMPARE(copy.Pages(1)->Components(0)->GetAttr("src"), secondRef);
        QCOMPARE(copy.Pages(0)->GetAttr("bgpreview"), QStringLiteral("WSB://mysite.files\\bg.gif"));
        QCOMPARE(copy.Pages(0)->Components(1)->HtmlCode(),
                 QStringLiteral("<img src=\"WSB://mysite.files/bg.gif\">"));
        QCOMPARE(copy.Pages(0)->Components(2)->GetAttr("src"),
                 QStringLiteral("/no/such/movie.swf"));
        QCOMPARE(ReadFile(dir.filePath("x/mysite.files/photo.jpg")), QByteArray("AAAA"));
        // The original keeps its absolute paths.
        QCOMPARE(site.Pages(1)->Components(0)->GetAttr("src"), b);

        // Loading from another folder points the references there.
        QDir().mkpath(dir.filePath("y/mysite.files"));
        QFile::copy(project, dir.filePath("y/mysite.wss"));
        for (const QString &t : targets)
            QFile::copy(dir.filePath("x/mysite.files/" + t), dir.filePath("y/mysite.files/" + t));
        TXMLWebSite moved;
        QCOMPARE(moved.LoadFromFile(dir.filePath("y/mysite.wss")), 1);
        const QString folder = dir.filePath("y/mysite.files/");
        QCOMPARE(moved.Pages(0)->Components(0)->GetAttr("src"), folder + "photo.jpg");
        QCOMPARE(moved.Pages(1)->Components(0)->GetAttr("previewfile"),
                 folder + secondRef.mid(secondRef.indexOf('\\') + 1));
        QCOMPARE(moved.Pages(0)->GetAttr("bgimage"), folder + "bg.gif");
        QCOMPARE(moved.Pages(0)->Components(1)->GetAttr("imgsource0"), folder + "bg.gif");
        QCOMPARE(moved.Pages(0)->Components(1)->HtmlCode(),
                 "<img src=\"file:///" + UrlTail(folder) + "bg.gif\">");
        QCOMPARE(moved.Pages(0)->Components(1)->ExportHtml(),
                 "<img src=\"images:///" + UrlTail(folder) + "bg.gif\">");
    }

    // A file already in the resource folder keeps its name: another file of that name gets a
    // new one instead of replacing it, and a path that names the folder's file in another
    // spelling (a "." segment, a link) never deletes it.
    void saveWithResourcesKeepsFilesInTheFolder_data()
    {
        QTest::addColumn<QString>("spelling"); // how the first page names the folder's file
        QTest::newRow("as it is") << "plain";
        QTest::newRow("dot segment") << "dot";
        QTest::newRow("through a link") << "link";
    }
    void saveWithResourcesKeepsFilesInTheFolder()
    {
        QFETCH(QString, spelling);
        QTemporaryDir dir;
        const QString inFolder = dir.filePath("site.files/a.gif");
        WriteFile(inFolder, "GIF89a the only copy");
        const QString other = dir.filePath("elsewhere/a.gif");
        WriteFile(other, "GIF89a another picture");
        QString firstRef = inFolder;
        if (spelling == "dot")
            firstRef = dir.path() + "/./site.files/a.gif";
        else if (spelling == "link") {
            firstRef = dir.filePath("linked.gif");
            QVERIFY(QFile::link(inFolder, firstRef));
        }
        TXMLWebSite site;
        site.NewSite();
        // The other file comes first, so that it would take the name if the folder's file
        // did not hold it.
        for (const QString &picture : {other, firstRef}) {
            auto page = site.NewPage();
            page->SetName(site.NewPageName());
            auto image = page->NewComponent(ctImage);
            image->SetAttr("src", picture);
            image->SetAttr("previewfile", picture);
            page->AddComponent(std::move(image));
            site.AddPage(std::move(page));
        }
        QStringList fileList, failed;
        site.SaveWithResources(dir.filePath("site.wss"), ".files", true, fileList, {}, true,
                               &failed);
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join('\n')));
        QCOMPARE(ReadFile(inFolder), QByteArray("GIF89a the only copy"));
        QCOMPARE(ReadFile(dir.filePath("site.files/a1.gif")), QByteArray("GIF89a another picture"));
        QCOMPARE(site.Pages(0)->Components(0)->GetAttr("src"), QString("WSB://site.files\\a1.gif"));
        // The second page refers to a file of the folder with the picture it showed.
        const QString second = site.Pages(1)->Components(0)->GetAttr("src");
        QVERIFY2(second.startsWith("WSB://site.files\\"), qPrintable(second));
        if (spelling != "link")
            QCOMPARE(second, QString("WSB://site.files\\a.gif"));
        QCOMPARE(ReadFile(dir.filePath("site.files/" + second.section('\\', -1))),
                 QByteArray("GIF89a the only copy"));
    }

    // The resource folder must not lead out of the project's folder: a link planted there is
    // refused, reported, and nothing is written through it; the project is still written.
    void saveWithResourcesRefusesALinkedFolder()
    {
        QTemporaryDir dir;
        const QString outside = dir.filePath("outside");
        QVERIFY(QDir().mkpath(outside));
        QVERIFY(QDir().mkpath(dir.filePath("x")));
        QVERIFY(QFile::link(outside, dir.filePath("x/site.files")));
        const QString picture = dir.filePath("pictures/p.gif");
        WriteFile(picture, "GIF89a");
        TXMLWebSite site;
        site.NewSite();
        auto page = site.NewPage();
        page->SetName(site.NewPageName());
        auto image = page->NewComponent(ctImage);
        image->SetAttr("src", picture);
        image->SetAttr("previewfile", picture);
        page->AddComponent(std::move(image));
        site.AddPage(std::move(page));
        QStringList fileList, failed;
        site.SaveWithResources(dir.filePath("x/site.wss"), ".files", true, fileList, {}, true,
                               &failed);
        QCOMPARE(failed.size(), 1);
        QVERIFY2(failed.at(0).contains("symbolic link"), qPrintable(failed.at(0)));
        QVERIFY(QDir(outside).isEmpty());
        QVERIFY(QFileInfo(dir.filePath("x/site.wss")).isFile());
    }
};

QTEST_GUILESS_MAIN(TestSite)
#include "tst_site.moc"
