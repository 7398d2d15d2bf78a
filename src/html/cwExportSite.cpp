#include "cwExportSite.h"

#include "cwPageEncoding.h"
#include "cwPageWriter.h"
#include "cwPublishRun.h"
#include "dwWebPage.h"
#include "dwWebSite.h"
#include "gwCommonFunc.h"
#include "gwErrors.h"
#include "gwHeldFiles.h"
#include "gwPictureLimits.h"
#include "gwSafeFiles.h"
#include "gwServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <dirent.h>

#include <algorithm>
#include <optional>
#include <vector>

QString PageOutputName(const TXMLWebPage &page)
{
    const TPublishRun &run = CurrentPublishRun();
    const auto found = run.pageOutput.constFind(&page);
    return found != run.pageOutput.constEnd() ? *found : CleanFileName(page.FileName());
}

void SavePageText(const QString &path, const QString &text, const QString &charset, bool declared)
{
    const QByteArray bytes = declared ? EncodePage(text, charset) : EncodeUndeclaredPage(text);
    // A new page is created in place; one already there is replaced through a temporary file
    // renamed over it. Either way a link planted at the page's name is never followed. No
    // sync: a written site is made again by the next export.
    QString reason;
    if (!WriteFileAtomic(path, bytes, wmFresh, &reason))
        throw EExportWriteError(QStringLiteral("Cannot write %1: %2").arg(path, reason));
}

// mode: wmFresh where the destination's name is free (checked once per folder), wmScratch
// where a file is there and is replaced.
static QString CopyExportFile(const QString &source, const QString &destination, TWriteMode mode,
                              QFileDevice::Permissions permissions = {})
{
    QString reason;
    // A picture the export holds in memory goes straight to its destination: the work folder
    // never gets a copy.
    QByteArray held;
    if (HeldFiles::Get(source, held))
        return WriteFileAtomic(destination, held, mode, &reason) ? QString() : reason;
    if (!QFileInfo(source).isFile())
        return QStringLiteral("missing");
    // A source that already is its destination (an export into the project's own folder) is
    // left as it is; anything else is replaced through a temporary file, never through a link.
    if (!CopyFileAtomic(source, destination, mode, &reason, permissions))
        return reason;
    return QString();
}

QString CopyExportFile(const QString &source, const QString &destination)
{
    return CopyExportFile(source, destination, wmScratch);
}

// The names in folder, read once: each listed file then knows whether it replaces a file or
// takes a free name without asking the file system again.
static QSet<QString> NamesIn(const QString &folder)
{
    QSet<QString> names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir))
        names.insert(QFile::decodeName(entry->d_name));
    ::closedir(dir);
    return names;
}

static QString FolderPath(const QString &root, const QString &sub)
{
    QString folder = root;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (!sub.isEmpty())
        folder += CleanFileName(sub) + QLatin1Char('/');
    return folder;
}

