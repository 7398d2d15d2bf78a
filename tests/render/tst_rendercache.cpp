// Drawn pictures kept between runs: the key covers every input of a drawing, a hit gives the
// bytes a fresh drawing gives, a damaged entry is drawn again, and the folder stays in its limit.
#include "RenderTestUtil.h"
#include "dwWebComponent.h"
#include "dwWebPage.h"
#include "dwWebSite.h"
#include "gwFolders.h"
#include "gwGifWriter.h"
#include "gwRenderCache.h"
#include "gwRenderServices.h"
#include "gwServices.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using TAttrs = QList<QPair<QString, QString>>;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QString picture(const QString &path, QRgb colour, int side = 8)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path);
    return path;
}

// The drawn elements with every attribute their renderers read.
TAttrs attrsOf(int kind, const QString &pictureFile)
{
    switch (kind) {
    case ctShape:
        return {{"width", "60"},       {"height", "30"},           {"radius", "8"},
                {"fillstyle", "9"},    {"fromcolor", "#ffcc00"},   {"tocolor", "#0000ff"},
                {"spborder", "1"},     {"borderwidth", "2"},       {"bordercolor", "#00ff00"},
                {"shapetype", "0"},    {"fillimage", pictureFile}, {"fillmode", "1"},
                {"filename", "shape1"}};
    case ctNav:
        return {{"navwidth", "70"},     {"navheight", "20"},    {"navspace", "3"},
                {"navstyle", "1"},      {"hormargin", "2"},     {"vermargin", "2"},
                {"fontname", "Arial"},  {"fontsize", "9"},      {"fontcolor", "0"},
                {"fontstyle", "1"},     {"activecolor", "255"}, {"normalimage", pictureFile},
                {"mouseoverimage", ""}, {"navcount", "2"},      {"navtext0", "Home"},
                {"navtext1", "About"},  {"navstate0", "0"},     {"filename", "nav1"}};
    default: // ctArt
        return {{"text", "Hello"},      {"fontname", "Arial"},
                {"fontsize", "20"},     {"fontcolor", "255"},
                {"fontstyle", "0"},     {"textbgcolor", "16777215"},
                {"Shadow", "1"},        {"ShadowColor", "0"},
                {"ShadowOffsetX", "2"}, {"ShadowOffsetY", "2"},
                {"Angle", "0"},         {"Blur", "0"},
                {"Texture", "1"},       {"TexturePicture", pictureFile},
                {"TextureMode", "0"},   {"Gradual", "0"},
                {"filename", "art1"}};
    }
}

} // namespace

class TestRenderCache : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    TXMLWebSite m_site;

    TXMLWebComponent *add(int kind, const TAttrs &attrs)
    {
        TXMLWebPage &page = *m_site.Pages(0);
        auto c = page.NewComponent(kind);
        for (const auto &[name, value] : attrs)
            c->SetAttr(name.toUtf8().constData(), value);
        TXMLWebComponent *element = c.get();
        page.AddComponent(std::move(c));
        return element;
    }

    // The drawing's files: the shape or art picture at path, or the bar's buttons.
    static QStringList draw(TXMLWebComponent &element, const QString &folder)
    {
        TPictureServices *pictures = PictureServices();
        if (element.Kind() == ctNav) {
            const QString base = pictures->RenderNavBarGifs(element, folder);
            return {base + "0i.gif", base + "0a.gif", base + "1i.gif", base + "1a.gif"};
        }
        const QString path = folder + "/drawn.gif";
        if (element.Kind() == ctArt)
            pictures->RenderArtTextGif(element, path);
        else
            pictures->RenderShapeGif(element, path);
        return {path};
    }

    static QList<QByteArray> contents(const QStringList &files)
    {
        QList<QByteArray> bytes;
        for (const QString &file : files)
            bytes << readAll(file);
        return bytes;
    }

    // Draws with the cache in folder (limit in MB), or with no cache when limit is 0.
    static void useCache(const QString &folder, int megabytes = 64)
    {
        qputenv("QUILLMARK_CACHE", folder.toUtf8());
        qputenv("QUILLMARK_RENDER_CACHE_MB", QByteArray::number(megabytes));
        TRenderCache::ResetInstance();
    }

