// Written pages compared with golden files (one row per case), and the pieces whose results the
// golden files cannot show on their own: the file list, the slide show's picture list, page
// encoding and the page password.

#include "htmlTestSupport.h"

#include "cwExportFiles.h"
#include "cwExportSite.h"
#include "cwMarkupShared.h"
#include "cwPageEncoding.h"
#include "gwPagePassword.h"
#include "cwPageWriter.h"
#include "dwWebPage.h"
#include "gwCommonFunc.h"

#include <QCryptographicHash>

// Qt Test case. Golden files pin whole written pages. The other slots check results that a page's
// text alone cannot show.
class TestHtml : public QObject
{
    Q_OBJECT

private:
    // Fixtures are copied into this folder once per test object and shared by all slots.
    QTemporaryDir m_temp;

    // Names every page's files as an export does, up to and including all pages.
    static void CollectAll(TXMLWebSite &site, TExportFileList &files)
    {
        // All pages feed one list, as in a real export, so same-named files on different pages are
        // renamed against each other. Every target lies under "/out/", with "images" and "files"
        // as the picture and download folders.
        for (int i = 0; i < site.PageCount(); ++i)
            CollectExportFiles(*site.Pages(i), QStringLiteral("/out/"), QStringLiteral("images"),
                               QStringLiteral("files"), files);
    }

private slots:
    // Each struct row becomes one test row named by its tag. It gives the fixture, the page name,
    // export or preview mode, and the acFix flag passed to FixtureRun.
    void golden_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("exportMode");
        QTest::addColumn<bool>("acFix");
        const struct
        {
            const char *tag, *project, *page;
            bool exportMode, acFix;
        } rows[] = {
            {"link attributes, image border, thumbnail", "kinds", "links", true, true},
            {"picture references in preview", "kinds", "links", false, true},
            {"shape fills", "kinds", "shapes", true, true},
            {"rich text references, export", "kinds", "texts", true, true},
            {"rich text references, preview", "kinds", "texts", false, true},
            {"noshade and picture rule", "kinds", "rules", true, true},
            {"kinds 0 1 20, code before and after", "kinds", "kinds", true, true},
            {"empty page, export", "kinds", "empty", true, true},
            {"empty page, preview", "kinds", "empty", false, true},
            {"centring width, transitions, meta, UTF8", "kinds", "centre", true, true},
            {"form fields inside their form", "kinds", "forms", true, true},
            {"navigation bar and rollover", "kinds", "navbar", true, true},
            {"navigation bar in preview", "kinds", "navbar", false, true},
            {"media with active content layer", "kinds", "media", true, true},
            {"media without active content layer", "kinds", "media", true, false},
            {"script of each parameter kind", "kinds", "scripts", true, true},
            {"slide show", "kinds", "slideshow", true, true},
            {"inline frames", "kinds", "frames", true, true},
            {"same-named pictures, first page", "files", "one", true, true},
            {"same-named pictures, second page", "files", "two/bad:name", true, true},
        };
        for (const auto &row : rows) {
            QTest::newRow(row.tag) << QString::fromLatin1(row.project) << QString::fromLatin1(row.page)
                                   << row.exportMode << row.acFix;
        }
    }

    // Writes one fixture page and compares the encoded bytes with a golden file. In export mode
    // every page's files are collected first, so the references point at the names the export will
    // use.
    void golden()
    {
        QFETCH(QString, project);
        QFETCH(QString, page);
        QFETCH(bool, exportMode);
        QFETCH(bool, acFix);
        auto site = LoadFixture(project, m_temp);
        QVERIFY(site);
        QTemporaryDir work;
        TPublishRunScope scope(FixtureRun(site.get(), work.path(), acFix));
        TExportFileList files;
        if (exportMode)
            CollectAll(*site, files);
        TXMLWebPage *target = site->PageByName(page);
        QVERIFY(target);
        const QString text = WriteDocument(*target, exportMode);
        // An export is encoded with the charset named by the page's "charsetcode" attribute. A
        // preview goes through EncodeUndeclaredPage.
        const QByteArray bytes = exportMode ? EncodePage(text, target->GetAttr("charsetcode"))
                                            : EncodeUndeclaredPage(text);
        // The golden file name is built from the cleaned page name and the mode, with "-noacfix"
        // added when acFix is false. For example, page "media" in export mode without acFix gives
        // "media-export-noacfix.html".
        const QString name = CleanFileName(page) + (exportMode ? "-export" : "-preview")
                             + (acFix ? "" : "-noacfix") + ".html";
        // Before comparing, the bytes are passed through Normalised together with the fixture
        // folder and the scratch folder. The scratch folder's path changes on every run.
        QVERIFY(MatchesGolden(Normalised(bytes, FixtureDir(project), work.path()),
                              FixtureDir(project) + "/expected/" + name));
    }

    // Targets, renaming and destination codes of a whole site's file list.
    void fileList()
    {
        // Collects the whole "files" site and prints one line per list entry. The text is compared
        // with filelist.txt, so targets, renaming and destination codes are all pinned at once.
        auto site = LoadFixture(QStringLiteral("files"), m_temp);
        QVERIFY(site);
        QTemporaryDir work;
        TPublishRunScope scope(FixtureRun(site.get(), work.path()));
        TExportFileList files;
        CollectAll(*site, files);
        QByteArray text;
        // Each line has the form "destination source -> target", in list order, so the golden file
        // also pins the order of the list.
        for (const TExportFile &file : files.Files())
            text += QByteArray::number(file.destination) + ' ' + file.source.toUtf8() + " -> "
                    + file.target.toUtf8() + '\n';
        QVERIFY(MatchesGolden(Normalised(text, FixtureDir("files"), work.path()),
                              FixtureDir("files") + "/expected/filelist.txt"));
    }

    // The slide show's picture list is written as a separate file in the run's scratch folder, not
    // inside the page. So it is read from disk after an export-mode write and compared with its
    // own golden file.
    void slideShowPictureList()
    {
        auto site = LoadFixture(QStringLiteral("kinds"), m_temp);
        QVERIFY(site);
        QTemporaryDir work;
        TPublishRunScope scope(FixtureRun(site.get(), work.path()));
        TExportFileList files;
        CollectAll(*site, files);
        WriteDocument(*site->PageByName("slideshow"), true);
        QFile list(work.filePath("slideshow1file.xml"));
        QVERIFY(list.open(QIODevice::ReadOnly));
        QVERIFY(MatchesGolden(list.readAll(), FixtureDir("kinds") + "/expected/slideshow1file.xml"));
        // Without pictures no list file is written.
        QVERIFY(!QFile::exists(work.filePath("emptyshowfile.xml")));
    }

    // Each row gives the text, the charset label and the expected bytes. Characters the set cannot
    // hold become decimal references; for example, U+20AC gives "&#8364;". Every line end becomes
    // CRLF, and one CRLF is added at the end only when none is there.
    void encoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("latin-1 holds e acute") << "caf\u00e9" << "" << QByteArray("caf\xe9\r\n");
        QTest::newRow("latin-1 lacks the euro") << "\u20ac" << "ISO-8859-1" << QByteArray("&#8364;\r\n");
        QTest::newRow("UTF8 label") << "\u20ac" << "UTF8" << QByteArray("\xe2\x82\xac\r\n");
        QTest::newRow("named set") << "\u0416\u00e9" << "windows-1251" << QByteArray("\xc6&#233;\r\n");
        QTest::newRow("unknown set") << "\u00e9" << "no-such-set" << QByteArray("&#233;\r\n");
        // A character outside the basic plane becomes a single reference to its code point
        // (U+1F600 gives 128512), not two references to surrogate halves.
        QTest::newRow("astral character") << "\U0001F600" << "" << QByteArray("&#128512;\r\n");
        // A bare LF, a bare CR and a CRLF each turn into exactly one CRLF. The missing final line
        // end is then added.
        QTest::newRow("line ends") << "a\nb\rc\r\nd" << "" << QByteArray("a\r\nb\r\nc\r\nd\r\n");
        QTest::newRow("final line end kept once") << "a\r\n" << "" << QByteArray("a\r\n");
    }

    // Calls EncodePage directly, with no page or site, so only the charset handling and the
    // line-end handling are tested.
    void encoding()
    {
        QFETCH(QString, text);
        QFETCH(QString, charset);
        QFETCH(QByteArray, bytes);
        QCOMPARE(EncodePage(text, charset), bytes);
    }

    // Switches on protection for the "empty" page with a clear-text password and writes the page
    // in export mode. The password must not appear in the output. The attribute must now hold a
    // hashed value, and that value must appear in double quotes in the page.
    void passwordNeverInClear()
    {
        auto site = LoadFixture(QStringLiteral("kinds"), m_temp);
        QVERIFY(site);
        QTemporaryDir work;
        TPublishRunScope scope(FixtureRun(site.get(), work.path()));
        TXMLWebPage &page = *site->PageByName("empty");
        page.SetAttr("enableprotect", "1");
        page.SetAttr("protectpassword", "Secret42");
        page.SetAttr("protectfailed", "sorry.html");
        const QString text = WriteDocument(page, true);
        QVERIFY(!text.contains("Secret42"));
        const QString stored = page.GetAttr("protectpassword");
        QVERIFY(IsHashedPassword(stored));
        QVERIFY(text.contains("\"" + stored + "\""));
        QVERIFY(text.contains("\"sorry.html\""));
        // The stored value is split on '$'. Part 1 is taken as the salt, and part 2 must be the
        // hex SHA-256 of the salt followed by the clear password.
        const QStringList parts = stored.split('$');
        QCOMPARE(parts.at(2), QString::fromLatin1(QCryptographicHash::hash(
                                  (parts.at(1) + "Secret42").toUtf8(), QCryptographicHash::Sha256)
                                  .toHex()));
        // Written again, the hash stays (same salt).
        WriteDocument(page, true);
        // A second write must leave the stored value unchanged. An already hashed password is not
        // hashed again, and no new salt is drawn.
        QCOMPARE(page.GetAttr("protectpassword"), stored);
    }

    // The rows show the splitting rules. A double-quoted item may hold commas, and a doubled quote
    // inside it stands for one quote. An unquoted blank ends an item just as a comma does. A
    // trailing comma yields an empty last item. Empty text yields no items at all.
    void commaText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("plain") << "a,b" << QStringList{"a", "b"};
        QTest::newRow("quoted with comma and quote") << "\"x, \"\"y\"\"\",z" << QStringList{"x, \"y\"", "z"};
        QTest::newRow("blank ends an item") << "a b,c" << QStringList{"a", "b", "c"};
        QTest::newRow("empty items") << "a,,b," << QStringList{"a", "", "b", ""};
        QTest::newRow("empty") << "" << QStringList{};
    }

    // Compares CommaTextItems with each row's expected list.
    void commaText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QCOMPARE(CommaTextItems(text), items);
    }
};

// Builds a main function that needs no GUI and runs every slot of TestHtml.
QTEST_GUILESS_MAIN(TestHtml)
#include "tst_html.moc"
