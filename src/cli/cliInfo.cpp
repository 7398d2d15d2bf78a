// quillmark-cli info SITE.wss [--json]: the site's name and its pages in display order.

#include "CliVerb.h"

#include "cwPublishRun.h"

#include "cwExportSite.h"
#include "dwWebSite.h"
#include "gwErrors.h"
#include "gwMessages.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Keeps the messages a load shows, so that they reach stderr once, after the verb decided
// what to say.
class CollectingMessages : public TMessageService
{
public:
    void show(const QString &text) override { messages << text; }
    int ask(const QString &text, const QList<int> &buttons, Icon) override
    {
        messages << text;
        return buttons.isEmpty() ? int(Ok) : buttons.first();
    }
    QStringList messages;
};

// Pages by `pageindex`; equal or missing values keep document order.
std::vector<TXMLWebPage *> pagesInDisplayOrder(const TXMLWebSite &site)
{
    std::vector<TXMLWebPage *> pages;
    for (int i = 0; i < site.PageCount(); ++i)
        pages.push_back(site.Pages(i));
    std::stable_sort(pages.begin(), pages.end(), [](const TXMLWebPage *a, const TXMLWebPage *b) {
        return a->PageIndex() < b->PageIndex();
    });
    return pages;
}

// The file name export writes each page under. Export alone decides it (a clean name, and
// names that meet in one folder made unique), so it is asked rather than the page's own name
// repeated here.
QHash<const TXMLWebPage *, QString> writtenFileNames(const TXMLWebSite &site)
{
    // The names export really writes, pages with the same or no name numbered on.
    TPublishRun run;
    IndexPages(run, site);
    return run.pageOutput;
}

int runInfo(const QStringList &args)
{
    bool json = false;
    QString path;
    for (const QString &arg : args) {
        if (arg == QLatin1String("--json")) {
            json = true;
        } else if (arg.startsWith(QLatin1String("--")) || !path.isEmpty()) {
            CliErr(QStringLiteral("usage: quillmark-cli info SITE.wss [--json]"));
            return ExitUsage;
        } else {
            path = arg;
        }
    }
    if (path.isEmpty()) {
        CliErr(QStringLiteral("usage: quillmark-cli info SITE.wss [--json]"));
        return ExitUsage;
    }

    TXMLWebSite site;
    auto *collected = new CollectingMessages;
    auto previous = SetMessageService(std::unique_ptr<TMessageService>(collected));
    int result = 0;
    QStringList messages;
    try {
        result = site.LoadFromFile(QFileInfo(path).absoluteFilePath());
    } catch (const EQuillError &e) {
        messages = collected->messages;
        if (messages.isEmpty())
            messages << e.message();
    }
    if (messages.isEmpty())
        messages = collected->messages;
    SetMessageService(std::move(previous));

    if (result != 1) {
        if (result == 2)
            messages << QStringLiteral("%1 is a page of the first version: open it in the "
                                       "editor to import it into a site.")
                            .arg(path);
        for (const QString &message : messages)
            CliErr(CliShown(message));
        return ExitLoadFailed;
    }

    const std::vector<TXMLWebPage *> pages = pagesInDisplayOrder(site);
    const QHash<const TXMLWebPage *, QString> files = writtenFileNames(site);
    if (json) {
        QJsonArray list;
        for (const TXMLWebPage *page : pages) {
            list.append(QJsonObject {{"pageindex", page->PageIndex()},
                                     {"id", page->Id()},
                                     {"name", page->Name()},
                                     {"file", files.value(page)},
                                     {"elements", page->ComponentCount()}});
        }
        const QJsonObject root {{"site", site.SiteName()}, {"pages", list}};
        CliOut(CliShownJson(
            QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)).trimmed()));
        return ExitOk;
    }

    // Every text from the project is shown escaped: a name is data, never terminal commands.
    CliOut(QStringLiteral("Site: %1 (%2 pages)").arg(CliShown(site.SiteName())).arg(pages.size()));
    int nameWidth = 4, fileWidth = 4;
    for (const TXMLWebPage *page : pages) {
        nameWidth = std::max(nameWidth, int(CliShown(page->Name()).size()));
        fileWidth = std::max(fileWidth, int(CliShown(files.value(page)).size()));
    }
    CliOut(QStringLiteral("%1  %2  %3  %4")
               .arg(QStringLiteral("index"), 5)
               .arg(QStringLiteral("name"), -nameWidth)
               .arg(QStringLiteral("file"), -fileWidth)
               .arg(QStringLiteral("elements")));
    for (const TXMLWebPage *page : pages) {
        CliOut(QStringLiteral("%1  %2  %3  %4")
                   .arg(page->PageIndex(), 5)
                   .arg(CliShown(page->Name()), -nameWidth)
                   .arg(CliShown(files.value(page)), -fileWidth)
                   .arg(page->ComponentCount(), 8));
    }
    return ExitOk;
}

const CliVerbRegistration registration(CliVerb {
    QStringLiteral("info"), QStringLiteral("info SITE.wss [--json]"),
    QStringLiteral("print the site name and its pages (index, name, file, elements)"), runInfo,
    false});

} // namespace
