#include "gwRenderCache.h"

#include "dwWebComponent.h"
#include "gwFolders.h"
#include "gwFonts.h"
#include "gwSafeFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QtEndian>

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <pugixml.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

// Attributes the preview and export steps write after drawing: they name where the picture
// went, never what it shows.
bool IsOutputAttribute(const char *name)
{
    static const QByteArrayList outputs
        = {"previewfile", "preview", "exportfilename", "exportfilename2", "exportsound"};
    return outputs.contains(QByteArray(name));
}

void AddText(QCryptographicHash &hash, const char *text)
{
    hash.addData(QByteArrayView(text, qsizetype(std::strlen(text)) + 1)); // with its end mark
}

// What identifies a file's content without reading it: device, inode, size, modification time.
void AddFileFacts(QCryptographicHash &hash, const char *path)
{
    struct stat st;
    if (::stat(path, &st) != 0) {
        AddText(hash, "-");
        return;
    }
    const qint64 facts[]
        = {qint64(st.st_dev),         qint64(st.st_ino),          qint64(st.st_size),
           qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec), qint64(st.st_ctim.tv_sec),
           qint64(st.st_ctim.tv_nsec)};
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(facts), sizeof facts));
}

// A relative name with an extension ("button.gif", "art/wall.jpg"): the renderers would open
// it from the current folder.
bool LooksLikeFileName(const char *value)
{
    const size_t length = std::strlen(value);
    if (length < 3 || length > 1024 || std::strchr(value, '\n'))
        return false;
    const char *dot = std::strrchr(value, '.');
    if (!dot || dot == value || value + length - dot > 6 || value + length - dot < 2)
        return false;
    for (const char *c = dot + 1; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c)))
            return false;
    return true;
}

// Such a file, when it is there, counts with the folder it was found in.
void AddRelativeFileFacts(QCryptographicHash &hash, const char *path)
{
    struct stat st;
    if (::stat(path, &st) != 0)
        return;
    AddText(hash, QDir::currentPath().toUtf8().constData());
    AddFileFacts(hash, path);
}

void AddNode(QCryptographicHash &hash, pugi::xml_node node, bool top)
{
    AddText(hash, node.name());
    AddText(hash, node.value());
    for (pugi::xml_attribute a : node.attributes()) {
        if (top && IsOutputAttribute(a.name()))
            continue;
        AddText(hash, a.name());
        AddText(hash, a.value());
        // A value naming a file (a fill picture, a texture, a button picture) brings the
        // file's identity: a file changed under the same name is a different drawing.
        if (a.value()[0] == '/')
            AddFileFacts(hash, a.value());
        else if (LooksLikeFileName(a.value()))
            AddRelativeFileFacts(hash, a.value());
    }
    for (pugi::xml_node child : node.children()) {
        AddText(hash, "<");
        AddNode(hash, child, false);
        AddText(hash, ">");
    }
}

// The font file fontconfig gives for a family and style, with its facts; asked once per
// family and style in a process.
QByteArray FontFileFacts(const QString &family, int style)
{
    static QMutex mutex;
    static QHash<QString, QByteArray> known;
    const QString id = family + QLatin1Char('/') + QString::number(style & 3);
    QMutexLocker lock(&mutex);
    const auto found = known.constFind(id);
    if (found != known.constEnd())
        return *found;
    QByteArray facts = id.toUtf8();
    const QByteArray name = family.toUtf8();
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, (style & 1) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, (style & 2) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcChar8 *file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        const char *path = reinterpret_cast<const char *>(file);
        QCryptographicHash hash(QCryptographicHash::Md5);
        AddText(hash, path);
        AddFileFacts(hash, path);
        facts += hash.result();
    }
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    known.insert(id, facts);
    return facts;
}

