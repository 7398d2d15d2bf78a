// Resource references of a page: packing local files into "WSB://" references for a project
// saved with its resources, unpacking them after loading, and remaking preview pictures.

#include "dwWebPage.h"
#include "dwWebPageResources.h"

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

// The file attributes of an element that travel with the project, by kind and condition.
std::vector<ResourceAttr> ResourceAttrs(const TXMLWebComponent &c)
{
    switch (c.Kind()) {
    case ctImage:
        return {{"src", "previewfile"}};
    case ctShape:
    case ctRoundRect:
    case ctEllipse:
        if (c.GetInt("fillstyle") < 0)
            return {{"fillimage", nullptr}};
        return {};
    case ctNav:
        return {{"normalimage", nullptr}, {"mouseoverimage", nullptr}, {"mouseoversound", nullptr}};
    case ctFlash:
    case ctEmbed:
        return {{"src", nullptr}};
    case ctJs: {
        const int parser = c.GetInt("jspaser");
        if (parser == 2 || parser == 4)
            return {{"jsimagesrc", "jspreview"}};
        return {};
    }
    case ctHr:
        if (c.GetInt("usimage") == 1)
            return {{"src", "previewfile"}};
        return {};
    case ctRollImg:
        return {{"src", "previewfile"},
                {"preloadimg", "preloadpreviewfile"},
                {"mouseoversound", nullptr}};
    case ctForm:
        if (c.GetInt("formtype") == ftImage)
            return {{"src", "previewfile"}};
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
    QStringList &fileList;
    QStringList &known;

    // The reference for value, or an empty string when value stays as it is.
    QString Pack(const QString &value)
    {
        if (value.isEmpty() || !FileExists(value))
            return {};
        const QString name = ExtractFileName(value);
        if (ExtractFilePath(value) == absFolder)
            return MakeWsbRef(folderName, name);
        return MakeWsbRef(folderName, UniqueResourceTarget(value, name, fileList, known));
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

QString UniqueResourceTarget(const QString &source, const QString &fileName,
                             QStringList &fileList, QStringList &known)
{
    QString target = fileName;
    for (;;) {
        int found = -1;
        for (int j = 1; j < known.size(); j += 2) {
            if (known.at(j).compare(target, Qt::CaseInsensitive) == 0) {
                found = j;
                break;
            }
        }
        if (found < 0) {
            fileList << source << target;
            known << source << target;
            return target;
        }
        const QString &listed = known.at(found - 1);
        // Local paths compare exactly; files of equal size are the same only when their bytes
        // are (two different pictures may well have the same size).
        if (listed == source || SameFileContent(listed, source))
            return target;
        target = NextNumberedName(target);
    }
}

void TXMLWebPage::PackResources(const QString &projectFolder, const QString &folderName,
                                QStringList &fileList, QStringList &known)
{
    Packer packer{IncludeTrailingBackslash(projectFolder) + folderName + u'/', folderName,
                  fileList, known};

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
        const int count = c->GetInt("imgcount");
        if (count <= 0)
            continue;
        QString html = c->HtmlCode();
        QString exported = c->ExportHtml();
        bool changed = false;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("imgsource") + QString::number(i);
            const QString source = c->GetAttr(name);
            if (source.isEmpty() || !FileExists(source))
                continue;
            const QString target = UniqueResourceTarget(source, ExtractFileName(source),
                                                         fileList, known);
            c->SetAttr(name, MakeWsbRef(folderName, target));
            const QString replacement = kWsbScheme + folderName + u'/' + target;
            const QString tail = UrlTail(source);
            html.replace(QStringLiteral("file:///") + tail, replacement, Qt::CaseInsensitive);
            exported.replace(QStringLiteral("images:///") + tail, replacement,
                             Qt::CaseInsensitive);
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
        const int count = c->GetInt("imgcount");
        if (count <= 0)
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
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("imgsource") + QString::number(i);
            if (std::strncmp(c->RawAttr(name), "WSB://", 6) != 0)
                continue;
            const QString path = WsbRefToPath(c->GetAttr(name), folder);
            if (!path.isEmpty())
                c->SetAttr(name, path);
        }
    }
}
