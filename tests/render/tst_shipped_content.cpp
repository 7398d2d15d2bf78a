// The pictures and styles the program ships: every library picture loads at a sensible size
// in the folders other dialogs start in, and every navigation bar style has a preview sheet
// whose looks lie inside it, with a normal and a mouse-over GIF of one size per look.

#include <pugixml.hpp>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// Every test path starts from this folder. QUILL_SOURCE_DIR must expand to a string literal so
// that it joins with "/data" at compile time.
const QString kData = QStringLiteral(QUILL_SOURCE_DIR "/data");

// Decodes base64 text that may be wrapped over lines or indented. simplified() turns each run of
// whitespace into one space, and replace() then drops those spaces before decoding. A missing or
// unreadable payload gives a null image. The reader's format guess, for example "gif", is written
// to format before read() runs.
QImage FromBase64(const char *text, QByteArray *format = nullptr)
{
    QByteArray bytes = QByteArray::fromBase64(QByteArray(text).simplified().replace(' ', ""));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    if (format)
        *format = reader.format();
    return reader.read();
}

} // namespace

class TestShippedContent : public QObject
{
    Q_OBJECT

private slots:
    void libraryPicturesLoad()
    {
        const QString root = kData + QStringLiteral("/Resource");
        int pictures = 0;
        QSet<QString> folders;
        // The walk covers every file in all subfolders of Resource, so a picture nested deep down
        // is counted and checked like any other.
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QImageReader reader(path);
            // The size comes from the header without decoding. Both sides must lie in 8..1024, so
            // a 4x4 icon or a 2000-pixel-wide photo fails and names its path.
            const QSize size = reader.size();
            QVERIFY2(reader.canRead() && size.width() >= 8 && size.height() >= 8
                         && size.width() <= 1024 && size.height() <= 1024,
                     qPrintable(path));
            // A header that reads is not enough: the whole picture must decode.
            QVERIFY2(!reader.read().isNull(), qPrintable(path));
            // Only the parent folder's own name is kept. Two folders with the same name in
            // different places therefore count once toward the eight.
            folders.insert(QFileInfo(path).dir().dirName());
            ++pictures;
        }
        // These lower bounds catch content lost in bulk, where every remaining file would still
        // pass on its own.
        QVERIFY2(pictures >= 150, qPrintable(QString::number(pictures)));
        QVERIFY(folders.size() >= 8);
        // Dialogs start in these three, by these exact names.
        for (const char *fixed : {"bar", "bullet", "Texture"})
            QVERIFY2(folders.contains(QLatin1String(fixed)), fixed);
    }

    void navigationBarStylesAreComplete()
    {
        pugi::xml_document doc;
        const QByteArray path
            = QFile::encodeName(kData + QStringLiteral("/Component/navbar/all.nav"));
        QVERIFY(doc.load_file(path.constData()));
        // The file must have a NavBar root element. Styles are found only under its Category
        // children.
        const pugi::xml_node root = doc.child("NavBar");
        QVERIFY(root);
        int categories = 0, styles = 0;
        QSet<QString> ids;
        for (pugi::xml_node category : root.children("Category")) {
            ++categories;
            QVERIFY(category.attribute("name"));
            // Every child element of a category counts as a style, whatever its tag, and must
            // carry a non-empty name.
            for (pugi::xml_node style : category.children()) {
                const QString name = QString::fromUtf8(style.attribute("name").value());
                QVERIFY(!name.isEmpty());
                ++styles;
                // PreviewData holds the whole preview sheet as base64. A missing element yields an
                // empty string and so a null sheet, which fails the next check.
                const QImage sheet = FromBase64(style.child("PreviewData").text().get());
                QVERIFY2(!sheet.isNull(), qPrintable(name));
                int looks = 0;
                for (pugi::xml_node item : style.children("Item")) {
                    const QString id = QString::fromUtf8(item.attribute("id").value());
                    // ids lives outside both loops, so a look id must be unique in the whole file,
                    // not just within its style.
                    QVERIFY2(!id.isEmpty() && !ids.contains(id), qPrintable(name + ": " + id));
                    ids.insert(id);
                    // The mask's right and bottom edges are exclusive, so 1 is taken off to build
                    // QRect's inclusive corner. For example, maskleft 0 and maskright 40 give a
                    // rect 40 wide covering x 0..39.
                    const QRect mask(QPoint(item.attribute("maskleft").as_int(),
                                            item.attribute("masktop").as_int()),
                                     QPoint(item.attribute("maskright").as_int() - 1,
                                            item.attribute("maskbottom").as_int() - 1));
                    // The whole mask must lie on the sheet. One pixel past the sheet's edge fails.
                    QVERIFY2(sheet.rect().contains(mask), qPrintable(id));
                    QByteArray normalFormat, overFormat;
                    const QImage normal
                        = FromBase64(item.child("inActive").text().get(), &normalFormat);
                    const QImage over
                        = FromBase64(item.child("MouseOver").text().get(), &overFormat);
                    QVERIFY2(!normal.isNull() && normalFormat == "gif", qPrintable(id));
                    QVERIFY2(!over.isNull() && overFormat == "gif", qPrintable(id));
                    // Both states and the mask area must share one size, so a look can swap
                    // between its pictures without shifting.
                    QCOMPARE(over.size(), normal.size());
                    QCOMPARE(mask.size(), normal.size());
                    ++looks;
                }
                // A style with no Item children fails, even though its sheet decoded.
                QVERIFY2(looks > 0, qPrintable(name));
            }
        }
        QVERIFY(categories >= 5);
        QVERIFY(styles >= 24);
    }

    // The user guide's pages and style sheet, and every page they link to, are there.
    void userGuideLinksResolve()
    {
        const QDir help(kData + QStringLiteral("/help"));
        QVERIFY(help.exists(QStringLiteral("index.html")));
        static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"#:]+)\""));
        for (const QString &name : help.entryList({QStringLiteral("*.html")}, QDir::Files)) {
            QFile page(help.filePath(name));
            QVERIFY(page.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(page.readAll());
            for (auto it = link.globalMatch(text); it.hasNext();) {
                const QString target = it.next().captured(1);
                QVERIFY2(help.exists(target), qPrintable(name + " -> " + target));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestShippedContent)
#include "tst_shipped_content.moc"
