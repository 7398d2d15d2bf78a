// quillmark-cli export SITE.wss OUTDIR: what "Export to Html" does, without a window.

#include "CliVerb.h"
#include "cliSiteOutput.h"
#include "cwExportSite.h"
#include "cwPublishRun.h"
#include "cwSiteCheck.h"
#include "dwWebSite.h"
#include "gwCommonFunc.h"
#include "gwErrors.h"
#include "gwFolders.h"
#include "gwHeldFiles.h"

#include <QDir>

// Loads the site, prepares OUTDIR and the work folder, then exports under a publish run and an
// output folder lock. It then lists renamed pages, missing and private sources and failed copies
// on stderr before printing a summary.
static int RunExport(const QStringList &arguments)
{
    QStringList args = arguments;
    TPageOutput output = TPageOutput::Site;
    // TakeOutputOption removes --output and its value from args, so what remains must be exactly
    // SITE and OUTDIR.
    if (!CliSiteOutput::TakeOutputOption(args, output))
        return ExitUsage;
    if (args.size() != 2) {
        CliErr(QStringLiteral("Usage: quillmark-cli export SITE.wss OUTDIR ") + CliSiteOutput::kOutputSynopsis);
        return ExitUsage;
    }
    TXMLWebSite site;
    if (!CliSiteOutput::LoadSite(site, args.at(0)))
        return ExitLoadFailed;
    // out ends in a slash because sub folder paths are made by appending names, e.g. "/tmp/site/"
    // + "images".
    const QString out = QDir(args.at(1)).absolutePath() + QLatin1Char('/');
    if (!CliSiteOutput::PrepareFolder(out))
        return ExitWriteFailed;

    if (!CliSiteOutput::StartWorkFolder())
        return ExitFailed;
    // The guard is made only once the work folder has started; a failed start returns ExitFailed
    // before it exists.
    CliSiteOutput::TWorkFolderGuard workFolder;

    TPublishRun run;
    run.settings = TPublishSettings::FromConfig();
    run.output = output;
    // Only file places are looked at to build this list, which costs far less than CheckSite;
    // report.privateCopied later names those that were actually copied.
    run.privateFiles = PrivateSiteFiles(site);
    TPublishRunScope scope(run);
    // Temporary files of exports killed while they wrote here go, unless one still writes here.
    const auto sub = [&](const QString &name) {
        // An empty setting yields an empty path, not out itself, for a download or resource folder
        // that is not used.
        return name.isEmpty() ? QString() : out + CleanFileName(name);
    };
    const TOutputFolderLock lock(out, {out, sub(run.settings.subDir), sub(run.settings.dlSubDir)});
    TExportFileList files;
    TExportReport report;
    // The run ends with the export: drawn pictures go from memory into the written site.
    THeldFilesScope heldPictures;
    // Write errors map to ExitWriteFailed (3); any other project error maps to ExitFailed (1).
    try {
        report = ExportSite(site, out, run.settings.subDir, files, true, run.settings.dlSubDir,
                            CliSiteOutput::ProgressPrinter());
    } catch (const EExportWriteError &error) {
        CliErr(error.message());
        return ExitWriteFailed;
    } catch (const EQuillError &error) {
        CliErr(error.message());
        return ExitFailed;
    }
    CopyActiveContentScript(out, report);
    for (const QString &page : report.renamed)
        CliErr(QStringLiteral("page written under another name: %1").arg(CliShown(page)));
    for (const QString &source : report.missing)
        CliErr(QStringLiteral("missing: %1").arg(CliShown(source)));
    for (const QString &failure : report.failed)
        CliErr(QStringLiteral("copy failed: %1").arg(CliShown(failure)));
    for (const QString &source : report.privateCopied)
        CliErr(QStringLiteral("private file copied: %1").arg(CliShown(source)));
    CliOut(QStringLiteral(
               "%1 pages written to %2; %3 files copied, %4 files missing, %5 copies failed")
               .arg(report.pages.size())
               .arg(out)
               .arg(report.copied)
               .arg(report.missing.size())
               .arg(report.failed.size()));
    const bool pictures = CliSiteOutput::ReportUnmade(report.unmade);
    // Exit 0 needs no failed copy, no missing source and every picture made; renamed pages and
    // copied private files are only reported.
    return report.failed.isEmpty() && report.missing.isEmpty() && pictures ? ExitOk
                                                                           : ExitWriteFailed;
}

static CliVerbRegistration registration({
    QStringLiteral("export"),
    QStringLiteral("export SITE.wss OUTDIR [--output classic|standards]"),
    QStringLiteral("writes every page and the files they need into OUTDIR (Export to Html)"),
    RunExport,
});
