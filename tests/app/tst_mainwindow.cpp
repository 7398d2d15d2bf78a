// The program's real main window on the real editing surface: how a run starts and ends, the
// grid it shows, the Publish command's wait for the keyring, and the program started as root.
#include "../common/RecordingMessages.h"
#include "../editor/SurfaceProbe.h"

#include "PageView.h"
#include "WebSurface.h"
#include "cwFtpSiteInfo.h"
#include "cwPasswordStore.h"
#include "cwRichServices.h"
#include "dwWebSite.h"
#include "gwCommonFunc.h"
#include "gwConfig.h"
#include "gwFolders.h"
#include "gwIniFile.h"
#include "gwRenderServices.h"
#include "gwStartup.h"
#include "wEditMain.h"
#include "wMain.h"

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The grid as the page shows it, beside the visible area: [grid w, grid h, client w, client h].
QList<int> gridAndClient(TWebSurface &surface)
{
    const QVariantList v
        = EvaluateOnSurface(
              surface,
              QStringLiteral("(() => { const g = document.getElementById('GRIDDIV');"
                             " const se = document.scrollingElement;"
                             " if (!g) return [0, 0, se.clientWidth, se.clientHeight];"
                             " const r = g.getBoundingClientRect();"
                             " return [Math.round(r.width), Math.round(r.height),"
                             " se.clientWidth, se.clientHeight]; })()"))
              .toList();
    QList<int> out;
    for (const QVariant &x : v)
        out << x.toInt();
    return out;
}

bool gridCoversView(TWebSurface &surface)
{
    const QList<int> g = gridAndClient(surface);
    return g.size() == 4 && g[2] > 0 && g[0] >= g[2] && g[1] >= g[3];
}

// The editor's own idea of the grid covers the visible area too.
bool mirrorGridCoversView(TWebSurface &surface)
{
    const TViewMirror &m = surface.view().mirror();
    return m.gridShown && m.metrics.clientWidth > 0 && m.gridSize.width() >= m.metrics.clientWidth
        && m.gridSize.height() >= m.metrics.clientHeight;
}

