/*
 * Holds the state of the current publish run in one function-local static, plus the helpers the
 * page writers call against it. A caller fills a TPublishRun, taking settings from FromConfig and
 * page names from IndexPages, and installs it with TPublishRunScope. The scope copies the previous
 * run aside and puts it back when it is destroyed. RunPageOutput, ComponentText and RunWorkFile
 * then read that current run, while FormatPattern and SiteStyleText are standalone text helpers.
 */
#include "cwPublishRun.h"

#include "dwWebSite.h"
#include "gwCommonFunc.h"
#include "gwConfig.h"
#include "gwErrors.h"
#include "gwFolders.h"

#include <QFile>
#include <QHash>
#include <QSet>

TPublishSettings TPublishSettings::FromConfig()
{
    TPublishSettings settings;
    // The folders come from the program's folder functions; the other fields come from the
    // configuration file, which is read once here.
    settings.componentFolder = ComponentFolder();
    settings.workFolder = WorkFolder();
    const TConfig config = ReadConfig(ConfigIni());
    settings.subDir = config.SubDir;
    settings.dlSubDir = config.DlSubDir;
    settings.defaultExt = config.DefaultExt;
    settings.slideShowName = config.SlideShowName;
    settings.enableIEAcFix = config.EnableIEAcFix;
    return settings;
}

TPublishRun &CurrentPublishRun()
{
    // A function-local static: the run exists from first use, and every caller shares the same
    // object.
    static TPublishRun run;
    return run;
}

TPageOutput RunPageOutput()
{
    const TPublishRun &run = CurrentPublishRun();
    if (run.output != TPageOutput::Site)
        return run.output;
    // With no override, a site that asks for classic output gets Classic; a site without that
    // choice, or no site at all, gets Standards.
    return run.site && run.site->ClassicOutput() ? TPageOutput::Classic : TPageOutput::Standards;
}

TPublishRunScope::TPublishRunScope(const TPublishRun &run)
    : m_previous(CurrentPublishRun())
{
    // The whole run is copied in, so later changes to the caller's object do not reach the current
    // run; nested scopes restore in reverse order.
    CurrentPublishRun() = run;
}

TPublishRunScope::~TPublishRunScope()
{
    CurrentPublishRun() = m_previous;
}

QString ComponentText(const QString &relativePath)
{
    // Keyed by the full path, so runs with different component folders get separate entries; a
    // failed open is not cached and throws again on the next call.
    static QHash<QString, QString> cache;
    const QString path = CurrentPublishRun().settings.componentFolder + relativePath;
    const auto found = cache.constFind(path);
    if (found != cache.constEnd())
        return *found;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EQuillError(
            QStringLiteral("Cannot open the program file %1: %2").arg(path, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    cache.insert(path, text);
    return text;
}

QString RunWorkFile(const QString &name)
{
    const QString folder = CurrentPublishRun().settings.workFolder;
    // An empty work folder gives an empty path instead of a call to ConfinedPath.
    return folder.isEmpty() ? QString() : ConfinedPath(folder, name);
}

void IndexPages(TPublishRun &run, const TXMLWebSite &site)
{
    run.site = &site;
    // All three tables are rebuilt from scratch, so indexing a second site leaves no entries of
    // the first.
    run.pageFiles.clear();
    run.pageOutput.clear();
    run.renamedPages.clear();
    QSet<QString> taken; // case-folded file names already given
    for (int i = 0; i < site.PageCount(); ++i) {
        const TXMLWebPage *page = site.Pages(i);
        QString name = page->FileName();
        if (page->Name().isEmpty())
            name = QStringLiteral("page") + name;
        name = CleanFileName(name);
        const QString own = name;
        // Collisions are checked on case-folded names, so "Home.html" and "home.html" count as the
        // same; the name is numbered again until its folded form is free.
        while (taken.contains(name.toCaseFolded()))
            name = CleanFileName(NextNumberedName(name));
        taken.insert(name.toCaseFolded());
        run.pageOutput.insert(page, name);
        // A page is reported when numbering changed its name or when it has no name of its own,
        // even if no numbering was needed.
        if (name != own || page->Name().isEmpty())
            run.renamedPages.append(QStringLiteral("\"%1\" -> %2").arg(page->Name(), name));
        // The first page of an id wins, as a search in list order finds it.
        const QString key = page->Id().toLower();
        if (!run.pageFiles.contains(key))
            run.pageFiles.insert(key, name);
    }
}

QString SiteStyleText(const TXMLWebSite &site)
{
    return ComponentText(QStringLiteral("default.css")) + QLatin1String("\r\n")
        + site.StyleSheetText();
}

QString FormatPattern(const QString &pattern, const QStringList &args)
{
    QString result;
    result.reserve(pattern.size() + 64);
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // A '%' in the last position has no following character and is copied as it is.
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            const QChar d = pattern.at(i + 1);
            if (d == QLatin1Char('%')) {
                result += QLatin1Char('%');
                ++i;
                continue;
            }
            if (d == QLatin1Char('s') || d == QLatin1Char('d')) {
                // Example: pattern "%s of %d%%" with args "3" and "5" gives "3 of 5%". Places
                // beyond the given args become empty but still advance the counter, and extra args
                // are ignored.
                result += next < args.size() ? args.at(next) : QString();
                ++next;
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}
