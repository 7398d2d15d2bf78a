// Resource references of a page: packing local files into "WSB://" references for a project
// saved with its resources, unpacking them after loading, and remaking preview pictures.

#include "dwWebPageResources.h"
#include "dwNumberedAttrs.h"
#include "dwWebPage.h"

#include "gwCommonFunc.h"
#include "gwServices.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

// An attribute holding a local file, and the one that must follow it (the editing preview).
struct ResourceAttr
{
    const char *name;
    const char *twin;
};

struct ResourceAttrList
{
    ResourceAttr items[3];
    int count = 0;
    const ResourceAttr *begin() const { return items; }
    const ResourceAttr *end() const { return items + count; }
};

// The file attributes of an element that travel with the project, by kind and condition.
ResourceAttrList ResourceAttrs(const TXMLWebComponent &c)
{
    switch (c.Kind()) {
    case ctImage:
        return {{{"src", "previewfile"}}, 1};
    case ctShape:
    case ctRoundRect:
    case ctEllipse:
        if (c.GetInt("fillstyle") < 0)
            return {{{"fillimage", nullptr}}, 1};
        return {};
    case ctNav:
        return {
            {{"normalimage", nullptr}, {"mouseoverimage", nullptr}, {"mouseoversound", nullptr}},
            3};
    case ctFlash:
    case ctEmbed:
        return {{{"src", nullptr}}, 1};
    case ctJs: {
        const int parser = c.GetInt("jspaser");
        if (parser == 2 || parser == 4)
            return {{{"jsimagesrc", "jspreview"}}, 1};
        return {};
    }
    case ctHr:
        if (c.GetInt("usimage") == 1)
            return {{{"src", "previewfile"}}, 1};
        return {};
    case ctRollImg:
        return {{{"src", "previewfile"},
                 {"preloadimg", "preloadpreviewfile"},
                 {"mouseoversound", nullptr}},
                3};
    case ctForm:
        if (c.GetInt("formtype") == ftImage)
            return {{{"src", "previewfile"}}, 1};
        return {};
    default:
        return {};
    }
}

bool HasRichPictures(int kind)
{
    return kind == ctText || kind == ctMarquee || kind == ctTable;
}

// The packer's state for one page.
struct Packer
{
    QString absFolder; // projectFolder + folderName + "/"
    QString folderName;
    TResourceTargets &targets;

    // The reference for value, or an empty string when value stays as it is.
    QString Pack(const QString &value)
    {
        if (value.isEmpty() || !targets.Exists(value))
            return {};
        const QString name = ExtractFileName(value);
        // Already in the resource folder, however the path is spelled: it stays where it is.
        if (IsCleanFileName(name)
            && (ExtractFilePath(value) == absFolder || SameFile(value, absFolder + name)))
            return MakeWsbRef(folderName, name);
        // Targets are clean file names: the copy beside the project, the upload of the backup
        // and the reference read back all use the same one (a name with a tab or a colon
        // would be refused by the FTP client and by the loader).
        return MakeWsbRef(folderName, targets.Target(value, CleanFileName(name)));
    }
};

} // namespace

bool SameFileContent(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    if (fa.size() != fb.size())
        return false;
    constexpr qint64 chunk = 1 << 16;
    while (!fa.atEnd()) {
        if (fa.read(chunk) != fb.read(chunk))
            return false;
    }
    return true;
}

TResourceTargets::TResourceTargets(QStringList &fileList, QStringList &known)
    : m_fileList(fileList)
    , m_known(known)
{
    // The first entry of a name wins lookups, as a search from the start would.
    for (int j = 1; j < m_known.size(); j += 2)
        if (!m_byTarget.contains(m_known.at(j).toCaseFolded()))
            m_byTarget.insert(m_known.at(j).toCaseFolded(), j);
}

bool TResourceTargets::Exists(const QString &path)
{
    auto it = m_exists.constFind(path);
    if (it == m_exists.constEnd())
        it = m_exists.insert(path, FileExists(path));
    return *it;
}

bool TResourceTargets::SameFile(const QString &listed, const QString &source)
{
    // Local paths compare exactly; files of equal size are the same only when their bytes
    // are (two different pictures may well have the same size).
    if (listed == source)
        return true;
    const QString key = listed + u'\n' + source;
    auto it = m_same.constFind(key);
    if (it == m_same.constEnd())
        it = m_same.insert(key, SameFileContent(listed, source));
    return *it;
}

QString TResourceTargets::Target(const QString &source, const QString &fileName)
{
    if (const auto it = m_bySource.constFind(source); it != m_bySource.constEnd())
        return *it;
    QString target = fileName;
    for (;;) {
        const auto found = m_byTarget.constFind(target.toCaseFolded());
        if (found == m_byTarget.constEnd()) {
            m_fileList << source << target;
            m_known << source << target;
            m_byTarget.insert(target.toCaseFolded(), int(m_known.size()) - 1);
            break;
        }
        if (SameFile(m_known.at(*found - 1), source))
            break;
        target = NextNumberedName(target);
    }
    m_bySource.insert(source, target);
    return target;
}

