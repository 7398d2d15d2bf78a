/*
 * Checks art text built from XML nodes. One group covers the size and placement of its rendered
 * GIF. Another covers which attributes survive a save and load, including a texture embedded as
 * PictureData and restored into a work folder. A third covers font names resolving to installed
 * families. Finally, each named gallery preset is rendered and compared with a stored PNG, which
 * an environment variable can rewrite.
 */
#include "RenderTestUtil.h"
#include "cwArtText.h"
#include "gwCommonFunc.h"
#include "gwErrors.h"
#include "gwFonts.h"

#include <QFontDatabase>

#include <QTemporaryDir>
#include <QtTest>

#include <pugixml.hpp>

namespace {

QString presetsPath()
{
    // The gallery location comes from the QUILLMARK_DATA environment variable.
    return qEnvironmentVariable("QUILLMARK_DATA") + "/Component/arttext/WordArt.Lib";
}

// The preset named text from the gallery file.
pugi::xml_node preset(pugi::xml_document &doc, const QString &text)
{
    // The gallery is loaded only while the document is still empty, so repeated calls with one
    // document parse it once. If the load fails, the document stays empty and the lookup finds
    // nothing.
    if (!doc.first_child())
        doc.load_file(presetsPath().toLocal8Bit().constData());
    for (pugi::xml_node n : doc.child("Template").children("ArtText"))
        if (QString::fromUtf8(n.attribute("text").value()) == text)
            return n;
    // Returns a null node when no preset has that text, which callers catch with QVERIFY(node).
    return {};
}

// Black 20-point Arial on a white background (16777215 is 0xFFFFFF), appended as a new child of
// doc.
pugi::xml_node plainNode(pugi::xml_document &doc, const QString &text)
{
    pugi::xml_node n = doc.append_child("Component");
    n.append_attribute("text").set_value(text.toUtf8().constData());
    n.append_attribute("fontname").set_value("Arial");
    n.append_attribute("fontsize").set_value("20");
    n.append_attribute("fontcolor").set_value("0");
    n.append_attribute("textbgcolor").set_value("16777215");
    return n;
}

} // namespace

class TestArtText : public QObject
{
    Q_OBJECT
private slots:
    void pictureIsMeasuredSizePlusTwo()
    {
        pugi::xml_document doc;
        TArtText art;
        art.LoadFromNode(plainNode(doc, QStringLiteral("Hello")));
        const QSize measured = art.Measure();
        QVERIFY(measured.width() > 20 && measured.height() > 10);
        QTemporaryDir dir;
        const QString path = dir.filePath("a.gif");
        QVERIFY(art.RenderGif(path));
        const QImage gif(path);
        QCOMPARE(gif.size(), measured); // Measure already counts the 2 pixels
        // The text sits 1 pixel in: the picture equals DrawAt at (1, 1) on the background.
        QImage expected(measured, QImage::Format_RGB32);
        expected.fill(Qt::white);
        QPainter p(&expected);
        art.DrawAt(p, QPoint(1, 1));
        p.end();
        expected = expected.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                if (expected.pixel(x, y) == qRgb(255, 255, 255))
                    expected.setPixel(x, y, 0);
        // The top row is entirely margin, so every pixel in it must be transparent.
        for (int x = 0; x < measured.width(); ++x)
            QCOMPARE(qAlpha(gif.pixel(x, 0)), 0);
        // Anti-aliased edges may differ, so up to 1% of pixels may be off by more than 12 in a
        // channel.
        QVERIFY(DifferingShare(gif, expected, 12) < 0.01);
    }

    void emptyTextIsTwoByTwo()
    {
        pugi::xml_document doc;
        TArtText art;
        art.LoadFromNode(plainNode(doc, QString()));
        // Even with no text, the picture keeps at least its 2-pixel border in each direction.
        QVERIFY(art.Measure().width() >= 2 && art.Measure().height() >= 2);
        QTemporaryDir dir;
        QVERIFY(art.RenderGif(dir.filePath("e.gif")));
        QVERIFY(!QImage(dir.filePath("e.gif")).isNull());
    }

    // Shadow values set while Shadow is off must still be written and read back, so the whole
    // effect compares equal after the round trip.
    void shadowSettingsSurviveWithoutShadow()
    {
        pugi::xml_document doc;
        pugi::xml_node n = plainNode(doc, QStringLiteral("x"));
        TArtText art;
        art.LoadFromNode(n);
        art.effect.Shadow = false;
        art.effect.ShadowAlpha = 33;
        art.effect.ShadowBlur = 7;
        art.effect.ShadowColor = 0x123456;
        art.effect.ShadowOffsetX = -4;
        art.effect.ShadowOffsetY = 9;
        art.SaveToAttrs(TElementAttrs(n));
        TArtText again;
        again.LoadFromNode(n);
        QCOMPARE(again.effect, art.effect);
        QCOMPARE(again.text, QStringLiteral("x"));
    }

    void onlyWhenPresentKeepsPreviousValue()
    {
        pugi::xml_document doc;
        TArtText art;
        art.effect.Alpha = 40;
        art.effect.Blur = 5;
        art.LoadFromNode(plainNode(doc, QStringLiteral("x")));
        // plainNode has neither attribute: Alpha keeps the 40 set before loading, while Blur is
        // reset to 0.
        QCOMPARE(art.effect.Alpha, 40); // only when present
        QCOMPARE(art.effect.Blur, 0);   // always
    }

