#pragma once

#include "cwExportSite.h"
#include "cwPublishRun.h"

#include <QString>
#include <QStringList>

class TXMLWebSite;

// Shared steps of the verbs that write a site into a folder (export, preview).
namespace CliSiteOutput {

// The option that overrides the site's own choice of page output for one run.
inline const QString kOutputSynopsis = QStringLiteral("[--output classic|standards]");
// Takes "--output classic|standards" (or "--output=VALUE") out of args into output; without
// the option output stays as it is. False, with a message saying what is accepted, when the
// value is missing or is neither; the verb then exits with ExitUsage.
bool TakeOutputOption(QStringList &args, TPageOutput &output);

// Loads the project; prints the system's message and returns false when it cannot.
bool LoadSite(TXMLWebSite &site, const QString &path);
// Creates folder when missing; false (with a message) when it cannot be made or written.
bool PrepareFolder(const QString &folder);
// One line per page, or on a terminal during long runs a progress bar.
TExportProgress ProgressPrinter();
// Prints one line per picture a page refers to that could not be made (a placeholder stands
// in); true when there is none. The verbs then exit with ExitWriteFailed, after writing
// everything else.
bool ReportUnmade(const QStringList &unmade);

// The user folders and the run's work folder (an existing one is kept when `reuse`); false,
// with the reason printed, when they cannot be made.
bool StartWorkFolder(bool reuse = false);
// Removes the run's work folder when the verb returns.
struct TWorkFolderGuard
{
    TWorkFolderGuard() = default;
    TWorkFolderGuard(const TWorkFolderGuard &) = delete;
    TWorkFolderGuard &operator=(const TWorkFolderGuard &) = delete;
    ~TWorkFolderGuard();
};

} // namespace CliSiteOutput
