// Building a page view on the real Qt WebEngine surface: a run of boxes parsed in one step
// gives every box the same content as parsing it alone, whatever its markup leaves open, and
// the first frame drawn after the build shows the boxes with their content.
#include "SurfaceProbe.h"

#include "WebSurface.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const SurfaceOp::TBoxLook kPlain;

// A box's content by element id, as the page holds it.
QHash<QString, QString> Contents(TWebSurface &surface)
{
    QHash<QString, QString> html;
    for (const QVariant &v : DumpSurface(surface)) {
        const QVariantMap n = v.toMap();
        html.insert(n.value("id").toString(), n.value("html").toString());
    }
    return html;
}

bool SameColour(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 8 && qAbs(qGreen(a) - qGreen(b)) < 8
        && qAbs(qBlue(a) - qBlue(b)) < 8;
}

} // namespace

class TestViewBuildGui : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TWebSurface> m_surface;

    TWebSurface &surface() { return *m_surface; }
    TEditingView &view() { return m_surface->view(); }

    // Empties the page and waits until it is empty.
    bool clearView()
    {
        view().send(SurfaceOp::Clear());
        return WaitSurfaceIdle(surface());
    }

private slots:
    void initTestCase()
    {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        PrepareTestHome(m_dir);
        m_surface = std::make_unique<TWebSurface>(QDir(m_dir.path()).filePath("shell.html"));
        m_surface->resize(800, 600);
        m_surface->show();
        QVERIFY(QTest::qWaitFor([this] { return m_surface->isReady(); }, 30000));
        QVERIFY(WaitSurfaceIdle(surface()));
    }
    void cleanupTestCase()
    {
        m_surface.reset();
        DeleteWorkFolder();
    }

    // The markup between two neighbours in one run: each box must hold what the same markup
    // parsed alone in its box gives, and the neighbours must keep theirs.
    void runMatchesBoxByBox_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::newRow("text") << "plain &amp; text";
        QTest::newRow("formatting left open") << "<b><i>bold";
        QTest::newRow("table left open") << "<table><tr><td><div>cell";
        QTest::newRow("table part first") << "<td>cell</td><tr><td>row";
        QTest::newRow("caption first") << "<caption>c</caption>x";
        QTest::newRow("end tag first") << "</p>after an end tag";
        QTest::newRow("line break as end tag") << "a</br>b";
        QTest::newRow("end tags that close nothing") << "x</div></div></body></html>y";
        QTest::newRow("attribute left open") << "<img alt=\"open";
        QTest::newRow("tag left open") << "<div class=a";
        QTest::newRow("processing instruction") << "<?xml x";
        QTest::newRow("bogus end tag") << "a</ b";
        QTest::newRow("comment left open") << "<!-- open";
        QTest::newRow("template end") << "a</template><b>b";
        QTest::newRow("template left open") << "<template>t";
        QTest::newRow("script left open") << "<script>var a";
        QTest::newRow("raw text left open") << "<textarea>open";
        QTest::newRow("style left open") << "<style>p{color:red}";
        QTest::newRow("nested forms") << "<form><form><input></form>x";
        QTest::newRow("foreign content") << "<svg><p>x";
        QTest::newRow("plain text to the end") << "<plaintext>rest";
        QTest::newRow("list items") << "<li>a<li>b";
        QTest::newRow("select left open") << "<select><option>a";
        QTest::newRow("paragraph and table") << "<p>a<table><tr><td>b</table>c";
        QTest::newRow("misnested formatting") << "<b>1<p>2</b>3</p>";
        QTest::newRow("body and html tags") << "<html lang=x><body class=y>z";
        QTest::newRow("character reference left open") << "AT&T &amp";
        QTest::newRow("upper case") << "<TABLE BORDER=1><TR><TD>A</TD></TR></TABLE>";
        QTest::newRow("head tag, then a cell") << "<meta name=x><td>A</td>";
        QTest::newRow("head tag, then a stray end") << "<link rel=x></p>";
    }
    void runMatchesBoxByBox()
    {
        QFETCH(QString, markup);
        QVERIFY(clearView());
        const QStringList ids {"first", "middle", "last", "tail"};
        const QStringList html {"<b>before</b>", markup, "<i>after</i>", "<p>tail"};
        // One turn of the event loop: the four boxes go to the page as one run.
        for (int i = 0; i < ids.size(); ++i)
            view().send(SurfaceOp::Add(ids[i], html[i], QRect(10 + 110 * i, 10, 100, 80), i + 1,
                                       kPlain, false));
        QVERIFY(WaitSurfaceIdle(surface()));
        const QVariantList nodes = DumpSurface(surface());
        QCOMPARE(nodes.size(), ids.size());
        for (int i = 0; i < ids.size(); ++i) {
            const QVariantMap n = nodes[i].toMap();
            QCOMPARE(n.value("id").toString(), ids[i]);
            QVERIFY(n.value("next").toBool());
            QCOMPARE(n.value("rect").toList().value(0).toInt(), 10 + 110 * i);
        }
        const QHash<QString, QString> inRun = Contents(surface());
        // Each box parsed alone, in its own box.
        for (int i = 0; i < ids.size(); ++i)
            view().send(SurfaceOp::Html(ids[i], html[i]));
        QVERIFY(WaitSurfaceIdle(surface()));
        const QHash<QString, QString> alone = Contents(surface());
        for (const QString &id : ids)
            QCOMPARE(inRun.value(id), alone.value(id));
    }

    // The pictures of boxes built in one run load into the page.
    void picturesInRunLoad()
    {
        QVERIFY(clearView());
        const QString file = QDir(m_dir.path()).filePath("dot.png");
        QImage dot(12, 7, QImage::Format_RGB32);
        dot.fill(Qt::blue);
        QVERIFY(dot.save(file));
        const QString img = QStringLiteral("<img src=\"%1\">")
                                .arg(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded));
        view().send(SurfaceOp::Add("p1", img, QRect(10, 10, 50, 50), 1, kPlain, false));
        view().send(SurfaceOp::Add("p2", img, QRect(70, 10, 50, 50), 2, kPlain, false));
        QVERIFY(WaitSurfaceIdle(surface()));
        const QString sizes = QStringLiteral("Array.from(document.images).map((i) => "
                                             "i.naturalWidth + 'x' + i.naturalHeight).join()");
        QTRY_COMPARE_WITH_TIMEOUT(EvaluateOnSurface(surface(), sizes).toString(),
                                  QStringLiteral("12x7,12x7"), 10000);
    }

    // Boxes far out of sight still count with their own size, whatever they hold: the page's
    // extent and the size of what a box holds read the same as for boxes in sight.
    void farBoxesKeepTheirSize()
    {
        QVERIFY(clearView());
        const QString tall = QStringLiteral("<div style=\"height:500px;width:30px\">x</div>");
        view().send(SurfaceOp::Add("near", tall, QRect(10, 10, 100, 100), 1, kPlain, false));
        view().send(SurfaceOp::Add("far", tall, QRect(10, 4000, 100, 100), 2, kPlain, false));
        QVERIFY(WaitSurfaceIdle(surface()));
        QCOMPARE(surface().view().metrics().scrollHeight, 4100);
        const QString inner = QStringLiteral(
            "[...document.body.children].filter((n) => n.className === 'SBCOMPONENT')"
            ".map((n) => n.firstChild.getBoundingClientRect().height + '/' + "
            "n.offsetHeight).join()");
        QCOMPARE(EvaluateOnSurface(surface(), inner).toString(), QStringLiteral("500/100,500/100"));
    }

    // The first frame drawn after a page is built shows every box in sight with its content,
    // not only its frame: each box below is red with a green content filling it.
    void firstFrameShowsBoxes()
    {
        QVERIFY(clearView());
        QTest::qWait(200);
        const QImage blank = surface().grab().toImage();
        QVERIFY(!blank.isNull());
        SurfaceOp::TBoxLook red;
        red.bgColor = QStringLiteral("#ff0000");
        const QString green
            = QStringLiteral("<div style=\"background:#00ff00;width:100%;height:100%\"></div>");
        QList<QRect> shown;
        for (int i = 0; i < 8; ++i) {
            const QRect r(20 + 90 * (i % 4), 20 + 120 * (i / 4), 80, 100);
            shown << r;
            view().send(SurfaceOp::Add(QStringLiteral("g%1").arg(i), green, r, i + 1, red, false));
        }
        // Many more boxes with text, below the visible part of the page.
        for (int i = 0; i < 300; ++i)
            view().send(SurfaceOp::Add(
                QStringLiteral("t%1").arg(i),
                QStringLiteral("<font face=Arial>Text <b>%1</b></font><table border=1><tr><td>"
                               "cell</td></tr></table>")
                    .arg(i),
                QRect(10 + 7 * (i % 100), 1000 + 40 * (i / 100), 150, 60), 20 + i, red, false));
        QImage first;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            const QImage now = surface().grab().toImage();
            if (now != blank) {
                first = now;
                break;
            }
        }
        QVERIFY2(!first.isNull(), "no frame was drawn");
        const qreal ratio = first.devicePixelRatio();
        for (const QRect &r : shown) {
            const QPoint c = r.center() * ratio;
            QVERIFY2(SameColour(first.pixel(c), qRgb(0, 255, 0)),
                     qPrintable(QStringLiteral("box at %1,%2 shows %3")
                                    .arg(r.x())
                                    .arg(r.y())
                                    .arg(QColor(first.pixel(c)).name())));
        }
    }
};

QTEST_MAIN(TestViewBuildGui)
#include "tst_viewbuild_gui.moc"