    void textureRestoredFromPictureData_data()
    {
        QTest::addColumn<bool>("withData");
        QTest::newRow("with PictureData") << true;
        QTest::newRow("missing texture without data") << false;
    }
    void textureRestoredFromPictureData()
    {
        QFETCH(bool, withData);
        QTemporaryDir dir, work;
        QImage tex(8, 8, QImage::Format_RGB32);
        tex.fill(qRgb(0, 160, 0));
        const QString texPath = dir.filePath("grass.png");
        QVERIFY(tex.save(texPath));
        pugi::xml_document doc;
        pugi::xml_node n = plainNode(doc, QStringLiteral("Grass"));
        TArtText art;
        // Loading with a work folder is what lets an embedded texture be written back out there
        // under its file name.
        art.LoadFromNode(n, work.path());
        art.effect.Texture = true;
        art.texturePath = texPath;
        art.SaveToAttrs(TElementAttrs(n));
        // Saving must embed the texture as PictureData, whose text contains CRLF line breaks.
        QVERIFY(QString(n.attribute("PictureData").value()).contains("\r\n"));
        // The original texture is deleted, so only PictureData can bring it back.
        QFile::remove(texPath);
        if (!withData)
            n.remove_attribute("PictureData");

        TArtText loaded;
        loaded.LoadFromNode(n, work.path());
        // In both rows the path points into the work folder, but the file and its image exist only
        // when PictureData was kept; rendering must still yield a picture.
        QCOMPARE(loaded.texturePath, work.filePath("grass.png"));
        QCOMPARE(QFile::exists(loaded.texturePath), withData);
        QCOMPARE(loaded.TextureImage().isNull(), !withData);
        const QImage picture = loaded.RenderBitmap();
        const QRgb middle = picture.pixel(picture.width() / 2, picture.height() / 2);
        QVERIFY(!picture.isNull());
        Q_UNUSED(middle);
    }

    void textureOffRemovesAttributes()
    {
        pugi::xml_document doc;
        pugi::xml_node n = plainNode(doc, QStringLiteral("x"));
        TArtText art;
        art.LoadFromNode(n);
        n.append_attribute("Texture").set_value("1");
        n.append_attribute("TexturePicture").set_value("/nowhere/t.png");
        n.append_attribute("PictureData").set_value("AAAA");
        art.effect.Texture = false;
        art.SaveToAttrs(TElementAttrs(n));
        // Turning Texture off must strip texture attributes that were present in the node, not
        // just leave them out.
        QVERIFY(!n.attribute("TexturePicture"));
        QVERIFY(!n.attribute("PictureData"));
    }

    void unreadableTextureRaises()
    {
        QTemporaryDir dir;
        const QString bad = dir.filePath("bad.png");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();
        pugi::xml_document doc;
        pugi::xml_node n = plainNode(doc, QStringLiteral("x"));
        n.append_attribute("Texture").set_value("1");
        n.append_attribute("TexturePicture").set_value(bad.toUtf8().constData());
        TArtText art;
        // A texture file that cannot be decoded makes loading throw rather than carry on without a
        // texture.
        QVERIFY_THROWS_EXCEPTION(EQuillError, art.LoadFromNode(n, dir.path()));
    }

    void windowsFontNamesResolve_data()
    {
        QTest::addColumn<QString>("name");
        // Includes an unknown name and an empty one; every name must resolve to an installed
        // family whose font has "A", "a", "9" and "?".
        for (const char *name : {"Tahoma", "Verdana", "MS Sans Serif", "Arial", "Times New Roman",
                                 "Courier New", "Some Font Nobody Has", ""})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void windowsFontNamesResolve()
    {
        QFETCH(QString, name);
        const QFont font = MakeFont(name, 12, 1);
        QVERIFY(QFontDatabase::hasFamily(font.family()));
        const QFontMetrics fm(font);
        for (QChar c : QStringLiteral("Aa9?"))
            QVERIFY(fm.inFont(c));
        QCOMPARE(font.pixelSize(), 16); // 12 points at 96 dots per inch
    }

    void galleryHasPresets()
    {
        pugi::xml_document doc;
        QVERIFY(doc.load_file(presetsPath().toLocal8Bit().constData()));
        // Needs at least 16 ArtText presets under the Template root.
        QVERIFY(std::distance(doc.child("Template").children("ArtText").begin(),
                              doc.child("Template").children("ArtText").end())
                >= 16);
    }

    void presetsMatchGoldenPictures_data()
    {
        QTest::addColumn<QString>("text");
        for (const char *name : {"Sunset", "Outline", "Woodwork", "Tilted", "Mirror", "Ghost",
                                 "Spray Paint", "Soft Glow"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void presetsMatchGoldenPictures()
    {
        QFETCH(QString, text);
        pugi::xml_document doc;
        const pugi::xml_node node = preset(doc, text);
        QVERIFY(node);
        QTemporaryDir work;
        TArtText art;
        art.LoadFromNode(node, work.path());
        const QString gif = work.filePath("p.gif");
        QVERIFY(art.RenderGif(gif));
        const QImage actual = QImage(gif).convertToFormat(QImage::Format_ARGB32);
        const QString golden = QStringLiteral(QUILL_TEST_DATA_DIR "/arttext/%1.png")
                                   .arg(QString(text).replace(' ', '_'));
        // With QUILL_UPDATE_GOLDEN set, the golden picture is rewritten from this render before
        // the comparison, so that run always matches.
        if (qEnvironmentVariableIsSet("QUILL_UPDATE_GOLDEN")) {
            QDir().mkpath(QFileInfo(golden).path());
            actual.save(golden);
        }
        // Font rasterising may move a few edge pixels between machines.
        QVERIFY(MatchesExpected(actual, golden, 48, 0.03));
    }
};

QTEST_MAIN(TestArtText)
#include "tst_arttext.moc"
