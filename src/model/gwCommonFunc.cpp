/*
 * Shared helpers for the rest of the program: free file names, file-name cleaning and path
 * splitting, Base64 conversion, folder walking and removal, colour text, picture queries and
 * reading texts from the component folder. Most functions are independent and keep no state.
 * GenerateName checks candidates with lstat and claims them through HeldFiles::Reserve, so a name
 * given out stays taken while an export holds its pictures in memory. TickName keeps one
 * process-wide counter so its values only grow. Errors show up in three ways: some functions throw
 * EQuillError, FileSizeOf and GetImageSize show a message box, and the rest return false or an
 * empty value.
 */
#include "gwCommonFunc.h"

#include "gwBase64.h"
#include "gwErrors.h"
#include "gwHeldFiles.h"
#include "gwMessages.h"
#include "gwServices.h"

#include <cstdlib>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <array>
#include <atomic>

#include <sys/stat.h>

// ---- Names ---------------------------------------------------------------------------------

namespace {
// Five base-32 digits give 32^5 = 33554432 codes, which is the modulus GenerateName steps through.
constexpr std::uint32_t kNameCodeCount = 0x2000000; // 32^5

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

// Length of a drive prefix "X:" at the start of path (2), else 0.
int drivePrefixLength(const QString &path)
{
    // Only an ASCII letter followed by ":" counts as a drive prefix, so "C:x" gives 2 while "1:x"
    // or a non-ASCII letter gives 0.
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128 ? 2
                                                                                                : 0;
}

// Index just after the last separator of the path's folder part.
int fileNameStart(const QString &path)
{
    // Both "/" and "\" count as separators. When neither is present the name starts after a drive
    // prefix, so "C:x.txt" gives 2 and "x.txt" gives 0.
    for (int i = path.size() - 1; i >= 0; --i)
        if (isSeparator(path[i]))
            return i + 1;
    return drivePrefixLength(path);
}
} // namespace

QString NameCode(std::uint32_t value)
{
    // Base-32 digits are filled from the rightmost position, five bits at a time, so 33 gives
    // "00011". Bits above the low 25 are dropped.
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    QString code(5, u'0');
    for (int i = 4; i >= 0; --i) {
        code[i] = QLatin1Char(digits[value & 31]);
        value >>= 5;
    }
    return code;
}

QString GenerateName(const QString &folder, const QString &prefix, const QString &suffix)
{
    const QString base = IncludeTrailingBackslash(folder) + prefix;
    // The search begins at a random code and steps up by one with wraparound. The first candidate
    // is start + 1 and the last is start itself, so every code is tried once before the throw.
    const std::uint32_t start = QRandomGenerator::global()->bounded(kNameCodeCount);
    std::uint32_t r = start;
    for (;;) {
        r = (r + 1) % kNameCodeCount;
        const QString candidate = base + NameCode(r) + suffix;
        // Free when nothing is there, not even a link (one question to the file system). While
        // an export holds its pictures in memory, a name given out is taken even before (or
        // without) a file under it.
        struct stat st;
        // A name is free only when lstat finds nothing (a dangling link also counts as taken) and
        // HeldFiles also agrees to reserve it. Otherwise the next code is tried.
        if (::lstat(QFile::encodeName(candidate).constData(), &st) != 0
            && HeldFiles::Reserve(candidate))
            return candidate;
        if (r == start)
            throw EQuillError(QStringLiteral("GenerateName Error!"));
    }
}

QString TickName(const QString &prefix, const QString &suffix)
{
    // Shared by all callers so that values increase strictly across threads: when the clock has
    // not passed the last value, value becomes last + 1. For example, with last = 1000 and now =
    // 1000 the result is 1001.
    static std::atomic<qint64> last {0};
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    qint64 previous = last.load();
    qint64 value;
    do {
        value = now > previous ? now : previous + 1;
    } while (!last.compare_exchange_weak(previous, value));
    return prefix + QString::number(value) + suffix;
}

QString NextNumberedName(const QString &name)
{
    // The first dot splits the name, so everything after it counts as the extension: "a.b.c"
    // becomes base "a" and ext ".b.c".
    const qsizetype dot = name.indexOf(u'.');
    QString base = dot < 0 ? name : name.left(dot);
    const QString ext = dot < 0 ? QString() : name.mid(dot);
    qsizetype digitsStart = base.size();
    // Walks back over the trailing decimal digits of the base, so "image09" gives digitsStart = 5
    // and number "09".
    while (digitsStart > 0 && base[digitsStart - 1] >= u'0' && base[digitsStart - 1] <= u'9')
        --digitsStart;
    // Decimal increment on the text itself, so that any number of digits works.
    QString number = base.mid(digitsStart);
    base.truncate(digitsStart);
    if (number.isEmpty())
        number = QStringLiteral("0");
    qsizetype i = number.size() - 1;
    // Trailing nines become zeros and carry left. "9" becomes "0" with i = -1, and then "1" is put
    // in front, giving "10".
    while (i >= 0 && number[i] == u'9')
        number[i--] = u'0';
    if (i < 0)
        number.prepend(u'1');
    else
        number[i] = QChar(number[i].unicode() + 1);
    // Leading zeros are stripped after the increment, so "09" becomes "10" but "007" becomes "8",
    // and "image007" turns into "image8".
    while (number.size() > 1 && number[0] == u'0')
        number.remove(0, 1);
    return base + number + ext;
}

