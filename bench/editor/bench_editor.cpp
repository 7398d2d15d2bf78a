// Editor benchmarks on the real surface:
//   bench-editor startup FILE   program start to an editable site (view applied)
//   bench-editor view FILE      LoadPageView of the first page, model to applied DOM (the
//                               batch callback) and to the first frame drawn with it
//   bench-editor view-drawn FILE  the same with the program's picture services installed
//                               (shapes, buttons and art text drawn or taken from the cache
//                               on the untimed first load; the timed loads show the page
//                               again, as going back to a page does)
//   bench-editor drag FILE      mouse-move event to applied DOM change during a scripted drag
//   bench-editor roundtrip FILE one small change, program to page and back, page at rest
//   bench-editor undo FILE      Undo and Redo, command to the rebuilt view applied
//   bench-editor idle FILE      CPU used while the page is shown and nothing happens
//   bench-editor memory FILE    resident memory with the site open (program and renderers)
#include "PageView.h"
#include "QtMessageService.h"
#include "WebSurface.h"
#include "cwRichServices.h"
#include "dwWebSite.h"
#include "gwFolders.h"
#include "gwRenderServices.h"
#include "wEditMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <QEventLoop>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include <unistd.h>

namespace {

QElapsedTimer g_clock;

double Ms(qint64 ns)
{
    return double(ns) / 1e6;
}

// Runs the event loop as the program does until done() holds. (QTest::qWaitFor sleeps 10 ms
// between rounds of events, which starves the web engine's own tasks and made every answer
// from the page look seconds late.)
bool RunUntil(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

void Pause(int ms)
{
    QElapsedTimer t;
    t.start();
    RunUntil([&t, ms] { return t.elapsed() >= ms; }, ms + 1000);
}

void WaitIdle(TWebSurface &s)
{
    if (!RunUntil([&s] { return s.isReady() && s.idle(); }, 120000)) {
        std::fprintf(stderr, "surface did not settle\n");
        std::exit(2);
    }
}

// Wall-clock milliseconds since the epoch, the clock the page reports in.
double EpochMs()
{
    return double(std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count())
        / 1000.0;
}

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

long RssKb(const QString &pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Resident memory of this process and of every process below it (the renderers).
std::pair<long, long> MemoryKb()
{
    const QString self = QString::number(QCoreApplication::applicationPid());
    QHash<QString, QString> parent;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!pid.front().isDigit() || !f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = f.readAll();
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parent.insert(pid, QString::fromLatin1(fields[1]));
    }
    long children = 0;
    for (auto it = parent.cbegin(); it != parent.cend(); ++it) {
        QString p = it.value();
        while (!p.isEmpty() && p != self && p != QLatin1String("1") && p != QLatin1String("0"))
            p = parent.value(p);
        if (p == self)
            children += RssKb(it.key());
    }
    return {RssKb(self), children};
}

struct TRun
{
    TEditorSettings settings;
    std::unique_ptr<TfrmEditMain> window;

    explicit TRun(const QString &file)
    {
        window = std::make_unique<TfrmEditMain>(settings, MakeWorkFolder());
        QSignalSpy loaded(window.get(), &TfrmEditMain::pageViewLoaded);
        window->startWith(file);
        window->resize(1400, 1000);
        window->show();
        if (!loaded.wait(120000)) {
            std::fprintf(stderr, "the site did not load\n");
            std::exit(2);
        }
        WaitIdle(window->surface());
    }
    TWebSurface &surface() { return window->surface(); }
};

int Startup(const QString &file)
{
    TRun run(file);
    const auto [self, renderers] = MemoryKb();
    std::printf("startup %s: %.1f ms to an editable site (%d elements shown); RSS %ld KB + "
                "renderers %ld KB\n",
                qPrintable(QFileInfo(file).fileName()), Ms(g_clock.nsecsElapsed()),
                run.surface().view().mirror().count(), self, renderers);
    return 0;
}

// When the page last finished drawing a frame after building boxes (page clock, ms since the
// epoch); 0 when it has not answered.
double DrawnAt(TWebSurface &s)
{
    double at = 0;
    bool answered = false;
    s.evaluate(QStringLiteral("quill.drawnAt()"), [&](const QVariant &v) {
        at = v.toDouble();
        answered = true;
    });
    RunUntil([&] { return answered; }, 10000);
    return at;
}

int View(const QString &file)
{
    TRun run(file);
    std::vector<double> times, drawn;
    for (int k = 0; k < 7; ++k) {
        // A person opens the next page a while after the last one appeared: by then that page's
        // pictures were loaded and drawn, work that would otherwise land inside this load.
        Pause(1000);
        QElapsedTimer t;
        const double wall = EpochMs();
        t.start();
        run.window->loadPageView();
        WaitIdle(run.surface());
        times.push_back(Ms(t.nsecsElapsed()));
        // What the person waits for: the first frame drawn with the new boxes.
        double at = 0;
        RunUntil([&] { return (at = DrawnAt(run.surface())) > wall; }, 10000);
        drawn.push_back(at - wall);
    }
    std::printf("view of a %d-element page: median %.1f ms, min %.1f ms, max %.1f ms to the batch "
                "callback; first frame drawn after median %.1f ms, min %.1f ms, max %.1f ms (page "
                "clock; 7 loads)\n",
                run.surface().view().mirror().count(), Percentile(times, 0.5),
                *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()), Percentile(drawn, 0.5),
                *std::min_element(drawn.begin(), drawn.end()),
                *std::max_element(drawn.begin(), drawn.end()));
    return 0;
}

int Drag(const QString &file)
{
    TRun run(file);
    TWebSurface &s = run.surface();
    QWidget *proxy = s.focusProxy();
    TXMLWebPage *page = run.window->document().page();
    // A person starts dragging a moment after the page appeared; the page's pictures have been
    // decoded and drawn by then.
    Pause(1000);
    // Press on whatever element lies under a point in the middle of the view.
    const QPoint at(300, 300);
    const QPoint scroll(s.view().metrics().scrollX, s.view().metrics().scrollY);
    const QString hit = s.view().mirror().hitTest(at + scroll);
    QTest::mousePress(proxy, Qt::LeftButton, {}, at);

    // Latency of a move: from the event to the page applying the batch that carries it, by
    // the page's own clock; "answered" adds the way back to the program.
    struct TPending
    {
        quint64 batch;
        double at;
        qint64 sent;
    };
    std::vector<TPending> pending;
    std::vector<double> latency, answered;
    QObject::connect(&s, &TWebSurface::batchApplied, [&](quint64 batch) {
        const qint64 now = g_clock.nsecsElapsed();
        auto it = std::remove_if(pending.begin(), pending.end(), [&](const TPending &p) {
            if (p.batch > batch)
                return false;
            latency.push_back(s.appliedAt() - p.at);
            answered.push_back(Ms(now - p.sent));
            return true;
        });
        pending.erase(it, pending.end());
    });
    const int moves = 300;
    int sent = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const QPoint p = at + QPoint(sent % 150, (sent / 3) % 100);
        const qint64 t = g_clock.nsecsElapsed();
        const double wall = EpochMs();
        QMouseEvent ev(QEvent::MouseMove, QPointF(p), proxy->mapToGlobal(QPointF(p)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(proxy, &ev);
        if (s.hasPending()) // the move changed the view: the next batch carries it
            pending.push_back({s.sentBatches() + 1, wall, t});
        if (++sent == moves)
            timer.stop();
    });
    timer.start(16);
    if (!RunUntil([&] { return sent == moves && pending.empty() && s.idle(); }, 120000))
        std::fprintf(stderr, "the drag did not settle\n");
    QTest::mouseRelease(proxy, Qt::LeftButton, {}, at);
    std::printf("drag of %s on a %d-element page, %d moves at 60 Hz: event to applied DOM (page "
                "clock) median %.2f ms, "
                "95th percentile %.2f ms, max %.2f ms; answered in the program median %.2f ms, "
                "95th percentile %.2f ms "
                "(%zu changes applied)\n",
                hit.isEmpty() ? "a rubber band" : qPrintable(hit), page->ComponentCount(), moves,
                Percentile(latency, 0.5), Percentile(latency, 0.95), Percentile(latency, 1.0),
                Percentile(answered, 0.5), Percentile(answered, 0.95), latency.size());
    return 0;
}

int Undo(const QString &file)
{
    TRun run(file);
    TSurfaceController &c = run.window->controller();
    TXMLWebPage *page = run.window->document().page();
    std::vector<double> undo, redo;
    for (int k = 0; k < 7; ++k) {
        // One recorded move, then undo and redo it.
        const TXMLWebComponent *e = page->Components(k);
        c.selectOverlay(e->Id());
        c.keyDown(39, true, false);
        c.keyUp(39, false);
        QElapsedTimer t;
        t.start();
        run.window->action(QStringLiteral("actUndo"))->trigger();
        WaitIdle(run.surface());
        undo.push_back(Ms(t.nsecsElapsed()));
        t.restart();
        run.window->action(QStringLiteral("actRedo"))->trigger();
        WaitIdle(run.surface());
        redo.push_back(Ms(t.nsecsElapsed()));
        c.clearSelection();
    }
    std::printf("undo on a %d-element page: median %.1f ms; redo: median %.1f ms (to the rebuilt "
                "view applied, 7 runs)\n",
                page->ComponentCount(), Percentile(undo, 0.5), Percentile(redo, 0.5));
    return 0;
}

// One small change at a time (a move, a cursor), from the program to the page applying it
// and back, with the page otherwise at rest.
int RoundTrip(const QString &file)
{
    TRun run(file);
    TWebSurface &s = run.surface();
    Pause(2000);
    const QString id = s.view().mirror().ids().value(s.view().mirror().count() / 2);
    const QRect r0 = s.view().item(id)->rect;
    std::vector<double> there, back;
    for (int k = 0; k < 40; ++k) {
        QElapsedTimer t;
        t.start();
        const double wall = EpochMs();
        if (k % 2 == 0)
            s.view().setGeometry(id, r0.translated(k, k));
        else
            s.view().send(SurfaceOp::BodyCursor(k % 4 == 1 ? QStringLiteral("move")
                                                           : QStringLiteral("default")));
        WaitIdle(s);
        back.push_back(Ms(t.nsecsElapsed()));
        there.push_back(s.appliedAt() - wall);
        Pause(20);
    }
    std::printf("round trip of one small change on a %d-element page: applied in the page after "
                "median %.2f ms "
                "(95th percentile %.2f ms), answered after median %.2f ms (95th percentile %.2f "
                "ms), 40 changes\n",
                s.view().mirror().count(), Percentile(there, 0.5), Percentile(there, 0.95),
                Percentile(back, 0.5), Percentile(back, 0.95));
    return 0;
}

// CPU time (user + system, ms) used so far by this process and by the processes below it.
std::pair<double, double> CpuMs()
{
    const QString self = QString::number(QCoreApplication::applicationPid());
    const double tick = 1000.0 / double(sysconf(_SC_CLK_TCK));
    double mine = 0, children = 0;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!pid.front().isDigit() || !f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = f.readAll();
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            continue;
        const double used = (fields[11].toDouble() + fields[12].toDouble()) * tick;
        if (pid == self) {
            mine = used;
            continue;
        }
        QString p = QString::fromLatin1(fields[1]);
        for (int depth = 0; depth < 8 && p != self && p.size() > 1; ++depth) {
            QFile g(QStringLiteral("/proc/%1/stat").arg(p));
            if (!g.open(QIODevice::ReadOnly))
                break;
            const QByteArray s = g.readAll();
            p = QString::fromLatin1(s.mid(s.lastIndexOf(')') + 2).split(' ').value(1));
        }
        if (p == self)
            children += used;
    }
    return {mine, children};
}

