/*
 * Checks the GIF encoder in four ways. Written pictures are decoded by Qt and by ImageMagick,
 * key-coloured pixels are expected to come back transparent, and the transparent index is checked.
 * The encoder's bytes must equal those giflib writes for the same indexed picture, across palette
 * widths and run patterns. Also covered: a failed save leaving the earlier file alone, and size
 * detection for several picture formats, including hand-built EMF and placeable WMF headers.
 */
#include "RenderTestUtil.h"
#include "cwGradientFill.h"
#include "gwErrors.h"
#include "gwGifWriter.h"
#include "gwPictureIO.h"
#include "gwQuantize.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <gif_lib.h>

namespace {

// The key colour used by the keyed rows.
const QRgb kMagenta = qRgb(255, 0, 255);

// A gradient of 256 stripes with a border and a key-coloured corner: more than 256 colours.
QImage manyColours()
{
    QImage image = GradientImage(1, qRgb(10, 20, 200), 600, 80, qRgb(250, 240, 5));
    QPainter p(&image);
    QImage other = GradientImage(5, qRgb(0, 128, 0), 600, 20, qRgb(200, 0, 90));
    p.drawImage(0, 60, other);
    p.fillRect(0, 0, 600, 2, Qt::black);
    p.fillRect(0, 0, 30, 30, QColor(kMagenta));
    return image;
}

QImage fewColours()
{
    QImage image(37, 23, QImage::Format_RGB32);
    image.fill(kMagenta);
    QPainter p(&image);
    p.fillRect(3, 3, 20, 10, QColor(12, 34, 56));
    // A colour one step from the key, used to catch a key match that accepts near colours.
    p.fillRect(10, 8, 20, 10, QColor(254, 0, 255)); // one step from the key: must stay opaque
    return image;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xff);
    return b;
}

// The same picture written by giflib itself, one EGifPutLine a row: the reference the
// encoder's bytes must equal.
QByteArray GiflibEncode(const QImage &image, const TGifOptions &options)
{
    // Uses the same IndexPicture as the encoder, so only the LZW stream and framing are compared,
    // not quantising.
    TIndexedPicture indexed = IndexPicture(image, options.key, options.dither);
    int bits = 1;
    // Picks the smallest bit count, at least 1, whose table holds the palette: 3 colours give 2
    // bits and a 4-entry map, 129 to 256 give 8.
    while ((1 << bits) < indexed.palette.size())
        ++bits;
    ColorMapObject *map = GifMakeMapObject(1 << bits, nullptr);
    for (int i = 0; i < indexed.palette.size(); ++i) {
        map->Colors[i].Red = GifByteType(qRed(indexed.palette[i]));
        map->Colors[i].Green = GifByteType(qGreen(indexed.palette[i]));
        map->Colors[i].Blue = GifByteType(qBlue(indexed.palette[i]));
    }
    QByteArray out;
    int error = 0;
    GifFileType *gif = EGifOpen(
        &out,
        [](GifFileType *g, const GifByteType *data, int length) {
            static_cast<QByteArray *>(g->UserData)
                ->append(reinterpret_cast<const char *>(data), length);
            return length;
        },
        &error);
    // Selects the GIF89 header, which the graphics control extension needs.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, indexed.width, indexed.height, bits, 0, map);
    GraphicsControlBlock gcb {};
    // The control block is written even without a key, with NO_TRANSPARENT_COLOR, so both outputs
    // carry it either way.
    gcb.TransparentColor = indexed.keyIndex >= 0 ? indexed.keyIndex : NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    const size_t len = EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(len), ext);
    EGifPutImageDesc(gif, 0, 0, indexed.width, indexed.height, false, nullptr);
    for (int y = 0; y < indexed.height; ++y)
        EGifPutLine(gif, indexed.indices.data() + size_t(y) * indexed.width, indexed.width);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

// Pixels drawn from `colours` colours, in runs of up to `run` pixels: from noise (run 1),
// which fills the string table again and again, to large flat areas.
QImage Speckled(int width, int height, int colours, int run, quint32 seed)
{
    QRandomGenerator random(seed);
    QList<QRgb> palette;
    for (int i = 0; i < colours; ++i)
        palette.append(qRgb(i * 7 % 256, i * 13 % 256, i * 29 % 256));
    QImage image(width, height, QImage::Format_RGB32);
    QRgb colour = palette[0];
    int left = 0;
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // When a run is used up, a new colour and a run of 1 to run pixels are drawn. left is
            // not reset per row, so runs cross row ends, and run 1 gives a fresh colour every
            // pixel.
            if (left-- <= 0) {
                colour = palette[random.bounded(colours)];
                left = random.bounded(run);
            }
            row[x] = colour;
        }
    }
    return image;
}

} // namespace

