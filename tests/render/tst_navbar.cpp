/*
 * Tests the navigation bar built from a Component element with buttons 100 by 20, spaced 5, each
 * with a caption and a link. The tests load that element through TElementAttrs and check the bar
 * size in both layouts, and the sizes saved back once a button picture is given. They also check
 * the normal and mouse-over looks, the key colour picked against the caption colour, and the GIFs
 * written for each button, matched pixel by pixel to ButtonBitmap with the key colour made
 * transparent. A last test checks adding, moving, inserting and deleting buttons.
 */
#include "RenderTestUtil.h"
#include "cwNavBar.h"

#include <QTemporaryDir>
#include <QtTest>

#include <pugixml.hpp>

namespace {

// By default there is no button picture and the caption colour is 0. Colours are stored as decimal
// integers.
pugi::xml_node barNode(pugi::xml_document &doc, int buttons, const QString &normal = {},
                       const QString &fontColour = QString::number(0x000000))
{
    pugi::xml_node n = doc.append_child("Component");
    auto set = [&](const char *name, const QString &v) {
        n.append_attribute(name).set_value(v.toUtf8().constData());
    };
    set("navwidth", "100");
    set("navheight", "20");
    set("navspace", "5");
    set("navstyle", "1");
    set("fontname", "Tahoma");
    set("fontsize", "10");
    set("fontcolor", fontColour);
    set("fontstyle", "1");
    set("activecolor", QString::number(0x0000FF)); // red
    set("normalimage", normal);
    set("navcount", QString::number(buttons));
    for (int i = 0; i < buttons; ++i) {
        set(("navtext" + QByteArray::number(i)).constData(), QStringLiteral("Item %1").arg(i));
        set(("navurl" + QByteArray::number(i)).constData(), QStringLiteral("page://p%1").arg(i));
    }
    return n;
}

// Alpha is forced to opaque before comparing, so a pixel matches on its colour alone.
int count(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) | 0xff000000u) == colour;
    return n;
}

// Writes a solid PNG named after its width, so two pictures of the same width in one folder would
// share a file.
QString picture(const QTemporaryDir &dir, int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(QStringLiteral("button%1.png").arg(w));
    image.save(path);
    return path;
}

} // namespace