static void CopyListedFiles(const TExportFileList &fileList, const QString &root,
                            const QString &resourceFolder, const QString &downloadFolder,
                            TExportReport &report)
{
    const QString rootPath = FolderPath(root, QString());
    QSet<QString> privateSources;
    for (const QString &path : CurrentPublishRun().privateFiles)
        privateSources.insert(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // A subfolder is made (or found) once, when its first file comes; one that is a link out
    // of the export folder is refused, and so is every file meant for it.
    QHash<int, QString> folders, refused;
    QHash<int, QSet<QString>> present;
    const auto folderFor = [&](int kind, const QString &name) -> QString {
        if (folders.contains(kind) || refused.contains(kind))
            return folders.value(kind);
        if (name.isEmpty()) {
            folders.insert(kind, rootPath);
            present.insert(kind, NamesIn(rootPath));
            return rootPath;
        }
        try {
            folders.insert(kind, ConfinedSubFolder(rootPath, name));
            present.insert(kind, NamesIn(folders.value(kind)));
        } catch (const EPathRefused &error) {
            refused.insert(kind, error.message());
        } catch (const EQuillError &error) {
            throw EExportWriteError(error.message());
        }
        return folders.value(kind);
    };
    for (const TExportFile &file : fileList.Files()) {
        int kind = 0;
        QString name = resourceFolder;
        if (file.destination == edDownloads || file.destination == edFileDownloads) {
            kind = 1;
            name = downloadFolder;
        } else if (file.destination == edRoot) {
            kind = 2;
            name.clear();
        }
        const QString folder = folderFor(kind, name);
        if (folder.isEmpty()) {
            report.failed.append(file.source + QLatin1String(": ") + refused.value(kind));
            continue;
        }
        QString destination;
        try {
            destination = ConfinedPath(folder, file.target);
        } catch (const EPathRefused &error) {
            report.failed.append(file.source + QLatin1String(": ") + error.message());
            continue;
        }
        // A name listed twice for one folder is replaced the second time, as it is then there.
        QSet<QString> &names = present[kind];
        const QString taken = destination.mid(destination.lastIndexOf(QLatin1Char('/')) + 1);
        const TWriteMode mode = names.contains(taken) ? wmScratch : wmFresh;
        names.insert(taken);
        // A private file keeps its own mode (a key readable by its owner alone stays so).
        const bool isPrivate = !privateSources.isEmpty()
            && privateSources.contains(QDir::cleanPath(QFileInfo(file.source).absoluteFilePath()));
        const QString problem = CopyExportFile(file.source, destination, mode,
                                               isPrivate ? QFile::permissions(file.source)
                                                         : QFileDevice::Permissions());
        if (problem.isEmpty() && isPrivate && !report.privateCopied.contains(file.source))
            report.privateCopied.append(file.source);
        if (problem.isEmpty())
            ++report.copied;
        else if (problem == QLatin1String("missing")) {
            if (!report.missing.contains(file.source))
                report.missing.append(file.source);
        } else
            report.failed.append(file.source + QLatin1String(" -> ") + destination
                                 + QLatin1String(": ") + problem);
    }
}

namespace {

// The pictures of the next pages are drawn while a page is written, so that the drawing
// threads never wait for the writer; each page is still written only once its own pictures
// exist, with the same names and bytes as one page after the other.
class TPagesAhead
{
public:
    static constexpr int kAhead = 2;

    explicit TPagesAhead(TXMLWebSite &site)
        : m_site(site)
        , m_underWay(size_t(std::max(0, site.PageCount())))
    {
    }

    // A run cut short still waits for the drawings it started: they write into this run's
    // held pictures.
    ~TPagesAhead()
    {
        TPictureServices *pictures = PictureServices();
        for (const auto &underWay : m_underWay)
            if (pictures && underWay && underWay->drawings != 0)
                pictures->WaitForDrawings(underWay->drawings);
    }

    TPagesAhead(const TPagesAhead &) = delete;
    TPagesAhead &operator=(const TPagesAhead &) = delete;

    // Page index with its pictures made, the next pages' under way.
    TXMLWebPage &Ready(int index)
    {
        const int last = std::min(index + kAhead, int(m_underWay.size()) - 1);
        for (; m_started <= last; ++m_started) {
            TXMLWebPage &page = *m_site.Pages(m_started);
            if (page.NotYetShown())
                m_underWay[size_t(m_started)] = page.StartPreviews();
        }
        TXMLWebPage &page = *m_site.Pages(index);
        if (auto &underWay = m_underWay[size_t(index)]) {
            page.FinishPreviews(*underWay);
            underWay.reset();
        }
        return page;
    }

private:
    TXMLWebSite &m_site;
    std::vector<std::optional<TXMLWebPage::TPreviewsUnderWay>> m_underWay;
    int m_started = 0;
};

} // namespace

// Classic previews declare no character set; standards pages always declare UTF-8.
static void SavePreviewPage(const QString &path, const QString &text)
{
    if (RunPageOutput() == TPageOutput::Standards)
        SavePageText(path, text, QStringLiteral("UTF-8"), true);
    else
        SavePageText(path, text, QString(), false);
}

static void PrepareRun(TXMLWebSite &site)
{
    TPublishRun &run = CurrentPublishRun();
    IndexPages(run, site);
    run.siteStyleText = SiteStyleText(site);
}

TExportReport ExportSite(TXMLWebSite &site, const QString &rootFolder,
                         const QString &resourceFolder, TExportFileList &fileList, bool copyFiles,
                         const QString &downloadFolder, const TExportProgress &progress)
{
    PrepareRun(site);
    TPictureProblemLog problems;
    TExportReport report;
    report.renamed = CurrentPublishRun().renamedPages;
    const QString root = FolderPath(rootFolder, QString());
    TPagesAhead ahead(site);
    for (int i = 0; i < site.PageCount(); ++i) {
        TXMLWebPage &page = ahead.Ready(i);
        CollectExportFiles(page, root, resourceFolder, downloadFolder, fileList);
        const QString text = WriteDocument(page, true);
        const QString name = PageOutputName(page);
        SavePageText(ConfinedPath(root, name), text, WrittenPageCharset(page), true);
        report.pages.append(name);
        if (progress)
            progress(i + 1, site.PageCount(), name);
    }
    if (copyFiles && !fileList.IsEmpty())
        CopyListedFiles(fileList, root, resourceFolder, downloadFolder, report);
    report.unmade = problems.Texts();
    return report;
}

TExportReport PreviewSite(TXMLWebSite &site, const QString &folder, const TExportProgress &progress)
{
    PrepareRun(site);
    TPictureProblemLog problems;
    TExportReport report;
    report.renamed = CurrentPublishRun().renamedPages;
    const QString root = FolderPath(folder, QString());
    for (int i = 0; i < site.PageCount(); ++i) {
        TXMLWebPage &page = *site.Pages(i);
        if (page.NotYetShown())
            page.RefreshPreviews();
        const QString name = PageOutputName(page);
        SavePreviewPage(ConfinedPath(root, name), WriteDocument(page, false));
        report.pages.append(name);
        if (progress)
            progress(i + 1, site.PageCount(), name);
    }
    report.unmade = problems.Texts();
    return report;
}

QString WritePageForMail(TXMLWebSite &site, TXMLWebPage &page, const QString &folder)
{
    PrepareRun(site);
    TPictureProblemLog problems;
    if (page.NotYetShown())
        page.RefreshPreviews();
    const TPublishSettings &settings = CurrentPublishRun().settings;
    TExportFileList dropped;
    CollectExportFiles(page, FolderPath(folder, QString()), settings.subDir, settings.dlSubDir,
                       dropped);
    const QString path = ConfinedPath(FolderPath(folder, QString()), QStringLiteral("mail.html"));
    SavePreviewPage(path, WriteDocument(page, false));
    return path;
}

void CopyActiveContentScript(const QString &rootFolder, TExportReport &report)
{
    const TPublishRun &run = CurrentPublishRun();
    if (!run.activeContent || !run.settings.enableIEAcFix)
        return;
    const QString script
        = run.settings.componentFolder + QLatin1String("JavaScripts/ac_activex.js");
    const QString problem = CopyExportFile(script, rootFolder + QLatin1String("ac_activex.js"));
    if (problem.isEmpty())
        ++report.copied;
    else if (problem == QLatin1String("missing"))
        report.missing.append(script);
    else
        report.failed.append(script + QLatin1String(": ") + problem);
}