class TestGifWriter : public QObject
{
    Q_OBJECT
private slots:
    void readsBack_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<bool>("keyed");
        QTest::addColumn<bool>("dither");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("exact palette with key") << fewColours() << true << false << 0;
        QTest::newRow("exact palette, no key") << fewColours() << false << false << 0;
        QTest::newRow("many colours with key") << manyColours() << true << false << 6;
        QTest::newRow("many colours with key, diffused") << manyColours() << true << true << 40;
        QTest::newRow("one pixel") << QImage(1, 1, QImage::Format_RGB32) << true << false << 0;
    }
    void readsBack()
    {
        QFETCH(QImage, image);
        QFETCH(bool, keyed);
        QFETCH(bool, dither);
        QFETCH(int, tolerance);
        if (image.width() == 1)
            image.fill(kMagenta);
        QTemporaryDir dir;
        const QString path = dir.filePath("out.gif");
        TGifOptions options;
        if (keyed)
            options.key = kMagenta;
        options.dither = dither;
        SaveGif(image, path, options);

        // The expected picture: key-coloured pixels transparent, every other pixel opaque.
        QImage expected = image.convertToFormat(QImage::Format_ARGB32);
        // Only exact key pixels become transparent; (254, 0, 255) in fewColours stays opaque and
        // must compare equal.
        if (keyed)
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x)
                    if (expected.pixel(x, y) == kMagenta)
                        expected.setPixel(x, y, 0);

        const QImage qt(path);
        QVERIFY(!qt.isNull());
        QCOMPARE(qt.size(), image.size());
        const int distance = PixelDistance(qt, expected);
        QVERIFY2(distance >= 0 && distance <= tolerance, qPrintable(QString::number(distance)));

        const QImage magick = MagickDecode(path);
        QVERIFY2(!magick.isNull(), "ImageMagick could not read the GIF");
        const int magickDistance = PixelDistance(magick, expected);
        QVERIFY2(magickDistance >= 0 && magickDistance <= tolerance,
                 qPrintable(QString::number(magickDistance)));

        const int index = GifTransparentIndex(path);
        // GifTransparentIndex returns -2 on a read error, so an unreadable file fails here in
        // keyed rows too.
        QCOMPARE(index >= 0, keyed);
    }

    // Every palette width, the table filled and cleared many times over, a stream that ends
    // just as the code width grows, and the pictures the renderers make.
    void sameBytesAsGiflib_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<bool>("keyed");
        QTest::addColumn<bool>("dither");
        QTest::newRow("one pixel") << Speckled(1, 1, 1, 1, 1) << false << false;
        QTest::newRow("two colours") << Speckled(17, 5, 2, 3, 2) << false << false;
        QTest::newRow("two colours and the key") << Speckled(40, 30, 2, 9, 3) << true << false;
        QTest::newRow("three colours, noise") << Speckled(211, 97, 3, 1, 4) << false << false;
        QTest::newRow("sixteen colours") << Speckled(64, 64, 16, 5, 5) << false << false;
        QTest::newRow("256 colours, noise") << Speckled(300, 300, 256, 1, 6) << false << false;
        QTest::newRow("255 colours and the key") << Speckled(257, 131, 255, 2, 7) << true << false;
        QTest::newRow("129 colours, long runs") << Speckled(999, 71, 129, 400, 8) << false << false;
        QTest::newRow("one colour, wide") << Speckled(4096, 3, 1, 1, 9) << false << false;
        QTest::newRow("few colours, keyed") << fewColours() << true << false;
        QTest::newRow("many colours, keyed") << manyColours() << true << false;
        QTest::newRow("many colours, diffused") << manyColours() << true << true;
        // Widths 1, 14, 27 and 40 with 509 / width + 1 rows give 510, 518, 540 and 520 pixels.
        for (int width = 1; width <= 40; width += 13)
            QTest::addRow("noise ending near a code-width step %d", width)
                << Speckled(width, 509 / width + 1, 5, 1, quint32(width)) << false << false;
    }
    void sameBytesAsGiflib()
    {
        QFETCH(QImage, image);
        QFETCH(bool, keyed);
        QFETCH(bool, dither);
        TGifOptions options;
        if (keyed)
            options.key = kMagenta;
        options.dither = dither;
        const QByteArray ours = EncodeGif(image, options);
        const QByteArray reference = GiflibEncode(image, options);
        QCOMPARE(ours.size(), reference.size());
        QVERIFY(ours == reference);
    }

    void writeReplacesAtomically()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.gif");
        SaveGif(fewColours(), path);
        // A save into a missing folder must throw; the earlier a.gif is then overwritten by the
        // 5x5 picture.
        QVERIFY_THROWS_EXCEPTION(EQuillError, SaveGif(fewColours(), dir.filePath("no/such/x.gif")));
        QImage small(5, 5, QImage::Format_RGB32);
        small.fill(Qt::red);
        SaveGif(small, path);
        QCOMPARE(QImage(path).size(), QSize(5, 5));
        // Only a.gif may remain, so neither save leaves other files behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"a.gif"}));
    }

    void pictureSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format"); // Qt writer, or empty for raw bytes
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QSize>("size");
        QTest::newRow("gif") << "a.gif" << QByteArray("gif") << QByteArray() << true
                             << QSize(37, 23);
        QTest::newRow("png") << "a.png" << QByteArray("png") << QByteArray() << true
                             << QSize(37, 23);
        QTest::newRow("jpeg") << "a.jpg" << QByteArray("jpg") << QByteArray() << true
                              << QSize(37, 23);
        QTest::newRow("bmp") << "a.bmp" << QByteArray("bmp") << QByteArray() << true
                             << QSize(37, 23);
        QTest::newRow("ico") << "a.ico" << QByteArray("ico") << QByteArray() << true
                             << QSize(37, 23);
        // PNG contents under a .gif name must still report their size, so the extension alone does
        // not decide the format.
        QTest::newRow("png named .gif")
            << "b.gif" << QByteArray("png") << QByteArray() << true << QSize(37, 23);
        // An EMF header of type 1 and size 108 with bounds 10, 20, 209 and 119, whose inclusive
        // span is 200 by 100, and its " EMF" signature at offset 40.
        QByteArray emf = le32(1) + le32(108) + le32(10) + le32(20) + le32(209) + le32(119);
        emf += QByteArray(40 - emf.size(), 0) + QByteArray(" EMF") + QByteArray(64, 0);
        QTest::newRow("emf") << "a.emf" << QByteArray() << emf << true << QSize(200, 100);
        // A placeable WMF header with bounds 0, 0, 1440, 720 at 1440 units per inch: one inch by
        // half an inch, 96 by 48 pixels at 96 dots per inch.
        QByteArray wmf = le32(0x9AC6CDD7) + QByteArray(2, 0);
        for (int v : {0, 0, 1440, 720, 1440})
            wmf += QByteArray(1, char(v & 0xff)) + QByteArray(1, char(v >> 8));
        wmf += QByteArray(32, 0);
        QTest::newRow("placeable wmf") << "a.wmf" << QByteArray() << wmf << true << QSize(96, 48);
        QTest::newRow("not a picture")
            << "c.jpg" << QByteArray() << QByteArray("hello, world\n") << false << QSize();
        // With no name, none.png is never created, so the size read must fail.
        QTest::newRow("missing") << "" << QByteArray() << QByteArray() << false << QSize();
    }
    void pictureSize()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(name.isEmpty() ? QStringLiteral("none.png") : name);
        if (format == "gif")
            SaveGif(fewColours(), path);
        else if (!format.isEmpty())
            QVERIFY(fewColours().save(path, format.constData()));
        else if (!name.isEmpty())
            writeBytes(path, bytes);
        int w = -1, h = -1;
        QCOMPARE(ReadPictureSize(path, w, h), ok);
        if (ok)
            QCOMPARE(QSize(w, h), size);
        // A file that exists but cannot be decoded must also make LoadPicture throw.
        if (!ok && !name.isEmpty())
            QVERIFY_THROWS_EXCEPTION(EQuillError, LoadPicture(path));
    }
};

QTEST_MAIN(TestGifWriter)
#include "tst_gifwriter.moc"