// What the shown page costs while nobody touches it: animations or repaints that never stop
// show up here.
int Idle(const QString &file)
{
    TRun run(file);
    Pause(3000);
    const auto [self0, renderers0] = CpuMs();
    Pause(10000);
    const auto [self1, renderers1] = CpuMs();
    std::printf(
        "idle with a %d-element page shown: program %.1f%% CPU, renderers %.1f%% CPU (10 s)\n",
        run.surface().view().mirror().count(), (self1 - self0) / 100.0,
        (renderers1 - renderers0) / 100.0);
    return 0;
}

int Memory(const QString &file)
{
    const auto [before, none] = MemoryKb();
    Q_UNUSED(none);
    TRun run(file);
    const auto [self, renderers] = MemoryKb();
    std::printf("memory with %s open (%d pages): program RSS %ld KB (%ld KB before opening), "
                "renderer processes %ld KB, file %lld KB\n",
                qPrintable(QFileInfo(file).fileName()), run.window->document().site()->PageCount(),
                self, before, renderers, QFileInfo(file).size() / 1024);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    g_clock.start();
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr,
                     "usage: bench-editor startup|view|view-drawn|drag|roundtrip|undo|idle|memory "
                     "FILE.wss\n");
        return 1;
    }
    SetMessageService(std::make_unique<TConsoleMessageService>());
    SetupFolders();
    QString mode = args.at(1);
    const QString file = args.at(2);
    if (mode == QLatin1String("view-drawn")) {
        // As the program runs: the page's pictures are drawn, or copied from the render cache
        // (the first load, untimed, fills it).
        InstallRenderServices();
        InstallRichTextServices();
        mode = QStringLiteral("view");
    }
    int result = 1;
    if (mode == QLatin1String("startup"))
        result = Startup(file);
    else if (mode == QLatin1String("view"))
        result = View(file);
    else if (mode == QLatin1String("drag"))
        result = Drag(file);
    else if (mode == QLatin1String("undo"))
        result = Undo(file);
    else if (mode == QLatin1String("roundtrip"))
        result = RoundTrip(file);
    else if (mode == QLatin1String("idle"))
        result = Idle(file);
    else if (mode == QLatin1String("memory"))
        result = Memory(file);
    DeleteWorkFolder();
    return result;
}