// FontFileFacts of the family a stored font name resolves to, asked once per name and style
// in a process: resolving a name through the font database costs more than the rest of a key
// together, and every caption of a site names one of a few fonts.
QByteArray FontFacts(const char *name, int style)
{
    static QMutex mutex;
    static QHash<QByteArray, QByteArray> known;
    QByteArray id(name);
    id += '\0';
    id += char('0' + (style & 3));
    {
        QMutexLocker lock(&mutex);
        const auto found = known.constFind(id);
        if (found != known.constEnd())
            return *found;
    }
    const QByteArray facts = FontFileFacts(ResolveFontFamily(QString::fromUtf8(name)), style);
    QMutexLocker lock(&mutex);
    known.insert(id, facts);
    return facts;
}

constexpr char kMagic[4] = {'Q', 'M', 'R', 'C'};
constexpr int kChecksumSize = 16;

void PutNumber(QByteArray &out, quint32 value)
{
    const quint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), sizeof le);
}

bool TakeNumber(const QByteArray &in, qsizetype &at, qsizetype end, quint32 &value)
{
    if (end - at < 4)
        return false;
    value = qFromLittleEndian<quint32>(in.constData() + at);
    at += 4;
    return true;
}

qint64 LimitFromEnvironment()
{
    bool ok = false;
    const qint64 megabytes = qEnvironmentVariable("QUILLMARK_RENDER_CACHE_MB").toLongLong(&ok);
    return (ok && megabytes >= 0 ? megabytes : 256) * 1024 * 1024;
}

QString FolderFromEnvironment()
{
    const QString chosen = qEnvironmentVariable("QUILLMARK_CACHE");
    if (!chosen.isEmpty())
        return QDir::cleanPath(QDir::current().absoluteFilePath(chosen)) + QLatin1Char('/');
    if (!qEnvironmentVariable("QUILLMARK_HOME").isEmpty())
        return UserFolder() + QStringLiteral("RenderCache/");
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/Quillmark V2/Render/");
}

std::unique_ptr<TRenderCache> &TheCache()
{
    static std::unique_ptr<TRenderCache> cache;
    return cache;
}

} // namespace

QString DrawingKey(const TXMLWebComponent &element)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QByteArray version = QByteArray::number(kRendererVersion) + '/' + qVersion();
    AddText(hash, version.constData());
    const pugi::xml_node node = element.Node();
    AddNode(hash, node, true);
    // Art text lays its edges on the page's colour when it has none of its own.
    if (node.attribute("type").as_int() == 19) {
        for (pugi::xml_node n = node.parent(); n; n = n.parent())
            if (const pugi::xml_attribute a = n.attribute("backgroundcolor")) {
                AddText(hash, a.value());
                break;
            }
    }
    // Captions: the family the name resolves to and the file that family is drawn from.
    if (const pugi::xml_attribute font = node.attribute("fontname"))
        hash.addData(FontFacts(font.value(), node.attribute("fontstyle").as_int()));
    return QString::fromLatin1(hash.result().toHex().left(32));
}

TRenderCache::TRenderCache(const QString &folder, qint64 limitBytes)
    : m_folder(folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder
                                                                     : folder + QLatin1Char('/'))
    , m_limit(limitBytes)
{
}

TRenderCache &TRenderCache::Instance()
{
    std::unique_ptr<TRenderCache> &cache = TheCache();
    if (!cache)
        cache = std::make_unique<TRenderCache>(FolderFromEnvironment(), LimitFromEnvironment());
    return *cache;
}

void TRenderCache::ResetInstance()
{
    TheCache().reset();
}

QString TRenderCache::EntryPath(const QString &key) const
{
    return m_folder + key + QStringLiteral(".qrc");
}

