// quillmark-cli publish: what "Publish" does, without a window: into a folder, or to an FTP
// server of a profile in Publish.dat.

#include "CliVerb.h"
#include "cliSiteOutput.h"
#include "cwCurlFtpClient.h"
#include "cwFtpSiteInfo.h"
#include "cwLocalPublish.h"
#include "cwPublishEngine.h"
#include "cwPublishOptions.h"
#include "cwSiteCheck.h"
#include "cwSitePublishSource.h"
#include "dwWebSite.h"
#include "gwConfig.h"
#include "gwErrors.h"
#include "gwFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace {

// Shown for any argument parse failure: either exactly one of --folder and --profile must be
// given, with a site path.
const QString kUsage = QStringLiteral(
    "Usage: quillmark-cli publish SITE.wss (--folder DIR | --profile NAME) [--page NAME] "
    "[--html-only] [--backup] [--password-stdin] [--ca-file PEM] [--changed-only] [--staged] "
    "[--delete-orphans] [--verify] [--output classic|standards]");

// One field per option of kUsage; --output is taken from the list before parse() and is stored
// here by runPublish.
struct Arguments
{
    QString site, folder, profile, page, caFile;
    bool htmlOnly = false, backup = false, passwordStdin = false;
    bool changedOnly = false, staged = false, deleteOrphans = false, verify = false;
    TPageOutput output = TPageOutput::Site;
};

// Each option that takes a value consumes the next argument whatever it is, so "--page --verify"
// makes the page "--verify". A repeated option keeps its last value. The result is true only with
// a site and exactly one of folder or profile: "--folder out --profile p" and giving neither both
// fail.
bool parse(const QStringList &args, Arguments &out)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        auto value = [&](QString &field) {
            if (i + 1 >= args.size())
                return false;
            field = args.at(++i);
            return true;
        };
        if (arg == QLatin1String("--folder")) {
            if (!value(out.folder))
                return false;
        } else if (arg == QLatin1String("--profile")) {
            if (!value(out.profile))
                return false;
        } else if (arg == QLatin1String("--page")) {
            if (!value(out.page))
                return false;
        } else if (arg == QLatin1String("--ca-file")) {
            if (!value(out.caFile))
                return false;
        } else if (arg == QLatin1String("--html-only")) {
            out.htmlOnly = true;
        } else if (arg == QLatin1String("--backup")) {
            out.backup = true;
        } else if (arg == QLatin1String("--password-stdin")) {
            out.passwordStdin = true;
        } else if (arg == QLatin1String("--changed-only")) {
            out.changedOnly = true;
        } else if (arg == QLatin1String("--staged")) {
            out.staged = true;
        } else if (arg == QLatin1String("--delete-orphans")) {
            out.deleteOrphans = true;
        } else if (arg == QLatin1String("--verify")) {
            out.verify = true;
        } else if (!arg.startsWith(QLatin1String("--")) && out.site.isEmpty()) {
            out.site = arg;
        } else {
            return false;
        }
    }
    return !out.site.isEmpty() && (out.folder.isEmpty() != out.profile.isEmpty());
}

// The log's lines; on a terminal a bar under them, drawn again after each line.
void showProgress(const TPublishEngine &engine, const QString &line, bool terminal)
{
    // Without a terminal only log lines are printed; the null line sent on a plain change prints
    // nothing.
    if (!terminal) {
        if (!line.isNull())
            CliOut(CliShown(line));
        return;
    }
    if (!line.isNull()) {
        // "\r\x1b[K" returns to the line start and clears the bar, so the log line replaces it and
        // the bar is redrawn below.
        std::fputs("\r\x1b[K", stdout); // the bar's line gives way to the log line
        std::fflush(stdout);
        CliOut(CliShown(line));
    }
    const int width = 40;
    // With pos 5 and max 20, 40 * 5 / 20 gives 10 '#' and 30 spaces. Multiplying first keeps the
    // integer division from rounding to 0, and a max of 0 draws an empty bar instead of dividing
    // by zero.
    const int filled = engine.overallMax > 0 ? width * engine.overallPos / engine.overallMax : 0;
    std::fprintf(stdout, "\r[%s%s] %d/%d", QByteArray(filled, '#').constData(),
                 QByteArray(width - filled, ' ').constData(), engine.overallPos, engine.overallMax);
    std::fflush(stdout);
}

void reportPrivate(const QStringList &paths)
{
    for (const QString &path : paths)
        CliErr(QStringLiteral("private file published: %1").arg(CliShown(path)));
}

