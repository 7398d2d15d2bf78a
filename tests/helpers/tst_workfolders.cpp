// Work folders of runs that were killed are removed at the next start; those of living runs
// stay, whoever they belong to.
#include "gwCommonFunc.h"
#include "gwFolders.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A second process that makes its work folder, says where, and waits to be killed.
struct TChildRun
{
    pid_t pid = -1;
    QString folder;

    bool start()
    {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return false;
        pid = ::fork();
        if (pid == 0) {
            ::close(pipeFds[0]);
            const QByteArray path = QFile::encodeName(MakeWorkFolder()) + '\n';
            if (::write(pipeFds[1], path.constData(), size_t(path.size())) < 0)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(pipeFds[1]);
        QByteArray path;
        char c = 0;
        while (::read(pipeFds[0], &c, 1) == 1 && c != '\n')
            path += c;
        ::close(pipeFds[0]);
        folder = QFile::decodeName(path);
        return pid > 0 && !folder.isEmpty();
    }
    void kill()
    {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~TChildRun()
    {
        if (pid > 0)
            kill();
    }
};

} // namespace

class TestWorkFolders : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // A temporary root of its own: other runs on this machine are not this test's business.
        qputenv("XDG_CACHE_HOME", m_dir.filePath("cache").toUtf8());
        qputenv("QUILLMARK_HOME", m_dir.filePath("home").toUtf8());
        ResetFolders();
        SetupFolders();
        QVERIFY(TempRoot().startsWith(m_dir.path()));
    }

    void killedRunsFolderGoesAtStart()
    {
        const QString mine = MakeWorkFolder();
        TChildRun killed, alive;
        QVERIFY(killed.start());
        QVERIFY(alive.start());
        // A folder without an owner file (a run making its folder just now) is left alone.
        const QString unowned = TempRoot() + QStringLiteral("docAAAAA/");
        QVERIFY(QDir().mkpath(unowned));
        QVERIFY(QFile::exists(killed.folder + ".owner"));
        QFile stray(killed.folder + QStringLiteral("snapshot.xml"));
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.close();

        killed.kill();
        SetupFolders(); // what every start does

        QVERIFY(!PathExists(killed.folder));
        QVERIFY(PathExists(alive.folder));
        QVERIFY(PathExists(mine));
        QVERIFY(PathExists(unowned));

        // Once that run is gone too, its folder goes at the next start.
        alive.kill();
        QCOMPARE(RemoveStaleWorkFolders(), 1);
        QVERIFY(!PathExists(alive.folder));
        QVERIFY(PathExists(mine));
        DeleteWorkFolder();
        QVERIFY(!PathExists(mine));
    }

    // A folder the run still uses is never taken for a stale one, even after the folders are
    // forgotten and read again (as tests and a second site window do).
    void ownFolderSurvivesReset()
    {
        const QString mine = MakeWorkFolder();
        ResetFolders();
        SetupFolders();
        QVERIFY(PathExists(mine));
        DeleteFolderTree(mine);
    }
};

QTEST_GUILESS_MAIN(TestWorkFolders)
#include "tst_workfolders.moc"