bool IsValidFileName(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (QStringView(u"\"*/:<>?\\|").contains(c))
            return false;
    return true;
}

bool IsCleanFileName(const QString &text)
{
    return !text.isEmpty() && CleanFileName(text) == text;
}

QString DecodeText(const QByteArray &bytes)
{
    // Stateless decoding means hasError reflects only these bytes. Any invalid UTF-8 sends the
    // whole text to the 8-bit fallback.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder western("windows-1252", QStringDecoder::Flag::Stateless);
        // When the platform has no windows-1252 codec, Latin-1 is used instead; it maps each byte
        // to one character.
        if (!western.isValid())
            return QString::fromLatin1(bytes);
        return western.decode(bytes);
    }
    // A byte order mark is removed only on the UTF-8 path; the 8-bit decoders never produce one.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QString CleanFileName(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        if (c.unicode() < 32 || c.unicode() == 127 || QStringView(u"\\/:*?\"<>|").contains(c))
            c = u'_';
    if (result.isEmpty() || result == u"." || result == u"..")
        result = QString(qMax<qsizetype>(result.size(), 1), u'_');
    // A path cut down to one name ("../x" to ".._x") must not become a hidden file, which many
    // web servers refuse to serve; a name that was clean keeps its dot.
    if (result != text)
        for (qsizetype i = 0; i < result.size() && result[i] == u'.'; ++i)
            result[i] = u'_';
    // (A UTF-8 character takes at most three bytes per UTF-16 unit.)
    if (result.size() * 3 > kMaxFileNameBytes && result.toUtf8().size() > kMaxFileNameBytes) {
        // Too long for the file system: shorten the name before its extension, at a whole
        // character, so that the kind of file stays recognisable.
        const qsizetype dot = result.lastIndexOf(u'.');
        // An extension is kept only if its dot is not the first character and it is at most 16
        // units long, dot included. Otherwise the whole name is shortened.
        QString ext = dot > 0 && result.size() - dot <= 16 ? result.mid(dot) : QString();
        QString base = result.left(result.size() - ext.size());
        const qsizetype room = kMaxFileNameBytes - ext.toUtf8().size();
        while (!base.isEmpty() && base.toUtf8().size() > room) {
            base.chop(1);
            // After a low surrogate is chopped, a high surrogate left at the end is chopped too,
            // so a character outside the basic plane is never split.
            if (!base.isEmpty() && base.back().isHighSurrogate())
                base.chop(1);
        }
        result = base + ext;
    }
    return result;
}

// path made absolute against the current folder; an absolute one as it is, without asking the
// system for the current folder (thousands of times in one export).
static QString AbsoluteOf(const QString &path)
{
    return QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
}

bool PathInsideFolder(const QString &folder, const QString &path)
{
    // Both paths are made absolute and cleaned, so "." and ".." parts are resolved in the text
    // before comparing.
    const QString root = QDir::cleanPath(AbsoluteOf(folder));
    const QString target = QDir::cleanPath(AbsoluteOf(path));
    if (target == root)
        return true;
    // The prefix ends with "/" so that "/a/bc" is not accepted as inside "/a/b". A root like "/"
    // already ends in "/" and is used as it is.
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    return target.startsWith(prefix);
}

// ---- Files and folders -----------------------------------------------------------------------

qint64 FileSizeOf(const QString &path)
{
    QFile file(path);
    // The file is opened only to learn its size; QFile closes it when it goes out of scope.
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessageBox(QStringLiteral("Fatal Error: Cannot open ") + path
                       + QStringLiteral(" (binary)"));
        return 0;
    }
    return file.size();
}

QString BytesToBase64Text(const QByteArray &bytes)
{
    const QByteArray encoded = bytes.toBase64();
    const qsizetype n = encoded.size();
    // A break goes before each line after the first: 76 characters need none, 77 to 152 need one,
    // and 153 need two. That gives the exact size to allocate.
    const qsizetype breaks = n == 0 ? 0 : (n - 1) / 76;
    QString out(n + 2 * breaks, Qt::Uninitialized);
    // The buffer is filled in place. Each ASCII byte of the encoding is widened to one UTF-16
    // unit, and the CR LF pairs are written between lines.
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    const char *src = encoded.constData();
    for (qsizetype pos = 0; pos < n; pos += 76) {
        if (pos > 0) {
            *dst++ = u'\r';
            *dst++ = u'\n';
        }
        const qsizetype len = qMin<qsizetype>(76, n - pos);
        for (qsizetype k = 0; k < len; ++k)
            dst[k] = char16_t(uchar(src[pos + k]));
        dst += len;
    }
    return out;
}