// A keyring that answers slowly, as a real one may: every wait processes events, and a test
// can have something happen during it.
class TSlowPasswordStore : public TMemoryPasswordStore
{
public:
    Result read(const QString &key, QString *password) override
    {
        if (!m_fetched.contains(key)) {
            ++waitsInRead;
            wait();
        }
        return TMemoryPasswordStore::read(key, password);
    }
    void prefetch(const QStringList &keys) override
    {
        wait();
        m_fetched += keys;
    }
    std::function<void()> duringWait;
    int waitsInRead = 0;

private:
    void wait()
    {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [this] {
            if (auto f = std::exchange(duringWait, nullptr))
                f();
        });
        QTimer::singleShot(200, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QStringList m_fetched;
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QStringList m_messages;

    QString home() const { return m_dir.filePath(QStringLiteral("home")); }

private slots:
    void initTestCase()
    {
        // Folders of its own: the temporary root too, so no other run is touched.
        qputenv("XDG_CACHE_HOME", m_dir.filePath("cache").toUtf8());
        qputenv("QUILLMARK_HOME", home().toUtf8());
        ResetFolders();
        SetupFolders();
        ResetConfig();
        SetMessageService(std::make_unique<TRecordingMessages>(&m_messages));
        InstallRenderServices();
        InstallRichTextServices();
    }

    // Start: the saved settings and recent lists are read, the grid saved on shows over the
    // whole view and follows the window when it grows. End: the settings and lists are
    // written back and the run's work folder is gone.
    void runStartsAndEnds()
    {
        writeAll(home() + "/Config.Dat", "[Editor]\r\nShowGrid=1\r\nGridSize=15\r\n");
        writeAll(home() + "/RecentFile.Dat", "/sites/old.wss\r\n");
        ResetConfig();

        auto main = std::make_unique<TfrmMain>(QString());
        TfrmEditMain *editor = main->editor();
        QSignalSpy loaded(editor, &TfrmEditMain::pageViewLoaded);
        main->resize(900, 700);
        main->show();
        QVERIFY(loaded.wait(30000) || loaded.count() > 0);
        const QString work = WorkFolder();
        QVERIFY(DirectoryExists(work));
        QCOMPARE(main->session().RecentFiles.Entry(0), QStringLiteral("/sites/old.wss"));
        QVERIFY(editor->action(QStringLiteral("actShowGrid"))->isChecked());

        TWebSurface &surface = editor->surface();
        QTRY_VERIFY_WITH_TIMEOUT(gridCoversView(surface), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(mirrorGridCoversView(surface), 20000);
        const int before = gridAndClient(surface).value(2);

        main->resize(1500, 1150);
        QTRY_VERIFY_WITH_TIMEOUT(gridAndClient(surface).value(2) > before + 300, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(gridCoversView(surface), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(mirrorGridCoversView(surface), 20000);

        // What the run changed.
        editor->action(QStringLiteral("actSnapToGrid"))->trigger();
        editor->addRecent(QStringLiteral("/sites/new.wss"));
        main->session().RecentUrls.AddEntry(QStringLiteral("http://example.org/"));
        main.reset();

        QVERIFY(!PathExists(work));
        const TIniFile ini(ConfigFilePath());
        QCOMPARE(ini.ReadString("Editor", "ShowGrid", ""), QStringLiteral("1"));
        QCOMPARE(ini.ReadString("Editor", "GridSize", ""), QStringLiteral("15"));
        QCOMPARE(ini.ReadString("Editor", "SnapToGrid", ""), QStringLiteral("1"));
        QCOMPARE(readAll(RecentFilePath()), QByteArray("/sites/new.wss\r\n/sites/old.wss\r\n"));
        QCOMPARE(readAll(RecentUrlPath()), QByteArray("http://example.org/\r\n"));
    }

    // Elements too large to draw open as placeholders that say why, at once; the rest of
    // the page is drawn as usual.
    void tooLargeElementsShowPlaceholders()
    {
        const QString project = m_dir.filePath("huge.wss");
        writeAll(project,
                 "<site sitename=\"Huge\"><css/><page id=\"p1\" name=\"index\" pageindex=\"0\">"
                 "<body><Component id=\"shape\" type=\"10\" left=\"0\" top=\"0\" "
                 "width=\"30000\" height=\"30000\" shapetype=\"1\" zorder=\"0\"/>"
                 "<Component id=\"art\" type=\"19\" left=\"10\" top=\"10\" width=\"100\" "
                 "height=\"50\" text=\"Hi\" fontname=\"Arial\" fontsize=\"40000\" zorder=\"1\"/>"
                 "<Component id=\"nav\" type=\"5\" left=\"10\" top=\"100\" width=\"100\" "
                 "height=\"50\" navwidth=\"30000\" navheight=\"20\" navcount=\"1\" "
                 "navtext0=\"a\" zorder=\"2\"/>"
                 "<Component id=\"ok\" type=\"11\" left=\"300\" top=\"10\" width=\"40\" "
                 "height=\"20\" shapetype=\"2\" zorder=\"3\"/></body></page></site>");
        auto main = std::make_unique<TfrmMain>(project);
        TfrmEditMain *editor = main->editor();
        QSignalSpy loaded(editor, &TfrmEditMain::pageViewLoaded);
        main->show();
        QVERIFY(loaded.wait(30000) || loaded.count() > 0);
        const auto text = [editor](const char *id) {
            return EvaluateOnSurface(editor->surface(),
                                     QStringLiteral("document.getElementById('%1').textContent")
                                         .arg(QLatin1String(id)))
                .toString();
        };
        for (const char *id : {"shape", "art", "nav"})
            QVERIFY2(text(id).contains(QLatin1String("8192")), id);
        QVERIFY(!text("ok").contains(QLatin1String("8192")));
        QCOMPARE(EvaluateOnSurface(editor->surface(),
                                   QStringLiteral("document.getElementById('ok')"
                                                  ".getElementsByTagName('img').length"))
                     .toInt(),
                 1);
        main.reset();
    }

    // The keyring is asked before the Publish dialog exists. When the site is closed during
    // the wait, no dialog opens on it; when it stays, the dialog opens without waiting again.
    void publishAsksTheKeyringFirst_data()
    {
        QTest::addColumn<bool>("closeDuringWait");
        QTest::newRow("site stays open") << false;
        QTest::newRow("site closed during the wait") << true;
    }
    void publishAsksTheKeyringFirst()
    {
        QFETCH(bool, closeDuringWait);
        auto slow = std::make_unique<TSlowPasswordStore>();
        TSlowPasswordStore *store = slow.get();
        auto previous = SetPasswordStore(std::move(slow));
        {
            TPublishProfiles profiles;
            QVERIFY(profiles.load(home() + "/Publish.dat"));
            profiles.sites.clear();
            TFTPSiteInfo site;
            site.ProfileName = QStringLiteral("Server");
            site.Host = QStringLiteral("127.0.0.1");
            profiles.sites.append(site);
            QVERIFY(profiles.save());
        }
        store->waitsInRead = 0; // the set-up's own reads

        auto main = std::make_unique<TfrmMain>(QString());
        TfrmEditMain *editor = main->editor();
        QSignalSpy loaded(editor, &TfrmEditMain::pageViewLoaded);
        main->show();
        QVERIFY(loaded.wait(30000) || loaded.count() > 0);
        QVERIFY(editor->document().site());

        if (closeDuringWait)
            store->duringWait = [editor] { editor->files().closeSite(); };
        bool dialogShown = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                dialogShown = true;
                dialog->reject();
            }
        });
        watch.start(50);
        editor->publishSite();
        watch.stop();

        QCOMPARE(dialogShown, !closeDuringWait);
        QCOMPARE(editor->document().site() == nullptr, closeDuringWait);
        QCOMPARE(store->waitsInRead, 0);
        main.reset();
        SetPasswordStore(std::move(previous));
    }

    void sandboxOffOnlyForRoot_data()
    {
        QTest::addColumn<unsigned>("euid");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("note");
        QTest::newRow("ordinary user") << 1000u << QByteArray() << QByteArray() << false;
        QTest::newRow("root") << 0u << QByteArray() << QByteArray("1") << true;
        QTest::newRow("root, already off") << 0u << QByteArray("1") << QByteArray("1") << true;
    }
    void sandboxOffOnlyForRoot()
    {
        QFETCH(unsigned, euid);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(bool, note);
        const QByteArray saved = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        if (before.isEmpty())
            qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        else
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", before);
        const QString said = PrepareWebEngineSandbox(euid);
        QCOMPARE(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), after);
        QCOMPARE(said.contains(QLatin1String("sandbox is off")), note);
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", saved);
    }

