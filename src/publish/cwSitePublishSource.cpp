/*
 * Adapts the open site to the publish engine and to the Publish dialog. writePages keeps a publish
 * run in scope for the whole call. It then either exports the whole site or writes the current
 * page alone, and turns the export file list into TPublishFile entries together with the active
 * content flag and the pictures that could not be made. saveBackup saves a copy of the site with
 * its resources and turns the flat source/target list it gets back into files. TSitePublishPages
 * passes each page box query to the site's page at that index.
 */
#include "cwSitePublishSource.h"

#include "cwExportSite.h"
#include "cwPageWriter.h"
#include "cwPublishRun.h"
#include "dwWebSite.h"
#include "gwPictureLimits.h"
#include "gwCommonFunc.h"
#include "gwErrors.h"

TWrittenPages TSitePublishSource::writePages(const QString &folder, bool allPages,
                                             const QString &resourceDir, const QString &downloadDir)
{
    // Settings and page output go into a run that stays in scope until the call returns; the
    // current-page branch and the active content flag below read CurrentPublishRun().
    TPublishRun run;
    run.settings = TPublishSettings::FromConfig();
    run.output = output;
    TPublishRunScope scope(run);
    TExportFileList files;
    TWrittenPages written;
    TPictureProblemLog problems;
    if (allPages) {
        const TExportReport report
            = ExportSite(m_site, folder, resourceDir, files, false, downloadDir);
        written.unmade = report.unmade;
        // Pages go up in site order.
        for (int i = 0; i < m_site.PageCount(); ++i) {
            const QString name = PageOutputName(*m_site.PageByIndex(i));
            // A page missing from report.pages gets no entry, so pages can hold fewer entries than
            // the site has pages.
            if (report.pages.contains(name))
                written.pages.append({ConfinedPath(folder, name), name});
        }
    } else {
        // A negative current index falls back to the first page; the assert then stops on a site
        // with no page at that index.
        TXMLWebPage *page = m_site.PageByIndex(std::max(0, m_site.CurrentPageIndex()));
        QuillAssert(page != nullptr, "Invalid Page Node");
        // The current run is given the site's page index and style text before this page's files
        // are collected and its text is written.
        IndexPages(CurrentPublishRun(), m_site);
        CurrentPublishRun().siteStyleText = SiteStyleText(m_site);
        if (page->NotYetShown())
            page->RefreshPreviews();
        CollectExportFiles(*page, folder, resourceDir, downloadDir, files);
        const QString name = PageOutputName(*page);
        SavePageText(ConfinedPath(folder, name), WriteDocument(*page, true),
                     WrittenPageCharset(*page), true);
        written.pages.append({ConfinedPath(folder, name), name});
    }
    // Both branches fill files; their order is kept as listed.
    for (const TExportFile &file : files.Files())
        written.files.append({file.source, file.target, file.destination});
    written.activeContent = CurrentPublishRun().activeContent;
    written.unmade += problems.Texts(); // the current page alone: written here
    return written;
}

QList<TPublishFile> TSitePublishSource::saveBackup(const QString &path, const QString &resourceDir,
                                                   bool copyFiles, const QList<TPublishFile> &known)
{
    // known is flattened into alternating source and target entries, the same pair layout fileList
    // comes back in.
    QStringList knownPairs;
    for (const TPublishFile &file : known)
        knownPairs << file.source << file.target;
    // Saving works on a copy assigned from the open site, not on m_site itself.
    TXMLWebSite copy;
    copy.Assign(m_site);
    QStringList fileList;
    QStringList failed;
    // The copy that leaves the machine does not say where the project lives.
    copy.SaveWithResources(path, resourceDir, copyFiles, fileList, knownPairs, false, &failed);
    // A backup missing its pictures is no backup: the publication says so.
    if (!failed.isEmpty())
        throw EQuillError(failed.join(QLatin1Char('\n')));
    QList<TPublishFile> files;
    // fileList holds source/target pairs, and each file gets destination 0, the resource folder;
    // an odd trailing entry is dropped. Example: 4 entries give 2 files, and 5 entries also give
    // 2.
    for (int i = 0; i + 1 < fileList.size(); i += 2)
        files.append({fileList.at(i), fileList.at(i + 1), 0});
    return files;
}

int TSitePublishPages::count() const
{
    return m_site.PageCount();
}

// index goes straight to PageByIndex and the result is dereferenced, so it must name an existing
// page; the same holds for ext, setName and setExt.
QString TSitePublishPages::name(int index) const
{
    return m_site.PageByIndex(index)->Name();
}

QString TSitePublishPages::ext(int index) const
{
    // The extension is read from the page's ext attribute, while setExt goes through SetExt.
    return m_site.PageByIndex(index)->GetPageAttr("ext");
}

void TSitePublishPages::setName(int index, const QString &name)
{
    m_site.PageByIndex(index)->SetName(name);
}

void TSitePublishPages::setExt(int index, const QString &ext)
{
    m_site.PageByIndex(index)->SetExt(ext);
}

int TSitePublishPages::current() const
{
    // This may be negative, which writePages allows for with std::max.
    return m_site.CurrentPageIndex();
}

void TSitePublishPages::setCurrent(int index)
{
    m_site.SetCurrentPageIndex(index);
}
