/*
 * Finds the site templates on disk for the template dialogs and converts between preview pictures
 * and their Base64 text. A template is a subfolder holding a project file named after it, whose
 * site root carries templatepreview. EntriesIn turns each such folder of a root into an entry with
 * its thumbnail. Both roots are kept cleaned, which Remove relies on when it compares paths.
 */
#include "cwTemplateLibrary.h"

#include "gwCommonFunc.h"

#include <pugixml.hpp>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace {

// The project's `templatepreview`, or nothing when the file is not a usable template.
bool ReadPreview(const QString &project, QString &preview)
{
    const QFileInfo info(project);
    // Templates are small; a file far beyond any of them is not read at all.
    if (!info.isFile() || info.size() > (64 << 20))
        return false;
    pugi::xml_document doc;
    // parse_minimal skips what reading the root name and one attribute does not need;
    // parse_escapes still decodes entities in attribute values.
    if (!doc.load_file(QFile::encodeName(project).constData(),
                       pugi::parse_minimal | pugi::parse_escapes)
        || QByteArray(doc.document_element().name()) != "site")
        return false;
    preview = QString::fromUtf8(doc.document_element().attribute("templatepreview").value());
    return !preview.isEmpty();
}

QString TemplateProject(const QString &folder)
{
    // "/t/Blue" gives "/t/Blue/Blue.wss".
    return folder + QLatin1Char('/') + QFileInfo(folder).fileName() + QStringLiteral(".wss");
}

QList<TTemplateEntry> EntriesIn(const QString &root, bool removable)
{
    QList<TTemplateEntry> entries;
    for (const QString &folder : ListSubfolders(root, true)) {
        const QString project = TemplateProject(folder);
        QString preview;
        if (!ReadPreview(project, preview))
            continue;
        TTemplateEntry entry;
        // The caption keeps the extension, e.g. "Blue.wss".
        entry.caption = QFileInfo(project).fileName();
        entry.projectPath = project;
        entry.thumbnail = TTemplateLibrary::ThumbnailTile(preview);
        entry.removable = removable;
        entries.append(entry);
    }
    return entries;
}

} // namespace

TTemplateLibrary::TTemplateLibrary(const QString &programRoot, const QString &userRoot)
    : m_programRoot(QDir::cleanPath(programRoot))
    , m_userRoot(QDir::cleanPath(userRoot))
{
}

QStringList TTemplateLibrary::Categories() const
{
    QStringList categories = ListSubfolders(m_programRoot, false);
    // Removed and appended again so "MyTemplates" appears once and last, even when the program
    // folder lacks it.
    categories.removeAll(kMyTemplates);
    std::sort(categories.begin(), categories.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    categories.append(kMyTemplates);
    return categories;
}

QList<TTemplateEntry> TTemplateLibrary::Templates(const QString &category) const
{
    // An empty category or one IsCleanFileName rejects yields no templates.
    if (category.isEmpty() || !IsCleanFileName(category))
        return {};
    QList<TTemplateEntry> entries = EntriesIn(m_programRoot + QLatin1Char('/') + category, false);
    if (category == kMyTemplates) {
        // The user's entries follow the program's without sorting, and only these are marked
        // removable.
        entries += EntriesIn(m_userRoot, true);
        return entries;
    }
    std::sort(entries.begin(), entries.end(), [](const TTemplateEntry &a, const TTemplateEntry &b) {
        return QString::compare(a.caption, b.caption, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

bool TTemplateLibrary::Remove(const TTemplateEntry &entry) const
{
    // Only a folder directly inside the user's own folder, never a link, never a shipped one.
    const QFileInfo folder(QFileInfo(entry.projectPath).absolutePath());
    // The folder is the project's parent; its own parent must equal the cleaned user root, so a
    // shipped template or a deeper folder is refused.
    if (!entry.removable || folder.isSymLink() || !folder.isDir()
        || QDir::cleanPath(folder.absolutePath()) != m_userRoot)
        return false;
    DeleteFolderTree(folder.absoluteFilePath());
    // Success is judged by the folder being gone afterwards.
    return !QFileInfo::exists(folder.absoluteFilePath());
}

QStringList TTemplateLibrary::UserTemplates() const
{
    return ListSubfolders(m_userRoot, false);
}

QString TTemplateLibrary::ProposedName() const
{
    const QString shipped = m_programRoot + QLatin1Char('/') + kMyTemplates + QLatin1Char('/');
    const QString own = m_userRoot + QLatin1Char('/');
    QString name = QStringLiteral("MyTemplate");
    int number = 0;
    // With MyTemplate and MyTemplate1 taken in either place, this returns MyTemplate2.
    while (QFileInfo::exists(shipped + name) || QFileInfo::exists(own + name))
        name = QStringLiteral("MyTemplate%1").arg(++number);
    return name;
}

QString TTemplateLibrary::UserFolderFor(const QString &name) const
{
    // A leading dot is refused, which rules out ".", ".." and hidden names.
    if (name.isEmpty() || !IsCleanFileName(name) || name.startsWith(QLatin1Char('.')))
        return {};
    return m_userRoot + QLatin1Char('/') + name;
}

QImage TTemplateLibrary::ThumbnailTile(const QString &previewText)
{
    QByteArray data = Base64TextToBytes(previewText);
    QBuffer buffer(&data);
    // The bytes FF D8 FF mark a JPEG; anything else is read as GIF.
    const bool jpeg = data.startsWith("\xff\xd8\xff");
    QImageReader reader(&buffer, jpeg ? "jpg" : "gif");
    // A thumbnail is small; a crafted preview claiming a huge picture is not decoded.
    const QSize size = reader.size();
    QImage tile(130, 133, QImage::Format_RGB32);
    tile.fill(Qt::white);
    if (!size.isValid() || size.width() > 2000 || size.height() > 2000)
        return tile;
    // A failed read gives a null image, which draws nothing and leaves the tile white.
    const QImage picture = reader.read();
    QPainter p(&tile);
    // Centred, and cropped when larger: a 134 x 131 preview from PreviewText lands at (-2, 1),
    // losing two columns each side and leaving one white row above and below.
    p.drawImage(QPoint((130 - picture.width()) / 2, (133 - picture.height()) / 2), picture);
    return tile;
}

QString TTemplateLibrary::PreviewText(const QImage &page)
{
    const QImage small = page.convertToFormat(QImage::Format_RGB32)
                             .scaled(134, 131, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Saved as JPEG at quality 90, which ThumbnailTile recognises by its leading bytes.
    small.save(&buffer, "JPG", 90);
    return BytesToBase64Text(jpeg);
}
