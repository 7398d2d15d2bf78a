// The confinement helper every written path goes through and the one atomic writer.
#include "../common/TestFiles.h"
#include "gwCommonFunc.h"
#include "gwSafeFiles.h"

#include <QtTest>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

// Files larger than `bytes` cannot be written while this lives: the process sees what a full
// disk gives (a short write, then an error) without needing a small file system.
class TFileSizeLimit
{
public:
    // Saves the current limits, then lowers only the soft limit (rlim_cur) and keeps the saved
    // hard limit, so the destructor can raise the soft limit back to its old value.
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // SIGXFSZ is ignored because its default action ends the process when a write passes the
        // limit; ignored, the write is cut short or fails with an error instead, which is what the
        // tests check.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is restored before the handler, so the old signal action never applies while the
    // small limit still holds.
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_old {};
    void (*m_previousHandler)(int) = nullptr;
};

// Every entry of the folder, so that a test can say nothing else appeared (no temporary file
// left behind, nothing written beside).
QStringList Entries(const QString &folder)
{
    // Hidden and System are included so a dot-named or special leftover file would show; sorting
    // by name lets two listings be compared with QCOMPARE whatever order the directory returns.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestSafeFiles : public QObject
{
    Q_OBJECT
private slots:
    // The expected names show the cleaning: each '/', '\\', ':' and control character becomes '_',
    // a leading '.' or '..' is replaced too, and an empty name becomes '_'. A '..' further in is
    // kept, since with the separators gone it can no longer climb.
    void confinedPath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << "photo.gif"
                               << "photo.gif";
        QTest::newRow("climb") << "../victim.txt"
                               << "___victim.txt";
        QTest::newRow("deep climb") << "../../../../etc/passwd"
                                    << "___.._.._.._etc_passwd";
        QTest::newRow("absolute") << "/home/user/.bashrc"
                                  << "_home_user_.bashrc";
        QTest::newRow("backslash climb") << "..\\..\\x.gif"
                                         << "___.._x.gif";
        QTest::newRow("drive") << "C:\\Windows\\a.ini"
                               << "C__Windows_a.ini";
        QTest::newRow("scheme") << "file:///etc/x"
                                << "file____etc_x";
        QTest::newRow("dot dot") << ".."
                                 << "__";
        QTest::newRow("dot") << "."
                             << "_";
        QTest::newRow("empty") << ""
                               << "_";
        QTest::newRow("control characters") << "a\nb\x1b[2J"
                                            << "a_b_[2J";
        // 300 'x' plus '.gif' is cut to kMaxFileNameBytes bytes while the extension is kept, so
        // only the stem shrinks, to kMaxFileNameBytes - 4 characters.
        QTest::newRow("too long") << QString(300, u'x') + ".gif"
                                  << QString(kMaxFileNameBytes - 4, u'x') + ".gif";
        // Each U+00DC takes two bytes in UTF-8, so the 300 encoded bytes of 150 characters are cut
        // to kMaxFileNameBytes / 2 whole characters rather than ending inside one.
        QTest::newRow("too long, multibyte")
            << QString(150, QChar(0x00DC)) << QString(kMaxFileNameBytes / 2, QChar(0x00DC));
    }
    void confinedPath()
    {
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        QTemporaryDir dir;
        const QString path = ConfinedPath(dir.path(), name);
        QCOMPARE(path, dir.path() + u'/' + fileName);
        QVERIFY(IsCleanFileName(ExtractFileName(path)));
        // The parent of the result must be the folder itself, so no name, however it is spelled,
        // lands above or below it.
        QVERIFY(QFileInfo(path).absolutePath() == QFileInfo(dir.path()).absoluteFilePath());
        // The encoded name, not its character count, must fit the 255-byte name limit of common
        // Linux file systems.
        QVERIFY(QFile::encodeName(ExtractFileName(path)).size() <= 255);
    }

    void confinedPathWithoutFolderIsRefused()
    {
        // An empty folder would make a path relative to wherever the program runs.
        QVERIFY_THROWS_EXCEPTION(EPathRefused, ConfinedPath(QString(), QStringLiteral("a.gif")));
    }

    void confinedSubFolder_data()
    {
        QTest::addColumn<QString>("present"); // what stands at the name before
        QTest::addColumn<bool>("refused");
        // Each row says what stands at root/images before the call; a link or a plain file there
        // is refused rather than followed or replaced.
        QTest::newRow("missing: made") << "" << false;
        QTest::newRow("a folder: used") << "folder" << false;
        QTest::newRow("a link to a folder outside") << "link" << true;
        QTest::newRow("a file") << "file" << true;
    }
    void confinedSubFolder()
    {
        QFETCH(QString, present);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString root = dir.filePath("out");
        // The outside folder sits beside root so that both the link and the climbing name have
        // somewhere to escape to, which the last check shows stays empty.
        const QString outside = dir.filePath("outside");
        QVERIFY(QDir().mkpath(root));
        QVERIFY(QDir().mkpath(outside));
        const QString images = root + "/images";
        if (present == "folder")
            QVERIFY(QDir().mkpath(images));
        else if (present == "link")
            QVERIFY(QFile::link(outside, images));
        else if (present == "file")
            WriteTestFile(images, "x");
        if (refused) {
            QVERIFY_THROWS_EXCEPTION(EPathRefused, ConfinedSubFolder(root, "images"));
        } else {
            // A usable result ends with '/', and the folder exists afterwards.
            QCOMPARE(ConfinedSubFolder(root, "images"), images + u'/');
            QVERIFY(QFileInfo(images).isDir());
        }
        // A climbing name is one folder inside, never the folder beside.
        QCOMPARE(ConfinedSubFolder(root, "../outside"), root + "/___outside/");
        // Checked in every row, including the refused ones; in the link row images points at
        // outside, so this also shows nothing was created through the link.
        QVERIFY(Entries(outside).isEmpty());
    }

    // A link planted where a file is written is replaced; the file it points to stays.
    void writeReplacesALinkNeverFollowsIt_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("mode");
        // The mode column only reaches WriteFileAtomic and CopyFileAtomic; the base64 branch calls
        // Base64TextToFile with its default mode.
        QTest::newRow("whole file") << "whole" << int(wmScratch);
        QTest::newRow("copy") << "copy" << int(wmScratch);
        QTest::newRow("base64") << "base64" << int(wmScratch);
        // Fresh output: the name is taken by the link, so it is replaced, not written through.
        QTest::newRow("whole file, fresh") << "whole" << int(wmFresh);
        QTest::newRow("copy, fresh") << "copy" << int(wmFresh);
    }
    void writeReplacesALinkNeverFollowsIt()
    {
        QFETCH(QString, how);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString victim = dir.filePath("victim.txt");
        WriteTestFile(victim, "precious");
        QVERIFY(QDir().mkpath(dir.filePath("out")));
        const QString target = dir.filePath("out/index.html");
        // The link is made before any write, so the writer meets a symbolic link already standing
        // at its target name.
        QVERIFY(QFile::link(victim, target));
        const QString source = dir.filePath("source.bin");
        WriteTestFile(source, "new");
        QString error;
        if (how == "whole")
            QVERIFY2(WriteFileAtomic(target, "new", TWriteMode(mode), &error), qPrintable(error));
        else if (how == "copy")
            QVERIFY2(CopyFileAtomic(source, target, TWriteMode(mode), &error), qPrintable(error));
        else
            Base64TextToFile(BytesToBase64Text("new"), target);
        // The victim keeps its bytes while the target becomes a plain file with the new ones: the
        // link was replaced, not written through.
        QCOMPARE(ReadTestFile(victim), QByteArray("precious"));
        QVERIFY(!QFileInfo(target).isSymLink());
        QCOMPARE(ReadTestFile(target), QByteArray("new"));
    }

    // On a full disk the old file stays whole and the failure is reported; no temporary file
    // is left beside it.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("mode");
        // The 4096-byte limit is far below the 64 KiB each row writes, so every row fails part
        // way; the rows pair each write path with a mode.
        QTest::newRow("whole file, durable") << "whole" << int(wmDurable);
        QTest::newRow("whole file, scratch") << "whole" << int(wmScratch);
        QTest::newRow("whole file, fresh") << "whole" << int(wmFresh);
        QTest::newRow("copy, fresh") << "copy" << int(wmFresh);
        QTest::newRow("streamed") << "stream" << int(wmDurable);
        QTest::newRow("copy") << "copy" << int(wmDurable);
        QTest::newRow("base64") << "base64" << int(wmScratch);
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(QString, how);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString target = dir.filePath("site.wss");
        WriteTestFile(target, "<site old/>");
        const QByteArray big(64 * 1024, 'x');
        const QString source = dir.filePath("big.bin");
        // The source is written before the limit is set, since under it this 64 KiB file could not
        // be created.
        WriteTestFile(source, big);
        // Taken once both setup files exist, so any extra entry later can only come from the write
        // under test.
        const QStringList before = Entries(dir.path());
        bool ok = true;
        QString error;
        {
            // The limit lives only in this block, so the checks below read and list files without
            // it.
            TFileSizeLimit limit(4096);
            if (how == "whole") {
                ok = WriteFileAtomic(target, big, TWriteMode(mode), &error);
            } else if (how == "stream") {
                TAtomicFile file(target, TWriteMode(mode));
                QVERIFY(file.open());
                // Sixty-four writes of 1 KiB; commit alone has to notice that some were cut short
                // or refused.
                for (int k = 0; k < 64; ++k)
                    file.device().write(big.constData(), 1024); // results ignored on purpose
                ok = file.commit();
                error = file.errorString();
            } else if (how == "copy") {
                ok = CopyFileAtomic(source, target, TWriteMode(mode), &error);
            } else {
                // This path reports failure by throwing EQuillError rather than returning a flag.
                try {
                    Base64TextToFile(BytesToBase64Text(big), target, TWriteMode(mode));
                } catch (const EQuillError &e) {
                    ok = false;
                    error = e.message();
                }
            }
        }
        QVERIFY(!ok);
        // Whichever path failed, its message must name the target file.
        QVERIFY2(error.contains(QStringLiteral("site.wss")), qPrintable(error));
        QCOMPARE(ReadTestFile(target), QByteArray("<site old/>"));
        // An unchanged listing means no temporary file, and nothing else, was left behind.
        QCOMPARE(Entries(dir.path()), before);
    }

    // A fresh name written in place: nothing else appears beside it, and a write that fails
    // leaves no cut file under the name.
    void freshNameIsWrittenInPlace_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("whole file") << "whole";
        QTest::newRow("copy") << "copy";
    }
    void freshNameIsWrittenInPlace()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        const QString source = dir.filePath("source.bin");
        const QByteArray big(64 * 1024, 'x');
        WriteTestFile(source, big);
        QVERIFY(QDir().mkpath(dir.filePath("out")));
        const QString target = dir.filePath("out/a.gif");
        // One lambda serves both attempts, so the failed write and the later successful one take
        // the same route and mode.
        const auto write = [&](QString &error) {
            return how == "whole" ? WriteFileAtomic(target, big, wmFresh, &error)
                                  : CopyFileAtomic(source, target, wmFresh, &error);
        };
        QString error;
        {
            TFileSizeLimit limit(4096);
            QVERIFY(!write(error));
        }
        QVERIFY2(error.contains(QStringLiteral("a.gif")), qPrintable(error));
        // The output folder is empty: the cut file was not left under a.gif.
        QCOMPARE(Entries(dir.filePath("out")), QStringList());
        QVERIFY2(write(error), qPrintable(error));
        QCOMPARE(ReadTestFile(target), big);
        // Only a.gif appears, so the fresh write put nothing beside it.
        QCOMPARE(Entries(dir.filePath("out")), QStringList {"a.gif"});
    }

    void permissions()
    {
        QTemporaryDir dir;
        const QString kept = dir.filePath("kept.txt");
        WriteTestFile(kept, "a");
        // The existing file is set to 0640 first; replacing its contents must carry that mode
        // over.
        QVERIFY(QFile::setPermissions(
            kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        QVERIFY(WriteFileAtomic(kept, "b"));
        // Masking with 0x0fff drops the Owner flags (0x1000 and above), leaving only the User,
        // Group and Other flags to compare.
        QCOMPARE(QFileInfo(kept).permissions() & 0x0fff,
                 QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup);
        const QString secret = dir.filePath("Publish.dat");
        // A new file gets the permissions passed in, here 0600, instead of the default.
        QVERIFY(WriteFileAtomic(secret, "c", wmDurable, nullptr,
                                QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(QFileInfo(secret).permissions() & 0x0fff,
                 QFileDevice::ReadUser | QFileDevice::WriteUser);
    }

    // A copy onto the file itself, spelled another way or through a link, must not empty it.
    void copyOntoItselfKeepsTheFile_data()
    {
        QTest::addColumn<QString>("spelling");
        QTest::addColumn<int>("mode");
        QTest::newRow("dot segment") << "dot" << int(wmDurable);
        QTest::newRow("link") << "link" << int(wmDurable);
        QTest::newRow("dot segment, fresh") << "dot" << int(wmFresh);
        QTest::newRow("link, fresh") << "link" << int(wmFresh);
    }
    void copyOntoItselfKeepsTheFile()
    {
        QFETCH(QString, spelling);
        QFETCH(int, mode);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("site.files")));
        const QString only = dir.filePath("site.files/a.gif");
        WriteTestFile(only, "GIF89a the only copy");
        // The dot segment names the same file with a different string, so comparing paths as text
        // would not show they are one.
        QString other = dir.path() + "/./site.files/a.gif";
        if (spelling == "link") {
            other = dir.filePath("link.gif");
            QVERIFY(QFile::link(only, other));
        }
        // SameFile must see both spellings as one file; the copies below depend on that.
        QVERIFY(SameFile(only, other));
        // Copying in both directions checks source-equals-target from either side; neither
        // direction may truncate the only copy.
        QVERIFY(CopyFileAtomic(other, only, TWriteMode(mode)));
        QVERIFY(CopyFileAtomic(only, other, TWriteMode(mode)));
        QCOMPARE(ReadTestFile(only), QByteArray("GIF89a the only copy"));
    }
};

QTEST_GUILESS_MAIN(TestSafeFiles)
#include "tst_safefiles.moc"
