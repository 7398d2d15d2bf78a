/*
 * Shared helpers for the command-line verbs that write a site into a folder. They parse the output
 * option, load the project, check the target folder, print progress, report pictures that could
 * not be made, and set up the work folder. Each helper prints its own message through CliErr or
 * CliOut and returns false on failure, so a verb can stop at the first false. EQuillError is
 * caught here and turned into a printed message instead of leaving the helper. TWorkFolderGuard's
 * destructor calls DeleteWorkFolder, which removes the work folder that StartWorkFolder prepared.
 */
#include "cliSiteOutput.h"

#include "CliVerb.h"
#include "dwWebSite.h"
#include "gwErrors.h"
#include "gwFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace CliSiteOutput {

bool TakeOutputOption(QStringList &args, TPageOutput &output)
{
    const QString option = QStringLiteral("--output");
    // Every occurrence of either form is removed, so the last one wins. i only advances when
    // nothing was removed, because a removal shifts the next argument into position i. Example:
    // {"a","--output","classic","--output=standards"} first drops two items to give
    // {"a","--output=standards"}; i stays 1, that item is taken next, and output ends as
    // Standards.
    for (int i = 0; i < args.size();) {
        QString value;
        if (args.at(i) == option) {
            // A trailing "--output" with nothing after it is refused rather than being left in
            // args.
            if (i + 1 >= args.size()) {
                CliErr(QStringLiteral("quillmark-cli: --output needs a value: classic or "
                                      "standards"));
                return false;
            }
            value = args.at(i + 1);
            args.remove(i, 2);
        } else if (args.at(i).startsWith(option + QLatin1Char('='))) {
            // mid skips the option and its "=", so a bare "--output=" gives an empty value, which
            // fails the checks below.
            value = args.takeAt(i).mid(option.size() + 1);
        } else {
            ++i;
            continue;
        }
        if (value == QLatin1String("classic")) {
            output = TPageOutput::Classic;
        } else if (value == QLatin1String("standards")) {
            output = TPageOutput::Standards;
        } else {
            CliErr(QStringLiteral("quillmark-cli: --output takes classic or standards, not "
                                  "\"%1\"")
                       .arg(CliShown(value)));
            return false;
        }
    }
    return true;
}

bool LoadSite(TXMLWebSite &site, const QString &path)
{
    try {
        // Only a return of 1 counts as loaded; any other value leads to the first-version message.
        if (site.LoadFromFile(path) == 1)
            return true;
        CliErr(QStringLiteral("%1 is a first-version page file; open it in Quillmark to import it")
                   .arg(path));
    } catch (const EQuillError &error) {
        CliErr(QStringLiteral("%1: %2").arg(CliShown(path), CliShown(error.message())));
    }
    return false;
}

bool PrepareFolder(const QString &folder)
{
    if (!QDir().mkpath(folder)) {
        CliErr(QStringLiteral("Cannot create the folder %1").arg(folder));
        return false;
    }
    // Ask the file system rather than the permission bits: root, ACLs and read-only mounts.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".quillmark-XXXXXX")));
    // The temporary file is removed when probe is destroyed, so a successful check leaves nothing
    // in the folder.
    if (!probe.open()) {
        CliErr(
            QStringLiteral("Cannot write into the folder %1: %2").arg(folder, probe.errorString()));
        return false;
    }
    return true;
}

TExportProgress ProgressPrinter()
{
    // Decided once, when the printer is made, not on every page.
    const bool terminal = isatty(fileno(stdout)) != 0;
    return [terminal](int done, int total, const QString &fileName) {
        // Redirected output and runs under 100 pages get one plain line per file; only long runs
        // on a terminal get the bar.
        if (!terminal || total < 100) {
            CliOut(QStringLiteral("wrote %1").arg(fileName));
            return;
        }
        const int width = 40;
        // "\r" returns to the start of the line, so each call redraws the bar in place. Example:
        // done 25 of total 200 gives 25*40/200 = 5 '#' and 35 spaces; a total of 0 draws a full
        // bar.
        const int filled = total > 0 ? done * width / total : width;
        std::fprintf(stdout, "\r[%s%s] %d/%d pages", QByteArray(filled, '#').constData(),
                     QByteArray(width - filled, ' ').constData(), done, total);
        // The newline comes only after the last page, so later output starts on a fresh line.
        if (done == total)
            std::fputc('\n', stdout);
        std::fflush(stdout);
    };
}

bool ReportUnmade(const QStringList &unmade)
{
    for (const QString &problem : unmade)
        CliErr(QStringLiteral("picture not made: %1").arg(CliShown(problem)));
    if (!unmade.isEmpty())
        CliErr(QStringLiteral("%1 pictures could not be made; placeholders stand in their place")
                   .arg(unmade.size()));
    return unmade.isEmpty();
}

bool StartWorkFolder(bool reuse)
{
    try {
        SetupFolders();
        // The existing work folder is kept only when reuse is asked for and one is already set;
        // otherwise a new one is made.
        if (!reuse || WorkFolder().isEmpty())
            MakeWorkFolder();
    } catch (const EQuillError &error) {
        CliErr(error.message());
        return false;
    }
    return true;
}

// Runs on every exit from the verb's scope, including early returns.
TWorkFolderGuard::~TWorkFolderGuard()
{
    DeleteWorkFolder();
}

} // namespace CliSiteOutput
