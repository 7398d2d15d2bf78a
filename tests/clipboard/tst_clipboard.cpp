/*
 * Tests TQuillmarkClipBoard, which moves page elements as XML text through a shared store. One
 * object Clears, Appends pugixml nodes and Publishes them under a source page id; another object
 * on the same store Fetches that text and hands back the elements by index. The tests check that
 * the text round-trips exactly, including an escaped page id. They also check that fetching
 * unusable text replaces what was fetched before, leaving no items, or only the usable ones, with
 * the page id 0 when none is given. xmlOf prints a node unformatted so nodes from two documents
 * can be compared as strings.
 */
#include "cwClipBoard.h"

#include <QtTest>

#include <sstream>

namespace {

// format_raw prints with no indentation or newlines, so the string depends only on the node's
// content.
QString xmlOf(pugi::xml_node node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

// A page body with a grouped text element (cached HTML children, CR LF and non-ASCII text)
// and an image.
const char *kPage = "<site><page id=\"p40718843\"><body>"
                    "<Component id=\"text1\" type=\"2\" left=\"10\" top=\"20\" group=\"1\" "
                    "groupname=\"gp123\" alt=\"Caf\xc3\xa9 &amp; &quot;Bar&quot;\" newhtml=\"1\">"
                    "<rvf>QUJD\r\nREVG</rvf><htmlcode>&lt;div&gt;Gr\xc3\xbc\xc3\x9f"
                    "e&lt;/div&gt;\r\n</htmlcode></Component>"
                    "<Component id=\"image1\" type=\"3\" left=\"100\" top=\"50\" src=\"/a/b.png\"/>"
                    "</body></page></site>";

} // namespace

class TestClipboard : public QObject
{
    Q_OBJECT
private slots:
    void copyAndPasteBetweenRunningCopies()
    {
        pugi::xml_document site;
        // parse_eol is switched off so the CR LF inside rvf and htmlcode survives parsing and must
        // survive the round trip as well.
        QVERIFY(site.load_string(kPage, pugi::parse_default & ~pugi::parse_eol));
        pugi::xml_node body = site.child("site").child("page").child("body");

        // Two clipboard objects on one store stand for two running copies of the program.
        TMemoryClipboardStore store;
        TQuillmarkClipBoard copying(&store);
        TQuillmarkClipBoard pasting(&store);
        // Before anything is published, a fresh object on the store reports empty.
        QVERIFY(pasting.IsEmpty());

        copying.Clear();
        for (pugi::xml_node c : body.children("Component"))
            copying.Append(c);
        // Publish writes a clipboard root whose PID is the page id, followed by the appended
        // elements in order, as the Buffer checks show.
        copying.Publish(QStringLiteral("p40718843"));
        QVERIFY(
            copying.Buffer().startsWith("<clipboard PID=\"p40718843\"><Component id=\"text1\""));
        QVERIFY(
            copying.Buffer().endsWith("</Component><Component id=\"image1\" type=\"3\" "
                                      "left=\"100\" top=\"50\" src=\"/a/b.png\"/></clipboard>"));
        // The store's copy ends with a zero byte after </clipboard>; the 13 bytes given here
        // include it.
        QVERIFY(store.Data(kClipboardFormat).endsWith(QByteArray("</clipboard>\0", 13)));
        QVERIFY(!pasting.IsEmpty());

        pasting.Fetch();
        QCOMPARE(pasting.Count(), 2);
        QCOMPARE(pasting.SourcePageId(), QStringLiteral("p40718843"));
        int i = 0;
        for (pugi::xml_node c : body.children("Component"))
            QCOMPARE(xmlOf(pasting.Item(i++)), xmlOf(c));
        // The htmlcode text reads back as decoded UTF-8 with its CR LF, so entities and non-ASCII
        // text survive.
        QCOMPARE(QString::fromUtf8(pasting.Item(0).child("htmlcode").text().get()),
                 QStringLiteral("<div>Grüße</div>\r\n"));
        // An index outside 0 to Count()-1 gives a null node on either side.
        QVERIFY(!pasting.Item(-1));
        QVERIFY(!pasting.Item(2));

        // The source document is untouched, and the pasted nodes can be copied into it.
        QCOMPARE(int(std::distance(body.children().begin(), body.children().end())), 2);
        // append_copy returns a null node on failure, so this checks that a pasted node can be
        // copied into the source document.
        QVERIFY(body.append_copy(pasting.Item(1)));

        // Clearing the copying side also empties the shared store, so the other object sees
        // nothing left.
        copying.Clear();
        QVERIFY(pasting.IsEmpty());
        QVERIFY(copying.Buffer().isEmpty());
    }

    void pageIdIsEscaped()
    {
        // Built without a store argument, yet publishing and fetching through this one object
        // still works.
        TQuillmarkClipBoard clipboard;
        clipboard.Publish(QStringLiteral("p\"1<&>"));
        clipboard.Fetch();
        QCOMPARE(clipboard.SourcePageId(), QStringLiteral("p\"1<&>"));
        QCOMPARE(clipboard.Count(), 0);
    }

    // Each row gives the text to fetch after an earlier clipboard from page old, the expected item
    // count and the expected page id.
    void unusableTextAddsNothing_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("pid");
        QTest::newRow("empty") << QByteArray() << 0 << "0";
        QTest::newRow("not XML") << QByteArray("hello, world") << 0 << "0";
        QTest::newRow("truncated")
            << QByteArray("<clipboard PID=\"p1\"><Component id=\"a\"/><Component id=") << 0 << "0";
        QTest::newRow("other root") << QByteArray("<site><Component id=\"a\"/></site>") << 0 << "0";
        // A clipboard root without PID still yields its elements, with the page id reported as 0.
        QTest::newRow("no PID") << QByteArray("<clipboard><Component id=\"a\"/></clipboard>") << 1
                                << "0";
        // Only Component children count: the stray text and the page element are skipped, leaving
        // one.
        QTest::newRow("stray text and other elements are no elements")
            << QByteArray("<clipboard PID=\"p2\">x<Component id=\"a\"/><page/>y</clipboard>") << 1
            << "p2";
        // The 52 bytes include the zero byte and what follows it. Fetch stops at the zero byte, so
        // the trailing garbage does not spoil the XML.
        QTest::newRow("ends at the zero byte")
            << QByteArray("<clipboard PID=\"p3\"><Component/></clipboard>\0garbage<", 52) << 1
            << "p3";
    }
    void unusableTextAddsNothing()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, count);
        QFETCH(QString, pid);
        TQuillmarkClipBoard clipboard;
        // Fetching a clipboard from page old first shows that a later Fetch replaces both the
        // count and the page id rather than keeping them.
        clipboard.Fetch(QByteArray("<clipboard PID=\"old\"><Component/></clipboard>"));
        clipboard.Fetch(data);
        QCOMPARE(clipboard.Count(), count);
        QCOMPARE(clipboard.SourcePageId(), pid);
        QCOMPARE(bool(clipboard.Item(0)), count > 0);
    }
};

QTEST_GUILESS_MAIN(TestClipboard)
#include "tst_clipboard.moc"
