// quillmark-cli preview SITE.wss OUTDIR: every page in preview mode, local files as file URLs.

#include "CliVerb.h"
#include "cliSiteOutput.h"
#include "cwExportSite.h"
#include "cwPublishRun.h"
#include "dwWebSite.h"
#include "gwErrors.h"
#include "gwFolders.h"

#include <QDir>

// Works like export, but calls PreviewSite with no file list, no folder lock and no private file
// list, and keeps the work folder afterwards.
static int RunPreview(const QStringList &arguments)
{
    QStringList args = arguments;
    TPageOutput output = TPageOutput::Site;
    if (!CliSiteOutput::TakeOutputOption(args, output))
        return ExitUsage;
    if (args.size() != 2) {
        CliErr(QStringLiteral("Usage: quillmark-cli preview SITE.wss OUTDIR ") + CliSiteOutput::kOutputSynopsis);
        return ExitUsage;
    }
    TXMLWebSite site;
    if (!CliSiteOutput::LoadSite(site, args.at(0)))
        return ExitLoadFailed;
    const QString out = QDir(args.at(1)).absolutePath() + QLatin1Char('/');
    if (!CliSiteOutput::PrepareFolder(out))
        return ExitWriteFailed;
    // Previews and slide show lists stay in the work folder for the browser to read, so it is
    // kept after the run.
    if (!CliSiteOutput::StartWorkFolder(true))
        return ExitFailed;
    TPublishRun run;
    run.settings = TPublishSettings::FromConfig();
    run.output = output;
    // The scope makes the config settings and chosen output apply to PreviewSite, which takes no
    // folder names of its own.
    TPublishRunScope scope(run);
    try {
        const TExportReport report = PreviewSite(site, out, CliSiteOutput::ProgressPrinter());
        CliOut(QStringLiteral("%1 pages written to %2").arg(report.pages.size()).arg(out));
        // Unmade pictures turn the run into ExitWriteFailed even though the page count was already
        // printed.
        if (!CliSiteOutput::ReportUnmade(report.unmade))
            return ExitWriteFailed;
    } catch (const EExportWriteError &error) {
        CliErr(error.message());
        return ExitWriteFailed;
    } catch (const EQuillError &error) {
        CliErr(error.message());
        return ExitFailed;
    }
    return ExitOk;
}

static CliVerbRegistration registration({
    QStringLiteral("preview"),
    QStringLiteral("preview SITE.wss OUTDIR [--output classic|standards]"),
    QStringLiteral(
        "writes every page in preview mode into OUTDIR; local files stay where they are"),
    RunPreview,
});