bool TRenderCache::Fetch(const QString &key, TFiles &files)
{
    files.clear();
    if (!Enabled())
        return false;
    // Plain calls: a warm export reads thousands of entries, and each call counts.
    const int fd = ::open(QFile::encodeName(EntryPath(key)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    QByteArray bytes;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < (qint64(1) << 30)) {
        bytes.resize(qsizetype(st.st_size));
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        bytes.truncate(done);
        // Used now: the entry moves to the back of the line for trimming (once a minute is
        // close enough).
        if (std::time(nullptr) - st.st_mtim.tv_sec > 60)
            ::futimens(fd, nullptr);
    }
    ::close(fd);
    const qsizetype end = bytes.size() - kChecksumSize;
    if (end < qsizetype(sizeof kMagic) + 4 || !bytes.startsWith(QByteArrayView(kMagic, 4))
        || QCryptographicHash::hash(QByteArrayView(bytes.constData(), end), QCryptographicHash::Md5)
            != bytes.mid(end))
        return false;
    qsizetype at = 4;
    quint32 count = 0;
    if (!TakeNumber(bytes, at, end, count))
        return false;
    qsizetype start = 0;
    for (quint32 i = 0; i < count; ++i) {
        quint32 nameSize = 0, dataSize = 0;
        if (!TakeNumber(bytes, at, end, nameSize) || end - at < qsizetype(nameSize))
            return files.clear(), false;
        const QString suffix = QString::fromUtf8(bytes.constData() + at, nameSize);
        at += nameSize;
        if (!TakeNumber(bytes, at, end, dataSize) || end - at < qsizetype(dataSize))
            return files.clear(), false;
        start = at;
        files.append({suffix, count == 1 ? QByteArray() : bytes.mid(at, dataSize)});
        at += dataSize;
    }
    if (at != end)
        return files.clear(), false;
    if (count == 1) {
        // Most entries hold one picture: it keeps the buffer it was read into (cutting off
        // the front and the end of a buffer nobody shares copies nothing).
        bytes.remove(0, start);
        bytes.truncate(end - start);
        files.first().second = std::move(bytes);
    }
    return true;
}

void TRenderCache::Store(const QString &key, const TFiles &files)
{
    if (!Enabled() || files.isEmpty())
        return;
    qsizetype size = 4 + 4 + kChecksumSize;
    for (const auto &[suffix, data] : files)
        size += 8 + suffix.size() * 3 + data.size();
    QByteArray bytes;
    bytes.reserve(size); // one allocation, not one for every file appended
    bytes.append(kMagic, 4);
    PutNumber(bytes, quint32(files.size()));
    for (const auto &[suffix, data] : files) {
        const QByteArray name = suffix.toUtf8();
        PutNumber(bytes, quint32(name.size()));
        bytes += name;
        PutNumber(bytes, quint32(data.size()));
        bytes += data;
    }
    bytes += QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
    bool trim = false;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_trimmed) {
            if (!QDir().mkpath(m_folder))
                return;
            // The pictures show what the user's projects hold, as the private work folder does.
            QFile::setPermissions(
                m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        m_storedSinceTrim += bytes.size();
        // Once in a run, and again whenever an eighth of the limit was added.
        trim = !m_trimmed || m_storedSinceTrim > m_limit / 8;
    }
    // No sync: a lost entry is drawn again. A new entry is written in place: one cut short
    // (a crash, another run reading it meanwhile) fails its checksum and is drawn again.
    if (!WriteFileAtomic(EntryPath(key), bytes, wmFresh))
        return;
    if (trim)
        Trim();
}

void TRenderCache::Trim()
{
    QMutexLocker lock(&m_mutex);
    m_trimmed = true;
    m_storedSinceTrim = 0;
    if (!Enabled())
        return;
    // Oldest use first.
    const QFileInfoList entries = QDir(m_folder).entryInfoList(
        {QStringLiteral("*.qrc")}, QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed);
    qint64 total = 0;
    for (const QFileInfo &entry : entries)
        total += entry.size();
    for (const QFileInfo &entry : entries) {
        if (total <= m_limit)
            break;
        if (QFile::remove(entry.absoluteFilePath()))
            total -= entry.size();
    }
}
