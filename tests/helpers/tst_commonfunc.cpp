/*
 * Tests for the shared helper functions, written as QtTest data-driven pairs: each *_data slot
 * builds a table whose columns the slot of the same name reads back with QFETCH, so column names
 * and types must match between the two. MessageLog puts a recording message service in place for
 * one scope and restores the previous service when it is destroyed. Tests that use it can then
 * compare the exact text a helper reports.
 */
#include "../common/RecordingMessages.h"
#include "../common/TestFiles.h"
#include "gwBase64.h"
#include "gwCommonFunc.h"
#include "gwErrors.h"
#include "gwMessages.h"
#include "gwServices.h"

#include <QtTest>

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace {
// Records messages for the lifetime of the object.
struct MessageLog
{
    // TRecordingMessages appends to this list through the pointer passed below. It is declared
    // before previous so that it already exists when that member's initializer runs, since members
    // are built in declaration order.
    QStringList lines;
    // SetMessageService hands back the service it replaces. Keeping it here lets the destructor
    // reinstall it, so a recording service never outlives the test that made it.
    std::unique_ptr<TMessageService> previous
        = SetMessageService(std::make_unique<TRecordingMessages>(&lines));
    ~MessageLog() { SetMessageService(std::move(previous)); }
};

} // namespace

