/*
 * Tests the settings layer: TIniFile parsing, editing and merging saves, TConfig defaults and
 * round trips, the per-user and temporary folders, cached component texts, hints shown through a
 * fake desktop service, the session's save at exit, text-extension lists and TMRUManager.
 * initTestCase points QUILLMARK_HOME, XDG_CACHE_HOME and HOME below one temporary folder before
 * the first ResetFolders and ResetConfig, so every later folder lookup lands there. The folders
 * and the global Config() are shared by all tests in the process, which is why tests that need a
 * known state call ResetConfig or SetupFolders themselves. componentTexts and hintShownUntilTicked
 * swap out process-wide state and put it back at their end.
 */
#include "cwMruManager.h"
#include "gwConfig.h"
#include "gwDesktop.h"
#include "gwErrors.h"
#include "gwSession.h"

#include <QtTest>

#include <QTemporaryDir>

#include <sys/stat.h>

namespace {
// A missing or unreadable file reads as an empty array, so tests compare contents without a
// separate existence check.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates or truncates the file; the QFile flushes and closes when it goes out of scope.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Stands in for the hint dialog: each call bumps the caller's counter and answers with a fixed
// tick, so a test can count how often ShowHintOnce reached the dialog.
class FakeHintDesktop : public TConsoleDesktopServices
{
public:
    // shown points at a counter the test owns, which must outlive this object while it is
    // installed.
    FakeHintDesktop(int *shown, bool tick)
        : m_shown(shown)
        , m_tick(tick)
    {
    }
    bool ShowHintDialog(const QString &, bool &dontShowAgain) override
    {
        ++*m_shown;
        dontShowAgain = m_tick;
        // Returns true on every call, so only the tick decides whether the hint comes back.
        return true;
    }

private:
    int *m_shown;
    bool m_tick;
};
} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        // Everything the program writes goes below one temporary folder.
        qputenv("QUILLMARK_HOME", m_home.filePath("user").toUtf8());
        qputenv("XDG_CACHE_HOME", m_home.filePath("cache").toUtf8());
        // HOME is the temporary folder itself, so pathDefaults can create Documents there.
        qputenv("HOME", m_home.path().toUtf8());
        // The resets come after the variables are set, so the folders and configuration are worked
        // out from them.
        ResetFolders();
        ResetConfig();
    }

    void iniKeepsLayoutAndValues()
    {
        // CRLF endings, the comment, the blank line and the empty value must all survive; only the
        // spaces around Unknown's key and value are dropped on write-back.
        const QString text = QStringLiteral(
            "; comment kept\r\n[General]\r\nMinWidth=12\r\nUnknown = kept value \r\n\r\n"
            "[Misc]\r\nCustomColor=ColorA=FFFFFF,ColorB=00FF00\r\n[Other]\r\nX=\r\n");
        TIniFile ini;
        ini.FromText(text);
        QCOMPARE(ini.ToText(),
                 QString(text).replace("Unknown = kept value ", "Unknown=kept value"));
        QCOMPARE(ini.Sections(), QStringList({"General", "Misc", "Other"}));
        // Section and key names are matched without regard to case.
        QCOMPARE(ini.ReadInteger("general", "minwidth", 0), 12);
        QCOMPARE(ini.ReadString("General", "Unknown", ""), QStringLiteral("kept value"));
        QCOMPARE(ini.ReadString("Other", "X", "def"), QString()); // present but empty
        QCOMPARE(ini.ReadString("Other", "Y", "def"), QStringLiteral("def"));

        ini.WriteInteger("General", "MinHeight", 7);
        ini.WriteBool("New", "Flag", true);
        // Writing MINWIDTH updates the existing MinWidth in place, keeping its spelling and
        // position, rather than adding a second key.
        ini.WriteString("General", "MINWIDTH", "30");
        QCOMPARE(ini.Keys("General"), QStringList({"MinWidth", "Unknown", "MinHeight"}));
        QCOMPARE(ini.ReadInteger("General", "MinWidth", 0), 30);
        // A new section goes at the end of the text; a new key goes after the last key of its
        // section, before the blank line that separates it from Misc.
        QVERIFY(ini.ToText().endsWith("[New]\r\nFlag=1\r\n"));
        QVERIFY(ini.ToText().contains("MinHeight=7\r\n\r\n[Misc]"));
    }

    void iniReadsNumbers_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("integer");
        QTest::addColumn<bool>("boolean");
        QTest::newRow("one") << "1" << 1 << true;
        QTest::newRow("zero") << "0" << 0 << false;
        // Any nonzero integer reads as true, -1 included.
        QTest::newRow("negative") << "-1" << -1 << true;
        // $C0C0C0 is 0xC0C0C0, 12632256 in decimal; both the '$' and the '0x' prefix are read as
        // hex.
        QTest::newRow("dollar hex") << "$C0C0C0" << 12632256 << true;
        QTest::newRow("0x hex") << "0x10" << 16 << true;
        // ReadBool is called with true as its default, which is what the word and empty rows
        // expect.
        QTest::newRow("word") << "true" << 99 << true; // malformed: the default
        QTest::newRow("empty") << "" << 99 << true;
    }
    void iniReadsNumbers()
    {
        QFETCH(QString, value);
        QFETCH(int, integer);
        QFETCH(bool, boolean);
        TIniFile ini;
        ini.FromText("[S]\nK=" + value + "\n");
        QCOMPARE(ini.ReadInteger("S", "K", 99), integer);
        QCOMPARE(ini.ReadBool("S", "K", true), boolean);
    }

    void iniSaveMergesWithTheFileOnDisk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Config.Dat");
        writeAll(path, "[Editor]\nShowGrid=0\n");
        // mine reads the file now, before other saves, so its copy has no LastPath.
        TIniFile mine(path);
        mine.WriteBool("Editor", "ShowGrid", true);
        // Another copy of the program writes its own key meanwhile.
        TIniFile other(path);
        other.WriteString("Publish", "LastPath", "/srv");
        QVERIFY(other.Save());
        QVERIFY(mine.Save());
        // The file holds both mine's ShowGrid and other's LastPath, so Save merges with what is on
        // disk rather than writing only its own copy.
        QCOMPARE(readAll(path),
                 QByteArray("[Editor]\r\nShowGrid=1\r\n[Publish]\r\nLastPath=/srv\r\n"));
        // A value cannot smuggle in a line of its own.
        mine.WriteString("Path", "OpenPath", "/a\r\n[Hint]\r\nShowHtmlHint=0");
        QVERIFY(mine.Save());
        TIniFile reread(path);
        // The CR LF inside the value must not start a Hint section in the saved file.
        QVERIFY(!reread.SectionExists("Hint"));
    }

    void iniSaveFailureReportsIt()
    {
        QTemporaryDir dir;
        writeAll(dir.filePath("plain"), "x");
        TIniFile ini;
        ini.WriteString("A", "K", "1");
        // A file where a folder should be: fails even for root.
        QVERIFY(!ini.Save(dir.filePath("plain/Config.Dat")));
        // A failed save keeps the in-memory value and leaves the blocking file untouched.
        QCOMPARE(ini.ReadString("A", "K", ""), QStringLiteral("1"));
        QCOMPARE(readAll(dir.filePath("plain")), QByteArray("x"));
    }

    void configDefaults()
    {
        // An empty TIniFile yields every default.
        const TConfig c = ReadConfig(TIniFile());
        QCOMPARE(c.MinWidth, 10);
        QCOMPARE(c.MinHeight, 10);
        QCOMPARE(c.SlideShowName, QStringLiteral("bcastr31.swf"));
        QCOMPARE(c.SubDir, QStringLiteral("images"));
        QCOMPARE(c.DlSubDir, QStringLiteral("files"));
        QCOMPARE(c.DefaultExt, QStringLiteral(".html"));
        QCOMPARE(c.FlashPath, DataFolder() + "flash");
        QCOMPARE(c.SoundPath, DataFolder() + "sound");
        QVERIFY(c.OpenPath.isEmpty() && c.ExportPath.isEmpty());
        QCOMPARE(c.GridSize, 20);
        // 12632256 is 0xC0C0C0, the value iniReadsNumbers reads from $C0C0C0.
        QCOMPARE(c.GridColor, TColor(12632256));
        QCOMPARE(c.GuideWidth, 800);
        QCOMPARE(c.GuideHeight, 600);
        QVERIFY(c.ShowContent && !c.ShowGrid && !c.SnapToGrid && !c.ShowGuide && !c.PanelFloat);
        QCOMPARE(c.PanelLeft, -1);
        QCOMPARE(c.PanelTop, -1);
        QVERIFY(c.EnableIEAcFix);
        // Sixteen custom colour entries by default, the last of them ColorP=FFFFFF.
        QCOMPARE(ReadCustomColors(TIniFile()).size(), 16);
        QCOMPARE(ReadCustomColors(TIniFile()).last(), QStringLiteral("ColorP=FFFFFF"));
    }

    void configExportNamesAreCleaned()
    {
        TIniFile ini;
        ini.FromText("[Export]\nSubDir=IMG\nDlSubDir=../../x\n");
        const TConfig c = ReadConfig(ini);
        // Export folder names are lower-cased and cleaned like ConfinedPath names, so '../../x'
        // gives '___.._x', as in its backslash climb row.
        QCOMPARE(c.SubDir, QStringLiteral("img"));
        QCOMPARE(c.DlSubDir, QStringLiteral("___.._x"));
    }

    void configRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Config.Dat");
        writeAll(path, "[General]\nMinWidth=5\n[Editor]\nUserFont=Arial\n");
        TIniFile ini(path);
        TConfig c = ReadConfig(ini);
        QCOMPARE(c.MinWidth, 5);
        c.ShowGrid = true;
        c.GridSize = 8;
        c.GridColor = 0x0000ff;
        c.PanelLeft = 120;
        c.OpenPath = QStringLiteral("/home/u/Sites ü");
        c.EnableIEAcFix = false;
        c.MinWidth = 99; // not written back
        WriteConfig(ini, c);
        WriteCustomColors(ini, QStringList {"ColorA=123456", "ColorB=FFFFFF"});
        QVERIFY(ini.Save());

        const TIniFile back(path);
        const TConfig r = ReadConfig(back);
        // MinWidth comes back as 5, the value on disk, because WriteConfig does not write the
        // General section.
        QCOMPARE(r.MinWidth, 5);
        QVERIFY(r.ShowGrid);
        QCOMPARE(r.GridSize, 8);
        QCOMPARE(r.GridColor, TColor(0x0000ff));
        QCOMPARE(r.PanelLeft, 120);
        QCOMPARE(r.OpenPath, c.OpenPath);
        QVERIFY(!r.EnableIEAcFix);
        // Keys ReadConfig does not know, such as UserFont, survive the write and the save.
        QCOMPARE(back.ReadString("Editor", "UserFont", ""), QStringLiteral("Arial"));
        QCOMPARE(back.ReadString("Editor", "ShowGrid", ""), QStringLiteral("1"));
        // Custom colours are joined with commas into the single Misc/CustomColor key.
        QCOMPARE(back.ReadString("Misc", "CustomColor", ""),
                 QStringLiteral("ColorA=123456,ColorB=FFFFFF"));
        QCOMPARE(ReadCustomColors(back).first(), QStringLiteral("ColorA=123456"));
    }

    void pathDefaults()
    {
        // Created so the default export folder has a Documents folder under HOME to go in.
        QDir(m_home.path()).mkdir("Documents");
        TConfig c;
        QVERIFY(ApplyPathDefaults(c));
        QCOMPARE(c.ExportPath, m_home.filePath("Documents/My Webs/"));
        // The default export folder is created, not only named.
        QVERIFY(DirectoryExists(c.ExportPath));
        QVERIFY(!c.ImagePath.isEmpty());
        TConfig kept;
        kept.ExportPath = QStringLiteral("/x/");
        // An export path already set is kept, and ImagePath then stays empty.
        QVERIFY(ApplyPathDefaults(kept));
        QCOMPARE(kept.ExportPath, QStringLiteral("/x/"));
        QVERIFY(kept.ImagePath.isEmpty());
    }

    void foldersAndWorkFolder()
    {
        SetupFolders();
        // UserFolder follows QUILLMARK_HOME and ends with '/'.
        QCOMPARE(UserFolder(), m_home.filePath("user") + '/');
        for (const QString &folder :
             {PreviewFolder(), NavbarFolder(), ImportFolder(), MyTemplatesFolder(), TempRoot()})
            QVERIFY2(DirectoryExists(folder), qPrintable(folder));
        QCOMPARE(ConfigFilePath(), UserFolder() + "Config.Dat");
        QCOMPARE(ComponentFolder(), DataFolder() + "Component/");

        struct stat st;
        QVERIFY(::stat(QFile::encodeName(TempRoot()).constData(), &st) == 0);
        // The temporary root is private to the user: mode 0700.
        QCOMPARE(st.st_mode & 0777, 0700u);

        // No work folder exists before MakeWorkFolder, and GridTilePath falls back to the user
        // folder until one does.
        QVERIFY(WorkFolder().isEmpty());
        QCOMPARE(GridTilePath(), UserFolder() + "qrxbg.gif");
        const QString work = MakeWorkFolder();
        QVERIFY(work.startsWith(TempRoot() + "doc"));
        QCOMPARE(work.size(), TempRoot().size() + 9); // "doc" + 5 + "/"
        // While a work folder exists, GridTilePath points into it.
        QCOMPARE(GridTilePath(), work + "qrxbg.gif");
        writeAll(work + "x.gif", "x");
        // Removes the work folder with its contents, keeps TempRoot and clears WorkFolder.
        DeleteWorkFolder();
        QVERIFY(!PathExists(work));
        QVERIFY(DirectoryExists(TempRoot()));
        QVERIFY(WorkFolder().isEmpty());
    }

    void temporaryRootMustBePrivate()
    {
        SetupFolders();
        QVERIFY(::chmod(QFile::encodeName(TempRoot()).constData(), 0777) == 0);
        SetupFolders(); // our own folder: made private again
        struct stat st;
        QVERIFY(::stat(QFile::encodeName(TempRoot()).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 0777, 0700u);

        // A link planted in place of the folder is refused.
        QTemporaryDir elsewhere;
        // TempRoot ends in '/', which is stripped so that removing the folder and making the link
        // act on the name itself.
        QVERIFY(QDir(ExcludeTrailingBackslash(TempRoot())).removeRecursively());
        QVERIFY(QFile::link(elsewhere.path(), ExcludeTrailingBackslash(TempRoot())));
        // SetupFolders throws rather than use a linked folder.
        QVERIFY_THROWS_EXCEPTION(EQuillError, SetupFolders());
        // Removes the planted link so later tests do not meet it.
        QFile::remove(ExcludeTrailingBackslash(TempRoot()));
    }

    void componentTexts()
    {
        QTemporaryDir data;
        // The old value is kept so it can be put back at the end, before ResetFolders works the
        // folders out again.
        const QByteArray previous = qgetenv("QUILLMARK_DATA");
        qputenv("QUILLMARK_DATA", data.path().toUtf8());
        ResetFolders();
        QVERIFY(ForceDirectories(ComponentFolder() + "JavaScripts"));
        writeAll(ComponentFolder() + "default.css", "body { margin: 0 }\n");
        writeAll(ComponentFolder() + "JavaScripts/iframe.js", "head();\n===\ntail(\"é\");\n");
        writeAll(ComponentFolder() + "JavaScripts/bgsound.js", "sound();");
        QCOMPARE(DefaultCssText(), QStringLiteral("body { margin: 0 }\n"));
        // iframe.js is split at its '===' line: true gives the part before it, false the part
        // after, with the line breaks around the marker as shown.
        QCOMPARE(IFrameScript(true), QStringLiteral("head();\n"));
        QCOMPARE(IFrameScript(false), QStringLiteral("\ntail(\"é\");\n"));
        QCOMPARE(BgSoundScript(), QStringLiteral("sound();"));
        QFile::remove(ComponentFolder() + "JavaScripts/bgsound.js");
        QCOMPARE(BgSoundScript(), QStringLiteral("sound();")); // read once and kept
        try {
            // A missing component file throws EQuillError, and its message names the full path.
            SlideShowScript();
            QFAIL("no error for a missing file");
        } catch (const EQuillError &e) {
            QVERIFY2(e.message().contains(ComponentFolder() + "JavaScripts/slideshow.js"),
                     qPrintable(e.message()));
        }
        qputenv("QUILLMARK_DATA", previous);
        ResetFolders();
    }

    void hintShownUntilTicked()
    {
        ResetConfig();
        // shown counts dialog calls across both fakes.
        int shown = 0;
        // previous holds the services in use so they can be restored once the fakes are done,
        // while shown is still alive.
        auto previous = SetDesktopServices(std::make_unique<FakeHintDesktop>(&shown, false));
        QVERIFY(ShowHintOnce(THint::HtmlCode));
        // Unticked, the hint is shown again on the next call.
        QVERIFY(ShowHintOnce(THint::HtmlCode));
        SetDesktopServices(std::make_unique<FakeHintDesktop>(&shown, true));
        QVERIFY(ShowHintOnce(THint::HtmlCode));
        // Ticked once, the next call shows nothing and returns false, making three dialogs in all.
        QVERIFY(!ShowHintOnce(THint::HtmlCode));
        QCOMPARE(shown, 3);
        SetDesktopServices(std::move(previous));
        // The tick is stored as ShowHtmlHint=0 in the Hint section of the config file.
        QCOMPARE(TIniFile(ConfigFilePath()).ReadString("Hint", "ShowHtmlHint", ""),
                 QStringLiteral("0"));
        // Without a dialog nothing is shown and nothing is written.
        QVERIFY(!ShowHintOnce(THint::HtmlCode));
        const QStringList lines = HintText(THint::HtmlCode).split('\n');
        // The hint text has nine lines, the first and the seventh blank.
        QCOMPARE(lines.size(), 9);
        QVERIFY(lines[0].isEmpty() && lines[6].isEmpty());
        QCOMPARE(lines[2],
                 QStringLiteral("page.  Make sure you resize this HTML Object to the same size"));
    }

    void sessionWritesItsStateAtExit()
    {
        // ResetConfig first, so only the values set here differ from the defaults.
        ResetConfig();
        TAppSession session;
        session.Start();
        const QString work = MakeWorkFolder();
        Config().ShowGrid = true;
        Config().GridSize = 12;
        Config().SavePath = QStringLiteral("/home/u/sites");
        Config().EnableIEAcFix = false;
        session.RecentFiles.AddEntry(QStringLiteral("/home/u/sites/a.wss"));
        session.RecentUrls.AddEntry(QStringLiteral("http://example.org/"));
        // Finish writes the config and both recent lists, and removes the work folder made after
        // Start.
        QVERIFY(session.Finish());

        QVERIFY(!PathExists(work));
        const TIniFile ini(ConfigFilePath());
        QCOMPARE(ini.ReadString("Editor", "ShowGrid", ""), QStringLiteral("1"));
        QCOMPARE(ini.ReadString("Editor", "GridSize", ""), QStringLiteral("12"));
        QCOMPARE(ini.ReadString("Path", "SavePath", ""), QStringLiteral("/home/u/sites"));
        QCOMPARE(ini.ReadString("Publish", "EnableIEAcFix", ""), QStringLiteral("0"));
        QVERIFY(!ini.SectionExists("General")); // read-only settings are not written
        // Recent lists are saved one entry per line with CR LF endings.
        QCOMPARE(readAll(RecentFilePath()), QByteArray("/home/u/sites/a.wss\r\n"));
        QCOMPARE(readAll(RecentUrlPath()), QByteArray("http://example.org/\r\n"));

        // The next run starts from these values.
        ResetConfig();
        TAppSession next;
        // Start reads back the config and the recent files that Finish wrote.
        next.Start();
        QCOMPARE(Config().GridSize, 12);
        QCOMPARE(next.RecentFiles.Entry(0), QStringLiteral("/home/u/sites/a.wss"));
    }

    void textExtensions()
    {
        QTemporaryDir dir;
        // Mixed case, a blank line, padding spaces, both LF and CR LF endings, and .html twice.
        writeAll(dir.filePath("ascii.txt"), ".HTM\r\n.html\r\n\r\n .css \n.html\n");
        const QStringList list = LoadTextExtensions(dir.filePath("ascii.txt"));
        // Lower-cased and trimmed, blanks and repeats dropped, first-seen order kept.
        QCOMPARE(list, QStringList({".htm", ".html", ".css"}));
        // Matched on the file's extension without regard to case; a name without an extension
        // never matches.
        QVERIFY(IsTextExtension(list, "/a/Index.HTML"));
        QVERIFY(!IsTextExtension(list, "/a/logo.gif"));
        QVERIFY(!IsTextExtension(list, "/a/README"));
        // A missing list file gives an empty list, not an error.
        QVERIFY(LoadTextExtensions(dir.filePath("missing.txt")).isEmpty());
    }

    void mru_data()
    {
        QTest::addColumn<int>("existing");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("front");
        QTest::addColumn<QString>("last");
        // The full list holds e0 (most recent) .. e19.
        QTest::newRow("third moves to front") << 20 << "e2"
                                              << "e2"
                                              << "e19";
        // E2 matches e2 and moves it to the front, keeping the stored spelling.
        QTest::newRow("case-insensitive keeps its text") << 20 << "E2"
                                                         << "e2"
                                                         << "e19";
        // Adding a 21st entry drops the oldest, e19, which leaves e18 last.
        QTest::newRow("new drops oldest") << 20 << "new"
                                          << "new"
                                          << "e18";
        QTest::newRow("not full keeps all") << 3 << "new"
                                            << "new"
                                            << "e2";
    }
    void mru()
    {
        QFETCH(int, existing);
        QFETCH(QString, added);
        QFETCH(QString, front);
        QFETCH(QString, last);
        TMRUManager list(20);
        // Added from e(existing-1) down to e0, so e0 ends up most recent at index 0.
        for (int i = existing - 1; i >= 0; --i)
            list.AddEntry(QStringLiteral("e%1").arg(i));
        list.AddEntry(added);
        // The count grows by one only when the added text is new, in which case it is what sits at
        // the front, and is capped at 20; in the E2 row front is 'e2', so there is no growth.
        QCOMPARE(list.EntryCount(), qMin(existing + (front == added ? 1 : 0), 20));
        QCOMPARE(list.Entry(0), front);
        QCOMPARE(list.Entry(list.EntryCount() - 1), last);
        // Out-of-range indices give an empty string rather than failing.
        QCOMPARE(list.Entry(-1), QString());
        QCOMPARE(list.Entry(list.EntryCount()), QString());
    }

    void mruFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("RecentFile.Dat");
        QByteArray lines;
        for (int i = 0; i < 25; ++i)
            lines += "/s/site" + QByteArray::number(i) + ".wss\r\n";
        writeAll(path, lines);
        TMRUManager list(20);
        // Of the 25 lines only the first 20 are kept, site0 to site19.
        QVERIFY(list.LoadEntries(path));
        QCOMPARE(list.EntryCount(), 20);
        QCOMPARE(list.Entry(19), QStringLiteral("/s/site19.wss"));

        list.AddEntry(QStringLiteral("C:\\Sites\\A.wss"));
        list.AddEntry(QStringLiteral("/s/site5.wss"));
        // Trace: A goes to the front, site5 moves ahead of it, then the lower-case spelling moves
        // A back to the front under its first spelling.
        list.AddEntry(QStringLiteral("c:\\sites\\a.wss"));
        QCOMPARE(list.Entry(0), QStringLiteral("C:\\Sites\\A.wss"));
        // Removal ignores case too; with site5 gone, site0 follows A.
        list.RemoveEntry(QStringLiteral("/S/SITE5.WSS"));
        QVERIFY(list.SaveEntries());
        const QByteArray saved = readAll(path);
        QVERIFY(saved.startsWith("C:\\Sites\\A.wss\r\n/s/site0.wss\r\n"));
        QVERIFY(!saved.contains("site5"));

        TMRUManager missing(20);
        // A missing file loads as success with no entries and still sets the file name that
        // SaveEntries writes to.
        QVERIFY(missing.LoadEntries(dir.filePath("RecentUrl.Dat")));
        QCOMPARE(missing.EntryCount(), 0);
        QCOMPARE(missing.FileName(), dir.filePath("RecentUrl.Dat"));
        missing.AddEntry(QStringLiteral("http://ä.example/"));
        QVERIFY(missing.SaveEntries());
        TMRUManager back(20);
        QVERIFY(back.LoadEntries(dir.filePath("RecentUrl.Dat")));
        // A non-ASCII URL survives the save and the reload.
        QCOMPARE(back.Entries(), QStringList {"http://ä.example/"});
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
