// quillmark-cli check SITE.wss [--json]: the site check, for scripts and for a look before
// publishing. Exit 0 when nothing is wrong enough to stop a publish, 1 when errors were found,
// 2 when the project cannot be loaded.

#include "CliVerb.h"
#include "cliSiteOutput.h"

#include "cwSiteCheck.h"
#include "dwWebSite.h"
#include "gwFolders.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Printed on stderr whenever the arguments do not name exactly one site file; the verb then
// returns ExitUsage (64).
const QString kUsage = QStringLiteral("usage: quillmark-cli check SITE.wss [--json]");

// Accepts one site path and an optional --json in any order; any other option or a second path is
// a usage error. For example, "check a.wss b.wss" stops at "b.wss" because a path is already set.
int runCheck(const QStringList &args)
{
    bool json = false;
    QString path;
    for (const QString &arg : args) {
        if (arg == QLatin1String("--json")) {
            json = true;
        } else if (arg.startsWith(QLatin1String("--")) || !path.isEmpty()) {
            CliErr(kUsage);
            return ExitUsage;
        } else {
            path = arg;
        }
    }
    if (path.isEmpty()) {
        CliErr(kUsage);
        return ExitUsage;
    }
    TXMLWebSite site;
    if (!CliSiteOutput::LoadSite(site, path))
        return ExitLoadFailed;

    TCheckOptions options;
    // With the component folder set, script elements are compared with the script catalogue; left
    // empty, that comparison would be skipped.
    options.componentFolder = ComponentFolder();
    const QList<TCheckFinding> findings = CheckSite(site, options);
    // Only errors decide the exit code. A site with warnings and notes but no errors still returns
    // ExitOk, so a script can treat 0 as fit to publish.
    const int errors = CountFindings(findings, TCheckSeverity::Error);
    if (json) {
        QJsonArray list;
        for (const TCheckFinding &f : findings)
            list.append(QJsonObject {{"severity", CheckSeverityName(f.severity)},
                                     {"code", f.code},
                                     {"page", f.pageId},
                                     {"pageName", f.pageName},
                                     {"element", f.elementId},
                                     {"message", f.message},
                                     {"path", f.path}});
        // The counts come first. Each finding keeps its severity as the word from
        // CheckSeverityName, with empty strings where it has no page, element or path.
        const QJsonObject root {{"errors", errors},
                                {"warnings", CountFindings(findings, TCheckSeverity::Warning)},
                                {"infos", CountFindings(findings, TCheckSeverity::Info)},
                                {"findings", list}};
        // The whole document goes through CliShownJson, so control characters that JSON leaves raw
        // are escaped as well. trimmed() drops toJson's final line end, since CliOut writes its
        // own.
        CliOut(CliShownJson(
            QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)).trimmed()));
        return errors ? ExitFailed : ExitOk;
    }
    // Names and paths come from the project: shown escaped, never as terminal commands.
    for (const TCheckFinding &f : findings) {
        // Page name, plus "/element" for a finding about an element: page "Home" and element
        // "img3" give "Home/img3". A site-wide finding has neither and is shown as "(site)".
        QString where = f.pageName;
        if (!f.elementId.isEmpty())
            where += QLatin1Char('/') + f.elementId;
        // The severity word is left-aligned in 7 columns, the length of "warning", so the other
        // columns line up.
        CliOut(QStringLiteral("%1  %2  %3")
                   .arg(CheckSeverityName(f.severity), -7)
                   .arg(CliShown(where.isEmpty() ? QStringLiteral("(site)") : where))
                   .arg(CliShown(f.message)));
    }
    CliOut(QStringLiteral("%1 errors, %2 warnings, %3 notes")
               .arg(errors)
               .arg(CountFindings(findings, TCheckSeverity::Warning))
               .arg(CountFindings(findings, TCheckSeverity::Info)));
    return errors ? ExitFailed : ExitOk;
}

// The verb joins CliVerbs() during static initialisation; draws keeps its default of true.
const CliVerbRegistration registration(
    {QStringLiteral("check"), QStringLiteral("check SITE.wss [--json]"),
     QStringLiteral(
         "finds broken links, missing or private files and other faults before publishing"),
     runCheck});

} // namespace