// One line per source that does not exist (everything else was published, and what the
// destination holds of it stays); true when there was one.
bool reportMissing(const QStringList &paths)
{
    for (const QString &path : paths)
        CliErr(QStringLiteral("missing: %1").arg(CliShown(path)));
    return !paths.isEmpty();
}

int publishToServer(TXMLWebSite &site, const Arguments &args, const TPublishOptions &options)
{
    TPublishProfiles profiles;
    // Profiles live in the user folder; an unreadable file is a failure, while an unknown name is
    // treated as a usage error.
    if (!profiles.load(UserFolder() + QStringLiteral("Publish.dat"))) {
        CliErr(QStringLiteral("Publish.dat cannot be read"));
        return ExitFailed;
    }
    const int index = profiles.indexOf(args.profile);
    if (index < 0) {
        CliErr(QStringLiteral("No profile named \"%1\" in Publish.dat").arg(args.profile));
        return ExitUsage;
    }
    TFTPSiteInfo profile = profiles.sites.at(index);
    // Only the first line of stdin is read, and it replaces the password in this copy of the
    // profile for this run.
    if (args.passwordStdin) {
        QTextStream in(stdin);
        profile.Password = in.readLine();
    }
    TSitePublishSource source(site);
    source.output = args.output;
    TCurlFtpClient client;
    TPublishEngine engine(&client);
    engine.Backup = args.backup;
    // With --page, runPublish has already made that page the current one by its pageindex.
    engine.AllPages = args.page.isEmpty();
    engine.AllFiles = !args.htmlOnly;
    engine.setResourceDir(options.SubDir);
    engine.setDownloadDir(options.DlSubDir);
    engine.setProfile(profile, FtpAnswerTimeout(), args.caFile);
    engine.SiteFileName = args.site;
    engine.WorkFolder = WorkFolder();
    engine.ActiveContentScript = ComponentFolder() + QStringLiteral("JavaScripts/ac_activex.js");
    engine.EnableIEAcFix = Config().EnableIEAcFix;
    engine.TextExtensions.load(DataFolder() + QStringLiteral("ascii.txt"));
    engine.Source = &source;
    engine.ChangedOnly = args.changedOnly;
    engine.Staged = args.staged;
    engine.DeleteOrphans = args.deleteOrphans; // the option is the consent; the log lists them
    engine.Verify = args.verify;
    engine.PrivateFiles = PrivateSiteFiles(site);

    // Whether stdout is a terminal decides if a progress bar is drawn or only plain log lines are
    // written.
    const bool terminal = isatty(fileno(stdout));
    QObject::connect(&engine, &TPublishEngine::logAppended,
                     [&](const QString &line) { showProgress(engine, line, terminal); });
    QObject::connect(&engine, &TPublishEngine::changed, [&] {
        if (terminal)
            showProgress(engine, QString(), terminal);
    });
    bool completed = false;
    // ended records success and stops the event loop that exec() below runs.
    QObject::connect(&engine, &TPublishEngine::ended, [&](bool ok) {
        completed = ok;
        QCoreApplication::quit();
    });
    engine.start();
    // exec() runs only when the engine did not already finish inside start(); otherwise it would
    // wait for an ended signal that has already been sent.
    if (!engine.Finished)
        QCoreApplication::exec();
    // Ends the bar's line so that the messages below start on a fresh line.
    if (terminal)
        std::fputc('\n', stdout);
    // Private files that were sent are listed whether or not the publish completed.
    reportPrivate(engine.PrivateSent);
    if (completed) {
        // A completed publish still fails when verifying found files that differ on the server.
        if (!engine.VerifyDifferences.isEmpty()) {
            CliErr(QStringLiteral("The server differs from what was sent in %1 file(s)")
                       .arg(engine.VerifyDifferences.size()));
            return ExitFailed;
        }
        const bool missing = reportMissing(engine.Missing);
        return CliSiteOutput::ReportUnmade(engine.UnmadePictures) && !missing ? ExitOk
                                                                              : ExitWriteFailed;
    }
    // The reason is the last line before the empty one and "Publishing Failed ! ".
    const QStringList &log = engine.log;
    // With fewer than three log lines there is no reason line, so the generic failure text is
    // shown.
    CliErr(CliShown(log.size() >= 3 ? log.at(log.size() - 3)
                                    : QStringLiteral("Publishing Failed ! ")));
    return ExitFailed;
}

