#include "cwExportFiles.h"

#include "cwMarkupShared.h"
#include "cwPublishRun.h"
#include "dwNumberedAttrs.h"
#include "dwWebComponent.h"
#include "dwWebPage.h"
#include "gwCommonFunc.h"
#include "gwHeldFiles.h"
#include "gwServices.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <tuple>

int ExportFolderOf(int destination)
{
    switch (destination) {
    case edDownloads:
    case edFileDownloads:
        return 1;
    case edRoot:
        return 2;
    default:
        return 0;
    }
}

QString TExportFileList::ListKey(const QString &source, const QString &target, int destination)
{
    return source + QChar(0) + target.toLower() + QChar(0)
        + QString::number(ExportFolderOf(destination));
}

bool TExportFileList::Lists(const QString &source, const QString &target, int destination) const
{
    return m_listed.contains(ListKey(source, target, destination));
}

void TExportFileList::Clear()
{
    m_listed.clear();
    m_files.clear();
    m_byTarget.clear();
    m_bySource.clear();
}

void TExportFileList::Add(const QString &source, const QString &target, int destination)
{
    const int index = int(m_files.size());
    m_files.append({source, target, destination});
    m_listed.insert(ListKey(source, target, destination));
    // Lookups find the first entry of a name, as a search from the start of the list would.
    const QString key = target.toLower();
    if (!m_byTarget.contains(key))
        m_byTarget.insert(key, index);
    if (!m_bySource.contains(source))
        m_bySource.insert(source, index);
}

int TExportFileList::FindTarget(const QString &name) const
{
    return m_byTarget.value(name.toLower(), -1);
}

bool TExportFileList::HasSource(const QString &source) const
{
    return m_bySource.contains(source);
}

QStringList TExportFileList::AsPairs() const
{
    QStringList pairs;
    pairs.reserve(m_files.size() * 2);
    for (const TExportFile &file : m_files)
        pairs << file.source << file.target;
    return pairs;
}

namespace {

bool SameContentUncached(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    // A picture the export holds in memory is compared as its bytes.
    QByteArray heldA, heldB;
    const bool isHeldA = HeldFiles::Get(a, heldA), isHeldB = HeldFiles::Get(b, heldB);
    if (isHeldA || isHeldB) {
        const auto bytesOf = [](const QString &path, bool held, QByteArray &bytes) {
            if (held)
                return true;
            QFile file(path);
            if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
                return false;
            bytes = file.readAll();
            return true;
        };
        return bytesOf(a, isHeldA, heldA) && bytesOf(b, isHeldB, heldB) && heldA == heldB;
    }
    QFileInfo infoA(a), infoB(b);
    if (!infoA.isFile() || !infoB.isFile() || infoA.size() != infoB.size())
        return false;
    QFile fileA(a), fileB(b);
    if (!fileA.open(QIODevice::ReadOnly) || !fileB.open(QIODevice::ReadOnly))
        return false;
    while (!fileA.atEnd()) {
        if (fileA.read(65536) != fileB.read(65536))
            return false;
    }
    return true;
}

// The file system answers are asked again and again for the same pictures across a site's
// pages; they do not change during one export.
struct TFileFacts
{
    QHash<QString, bool> isFile;
    QHash<QString, bool> sameContent;
};

TFileFacts &Facts()
{
    static TFileFacts facts;
    return facts;
}

bool IsFile(const QString &path)
{
    auto found = Facts().isFile.constFind(path);
    if (found == Facts().isFile.constEnd())
        found = Facts().isFile.insert(path, HeldFiles::Has(path) || QFileInfo(path).isFile());
    return *found;
}

bool SameContent(const QString &a, const QString &b)
{
    const QString key = a < b ? a + QChar(0) + b : b + QChar(0) + a;
    auto found = Facts().sameContent.constFind(key);
    if (found == Facts().sameContent.constEnd())
        found = Facts().sameContent.insert(key, SameContentUncached(a, b));
    return *found;
}

// One page's pass over its elements: the rules that name and list each file.
class TCollector
{
public:
    TCollector(TExportFileList &list, const QString &pageName, const QString &resourceFolder,
               const QString &downloadFolder)
        : m_list(list)
        , m_pageName(pageName)
        , m_resourcePrefix(resourceFolder.isEmpty() ? QString() : resourceFolder + QLatin1Char('/'))
        , m_downloadPrefix(downloadFolder.isEmpty() ? QString() : downloadFolder + QLatin1Char('/'))
        , m_resourceFolder(resourceFolder)
    {
    }