QByteArray Base64ToBytes(QByteArrayView text)
{
    // Each character's six bits, or -1 outside the alphabet. Whole groups of four are decoded
    // at once; a character outside the alphabet is stepped over one at a time (projects hold
    // their pictures in lines of 76), with the same result as QByteArray::fromBase64.
    static const std::array<qint8, 256> sixBits = [] {
        std::array<qint8, 256> table;
        table.fill(-1);
        const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i)
            table[uchar(alphabet[i])] = qint8(i);
        return table;
    }();
    const auto *in = reinterpret_cast<const uchar *>(text.data());
    const qsizetype size = text.size();
    // Room for three bytes per full group of four input bytes, plus three. Characters outside the
    // alphabet only lower the count, so the output always fits before the final truncate.
    QByteArray out(size / 4 * 3 + 3, Qt::Uninitialized);
    char *o = out.data();
    quint32 bits = 0;
    int held = 0; // bits in `bits` not yet written
    qsizetype i = 0;
    while (i < size) {
        // The fast path runs only on a group boundary (held == 0). It stops at the first group
        // that contains a character outside the alphabet, and the byte-wise path below takes over
        // from that group.
        if (held == 0) {
            for (; i + 4 <= size; i += 4) {
                const int a = sixBits[in[i]], b = sixBits[in[i + 1]], c = sixBits[in[i + 2]],
                          d = sixBits[in[i + 3]];
                if ((a | b | c | d) < 0)
                    break;
                const quint32 group
                    = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6 | quint32(d);
                o[0] = char(group >> 16);
                o[1] = char(group >> 8);
                o[2] = char(group);
                o += 3;
            }
            if (i >= size)
                break;
        }
        // One character at a time: skipped characters such as "=", CR or LF do not move the bit
        // alignment. After four valid characters held is 0 again and the fast path resumes.
        const int d = sixBits[in[i++]];
        if (d < 0)
            continue;
        bits = bits << 6 | quint32(d);
        held += 6;
        if (held >= 8) {
            held -= 8;
            *o++ = char(bits >> held);
            bits &= (1u << held) - 1;
        }
    }
    // Shrinks the buffer to the bytes actually written.
    out.truncate(o - out.constData());
    return out;
}

QByteArray Base64TextToBytes(const QString &text)
{
    // Characters beyond Latin-1 become "?", which the decoder skips as it skips line breaks.
    return Base64ToBytes(text.toLatin1());
}

QString FileToBase64Text(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EQuillError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    return BytesToBase64Text(file.readAll());
}

void Base64TextToFile(const QString &text, const QString &path, TWriteMode mode)
{
    QString reason;
    // The reason text from WriteFileAtomic goes into the exception message.
    if (!WriteFileAtomic(path, Base64TextToBytes(text), mode, &reason))
        throw EQuillError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
}

bool FileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool DirectoryExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool PathExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool ForceDirectories(const QString &path)
{
    if (path.isEmpty())
        return false;
    // mkpath also succeeds when the path already exists. The extra check makes sure a folder, not
    // a file, is what ends up there.
    return QDir().mkpath(path) && DirectoryExists(path);
}

QString IncludeTrailingBackslash(const QString &path)
{
    // An empty path gives "/".
    if (!path.isEmpty() && isSeparator(path.back()))
        return path;
    return path + u'/';
}

QString ExcludeTrailingBackslash(const QString &path)
{
    if (path.isEmpty() || !isSeparator(path.back()))
        return path;
    if (path.size() == 1)
        return path; // "/"
    if (path.size() == 3 && drivePrefixLength(path) == 2)
        return path; // "C:\"
    return path.left(path.size() - 1);
}

QString ExtractFileName(const QString &path)
{
    return path.mid(fileNameStart(path));
}

QString ExtractFilePath(const QString &path)
{
    return path.left(fileNameStart(path));
}

