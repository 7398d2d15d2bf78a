// Pictures sized by untrusted project files: sizes are checked before anything is drawn, a
// picture that cannot be made leaves a placeholder and a report, and stored counts are bounded.
#include "RenderTestUtil.h"
#include "cwArtText.h"
#include "cwNavBar.h"
#include "cwWebShape.h"
#include "dwWebComponent.h"
#include "dwWebPage.h"
#include "dwWebSite.h"
#include "gwCommonFunc.h"
#include "gwPictureLimits.h"
#include "gwRenderServices.h"

#include <QTemporaryDir>
#include <QtTest>

#include <pugixml.hpp>

namespace {

using TAttrs = QList<QPair<QByteArray, QByteArray>>;

// Appends a new Component element to doc and sets the attributes in the order given, so the
// returned node is valid only while doc lives; withinTheLimitIsDrawn appends two such elements to
// one document.
pugi::xml_node elementNode(pugi::xml_document &doc, const TAttrs &attrs)
{
    pugi::xml_node n = doc.append_child("Component");
    for (const auto &[name, value] : attrs)
        n.append_attribute(name.constData()).set_value(value.constData());
    return n;
}

} // namespace

// Checks three things: picture sizes taken from attributes are refused before drawing, a page
// refresh goes on past pictures it cannot draw, and a stored button count is kept to the captions
// the attributes hold.
class TestLimits : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    // QUILLMARK_HOME is pointed into m_home before ResetFolders and SetupFolders run, and render
    // services are installed once here for every test that draws.
    void initTestCase()
    {
        qputenv("QUILLMARK_HOME", m_home.filePath("home").toUtf8());
        ResetFolders();
        SetupFolders();
        InstallRenderServices();
    }

    // Each would ask for gigabytes (or overflow) if drawn; each is refused before any bitmap
    // is made, with a message that says why.
    void tooLargeIsRefused_data()
    {
        // The renderer column picks which of the three branches in tooLargeIsRefused loads and
        // draws the row's attributes: "shape", "art", or anything else for the navigation bar.
        QTest::addColumn<QString>("renderer");
        QTest::addColumn<TAttrs>("attrs");
        // Each side is 30000, well past the 8192 that the refusal message is expected to name.
        QTest::newRow("rectangle 30000 x 30000")
            << "shape" << TAttrs {{"width", "30000"}, {"height", "30000"}, {"fillstyle", "9"}};
        QTest::newRow("ellipse 30000 x 30000")
            << "shape" << TAttrs {{"width", "30000"}, {"height", "30000"}, {"shapetype", "2"}};
        // A width of 8193 is one past the 8192 that withinTheLimitIsDrawn still draws, which pins
        // the boundary exactly.
        QTest::newRow("rounded rectangle one pixel too wide")
            << "shape" << TAttrs {{"width", "8193"}, {"height", "10"}, {"shapetype", "1"}};
        QTest::newRow("art text at 40000 points")
            << "art" << TAttrs {{"text", "Hello"}, {"fontname", "Arial"}, {"fontsize", "40000"}};
        // 2147483647 is the largest 32-bit int, so any size computed from it would overflow if it
        // were not refused first.
        QTest::newRow("art text at the largest int size")
            << "art" << TAttrs {{"text", "Hi"}, {"fontname", "Arial"}, {"fontsize", "2147483647"}};
        QTest::newRow("art text a long line")
            << "art"
            << TAttrs {{"text", QByteArray(20000, 'W')}, {"fontname", "Arial"}, {"fontsize", "72"}};
        // There are 20000 newline characters at 72 points, so the height grows with the line count
        // while every line is empty.
        QTest::newRow("art text many lines")
            << "art"
            << TAttrs {
                   {"text", QByteArray(20000, '\n')}, {"fontname", "Arial"}, {"fontsize", "72"}};
        // The text is small, but a shadow offset of the largest int would stretch the picture to
        // hold it.
        QTest::newRow("art text shadow far away") << "art"
                                                  << TAttrs {{"text", "Hi"},
                                                             {"fontname", "Arial"},
                                                             {"fontsize", "20"},
                                                             {"Shadow", "1"},
                                                             {"ShadowOffsetX", "2147483647"}};
        // A negative height must also be refused with EPictureTooLarge and a message naming 8192,
        // not drawn as empty.
        QTest::newRow("shape of a negative height")
            << "shape" << TAttrs {{"width", "184"}, {"height", "-41437"}, {"fillstyle", "1"}};
        QTest::newRow("navigation bar buttons of a negative width")
            << "nav"
            << TAttrs {
                   {"navwidth", "-50"}, {"navheight", "20"}, {"navcount", "1"}, {"navtext0", "a"}};
        QTest::newRow("navigation bar buttons 30000 wide") << "nav"
                                                           << TAttrs {{"navwidth", "30000"},
                                                                      {"navheight", "20"},
                                                                      {"navcount", "2"},
                                                                      {"navtext0", "a"},
                                                                      {"navtext1", "b"}};
        QTest::newRow("navigation bar buttons 30000 high") << "nav"
                                                           << TAttrs {{"navwidth", "20"},
                                                                      {"navheight", "30000"},
                                                                      {"navcount", "1"},
                                                                      {"navtext0", "a"}};
    }
    // Loads the row's attributes into the chosen renderer and asks it to write. The row passes
    // only if EPictureTooLarge is thrown with 8192 in its message and out is left empty. Any other
    // exception escapes and fails the test.
    void tooLargeIsRefused()
    {
        QFETCH(QString, renderer);
        QFETCH(TAttrs, attrs);
        pugi::xml_document doc;
        const pugi::xml_node node = elementNode(doc, attrs);
        // Each row gets a fresh folder, so the final listing sees only what this row wrote.
        QTemporaryDir out;
        try {
            if (renderer == "shape") {
                TWebShape shape;
                shape.LoadFromAttrs(TElementAttrs(node));
                shape.RenderGif(out.filePath("shape.gif"));
            } else if (renderer == "art") {
                TArtText art;
                // Unlike the other two renderers, art text is also given the output folder when it
                // loads.
                art.LoadFromAttrs(TElementAttrs(node), out.path());
                art.RenderGif(out.filePath("art.gif"));
            } else {
                TNavBar bar;
                bar.LoadFromAttrs(TElementAttrs(node));
                // The bar writes several files, so it is given a folder with a trailing slash
                // rather than one file name.
                bar.RenderGifs(out.path() + '/');
            }
            // This is reached only when drawing returned without throwing.
            QFAIL("a picture beyond the limit was drawn");
        } catch (const EPictureTooLarge &error) {
            QVERIFY2(error.message().contains("8192"), qPrintable(error.message()));
        }
        // An empty listing shows the refusal left no partly written file behind.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
    }

    // The same kinds at sizes within the limit are drawn as before.
    void withinTheLimitIsDrawn()
    {
        pugi::xml_document doc;
        TWebShape shape;
        shape.LoadFromAttrs(TElementAttrs(
            elementNode(doc, {{"width", "8192"}, {"height", "3"}, {"fillstyle", "1"}})));
        // 8192 is the largest side accepted, and the picture comes out at exactly the attribute
        // size, 8192 by 3.
        QCOMPARE(shape.Render().size(), QSize(8192, 3));
        TArtText art;
        art.LoadFromAttrs(TElementAttrs(
            elementNode(doc, {{"text", "Big"}, {"fontname", "Arial"}, {"fontsize", "300"}})));
        // This load passes only the attributes. At 300 points the bitmap is taller than 300 yet
        // still within kMaxPictureSide.
        const QImage drawn = art.RenderBitmap();
        QVERIFY(drawn.height() > 300 && drawn.height() <= kMaxPictureSide);
    }

    // A page whose pictures cannot all be made: the others are drawn, the failed ones get a
    // placeholder the page can show, and the run hears of each one.
    void refreshLeavesPlaceholders()
    {
        TXMLWebSite site;
        site.NewSite();
        auto first = site.NewPage();
        first->SetName("big");
        site.AddPage(std::move(first));
        // The page is reached through the site after AddPage has taken ownership of it.
        TXMLWebPage &page = *site.Pages(0);
        // Creates a component of the given kind and sets each attribute as Latin-1 text. It
        // returns the id, which is read before the component is moved into the page.
        auto add = [&](int kind, const TAttrs &attrs) {
            auto c = page.NewComponent(kind);
            for (const auto &[k, v] : attrs)
                c->SetAttr(QString::fromLatin1(k), QString::fromLatin1(v));
            const QString id = c->Id();
            page.AddComponent(std::move(c));
            return id;
        };
        const QString huge
            = add(ctRoundRect, {{"width", "30000"}, {"height", "30000"}, {"shapetype", "1"}});
        // The ellipse at 40 by 20 is the one picture on the page that can be drawn.
        const QString fine
            = add(ctEllipse, {{"width", "40"}, {"height", "20"}, {"shapetype", "2"}});
        const QString art
            = add(ctArt, {{"text", "Hi"}, {"fontname", "Arial"}, {"fontsize", "40000"}});
        const QString nav = add(ctNav,
                                {{"navwidth", "30000"},
                                 {"navheight", "20"},
                                 {"navcount", "2"},
                                 {"navtext0", "a"},
                                 {"navtext1", "b"}});
        // The log must exist while RefreshPreviews runs; it is read afterwards for what the
        // refresh reported.
        TPictureProblemLog log;
        page.RefreshPreviews();

        // Three of the four components fail (the round rectangle, the art text and the bar), so
        // there are three problems.
        QCOMPARE(log.Problems().size(), 3);
        QStringList reported;
        for (const TPictureProblem &problem : log.Problems()) {
            QCOMPARE(problem.page, QStringLiteral("big"));
            QVERIFY2(problem.message.contains("8192"), qPrintable(problem.message));
            reported << problem.element;
        }
        // The problems come in the order the components were added, with the drawable ellipse
        // skipped.
        QCOMPARE(reported, QStringList({huge, art, nav}));
        QCOMPARE(QImage(page.ComponentById(fine)->GetAttr("previewfile")).size(), QSize(40, 20));
        for (const QString &id : {huge, art}) {
            // Each failed picture's preview file is a 32 by 32 placeholder.
            const QImage placeholder(page.ComponentById(id)->GetAttr("previewfile"));
            QCOMPARE(placeholder.size(), QSize(32, 32));
        }
        // A bar's preview is a base path. Its two buttons each have an inactive and an active
        // file, giving 0i, 0a, 1i and 1a.
        const QString base = page.ComponentById(nav)->GetAttr("preview");
        for (const char *file : {"0i.gif", "0a.gif", "1i.gif", "1a.gif"})
            QCOMPARE(QImage(base + file).size(), QSize(32, 32));
    }

    // A navigation bar claiming two billion buttons has the buttons its attributes can hold.
    void navButtonCountIsBounded()
    {
        pugi::xml_document doc;
        const pugi::xml_node node = elementNode(
            doc, {{"navcount", "2147483647"}, {"navtext0", "Home"}, {"navtext1", "About"}});
        TNavBar bar;
        bar.LoadFromAttrs(TElementAttrs(node));
        // Bounding the count at 3 or fewer shows it was not taken from navcount as stored, while
        // the first two captions are kept.
        QVERIFY(bar.Count() <= 3);
        QCOMPARE(bar.Item(0).caption, QStringLiteral("Home"));
        QCOMPARE(bar.Item(1).caption, QStringLiteral("About"));
    }
};

QTEST_MAIN(TestLimits)
#include "tst_limits.moc"