    void Element(TXMLWebComponent &element);
    void Background(TXMLWebPage &page);

private:
    // True when the file is listed already for the folder of destination (target may be
    // renamed to the listed name or to a free one); a file listed only for another folder is
    // listed again.
    bool Unique(const QString &source, QString &target, int destination) const;
    // Lists the file for the resource folder and points exportfilename at it.
    QString Place(TXMLWebComponent &element, const QString &source, QString target,
                  const char *exportAttr = "exportfilename");
    QString PlaceDownload(const QString &source, QString target);
    // A main file that does not exist: an outside address or a file that is gone. True when so;
    // then exportfilename is set, and only a file that is gone is listed (it keeps its name).
    bool External(TXMLWebComponent &element, const QString &source, const QString &target);
    bool PictureWithPreview(TXMLWebComponent &element);
    void RichText(TXMLWebComponent &element);
    void NavBar(TXMLWebComponent &element);
    void ScrollingPictures(TXMLWebComponent &element);
    void DownloadLink(TXMLWebComponent &element);
    QString EnsureFileName(TXMLWebComponent &element);
    QString MainTarget(const TXMLWebComponent &element, const QString &source) const;

    TExportFileList &m_list;
    QString m_pageName;
    QString m_resourcePrefix;
    QString m_downloadPrefix;
    QString m_resourceFolder;
};

// An outside address rather than a local path. Local paths here contain '/' too, so the last
// separator alone cannot tell them apart: an address has a scheme ("http://") or starts "//".
bool IsAddress(const QString &text)
{
    if (text.startsWith(QLatin1String("//")))
        return true;
    const qsizetype scheme = text.indexOf(QLatin1String("://"));
    return scheme > 1; // "C://" style drive paths are not addresses
}

QString Target(const QString &path)
{
    return CleanFileName(FileNamePart(path));
}

bool TCollector::Unique(const QString &source, QString &target, int destination) const
{
    if (source.isEmpty() || target.isEmpty())
        return true;
    int j = m_list.FindTarget(target);
    if (j < 0)
        return false;
    const TExportFile *entry = &m_list.Files().at(j);
    // A source that is missing for now keeps a name of its own as well, so that no other file
    // takes the name its published copy has.
    if (entry->source != source) {
        for (;;) {
            if (entry->target == target && SameContent(entry->source, source))
                break;
            target = NextNumberedName(target);
            j = m_list.FindTarget(target);
            if (j < 0)
                return false;
            entry = &m_list.Files().at(j);
        }
    }
    // The same file under this name: listed only when it already goes to the folder this
    // reference points into. A file offered for download and shown as a picture is copied to
    // both folders, so that both references resolve.
    return m_list.Lists(entry->source, target, destination);
}

QString TCollector::Place(TXMLWebComponent &element, const QString &source, QString target,
                          const char *exportAttr)
{
    if (!Unique(source, target, edResources))
        m_list.Add(source, target, edResources);
    if (exportAttr)
        element.SetAttr(exportAttr, m_resourcePrefix + target);
    return m_resourcePrefix + target;
}

QString TCollector::PlaceDownload(const QString &source, QString target)
{
    if (!Unique(source, target, edDownloads))
        m_list.Add(source, target, edDownloads);
    return m_downloadPrefix + target;
}

bool TCollector::External(TXMLWebComponent &element, const QString &source, const QString &target)
{
    if (IsFile(source))
        return false;
    QString name;
    if (source.isEmpty())
        name = target;
    else if (IsAddress(source))
        name = source; // "http://host/movie.swf" stays as it is
    else
        name = Place(element, source, target, nullptr); // a file that is gone keeps its name
    element.SetAttr("exportfilename", name);
    return true;
}

QString TCollector::MainTarget(const TXMLWebComponent &element, const QString &source) const
{
    if (Num(element, "changefilename") != 0)
        return CleanFileName(Attr(element, "filename") + ExtractFileExt(FileNamePart(source)));
    return Target(source);
}

bool TCollector::PictureWithPreview(TXMLWebComponent &element)
{
    const QString source = Attr(element, "previewfile");
    const QString target = MainTarget(element, source);
    if (External(element, source, target))
        return false;
    Place(element, source, target);
    return true;
}

QString TCollector::EnsureFileName(TXMLWebComponent &element)
{
    QString name = Attr(element, "filename");
    if (name.isEmpty()) {
        name = TickName(QString::fromLatin1(ComponentKindName(Num(element, "type"))), QString());
        element.SetAttr("filename", name);
    }
    return name;
}

void TCollector::RichText(TXMLWebComponent &element)
{
    TNumberedAttrs downloads(element, "dlcount", {"dlsrc", "dllink"});
    for (int i = 0; i < downloads.Count(); ++i) {
        const QString source = downloads.Text(0, i);
        downloads.Set(1, i, PlaceDownload(source, Target(source)));
    }
    if (Num(element, "savetopic") != 0) {
        EnsureFileName(element);
        const QString name = TextPictureName(element);
        Place(element, RunWorkFile(name), name);
        return;
    }
    TNumberedAttrs pictures(element, "imgcount", {"imgsource", "imgsrc"});
    for (int i = 0; i < pictures.Count(); ++i) {
        const QString source = pictures.Text(0, i);
        pictures.Set(1, i, Place(element, source, Target(source), nullptr));
    }
}

void TCollector::NavBar(TXMLWebComponent &element)
{
    const QString name = EnsureFileName(element);
    const QString preview = Attr(element, "preview");
    TNumberedAttrs buttons(element, "navcount", {"navurl", "navdl"});
    for (int i = 0; i < buttons.Count(); ++i) {
        for (const char *look : {"i.gif", "a.gif"}) {
            const QString suffix = QString::number(i) + QLatin1String(look);
            const QString source = preview + suffix;
            // Button pictures are drawn, never the user's own files: one the drawing did not
            // make (a bar claiming more buttons than it draws) is not a missing source.
            if (!m_list.HasSource(source) && (HeldFiles::Has(source) || QFileInfo::exists(source)))
                m_list.Add(source, CleanFileName(name + suffix), edResources);
        }
        const QString link = buttons.Text(0, i);
        if (link.startsWith(QLatin1String("download://"), Qt::CaseInsensitive)) {
            const QString source = DownloadLinkPath(link);
            buttons.Set(1, i, PlaceDownload(source, Target(source)));
        }
    }
    element.SetAttr("exportfilename", m_resourcePrefix + CleanFileName(name));
    const QString sound = Attr(element, "mouseoversound");
    if (!sound.isEmpty())
        element.SetAttr("exportsound", Place(element, sound, Target(sound), nullptr));
}

void TCollector::ScrollingPictures(TXMLWebComponent &element)
{
    element.SetAttr("subfolder", m_resourceFolder);
    const QStringList files = CommaTextItems(Attr(element, "files"));
    for (const QString &file : files)
        Place(element, file, Target(file));
    const QStringList links = CommaTextItems(Attr(element, "links"));
    for (qsizetype i = 0; i < links.size(); ++i) {
        if (!links.at(i).startsWith(QLatin1String("download://"), Qt::CaseInsensitive))
            continue;
        const QString source = DownloadLinkPath(links.at(i));
        element.SetAttr(Indexed("dlfilename", int(i)), PlaceDownload(source, Target(source)));
    }
}

void TCollector::DownloadLink(TXMLWebComponent &element)
{
    const QString link = Attr(element, "linkurl");
    if (!link.startsWith(QLatin1String("download://"), Qt::CaseInsensitive))
        return;
    const QString source = DownloadLinkPath(link);
    element.SetAttr("dlfilename", PlaceDownload(source, Target(source)));
}

void TCollector::Element(TXMLWebComponent &element)
{
    bool withLink = true;
    switch (Num(element, "type")) {
    case 2:
    case 7:
    case 15:
        RichText(element);
        break;
    case 3:
        PictureWithPreview(element);
        break;
    case 4:
        if (Num(element, "fillstyle") != 0) {
            EnsureFileName(element);
            const QString source = Attr(element, "previewfile");
            Place(element, source, Target(source));
        }
        break;
    case 5:
        NavBar(element);
        break;
    case 6:
    case 17: {
        const QString source = Attr(element, "src");
        const QString target = MainTarget(element, source);
        if (External(element, source, target))
            withLink = false;
        else
            Place(element, source, target);
        break;
    }
    case 8: {
        const int parameter = Num(element, "jspaser");
        if (parameter == 2 || parameter == 4) {
            const QString name = EnsureFileName(element);
            const QString source = Attr(element, "jspreview");
            const QString picture = Attr(element, "jsimagesrc");
            const QString target
                = picture.isEmpty() ? CleanFileName(name + QLatin1String(".gif")) : Target(picture);
            if (External(element, source, target))
                withLink = false;
            else
                Place(element, source, target);
        } else if (parameter == 5) {
            ScrollingPictures(element);
        }
        break;
    }
    case 9:
        if (Num(element, "usimage") == 1)
            PictureWithPreview(element);
        break;
    case 14:
        if (Num(element, "formtype") == 7)
            PictureWithPreview(element);
        break;
    case 10:
    case 11:
    case 19:
        Place(element, Attr(element, "previewfile"),
              CleanFileName(EnsureFileName(element) + QLatin1String(".gif")));
        break;
    case 13: {
        const QString source = Attr(element, "previewfile");
        const QString target = Target(Attr(element, "src"));
        if (External(element, source, target))
            withLink = false;
        else
            Place(element, source, target);
        element.SetAttr("exportfilename2",
                        Place(element, Attr(element, "preloadpreviewfile"),
                              Target(Attr(element, "preloadimg")), nullptr));
        const QString sound = Attr(element, "mouseoversound");
        element.SetAttr("exportsound", Place(element, sound, Target(sound), nullptr));
        break;
    }
    case 18:
        if (Num(element, "frametype") == 1) {
            const QString source = Attr(element, "src");
            const QString target = MainTarget(element, source);
            // A web address is not copied, but the scroll pictures beside it still are.
            if (External(element, source, target))
                withLink = false;
            else
                Place(element, source, target);
        }
        if (Num(element, "auto") == 1) {
            element.SetAttr("subfolder", m_resourceFolder);
            const bool vertical = Num(element, "direction") == 1;
            // The scroll pictures keep the frame's own exportfilename.
            const char *const pictures[2]
                = {vertical ? "image1" : "image3", vertical ? "image2" : "image4"};
            for (const char *attribute : pictures) {
                const QString source = Attr(element, attribute);
                Place(element, source, Target(source), nullptr);
            }
        }
        break;
    case 20: {
        int destination = Num(element, "destination");
        if (destination < edResources || destination > edFileDownloads)
            destination = edRoot;
        const QStringList files = CommaTextItems(Attr(element, "files"));
        for (const QString &source : files) {
            QString target = Target(source);
            if (!Unique(source, target, destination))
                m_list.Add(source, target, destination);
        }
        break;
    }
    case 21: {
        ScrollingPictures(element);
        element.SetAttr("configfilename", m_pageName + Attr(element, "id"));
        const TPublishSettings &settings = CurrentPublishRun().settings;
        Place(element, settings.componentFolder + settings.slideShowName,
              CleanFileName(settings.slideShowName));
        const QString list = CleanFileName(EnsureFileName(element) + QLatin1String(".xml"));
        Place(element, RunWorkFile(list), list);
        break;
    }
    default:
        break;
    }
    if (withLink)
        DownloadLink(element);
}

} // namespace