// Runs synchronously through TLocalPublish with the same choices as the server path, but the
// folder is given by the command line instead of by a profile.
int publishToFolder(TXMLWebSite &site, const Arguments &args, const TPublishOptions &options)
{
    TSitePublishSource source(site);
    source.output = args.output;
    TLocalPublish local;
    local.Folder = QDir(args.folder).absolutePath();
    local.AllPages = args.page.isEmpty();
    local.AllFiles = !args.htmlOnly;
    local.Backup = args.backup;
    local.ResourceDir = options.SubDir;
    local.DownloadDir = options.DlSubDir;
    local.SiteFileName = args.site;
    local.ActiveContentScript = ComponentFolder() + QStringLiteral("JavaScripts/ac_activex.js");
    local.EnableIEAcFix = Config().EnableIEAcFix;
    local.Source = &source;
    local.ChangedOnly = args.changedOnly;
    local.DeleteOrphans = args.deleteOrphans;
    local.Verify = args.verify;
    local.PrivateFiles = PrivateSiteFiles(site);
    // Lists the orphans and always agrees. It only matters with --delete-orphans, whose presence
    // is the consent.
    local.ConfirmOrphans = [](const QStringList &orphans) {
        CliOut(QStringLiteral("Files the site no longer has:"));
        for (const QString &path : orphans)
            CliOut(QStringLiteral("  ") + CliShown(path));
        return true; // the option is the consent
    };
    // A failed run returns before any notes, counts or lists are printed.
    if (!local.run())
        return ExitFailed;
    for (const QString &line : std::as_const(local.Notes))
        CliOut(CliShown(line));
    for (const QString &path : std::as_const(local.DeletedOrphans))
        CliOut(QStringLiteral("Deleted ") + CliShown(path));
    reportPrivate(local.PrivateCopied);
    // The copied and unchanged counts are printed only with --changed-only.
    if (args.changedOnly)
        CliOut(QStringLiteral("%1 file(s) copied, %2 unchanged")
                   .arg(local.Copied.size())
                   .arg(local.Unchanged.size()));
    CliOut(QStringLiteral("Published into %1").arg(local.Folder));
    if (!local.VerifyDifferences.isEmpty()) {
        for (const QString &line : std::as_const(local.VerifyDifferences))
            CliOut(QStringLiteral("  ") + CliShown(line));
        CliErr(QStringLiteral("The folder differs from what was written in %1 file(s)")
                   .arg(local.VerifyDifferences.size()));
        return ExitFailed;
    }
    const bool missing = reportMissing(local.Missing);
    // Exit 0 needs every picture made and no missing source; verify differences have already
    // returned ExitFailed.
    return CliSiteOutput::ReportUnmade(local.UnmadePictures) && !missing ? ExitOk : ExitWriteFailed;
}

// Strips --output first so that parse() sees only its own options, loads the site, selects the
// page for --page, and starts the work folder before dispatching to a folder or a server.
int runPublish(const QStringList &arguments)
{
    Arguments args;
    QStringList argList = arguments;
    if (!CliSiteOutput::TakeOutputOption(argList, args.output))
        return ExitUsage;
    if (!parse(argList, args)) {
        CliErr(kUsage);
        return ExitUsage;
    }
    TXMLWebSite site;
    if (!CliSiteOutput::LoadSite(site, args.site))
        return ExitLoadFailed;
    if (!args.page.isEmpty()) {
        TXMLWebPage *page = site.PageByName(args.page);
        if (!page) {
            CliErr(QStringLiteral("No page named \"%1\"").arg(args.page));
            return ExitUsage;
        }
        // The current page is set through the page's pageindex attribute, not its position in the
        // document.
        site.SetCurrentPageIndex(page->GetPageAttr("pageindex").toInt());
    }
    if (!CliSiteOutput::StartWorkFolder())
        return ExitFailed;
    CliSiteOutput::TWorkFolderGuard workFolder;
    const TPublishOptions options = LoadPublishOptions();
    try {
        return args.folder.isEmpty() ? publishToServer(site, args, options)
                                     : publishToFolder(site, args, options);
    } catch (const EQuillError &error) {
        CliErr(CliShown(error.message()));
        return ExitFailed;
    }
}

// Registered with draws left true, since publishing writes pictures.
CliVerbRegistration registration({
    QStringLiteral("publish"),
    QStringLiteral("publish SITE.wss (--folder DIR | --profile NAME) [--page NAME] [--html-only] "
                   "[--backup] [--password-stdin] [--ca-file PEM] [--changed-only] [--staged] "
                   "[--delete-orphans] [--verify] [--output classic|standards]"),
    QStringLiteral("publishes the site (or one page) into a folder or to the FTP server of a "
                   "profile in Publish.dat"),
    runPublish,
});

} // namespace