private slots:
    void initTestCase()
    {
        qputenv("QUILLMARK_HOME", m_home.filePath("home").toUtf8());
        ResetFolders();
        SetupFolders();
        InstallRenderServices();
        m_site.NewSite();
        m_site.AddPage(m_site.NewPage());
    }

    void cleanupTestCase() { TRenderCache::ResetInstance(); }

    // Every attribute a renderer reads, and the content of every file it reads, is part of the
    // key; the names the preview and export steps write afterwards are not.
    void keyChangesWithEveryInput_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("shape") << int(ctShape);
        QTest::newRow("navigation bar") << int(ctNav);
        QTest::newRow("art text") << int(ctArt);
    }
    void keyChangesWithEveryInput()
    {
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString file = picture(dir.filePath("input.png"), qRgb(10, 20, 30));
        const TAttrs attrs = attrsOf(kind, file);
        TXMLWebComponent *element = add(kind, attrs);
        const QString key = DrawingKey(*element);
        QCOMPARE(key.size(), 32);
        QCOMPARE(DrawingKey(*element), key);
        for (const auto &[name, value] : attrs) {
            const QByteArray attr = name.toUtf8();
            element->SetAttr(attr.constData(), value + "1");
            QVERIFY2(DrawingKey(*element) != key, attr.constData());
            element->SetAttr(attr.constData(), value);
            QCOMPARE(DrawingKey(*element), key);
        }
        // An attribute a later version may read.
        element->SetAttr("somethingnew", "1");
        QVERIFY(DrawingKey(*element) != key);
        element->RemoveAttr("somethingnew");
        QCOMPARE(DrawingKey(*element), key);
        // The file read, changed under the same name.
        picture(file, qRgb(30, 20, 10), 9);
        const QString changed = DrawingKey(*element);
        QVERIFY(changed != key);
        // Where the picture went is no input.
        for (const char *output : {"previewfile", "preview", "exportfilename"})
            element->SetAttr(output, QStringLiteral("/somewhere/else.gif"));
        QCOMPARE(DrawingKey(*element), changed);
    }

    // A picture named relative to the current folder is read from there: its content counts.
    void keyChangesWithARelativelyNamedFile()
    {
        QTemporaryDir dir;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        picture(dir.filePath("button.png"), qRgb(1, 2, 3));
        TXMLWebComponent *element = add(ctNav, attrsOf(ctNav, "button.png"));
        const QString key = DrawingKey(*element);
        picture(dir.filePath("button.png"), qRgb(3, 2, 1), 12);
        const QString changed = DrawingKey(*element);
        QVERIFY(QDir::setCurrent(before));
        QVERIFY(changed != key);
    }

    // A caption's font that resolves to another family is another drawing.
    void keyChangesWithTheResolvedFont()
    {
        TXMLWebComponent *element = add(ctArt, attrsOf(ctArt, QString()));
        const QString arial = DrawingKey(*element);
        element->SetAttr("fontname", "Courier New");
        QVERIFY(DrawingKey(*element) != arial);
    }

    // A second drawing of the same element comes from the cache, as a copy of the bytes a
    // fresh drawing gives.
    void hitIsACopyOfAFreshDrawing_data() { keyChangesWithEveryInput_data(); }
    void hitIsACopyOfAFreshDrawing()
    {
        QFETCH(int, kind);
        QTemporaryDir dir, cache;
        TXMLWebComponent *element
            = add(kind, attrsOf(kind, picture(dir.filePath("input.png"), qRgb(200, 100, 50))));
        QVERIFY(QDir().mkpath(dir.filePath("fresh")) && QDir().mkpath(dir.filePath("miss"))
                && QDir().mkpath(dir.filePath("hit")));
        useCache(cache.path(), 0);
        const QList<QByteArray> fresh = contents(draw(*element, dir.filePath("fresh")));
        QVERIFY(!fresh.first().isEmpty());

        useCache(cache.path());
        QCOMPARE(contents(draw(*element, dir.filePath("miss"))), fresh);
        TRenderCache::TFiles kept;
        QVERIFY(TRenderCache::Instance().Fetch(DrawingKey(*element), kept));
        QCOMPARE(kept.size(), fresh.size());
        const QStringList hit = draw(*element, dir.filePath("hit"));
        QCOMPARE(contents(hit), fresh);

        // An output file changed afterwards leaves the cache as it was (a copy, not a link).
        writeAll(hit.first(), "edited");
        QCOMPARE(contents(draw(*element, dir.filePath("hit"))), fresh);

        // What the entry holds is what a hit gives: no drawing happens.
        TRenderCache::TFiles other = kept;
        QImage stand(5, 5, QImage::Format_RGB32);
        stand.fill(Qt::red);
        other.first().second = EncodeGif(stand);
        TRenderCache::Instance().Store(DrawingKey(*element), other);
        QCOMPARE(contents(draw(*element, dir.filePath("hit"))).first(), other.first().second);
    }

    // The editor lives long: a picture an element reads, changed under the same name between
    // two drawings in one process, gives the new drawing (a bar that the cache holds is not
    // even loaded, so only the key can tell).
    void inputChangedWithinOneProcess_data() { keyChangesWithEveryInput_data(); }
    void inputChangedWithinOneProcess()
    {
        QFETCH(int, kind);
        QTemporaryDir dir, cache;
        const QString input = picture(dir.filePath("input.png"), qRgb(200, 100, 50));
        TAttrs attrs = attrsOf(kind, input);
        for (auto &[name, value] : attrs) {
            // A rounded shape filled with the picture, so that the picture shows.
            if (kind == ctShape && name == "fillstyle")
                value = "-1";
            if (kind == ctShape && name == "shapetype")
                value = "1";
        }
        TXMLWebComponent *element = add(kind, attrs);
        QVERIFY(QDir().mkpath(dir.filePath("a")) && QDir().mkpath(dir.filePath("b"))
                && QDir().mkpath(dir.filePath("c")));
        useCache(cache.path());
        const QList<QByteArray> before = contents(draw(*element, dir.filePath("a")));
        QCOMPARE(contents(draw(*element, dir.filePath("a"))), before); // a hit

        picture(input, qRgb(20, 160, 240), 12);
        const QList<QByteArray> after = contents(draw(*element, dir.filePath("b")));
        QVERIFY(after != before);
        useCache(cache.path(), 0);
        QCOMPARE(contents(draw(*element, dir.filePath("c"))), after);
    }

    // An entry that does not check out is drawn again and replaced.
    void damagedEntryIsDrawnAgain_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("empty") << "empty";
        QTest::newRow("cut short") << "cut";
        QTest::newRow("one byte changed") << "flip";
        QTest::newRow("not an entry") << "garbage";
    }
    void damagedEntryIsDrawnAgain()
    {
        QFETCH(QString, damage);
        QTemporaryDir dir, cache;
        TXMLWebComponent *element = add(ctShape, attrsOf(ctShape, QString()));
        useCache(cache.path(), 0);
        const QList<QByteArray> fresh = contents(draw(*element, dir.path()));
        useCache(cache.path());
        draw(*element, dir.path());
        const QString entry = TRenderCache::Instance().EntryPath(DrawingKey(*element));
        QByteArray bytes = readAll(entry);
        QVERIFY(bytes.size() > 40);
        if (damage == "empty")
            bytes.clear();
        else if (damage == "cut")
            bytes.chop(bytes.size() / 2);
        else if (damage == "flip")
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x20);
        else
            bytes = QByteArray(200, 'x');
        writeAll(entry, bytes);
        TRenderCache::TFiles files;
        QVERIFY(!TRenderCache::Instance().Fetch(DrawingKey(*element), files));
        QVERIFY(files.isEmpty());
        QCOMPARE(contents(draw(*element, dir.path())), fresh);
        QVERIFY(TRenderCache::Instance().Fetch(DrawingKey(*element), files));
        QCOMPARE(files.first().second, fresh.first());
    }

    // Over its limit the cache drops the entries used longest ago.
    void trimDropsTheLeastRecentlyUsed()
    {
        QTemporaryDir cache;
        const QByteArray payload(1000, 'p');
        TRenderCache store(cache.path(), 1 << 20);
        const QDateTime start = QDateTime::currentDateTime().addSecs(-100);
        for (int i = 0; i < 5; ++i) {
            const QString key = QStringLiteral("k%1").arg(i);
            store.Store(key, {{QString(), payload}});
            QFile entry(store.EntryPath(key));
            QVERIFY(entry.open(QIODevice::ReadWrite));
            QVERIFY(entry.setFileTime(start.addSecs(i), QFileDevice::FileModificationTime));
        }
        TRenderCache::TFiles files;
        QVERIFY(store.Fetch("k0", files)); // used now: the newest
        const qint64 entrySize = QFileInfo(store.EntryPath("k0")).size();
        TRenderCache small(cache.path(), 3 * entrySize);
        small.Trim();
        QStringList left;
        for (int i = 0; i < 5; ++i)
            if (QFile::exists(store.EntryPath(QStringLiteral("k%1").arg(i))))
                left << QStringLiteral("k%1").arg(i);
        QCOMPARE(left, QStringList({"k0", "k3", "k4"}));
    }
};

QTEST_MAIN(TestRenderCache)
#include "tst_rendercache.moc"