void TCollector::Background(TXMLWebPage &page)
{
    for (const auto &[previewAttr, storedAttr, outputAttr] :
         {std::tuple {"bgpreview", "bgimage", "bgoutput"},
          std::tuple {"bgspreview", "bgsound", "bgsoutput"}}) {
        const QString source = page.GetAttr(previewAttr);
        if (source.isEmpty() || (IsAddress(source) && !IsFile(source)))
            continue;
        QString target = Target(page.GetAttr(storedAttr));
        if (target.isEmpty())
            target = Target(source);
        if (!Unique(source, target, edResources))
            m_list.Add(source, target, edResources);
        page.SetAttr(outputAttr, m_resourcePrefix + target);
    }
}

void CollectExportFiles(TXMLWebPage &page, const QString &rootFolder, const QString &resourceFolder,
                        const QString &downloadFolder, TExportFileList &fileList)
{
    Q_UNUSED(rootFolder); // the names are relative to it; nothing is written here
    if (fileList.IsEmpty())
        Facts() = TFileFacts(); // a new run: files may have changed since the last
    TCollector collector(fileList, page.Name(), resourceFolder, downloadFolder);
    for (int i = 0; i < page.ComponentCount(); ++i)
        collector.Element(*page.Components(i));
    collector.Background(page);
}