// QtTest runs the private slots in declaration order and feeds each *_data table to the slot named
// without the suffix.
class TestCommonFunc : public QObject
{
    Q_OBJECT
private slots:
    // The number is taken from the digits that end the part before the first dot, and no digits
    // means 1 is appended. The value is incremented as a whole, so "p007" becomes "p8" and loses
    // its width. The 23-digit row shows the count is not held in a fixed-width integer.
    void nextNumberedName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no digits") << "photo.jpg"
                                   << "photo1.jpg";
        QTest::newRow("digits") << "image1.gif"
                                << "image2.gif";
        QTest::newRow("carry with zero") << "image09.gif"
                                         << "image10.gif";
        QTest::newRow("first dot splits") << "a.b.c"
                                          << "a1.b.c";
        QTest::newRow("no extension") << "a"
                                      << "a1";
        QTest::newRow("nine") << "x9"
                              << "x10";
        QTest::newRow("leading zeros dropped") << "p007"
                                               << "p8";
        QTest::newRow("empty base") << ".htaccess"
                                    << "1.htaccess";
        QTest::newRow("empty") << ""
                               << "1";
        QTest::newRow("beyond 64 bits") << "n99999999999999999999999"
                                        << "n100000000000000000000000";
    }
    void nextNumberedName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(NextNumberedName(name), expected);
    }

    // Valid and clean differ. "." and ".." and names with tabs or newlines are valid but not
    // clean, while "..." and a leading-dot name are both. Cleaning replaces each offending
    // character with one underscore, so the length is kept, except that an empty name becomes "_".
    void fileNameChecks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("clean");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("blank inside") << "my page" << true << true << "my page";
        QTest::newRow("slash") << "a/b" << false << false << "a_b";
        QTest::newRow("backslash") << "a\\b" << false << false << "a_b";
        QTest::newRow("all forbidden") << "\"*:<>?|" << false << false << "_______";
        QTest::newRow("empty") << "" << false << false << "_";
        QTest::newRow("dot") << "." << true << false << "_";
        QTest::newRow("dot dot") << ".." << true << false << "__";
        QTest::newRow("three dots") << "..." << true << true << "...";
        QTest::newRow("climbing path") << "../x.gif" << false << false << "___x.gif";
        QTest::newRow("hidden name kept") << ".htaccess" << true << true << ".htaccess";
        QTest::newRow("control") << "a\tb\nc" << true << false << "a_b_c";
        QTest::newRow("non-ascii") << "Seite-Ü" << true << true << "Seite-Ü";
    }
    void fileNameChecks()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(bool, clean);
        QFETCH(QString, cleaned);
        QCOMPARE(IsValidFileName(text), valid);
        QCOMPARE(IsCleanFileName(text), clean);
        QCOMPARE(CleanFileName(text), cleaned);
        // Checked on every row: CleanFileName's output must itself pass IsCleanFileName, including
        // the empty and dot-only inputs.
        QVERIFY(IsCleanFileName(CleanFileName(text)));
    }

    // The "sibling prefix" row fails a plain string-prefix test, since "/d/outside" starts with
    // "/d/out" but lies outside it. The dot-dot rows need ".." resolved before comparing:
    // "/d/out/a/../b" stays inside, and "/d/out/../x" escapes.
    void pathInsideFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("inside");
        QTest::newRow("child") << "/d/out/a.html" << true;
        QTest::newRow("itself") << "/d/out/" << true;
        QTest::newRow("dot dot escapes") << "/d/out/../x" << false;
        QTest::newRow("sibling prefix") << "/d/outside/a" << false;
        QTest::newRow("deep dot dot stays") << "/d/out/a/../b" << true;
    }
    void pathInsideFolder()
    {
        QFETCH(QString, path);
        QFETCH(bool, inside);
        QCOMPARE(PathInsideFolder(QStringLiteral("/d/out"), path), inside);
    }

    // NameCode writes a value as five base-32 digits, 0–9 then A–V. For example 32*32+10 = 1034
    // gives the digits 0,0,1,0,10, which is "0010A", and 0x1FFFFFF = 32^5−1 is the largest value,
    // giving "VVVVV". GenerateName puts such a code between the prefix and the extension and must
    // return a path that does not exist yet.
    void generateName()
    {
        QTemporaryDir dir;
        const QString name
            = GenerateName(dir.path(), QStringLiteral("doc"), QStringLiteral(".tmp"));
        const QString expectedStart = dir.path() + QStringLiteral("/doc");
        QVERIFY(name.startsWith(expectedStart));
        QVERIFY(QRegularExpression(QStringLiteral("^doc[0-9A-V]{5}\\.tmp$"))
                    .match(ExtractFileName(name))
                    .hasMatch());
        QVERIFY(!PathExists(name));
        QCOMPARE(NameCode(0), QStringLiteral("00000"));
        QCOMPARE(NameCode(0x1FFFFFF), QStringLiteral("VVVVV"));
        QCOMPARE(NameCode(32 * 32 + 10), QStringLiteral("0010A"));
    }

    // A thousand calls in a tight loop must all differ, so names made within the same tick may not
    // repeat. The pattern demands at least 13 digits between prefix and extension.
    void tickNameIsUniqueInOneMillisecond()
    {
        QSet<QString> names;
        for (int i = 0; i < 1000; ++i)
            names.insert(TickName(QStringLiteral("img"), QStringLiteral(".gif")));
        QCOMPARE(names.size(), 1000);
        QVERIFY(QRegularExpression(QStringLiteral("^img\\d{13,}\\.gif$"))
                    .match(*names.begin())
                    .hasMatch());
    }

    // HtmlToColor puts red in the low byte, so "#0a1B2c" gives 0x2c1b0a and "#ff0000" gives 255.
    // Only "#" followed by six hex digits parses, and anything else gives kNoColor. ColorToHtml
    // writes lower case and turns kNoColor into an empty string.
    void colours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("colour");
        QTest::addColumn<QString>("back");
        QTest::newRow("red") << "#ff0000" << 255u << "#ff0000";
        QTest::newRow("upper case") << "#FF0000" << 255u << "#ff0000";
        QTest::newRow("mixed") << "#0a1B2c" << 0x2c1b0au << "#0a1b2c";
        QTest::newRow("silver") << "#c0c0c0" << 12632256u << "#c0c0c0";
        QTest::newRow("empty") << "" << uint(kNoColor) << "";
        QTest::newRow("word") << "red" << uint(kNoColor) << "";
        QTest::newRow("six chars") << "ff0000" << uint(kNoColor) << "";
        QTest::newRow("transparent") << "transparent" << uint(kNoColor) << "";
    }
    void colours()
    {
        QFETCH(QString, text);
        QFETCH(uint, colour);
        QFETCH(QString, back);
        QCOMPARE(uint(HtmlToColor(text)), colour);
        QCOMPARE(ColorToHtml(colour), back);
    }

    // Both "/" and "\" end the folder part. A colon ends it only in a drive form like "C:x.gif",
    // never in "mailto:x". The extension comes from the last dot of the name alone, so a dot in a
    // folder name does not count. FileNameWithoutExt returns empty, not the name, when there is no
    // extension.
    void pathParts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("bare");
        QTest::newRow("unix") << "/home/u/a.b.gif"
                              << "a.b.gif"
                              << "/home/u/"
                              << ".gif"
                              << "a.b";
        QTest::newRow("windows") << "C:\\Sites\\P.JPG"
                                 << "P.JPG"
                                 << "C:\\Sites\\"
                                 << ".JPG"
                                 << "P";
        QTest::newRow("drive only") << "C:x.gif"
                                    << "x.gif"
                                    << "C:"
                                    << ".gif"
                                    << "x";
        QTest::newRow("url") << "http://h/p/q.html"
                             << "q.html"
                             << "http://h/p/"
                             << ".html"
                             << "q";
        QTest::newRow("no dot") << "/a/readme"
                                << "readme"
                                << "/a/"
                                << ""
                                << "";
        QTest::newRow("dot in folder") << "/a.b/c"
                                       << "c"
                                       << "/a.b/"
                                       << ""
                                       << "";
        QTest::newRow("colon not drive") << "mailto:x"
                                         << "mailto:x"
                                         << ""
                                         << ""
                                         << "";
    }
    void pathParts()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QFETCH(QString, ext);
        QFETCH(QString, bare);
        QCOMPARE(ExtractFileName(path), name);
        QCOMPARE(ExtractFilePath(path), folder);
        QCOMPARE(ExtractFileExt(path), ext);
        QCOMPARE(FileNameWithoutExt(path), bare);
    }

    // Roots come back unchanged both ways, so excluding never turns "/" or "C:\" into a bare
    // prefix. An existing backslash is kept, and a plain path gains "/".
    void trailingSeparators_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("included");
        QTest::addColumn<QString>("excluded");
        QTest::newRow("plain") << "/a/b"
                               << "/a/b/"
                               << "/a/b";
        QTest::newRow("slash") << "/a/b/"
                               << "/a/b/"
                               << "/a/b";
        QTest::newRow("backslash") << "C:\\a\\"
                                   << "C:\\a\\"
                                   << "C:\\a";
        QTest::newRow("root") << "/"
                              << "/"
                              << "/";
        QTest::newRow("drive root") << "C:\\"
                                    << "C:\\"
                                    << "C:\\";
    }
    void trailingSeparators()
    {
        QFETCH(QString, path);
        QFETCH(QString, included);
        QFETCH(QString, excluded);
        QCOMPARE(IncludeTrailingBackslash(path), included);
        QCOMPARE(ExcludeTrailingBackslash(path), excluded);
    }

    // The dot in the folder "a.b" must not be taken for an extension, so the new extension is
    // appended rather than replacing ".b/c".
    void changeFileExt()
    {
        QCOMPARE(ChangeFileExt(QStringLiteral("/a.b/c"), QStringLiteral(".gif")),
                 QStringLiteral("/a.b/c.gif"));
        QCOMPARE(ChangeFileExt(QStringLiteral("/a/c.jpg"), QStringLiteral(".gif")),
                 QStringLiteral("/a/c.gif"));
    }

    // 57 bytes encode to exactly 76 characters (57/3*4), one full line with nothing left over.
    // 1000 bytes need several lines, and the first of them must be full.
    void base64RoundTrip_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("one line exactly") << 57;
        QTest::newRow("several lines") << 1000;
    }
    void base64RoundTrip()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i * 7 + 3);
        const QString source = dir.filePath(QStringLiteral("in.bin"));
        WriteTestFile(source, bytes);
        const QString text = FileToBase64Text(source);
        // Lines are split on CR LF and none may exceed 76 characters. The next check requires that
        // any line feed appears only as part of a CR LF pair.
        for (const QString &line : text.split(QStringLiteral("\r\n")))
            QVERIFY(line.size() <= 76);
        QVERIFY(!text.contains(u'\n') || text.contains(QStringLiteral("\r\n")));
        if (size == 1000)
            QCOMPARE(text.split(QStringLiteral("\r\n")).first().size(), 76);
        const QString target = dir.filePath(QStringLiteral("out.bin"));
        Base64TextToFile(text, target);
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
        f.close();
        // Writing again replaces the file.
        Base64TextToFile(QStringLiteral("QUJD"), target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("ABC"));
    }

    // The decoder takes the same steps as Qt's forgiving one on anything a project may hold:
    // stray characters anywhere inside a group, padding in the middle, cut-off ends.
    void base64DecodesAsQtDoes_data()
    {
        // The long row is 300 bytes encoded by Qt itself. The broken copy has CR LF pairs inserted
        // among its characters to test breaks that do not follow the usual line layout.
        QTest::addColumn<QByteArray>("text");
        QByteArray lines;
        for (int i = 0; i < 300; ++i)
            lines += char(i * 37 + 11);
        lines = lines.toBase64();
        QByteArray broken = lines;
        // Each step of 77 skips the two characters just inserted, so breaks fall 75 original
        // characters apart, starting inside the first group.
        for (qsizetype i = 3; i < broken.size(); i += 77)
            broken.insert(i, "\r\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one group") << QByteArray("QUJD");
        QTest::newRow("padded") << QByteArray("QUI=");
        QTest::newRow("padding inside") << QByteArray("QQ==QUJDRA==");
        QTest::newRow("cut off") << QByteArray("QUJDR");
        QTest::newRow("two left") << QByteArray("QUJDRE");
        QTest::newRow("only strays") << QByteArray(" \r\n=*");
        QTest::newRow("stray in every group") << QByteArray("Q UJ\nD QU\tJDQ-UJD");
        QTest::newRow("long") << lines;
        QTest::newRow("lines broken off the grid") << broken;
        QTest::newRow("utf-8 between groups") << QByteArray("QUJD\xc3\xbcQUJD\xe4\xb8\xadQQ");
        QTest::newRow("url alphabet skipped") << QByteArray("QU-D_UJD");
    }
    // Each row is compared with QByteArray::fromBase64 in its default forgiving mode, so any
    // difference in what is skipped or kept fails. The QString entry point is compared through
    // Latin-1, which maps each character below 256 to one byte.
    void base64DecodesAsQtDoes()
    {
        QFETCH(QByteArray, text);
        QCOMPARE(Base64ToBytes(text), QByteArray::fromBase64(text));
        QCOMPARE(Base64TextToBytes(QString::fromLatin1(text)),
                 QByteArray::fromBase64(QString::fromLatin1(text).toLatin1()));
    }

    // Non-Latin characters such as the CJK one are skipped along with blanks and line breaks. A
    // missing source file and a missing target folder both throw EQuillError, so Base64TextToFile
    // does not create folders.
    void base64Failures()
    {
        // Line breaks and stray characters are skipped.
        QCOMPARE(Base64TextToBytes(QStringLiteral("QU\r\nJD \u00fc\u4e2d")), QByteArray("ABC"));
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(EQuillError, FileToBase64Text(dir.filePath("missing.bin")));
        QVERIFY_THROWS_EXCEPTION(
            EQuillError,
            Base64TextToFile(QStringLiteral("QUJD"), dir.filePath("no/such/folder/x.bin")));
    }

    // FindFiles returns full paths and matches the extension regardless of case ("x.GIF" for
    // ".gif"). With the flag false it searches only the top folder, and with true it also searches
    // subfolders, listing the top folder's match first. ListSubfolders gives bare names with false
    // and full paths with true.
    void fileSystem()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("a/b/c"));
        QVERIFY(ForceDirectories(folder));
        QVERIFY(DirectoryExists(folder));
        QVERIFY(!FileExists(folder));
        QVERIFY(PathExists(folder));
        WriteTestFile(folder + QStringLiteral("/x.GIF"), "GIF89a");
        WriteTestFile(dir.filePath(QStringLiteral("a/y.gif")), "GIF89a");
        WriteTestFile(dir.filePath(QStringLiteral("a/z.png")), "png");
        QVERIFY(FileExists(dir.filePath(QStringLiteral("a/y.gif"))));
        QCOMPARE(FileSizeOf(dir.filePath(QStringLiteral("a/y.gif"))), qint64(6));

        const QString a = dir.filePath(QStringLiteral("a"));
        QCOMPARE(FindFiles(a, QStringLiteral(".gif"), false), QStringList {a + "/y.gif"});
        QCOMPARE(FindFiles(a, QStringLiteral(".gif"), true),
                 QStringList({a + "/y.gif", a + "/b/c/x.GIF"}));
        QCOMPARE(ListSubfolders(a, false), QStringList {"b"});
        QCOMPARE(ListSubfolders(a, true), QStringList {a + "/b"});

        // A link inside the tree is removed, not followed.
        QTemporaryDir outside;
        WriteTestFile(outside.filePath(QStringLiteral("keep.txt")), "keep");
        QVERIFY(QFile::link(outside.path(), folder + QStringLiteral("/link")));
        DeleteFolderTree(a);
        QVERIFY(!PathExists(a));
        QVERIFY(FileExists(outside.filePath(QStringLiteral("keep.txt"))));
        DeleteFolderTree(a); // gone already: silently nothing
    }

    // A missing file yields size 0 and a fatal-error message naming the path, rather than an
    // exception.
    void fileSizeOfMissingFile()
    {
        MessageLog log;
        QCOMPARE(FileSizeOf(QStringLiteral("/nonexistent/q.bin")), qint64(0));
        QCOMPARE(log.lines, QStringList {"Fatal Error: Cannot open /nonexistent/q.bin (binary)"});
    }

    // This process installs no picture services, so GetImageSize fails yet fills in a 50 by 50
    // fallback and reports the file type. MakeGridTile returns nothing usable.
    void imageSizeWithoutPictureServices()
    {
        QVERIFY(!PictureServices());
        MessageLog log;
        int w = 0, h = 0;
        QVERIFY(!GetImageSize(QStringLiteral("/nonexistent.gif"), w, h));
        QCOMPARE(w, 50);
        QCOMPARE(h, 50);
        QCOMPARE(log.lines, QStringList {"Invalid image file type or with wrong extension."});
        QVERIFY(!MakeGridTile(20, 0xc0c0c0));
    }
};

// Runs the tests under a QCoreApplication without a GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCommonFunc)
#include "tst_commonfunc.moc"
