#include "cwExportSite.h"

#include "cwPageEncoding.h"
#include "cwPageWriter.h"
#include "cwPublishRun.h"
#include "dwWebPage.h"
#include "dwWebSite.h"
#include "gwCommonFunc.h"
#include "gwErrors.h"
#include "gwPictureLimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

QString PageOutputName(const TXMLWebPage &page)
{
    return CleanFileName(page.FileName());
}

void SavePageText(const QString &path, const QString &text, const QString &charset, bool declared)
{
    const QByteArray bytes = declared ? EncodePage(text, charset) : EncodeUndeclaredPage(text);
    // Plain writes: a written site is made again by the next export, so the cost of syncing
    // every page to disk buys nothing.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.flush())
        throw EExportWriteError(
            QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

static bool SameFile(const QString &a, const QString &b)
{
    std::error_code error;
    const bool same = std::filesystem::equivalent(std::filesystem::path(a.toStdString()),
                                                  std::filesystem::path(b.toStdString()), error);
    return !error && same;
}

QString CopyExportFile(const QString &source, const QString &destination)
{
    if (!QFileInfo(source).isFile())
        return QStringLiteral("missing");
    // A source that already is its destination (an export into the project's own folder) must
    // not be removed before it is read.
    if (SameFile(source, destination))
        return QString();
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return out.errorString();
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return in.errorString();
        if (out.write(chunk) != chunk.size())
            return out.errorString();
    }
    if (!out.flush())
        return out.errorString();
    return QString();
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
    const QString resources = FolderPath(root, resourceFolder);
    const QString downloads = FolderPath(root, downloadFolder);
    const QString rootPath = FolderPath(root, QString());
    bool madeResources = false;
    bool madeDownloads = false;
    for (const TExportFile &file : fileList.Files()) {
        QString folder;
        switch (file.destination) {
        case edDownloads:
        case edFileDownloads:
            if (!madeDownloads && !QDir().mkpath(downloads))
                throw EExportWriteError(
                    QStringLiteral("Cannot create the folder %1").arg(downloads));
            madeDownloads = true;
            folder = downloads;
            break;
        case edRoot:
            folder = rootPath;
            break;
        default:
            if (!madeResources && !QDir().mkpath(resources))
                throw EExportWriteError(
                    QStringLiteral("Cannot create the folder %1").arg(resources));
            madeResources = true;
            folder = resources;
            break;
        }
        const QString destination = folder + CleanFileName(file.target);
        if (!PathInsideFolder(rootPath, destination)) {
            report.failed.append(file.source + QLatin1String(" -> ") + destination
                                 + QLatin1String(": outside the export folder"));
            continue;
        }
        const QString problem = CopyExportFile(file.source, destination);
        if (problem.isEmpty())
            ++report.copied;
        else if (problem == QLatin1String("missing"))
            report.missing.append(file.source);
        else
            report.failed.append(file.source + QLatin1String(" -> ") + destination
                                 + QLatin1String(": ") + problem);
    }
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
    const QString root = FolderPath(rootFolder, QString());
    for (int i = 0; i < site.PageCount(); ++i) {
        TXMLWebPage &page = *site.Pages(i);
        if (page.NotYetShown())
            page.RefreshPreviews();
        CollectExportFiles(page, root, resourceFolder, downloadFolder, fileList);
        const QString text = WriteDocument(page, true);
        const QString name = PageOutputName(page);
        SavePageText(root + name, text, page.GetAttr("charsetcode"), true);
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
    const QString root = FolderPath(folder, QString());
    for (int i = 0; i < site.PageCount(); ++i) {
        TXMLWebPage &page = *site.Pages(i);
        if (page.NotYetShown())
            page.RefreshPreviews();
        const QString name = PageOutputName(page);
        SavePageText(root + name, WriteDocument(page, false), QString(), false);
        report.pages.append(name);
        if (progress)
            progress(i + 1, site.PageCount(), name);
    }
    report.unmade = problems.Texts();
    return report;
}
