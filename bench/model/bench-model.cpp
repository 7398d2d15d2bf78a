// bench-model: what the document model costs on a large project, against pugixml's own parse
// and save of the same file as the floor.
//
//   gen-site --pages 500 --elements 40 /tmp/big/site.wss
//   bench-model /tmp/big/site.wss [--repeat 3] [--steps 40]
//
// Times are processor times (user + system), the best of --repeat runs. Peak memory is the
// process's high-water mark above the resident size just before the operation (Linux:
// /proc/self/status after resetting the mark through /proc/self/clear_refs), so the figures compare
// with the file size.

#include "cwHistoryManager.h"
#include "dwWebSite.h"
#include "gwFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments;

qint64 statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

struct Memory
{
    // Resident size before the operation; the high-water mark is reset to it.
    qint64 baselineKb = 0;
    void start()
    {
        malloc_trim(0);
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5"); // resets VmHWM to the current resident size
        clear.close();
        baselineKb = statusKb("VmRSS");
    }
    qint64 peakAboveKb() const { return statusKb("VmHWM") - baselineKb; }
};

// Processor time (user and system) of this process: the machine is shared, so wall time
// would measure the neighbours too.
double cpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Result
{
    double seconds = 1e300; // best of the runs
    qint64 peakKb = 0; // highest of the runs
};

// Runs body `repeat` times; setup and teardown run outside the clock and the memory mark.
Result measure(int repeat, const std::function<void()> &setup, const std::function<void()> &body,
               const std::function<void()> &teardown)
{
    Result result;
    Memory memory;
    for (int i = 0; i < repeat; ++i) {
        setup();
        memory.start();
        const double start = cpuSeconds();
        body();
        result.seconds = std::min(result.seconds, cpuSeconds() - start);
        result.peakKb = std::max(result.peakKb, memory.peakAboveKb());
        teardown();
    }
    return result;
}

void report(const char *what, double seconds, double floor, qint64 peakKb, qint64 fileBytes)
{
    std::printf("%-30s %9.3f s", what, seconds);
    if (floor > 0)
        std::printf("   x%5.2f floor", seconds / floor);
    else
        std::printf("%17s", "");
    if (peakKb >= 0)
        std::printf("   peak +%7.1f MB = %4.2f x file", peakKb / 1024.0,
                    peakKb * 1024.0 / double(fileBytes));
    std::printf("\n");
    std::fflush(stdout);
}

const auto nothing = [] {};

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("QUILLMARK_HOME"))
        qputenv("QUILLMARK_HOME", QFile::encodeName(home.path()));
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int repeat = 3, steps = 40;
    QString path;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--repeat") && i + 1 < args.size())
            repeat = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--steps") && i + 1 < args.size())
            steps = std::max(1, args[++i].toInt());
        else
            path = QFileInfo(args[i]).absoluteFilePath();
    }
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        std::fputs("usage: bench-model SITE.wss [--repeat N] [--steps N]\n", stderr);
        return 64;
    }
    const qint64 fileBytes = QFileInfo(path).size();
    QTemporaryDir out;
    const QString savePath = out.filePath(QStringLiteral("saved.wss"));
    const QByteArray savePath8 = QFile::encodeName(savePath);
    SetupFolders();
    MakeWorkFolder();

    std::printf("%s: %.1f MB, best of %d\n", qPrintable(path), fileBytes / 1048576.0, repeat);

    // The floor: pugixml alone.
    auto doc = std::make_unique<pugi::xml_document>();
    const Result parse = measure(
        repeat, [&] { doc->reset(); },
        [&] { doc->load_file(path.toLocal8Bit().constData(), kParseOptions); }, nothing);
    report("pugixml parse", parse.seconds, 0, parse.peakKb, fileBytes);
    const Result saveFloor = measure(
        repeat, nothing,
        [&] {
            doc->save_file(savePath8.constData(), "\t", pugi::format_default, pugi::encoding_utf8);
        },
        nothing);
    report("pugixml save", saveFloor.seconds, 0, saveFloor.peakKb, fileBytes);
    doc.reset();

    // The model.
    std::unique_ptr<TXMLWebSite> site;
    const Result load = measure(
        repeat, [&] { site = std::make_unique<TXMLWebSite>(); }, [&] { site->LoadFromFile(path); },
        nothing);
    report("model LoadFromFile", load.seconds, parse.seconds, load.peakKb, fileBytes);

    const Result save = measure(
        repeat, nothing, [&] { site->SaveToFile(savePath); }, nothing);
    report("model SaveToFile", save.seconds, saveFloor.seconds, save.peakKb, fileBytes);

    std::unique_ptr<TXMLWebSite> copy;
    const Result assign = measure(
        repeat, [&] { copy = std::make_unique<TXMLWebSite>(); }, [&] { copy->Assign(*site); },
        [&] { copy.reset(); });
    report("model Assign", assign.seconds, parse.seconds, assign.peakKb, fileBytes);

    // On a copy, as backups, templates and publishing do; with and without copying the files.
    QStringList fileList;
    const QString packed = out.filePath(QStringLiteral("packed/site.wss"));
    QDir().mkpath(QFileInfo(packed).absolutePath());
    for (const bool copyFiles : {false, true}) {
        const Result withResources = measure(
            repeat,
            [&] {
                copy = std::make_unique<TXMLWebSite>();
                copy->Assign(*site);
            },
            [&] {
                copy->SaveWithResources(packed, QStringLiteral(".files"), copyFiles, fileList, {});
            },
            [&] { copy.reset(); });
        report(copyFiles ? "model SaveWithResources (copy)" : "model SaveWithResources",
               withResources.seconds, saveFloor.seconds, withResources.peakKb, fileBytes);
    }
    std::printf("%-30s %9lld files gathered\n", "", qlonglong(fileList.size() / 2));

    // History on the first page with `steps` recorded moves, then as many undos.
    TXMLWebPage *page = site->PageByIndex(0);
    page->History().Clear();
    page->AddHistory(QStringLiteral("Load Page"));
    double start = cpuSeconds();
    for (int i = 0; i < steps; ++i) {
        TXMLWebComponent *element = page->Components(i % page->ComponentCount());
        element->SetInt("left", element->GetInt("left") + 1);
        page->AddHistory(QStringLiteral("Move"));
    }
    const double add = (cpuSeconds() - start) / steps;
    start = cpuSeconds();
    int undone = 0;
    while (page->History().CanUndo() && undone < steps) {
        page->History().Undo(*page);
        ++undone;
    }
    const double undo = (cpuSeconds() - start) / std::max(1, undone);
    std::printf("%-30s %9.3f ms per step (%d elements)\n", "history Add", add * 1e3,
                page->ComponentCount());
    std::printf("%-30s %9.3f ms per step\n", "history Undo", undo * 1e3);

    DeleteWorkFolder();
    return 0;
}