void TResourceTargets::Reserve(const QString &path, const QString &name)
{
    const QString key = name.toCaseFolded();
    if (m_byTarget.contains(key))
        return;
    m_known << path << name;
    m_byTarget.insert(key, int(m_known.size()) - 1);
    m_bySource.insert(path, name);
}

QString UniqueResourceTarget(const QString &source, const QString &fileName, QStringList &fileList,
                             QStringList &known)
{
    return TResourceTargets(fileList, known).Target(source, fileName);
}

void TXMLWebPage::PackResources(const QString &projectFolder, const QString &folderName,
                                QStringList &fileList, QStringList &known)
{
    TResourceTargets targets(fileList, known);
    PackResources(projectFolder, folderName, targets);
}

void TXMLWebPage::PackResources(const QString &projectFolder, const QString &folderName,
                                TResourceTargets &targets)
{
    Packer packer {IncludeTrailingBackslash(projectFolder) + folderName + u'/', folderName,
                   targets};

    auto packPair = [&packer](auto &holder, const char *name, const char *twin) {
        const QString ref = packer.Pack(holder.GetAttr(name));
        if (ref.isEmpty())
            return;
        holder.SetAttr(name, ref);
        if (twin)
            holder.SetAttr(twin, ref);
    };
    packPair(*this, "bgimage", "bgpreview");
    packPair(*this, "bgsound", "bgspreview");

    for (const auto &c : m_components) {
        for (const ResourceAttr &attr : ResourceAttrs(*c))
            packPair(*c, attr.name, attr.twin);
        if (!HasRichPictures(c->Kind()))
            continue;
        c->SetAttr("backup", "1");
        TNumberedAttrs pictures(*c, "imgcount", {"imgsource"});
        if (pictures.Count() <= 0)
            continue;
        QString html = c->HtmlCode();
        QString exported = c->ExportHtml();
        bool changed = false;
        for (int i = 0; i < pictures.Count(); ++i) {
            const QString source = pictures.Text(0, i);
            if (source.isEmpty() || !targets.Exists(source))
                continue;
            const QString target = targets.Target(source, CleanFileName(ExtractFileName(source)));
            pictures.Set(0, i, MakeWsbRef(folderName, target));
            const QString replacement = kWsbScheme + folderName + u'/' + target;
            const QString tail = UrlTail(source);
            html.replace(QStringLiteral("file:///") + tail, replacement, Qt::CaseInsensitive);
            exported.replace(QStringLiteral("images:///") + tail, replacement, Qt::CaseInsensitive);
            changed = true;
        }
        if (changed) {
            c->SetHtmlCode(html);
            c->SetExportHtml(exported);
        }
    }
}

void TXMLWebPage::UnpackResources(const QString &projectFolder)
{
    const QString folder = IncludeTrailingBackslash(projectFolder);
    auto unpackPair = [&folder](auto &holder, const char *name, const char *twin) {
        for (const char *attr : {name, twin}) {
            if (!attr || std::strncmp(holder.RawAttr(attr), "WSB://", 6) != 0)
                continue;
            const QString path = WsbRefToPath(holder.GetAttr(attr), folder);
            if (!path.isEmpty())
                holder.SetAttr(attr, path);
        }
    };
    unpackPair(*this, "bgimage", "bgpreview");
    unpackPair(*this, "bgsound", "bgspreview");

    QString folderUrl; // made on first use: most pages have nothing to unpack
    for (const auto &c : m_components) {
        for (const ResourceAttr &attr : ResourceAttrs(*c))
            unpackPair(*c, attr.name, attr.twin);
        if (!HasRichPictures(c->Kind()) || c->GetInt("backup") != 1)
            continue;
        TNumberedAttrs pictures(*c, "imgcount", {"imgsource"});
        if (pictures.Count() <= 0)
            continue;
        if (folderUrl.isEmpty())
            folderUrl = UrlTail(folder);
        QString html = c->HtmlCode();
        if (html.contains(kWsbScheme)) {
            html.replace(kWsbScheme, QStringLiteral("file:///") + folderUrl);
            c->SetHtmlCode(html);
        }
        QString exported = c->ExportHtml();
        if (exported.contains(kWsbScheme)) {
            exported.replace(kWsbScheme, QStringLiteral("images:///") + folderUrl);
            c->SetExportHtml(exported);
        }
        for (int i = 0; i < pictures.Count(); ++i) {
            if (std::strncmp(pictures.Raw(0, i), "WSB://", 6) != 0)
                continue;
            const QString path = WsbRefToPath(pictures.Text(0, i), folder);
            if (!path.isEmpty())
                pictures.Set(0, i, path);
        }
    }
}