QString ExtractFileExt(const QString &path)
{
    const QString name = ExtractFileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

QString FileNameWithoutExt(const QString &path)
{
    const QString name = ExtractFileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.left(dot);
}

QString ChangeFileExt(const QString &path, const QString &ext)
{
    const int start = fileNameStart(path);
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot counts only if it lies in the file-name part, so "dir.v/file" with ".txt" becomes
    // "dir.v/file.txt" and not "dir.txt".
    return (dot >= start ? path.left(dot) : path) + ext;
}

QStringList ListSubfolders(const QString &folder, bool fullPaths)
{
    const QDir dir(folder);
    // Hidden folders are included; the list is sorted by name.
    QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    if (fullPaths)
        for (QString &name : names)
            name = IncludeTrailingBackslash(folder) + name;
    return names;
}

QStringList FindFiles(const QString &folder, const QString &mask, bool recursive)
{
    QStringList result;
    const QDir dir(folder);
    const QString base = ExcludeTrailingBackslash(folder) + u'/';
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (name.endsWith(mask, Qt::CaseInsensitive))
            result.append(base + name);
    if (recursive)
        for (const QString &sub : dir.entryList(
                 QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name))
            result += FindFiles(base + sub, mask, true);
    return result;
}

void DeleteFolderTree(const QString &path)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        // The trailing separator is dropped so the path names the link itself rather than the
        // folder it leads to.
        QFile::remove(ExcludeTrailingBackslash(path)); // the link, never what it points to
        return;
    }
    QDir(path).removeRecursively();
}

// ---- Colours -----------------------------------------------------------------------------

QString ColorToHtml(TColor colour)
{
    if (colour == kNoColor)
        return QString();
    const auto hex
        = [](unsigned v) { return QStringLiteral("%1").arg(v & 0xff, 2, 16, QChar(u'0')); };
    // Bytes are printed low byte first, so 0x00336699 (red 0x99) becomes "#996633".
    return u'#' + hex(colour) + hex(colour >> 8) + hex(colour >> 16);
}

TColor HtmlToColor(const QString &text)
{
    if (text.size() <= 6 || text == u"transparent")
        return kNoColor;
    const QString lower = text.toLower();
    // Reads two hex digits at offsets 1, 3 and 5, after the "#". Digits that fail to parse give 0
    // for that channel.
    const auto part = [&](int from) { return lower.mid(from, 2).toUInt(nullptr, 16) & 0xff; };
    return RGBColor(int(part(1)), int(part(3)), int(part(5)));
}

// ---- Pictures ------------------------------------------------------------------------------

bool GetImageSize(const QString &path, int &width, int &height)
{
    TPictureServices *pictures = PictureServices();
    if (pictures && pictures->ImageSize(path, width, height))
        return true;
    width = 50;
    height = 50;
    ShowMessageBox(QStringLiteral("Invalid image file type or with wrong extension."));
    return false;
}

bool MakeGridTile(int size, TColor colour)
{
    TPictureServices *pictures = PictureServices();
    if (!pictures || size <= 0)
        return false;
    try {
        // A failure to write the tile comes back as EQuillError and turns into false. Success is
        // judged by the tile file existing afterwards.
        pictures->MakeGridTile(size, colour, GridTilePath());
    } catch (const EQuillError &) {
        return false;
    }
    return FileExists(GridTilePath());
}

// ---- Texts of the component folder ---------------------------------------------------------

QString ComponentFileText(const QString &relativePath)
{
    const QString path = ComponentFolder() + relativePath;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EQuillError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    return QString::fromUtf8(file.readAll());
}

QString DefaultCssText()
{
    return ComponentFileText(QStringLiteral("default.css"));
}

QString BgSoundScript()
{
    // Kept for the whole run once read.
    static QString text;
    static bool loaded = false;
    // loaded is set only after a successful read. If ComponentFileText throws, the next call tries
    // the file again.
    if (!loaded) {
        text = ComponentFileText(QStringLiteral("JavaScripts/bgsound.js"));
        loaded = true;
    }
    return text;
}

QString SlideShowScript()
{
    return ComponentFileText(QStringLiteral("JavaScripts/slideshow.js"));
}

QString IFrameScript(bool firstPart)
{
    // The file is read again on every call; only BgSoundScript keeps its text.
    const QString text = ComponentFileText(QStringLiteral("JavaScripts/iframe.js"));
    const qsizetype split = text.indexOf(QStringLiteral("==="));
    if (split < 0)
        return firstPart ? text : QString();
    // The "===" marker itself belongs to neither part. When the marker is missing, the whole text
    // is the first part and the second part is empty.
    return firstPart ? text.left(split) : text.mid(split + 3);
}

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The product is formed in 64 bits, so two ints cannot overflow before the division.
    const long long p = static_cast<long long>(a) * b;
    const long long ap = std::llabs(p), ac = std::llabs(static_cast<long long>(c));
    // Rounds |p| / |c| to nearest with halves up: for a = 7, b = 1, c = 2, q = (14 + 2) / 4 = 4.
    // The sign is then set from the signs of p and c, so -7 * 1 / 2 gives -4.
    const long long q = (2 * ap + ac) / (2 * ac);
    return int(((p < 0) != (c < 0)) ? -q : q);
}
