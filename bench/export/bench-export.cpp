// bench-export: how fast a site is written, against the time the disk needs for the same bytes.
//
//   bench-export SITE.wss [standards|classic]
//
// Exports the site twice into fresh folders, once pages only and once with the listed files
// copied, then writes the same number of files with the same bytes (the pages' sizes, then the
// copies' sizes) as plain writes: the I/O floor. Prints pages per second, the time of each run
// and of its floor (elapsed and processor time), and the peak memory of the process.

#include "cwExportSite.h"
#include "cwPublishRun.h"
#include "dwWebSite.h"
#include "gwErrors.h"
#include "gwFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

QList<qint64> FileSizes(const QString &folder)
{
    QList<qint64> sizes;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        sizes.append(it.fileInfo().size());
    }
    return sizes;
}

// Processor time of this process (user + system), in milliseconds: on a machine shared with
// other work it varies far less than the elapsed time.
double CpuMilliseconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Writes files of the given sizes; returns the milliseconds taken.
double WriteFloor(const QList<qint64> &sizes, double *cpu = nullptr)
{
    QTemporaryDir dir;
    QByteArray block(1 << 16, 'x');
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = CpuMilliseconds();
    int n = 0;
    for (qint64 size : sizes) {
        QFile file(dir.filePath(QStringLiteral("f%1").arg(n++)));
        if (!file.open(QIODevice::WriteOnly))
            return -1;
        for (qint64 left = size; left > 0; left -= block.size())
            file.write(block.constData(), std::min<qint64>(left, block.size()));
    }
    if (cpu)
        *cpu = CpuMilliseconds() - cpuStart;
    return timer.nsecsElapsed() / 1e6;
}

long PeakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    TPageOutput output = TPageOutput::Site;
    if (args.size() == 3 && args.at(2) == QLatin1String("standards"))
        output = TPageOutput::Standards;
    else if (args.size() == 3 && args.at(2) == QLatin1String("classic"))
        output = TPageOutput::Classic;
    if (args.size() < 2 || args.size() > 3 || (args.size() == 3 && output == TPageOutput::Site)) {
        std::fprintf(stderr, "usage: bench-export SITE.wss [standards|classic]\n");
        return 64;
    }
    try {
        SetupFolders();
        MakeWorkFolder();
        for (bool copy : {false, true}) {
            TXMLWebSite site;
            if (site.LoadFromFile(app.arguments().at(1)) != 1)
                return 2;
            for (int i = 0; i < site.PageCount(); ++i)
                site.Pages(i)->SetNotYetShown(false); // pictures are the renderers' benchmark
            TPublishRun run;
            run.settings = TPublishSettings::FromConfig();
            run.output = output;
            TPublishRunScope scope(run);
            QTemporaryDir out;
            TExportFileList files;
            QElapsedTimer timer;
            timer.start();
            const double cpuStart = CpuMilliseconds();
            const TExportReport report = ExportSite(site, out.path(), QStringLiteral("images"),
                                                    files, copy, QStringLiteral("files"));
            const double ms = timer.nsecsElapsed() / 1e6;
            const double cpu = CpuMilliseconds() - cpuStart;
            const QList<qint64> sizes = FileSizes(out.path());
            qint64 bytes = 0;
            for (qint64 size : sizes)
                bytes += size;
            double floorCpu = 0;
            const double floor = WriteFloor(sizes, &floorCpu);
            std::printf(
                "%-16s %4lld pages %5lld files %7.1f MB  %8.1f ms  %7.1f pages/s  "
                "I/O floor %7.1f ms  ratio %4.2f  (processor time %6.1f ms, floor %5.1f ms, "
                "ratio %4.2f)  copied %d missing %lld failed %lld\n",
                copy ? "pages+copies" : "pages only", qlonglong(report.pages.size()),
                qlonglong(sizes.size()), bytes / 1e6, ms, report.pages.size() * 1000.0 / ms, floor,
                ms / floor, cpu, floorCpu, cpu / floorCpu, report.copied,
                qlonglong(report.missing.size()), qlonglong(report.failed.size()));
        }
        DeleteWorkFolder();
    } catch (const EQuillError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    std::printf("peak memory %.1f MB\n", PeakKilobytes() / 1024.0);
    return 0;
}