class TestNavBar : public QObject
{
    Q_OBJECT
private slots:
    void barSize_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<QSize>("size");
        // The size follows count times (button + space): vertically 3 × (20 + 5) = 75, side by
        // side 3 × (100 + 5) = 315.
        QTest::newRow("vertical") << true << QSize(100, 75);
        QTest::newRow("side by side") << false << QSize(315, 20);
    }
    void barSize()
    {
        QFETCH(bool, vertical);
        QFETCH(QSize, size);
        pugi::xml_document doc;
        pugi::xml_node n = barNode(doc, 3);
        TNavBar bar;
        bar.LoadFromAttrs(TElementAttrs(n));
        bar.SetVertical(vertical);
        QCOMPARE(bar.BarSize(), size);
        // Saving writes width and height back into the same node, and these must equal BarSize.
        bar.SaveToAttrs(TElementAttrs(n));
        QCOMPARE(QSize(n.attribute("width").as_int(), n.attribute("height").as_int()), size);
    }

    // The 120 by 30 picture replaces navwidth and navheight of 100 and 20. The saved height is 2 ×
    // (30 + 5) = 70.
    void loadedPictureSizeIsStored()
    {
        QTemporaryDir dir;
        pugi::xml_document doc;
        pugi::xml_node n = barNode(doc, 2, picture(dir, 120, 30, qRgb(0, 90, 0)));
        TNavBar bar;
        bar.LoadFromAttrs(TElementAttrs(n));
        bar.SaveToAttrs(TElementAttrs(n));
        QCOMPARE(n.attribute("navwidth").as_int(), 120);
        QCOMPARE(n.attribute("navheight").as_int(), 30);
        QCOMPARE(n.attribute("height").as_int(), 70);
        QCOMPARE(QString(n.attribute("navtext1").value()), QString("Item 1"));
    }

    void mouseOverLookWithoutItsPicture()
    {
        QTemporaryDir dir;
        pugi::xml_document doc;
        const QRgb green = qRgb(0, 90, 0);
        TNavBar bar;
        bar.LoadFromAttrs(TElementAttrs(barNode(doc, 1, picture(dir, 120, 30, green))));
        // The second argument selects the look: 0 for normal and 1 for mouse-over.
        const QImage normal = bar.ButtonBitmap(0, 0), over = bar.ButtonBitmap(0, 1);
        // More than half of the 120 × 30 = 3600 pixels, so over 1800, must still be the green
        // picture.
        QVERIFY(count(over, green) > 120 * 30 / 2); // the normal picture shows
        QVERIFY(count(over, qRgb(255, 0, 0)) > 10);  // caption in the active colour
        QCOMPARE(count(normal, qRgb(255, 0, 0)), 0);
        QVERIFY(count(normal, qRgb(0, 0, 0)) > 10);  // caption in the font colour
    }

    // The key is magenta unless the caption is magenta, in which case it is white. 0xFF00FF reads
    // the same in either byte order.
    void keyColour_data()
    {
        QTest::addColumn<int>("fontColour");
        QTest::addColumn<QRgb>("key");
        QTest::newRow("black caption") << 0 << qRgb(255, 0, 255);
        QTest::newRow("magenta caption") << 0xFF00FF << qRgb(255, 255, 255);
    }
    void keyColour()
    {
        QFETCH(int, fontColour);
        QFETCH(QRgb, key);
        pugi::xml_document doc;
        TNavBar bar;
        bar.LoadFromAttrs(TElementAttrs(barNode(doc, 1, {}, QString::number(fontColour))));
        QCOMPARE(bar.KeyColour(), key);
        // No picture: the button is the key colour with its caption on it.
        QCOMPARE(bar.ButtonBitmap(0, 0).pixel(0, 0), key);
    }

    void rendersTwoFilesPerButton()
    {
        QTemporaryDir dir;
        pugi::xml_document doc;
        TNavBar bar;
        bar.LoadFromAttrs(TElementAttrs(barNode(doc, 3)));
        // Three buttons in two looks give six files, each named base + index + i or a + .gif.
        const QString base = bar.RenderGifs(dir.path());
        QVERIFY(QFileInfo(base).fileName().startsWith("Nav"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 6);
        for (int i = 0; i < 3; ++i)
            for (const char *look : {"i", "a"}) {
                const QString path = base + QString::number(i) + look + ".gif";
                const QImage gif(path);
                QCOMPARE(gif.size(), QSize(100, 20));
                QCOMPARE(qAlpha(gif.pixel(0, 0)), 0); // key colour transparent
                QVERIFY(GifTransparentIndex(path) >= 0);
                const QImage expected = bar.ButtonBitmap(i, *look == 'a');
                // The expected image has every key-colour pixel set to fully transparent before it
                // is compared with the GIF.
                QImage keyed = expected.convertToFormat(QImage::Format_ARGB32);
                for (int y = 0; y < keyed.height(); ++y)
                    for (int x = 0; x < keyed.width(); ++x)
                        if (keyed.pixel(x, y) == bar.KeyColour())
                            keyed.setPixel(x, y, 0);
                QCOMPARE(PixelDistance(gif, keyed), 0);
            }
    }

    // Trace: a,b,c. MoveUp(0) and MoveDown(2) act at the ends and leave the list as it is.
    // MoveUp(2) gives a,c,b, Insert gives z,a,c,b, and Delete(3) leaves z,a,c.
    void buttonListOperations()
    {
        TNavBar bar;
        for (const char *c : {"a", "b", "c"})
            bar.Add({QString::fromLatin1(c), {}, {}, 0, 0});
        bar.MoveUp(0);
        bar.MoveDown(2);
        bar.MoveUp(2);
        bar.Insert(0, {QStringLiteral("z"), {}, {}, 0, 0});
        bar.Delete(3);
        QStringList order;
        for (int i = 0; i < bar.Count(); ++i)
            order << bar.Item(i).caption;
        QCOMPARE(order, QStringList({"z", "a", "c"}));
    }
};

QTEST_MAIN(TestNavBar)
#include "tst_navbar.moc"