    // The program itself, started as root with nothing set up for it: it says the sandbox is
    // off and opens its window with the project in it.
    void startsAsRoot()
    {
        if (::geteuid() != 0)
            QSKIP("needs to run as root");
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display (the suite runs under xvfb-run)");
        QTemporaryDir run;
        const QString project = run.filePath("rooted.wss");
        writeAll(project,
                 "<site sitename=\"Rooted\"><css/><page id=\"p1\" name=\"index\" "
                 "pageindex=\"0\"><body/></page></site>");
        QProcess editor;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
        env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("QUILLMARK_HOME"), run.filePath("home"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), run.filePath("cache"));
        editor.setProcessEnvironment(env);
        editor.start(QStringLiteral(QUILL_EDITOR), {project});
        QVERIFY(editor.waitForStarted());
        // The caption names the project only once the surface has loaded and opened it.
        const auto windowOpen = [] {
            QProcess tree;
            tree.start(QStringLiteral("xwininfo"),
                       {QStringLiteral("-root"), QStringLiteral("-tree")});
            tree.waitForFinished(10000);
            return tree.readAllStandardOutput().contains("Quillmark V2 - [rooted");
        };
        const bool opened = QTest::qWaitFor(
            [&] { return editor.state() != QProcess::Running || windowOpen(); }, 60000);
        const bool running = editor.state() == QProcess::Running;
        editor.terminate();
        editor.waitForFinished(10000);
        const QString err = QString::fromLocal8Bit(editor.readAllStandardError());
        QVERIFY2(opened && running, qPrintable(err));
        QVERIFY2(err.contains(QLatin1String("sandbox is off")), qPrintable(err));
        // Nothing else a user need not see: no dump of the web engine's graphics set-up.
        for (const char *noise : {"GL Type", "Surface Type", "Init Parameters"})
            QVERIFY2(!err.contains(QLatin1String(noise)), qPrintable(err));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
