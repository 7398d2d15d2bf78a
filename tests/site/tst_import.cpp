#include "dwWebSite.h"
#include "gwCommonFunc.h"
#include "gwServices.h"

#include <QtTest>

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

class FakeRichText : public TRichTextServices
{
public:
    QByteArray data;
    std::uint32_t colour = 0;
    bool readable = true;
    bool ImportV1Text(TXMLWebComponent &element, const QByteArray &d, std::uint32_t c) override
    {
        data = d;
        colour = c;
        element.SetHtmlCode(QString::fromUtf8(d));
        return readable;
    }
    bool RenderTextPicture(TXMLWebComponent &, const QString &) override { return false; }
};

} // namespace

class TestImport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A first-version page: old element tag, pictures as Base64 data.
    QByteArray Page(const QByteArray &logo) const
    {
        return "<document><css><a cssname=\"old\"><link fontname=\"Arial\"/><hover/><active/>"
               "<visited/></a></css><body textcolor=\"#0000ff\" bgimage=\"C:\\pics\\bg.gif\" "
               "bgimagedata=\""
               + logo.toBase64()
               + "\"><quillmarkComponent id=\"x\" type=\"3\" src=\"C:\\pics\\logo.gif\" previewdata=\""
               + logo.toBase64()
               + "\"/><QuillmarkComponent id=\"x\" type=\"5\" navcount=\"6\" textleft=\"4\" "
                 "texttop=\"2\" navtarget0=\"0\" navtarget1=\"1\" navtarget2=\"2\" navtarget3=\"3\" "
                 "navtarget4=\"4\" navtarget5=\"7\">"
               + QByteArray("NAVPIC").toBase64()
               + "</QuillmarkComponent><QuillmarkComponent type=\"2\" text=\"t\">"
               + QByteArray("RICH").toBase64() + "</QuillmarkComponent></body></document>";
    }

    TXMLWebPage *FirstPage(TXMLWebSite &site)
    {
        site.NewSite();
        auto page = site.NewPage();
        page->SetName(site.NewPageName());
        site.AddPage(std::move(page));
        return site.Pages(0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("QUILLMARK_HOME", m_dir.filePath("home").toUtf8());
        qputenv("XDG_CACHE_HOME", m_dir.filePath("cache").toUtf8());
        ResetFolders();
        SetupFolders();
    }
    void cleanupTestCase() { DeleteWorkFolder(); }

    void pictures_data()
    {
        QTest::addColumn<QByteArray>("already");  // logo.gif already in the folder; empty: none
        QTest::addColumn<QString>("expectedName");
        QTest::newRow("free") << QByteArray() << "logo.gif";
        QTest::newRow("different file there") << QByteArray("OTHER LOGO") << "logo1.gif";
        QTest::newRow("same file there") << QByteArray("LOGO") << "logo.gif";
    }
    void pictures()
    {
        QFETCH(QByteArray, already);
        QFETCH(QString, expectedName);
        QTemporaryDir out;
        const QString folder = out.filePath("import/");
        if (!already.isEmpty())
            WriteFile(folder + "logo.gif", already);
        WriteFile(m_dir.filePath("old.qrx"), Page("LOGO"));

        TXMLWebSite site;
        TXMLWebPage *page = FirstPage(site);
        QVERIFY(page->ImportV1Page(m_dir.filePath("old.qrx"), out.filePath("import")));
        QCOMPARE(page->ComponentCount(), 3);
        TXMLWebComponent *image = page->Components(0);
        QCOMPARE(image->GetAttr("src"), folder + expectedName);
        QCOMPARE(image->GetAttr("previewfile"), folder + expectedName);
        QVERIFY(!image->HasAttr("previewdata"));
        QCOMPARE(ReadFile(folder + expectedName), QByteArray("LOGO"));
        QCOMPARE(page->GetAttr("bgimagedata"), QString());
        QCOMPARE(page->GetAttr("bgpreview"), folder + "bg.gif");
        QCOMPARE(page->Body().parent(), page->Node());
        QCOMPARE(page->Node().parent(), site.Root());
    }

    void elements()
    {
        WriteFile(m_dir.filePath("old.qrx"), Page("LOGO"));
        TXMLWebSite site;
        TXMLWebPage *page = FirstPage(site);
        QVERIFY(page->ImportV1Page(m_dir.filePath("old.qrx"), m_dir.filePath("imp2")));
        QStringList ids;
        for (int i = 0; i < page->ComponentCount(); ++i)
            ids << page->Components(i)->Id();
        QCOMPARE(ids, QStringList({"image1", "nav1", "text1"}));

        TXMLWebComponent *nav = page->Components(1);
        QCOMPARE(nav->GetAttr("hormargin"), QStringLiteral("4"));
        QCOMPARE(nav->GetAttr("vermargin"), QStringLiteral("2"));
        QStringList targets;
        for (int i = 0; i < 6; ++i)
            targets << nav->GetAttr(QStringLiteral("navtarget%1").arg(i));
        QCOMPARE(targets, QStringList({"", "_blank", "_parent", "_self", "_top", ""}));
        QCOMPARE(nav->NodeText(), QString());
        QCOMPARE(ReadFile(nav->GetAttr("normalimage")), QByteArray("NAVPIC"));
        QVERIFY(nav->GetAttr("normalimage").startsWith(NavbarFolder()));

        // Without the rich text component the text keeps its first-version data.
        QCOMPARE(page->Components(2)->NodeText(), QString(QByteArray("RICH").toBase64()));
        QCOMPARE(site.StyleSheet().RuleCount(), 1);
        QCOMPARE(site.StyleSheet().Rules(0)->Name(), QStringLiteral("old"));
    }

    // A text the component cannot read still imports; the page names it as lost.
    void richTextGoesToTheComponent_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QStringList>("lost");
        QTest::newRow("readable") << true << QStringList();
        QTest::newRow("unreadable") << false << QStringList({"text1"});
    }
    void richTextGoesToTheComponent()
    {
        QFETCH(bool, readable);
        QFETCH(QStringList, lost);
        FakeRichText fake;
        fake.readable = readable;
        SetRichTextServices(&fake);
        WriteFile(m_dir.filePath("old.qrx"), Page("LOGO"));
        TXMLWebSite site;
        TXMLWebPage *page = FirstPage(site);
        QStringList lostTexts;
        const bool ok = page->ImportV1Page(m_dir.filePath("old.qrx"), m_dir.filePath("imp3"),
                                           &lostTexts);
        SetRichTextServices(nullptr);
        QVERIFY(ok);
        QCOMPARE(lostTexts, lost);
        TXMLWebComponent *text = page->Components(2);
        QCOMPARE(fake.data, QByteArray("RICH"));
        QCOMPARE(fake.colour, RGBColor(0, 0, 255));
        QCOMPARE(text->NodeText(), QString());
        QCOMPARE(text->GetAttr("text"), QString());
        QCOMPARE(text->HtmlCode(), QStringLiteral("RICH"));
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not xml") << QByteArray("<document><body>");
        QTest::newRow("a project") << QByteArray("<site><css/></site>");
        QTest::newRow("no body") << QByteArray("<document/>");
    }
    void refused()
    {
        QFETCH(QByteArray, content);
        WriteFile(m_dir.filePath("bad.qrx"), content);
        TXMLWebSite site;
        TXMLWebPage *page = FirstPage(site);
        page->SetAttr("title", "kept");
        QVERIFY(!page->ImportV1Page(m_dir.filePath("bad.qrx"), m_dir.filePath("imp4")));
        QVERIFY(!page->ImportV1Page(m_dir.filePath("missing.qrx"), m_dir.filePath("imp4")));
        QCOMPARE(page->GetAttr("title"), QStringLiteral("kept"));
    }
};

QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
