#include "gwFolders.h"

#include "gwCommonFunc.h"
#include "gwErrors.h"
#include "gwSafeFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
struct TFolders
{
    QString data;
    QString user;
    QString tempRoot;
    QString work;
};

// The file in a work folder that says a run owns it: the run holds a lock on it for as long as
// it lives, and the system drops the lock when the process ends however it ends. A folder
// whose owner file can be locked belongs to a run that is gone.
const char kOwnerFile[] = ".owner";

// The lock of the run's own work folder; -1 when it has none. Forgetting the folders
// (ResetFolders) keeps it: the folder is still this process's.
int g_ownerLock = -1;

void releaseOwnerLock()
{
    if (g_ownerLock >= 0)
        ::close(g_ownerLock);
    g_ownerLock = -1;
}

// Creates the owner file in folder and locks it for this run. The descriptor is closed on
// exec, so a browser started from the run does not keep the folder alive.
bool claimFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder + QLatin1String(kOwnerFile));
    const int fd
        = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::write(fd, pid.constData(), size_t(pid.size())) < 0) {
        // The lock is what counts; the number is for people looking at the folder.
    }
    releaseOwnerLock();
    g_ownerLock = fd;
    return true;
}

// True when folder's owner file exists and no living process holds its lock.
bool ownerGone(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder + QLatin1String(kOwnerFile));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false; // no owner file: a run just making it, or one we cannot judge
    const bool gone = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return gone;
}

TFolders &folders()
{
    static TFolders f;
    return f;
}

QString envFolder(const char *name)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty()
        ? QString()
        : IncludeTrailingBackslash(QDir::cleanPath(QDir::current().absoluteFilePath(value)));
}

// Makes path a folder that only the user can enter: created 0700 when missing; an existing
// one must be a real folder (not a link) owned by the user, and loses group and other access.
void makePrivateFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(ExcludeTrailingBackslash(path));
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        // Parents may be missing; make them with the usual rights, then the folder itself.
        QDir().mkpath(ExtractFilePath(ExcludeTrailingBackslash(path)));
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            throw EQuillError(QStringLiteral("Cannot create folder \"%1\". %2")
                                  .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    struct stat st;
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        throw EQuillError(
            QStringLiteral("The temporary folder \"%1\" is not a private folder of this user.")
                .arg(path));
    if ((st.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        throw EQuillError(
            QStringLiteral("The temporary folder \"%1\" is not a private folder of this user.")
                .arg(path));
}

void forceFolder(const QString &path)
{
    if (!ForceDirectories(path))
        throw EQuillError(QStringLiteral("Cannot create folder \"%1\".").arg(path));
}
} // namespace

QString DataFolder()
{
    TFolders &f = folders();
    if (f.data.isEmpty()) {
        f.data = envFolder("QUILLMARK_DATA");
        if (f.data.isEmpty() && QCoreApplication::instance()) {
            const QString installed
                = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quillmark");
            if (DirectoryExists(installed))
                f.data = IncludeTrailingBackslash(QDir::cleanPath(installed));
        }
        if (f.data.isEmpty())
            f.data = IncludeTrailingBackslash(QStringLiteral(QUILL_SOURCE_DATA_DIR));
    }
    return f.data;
}

QString ComponentFolder()
{
    return DataFolder() + QStringLiteral("Component/");
}

QString ResourceFolder()
{
    return DataFolder() + QStringLiteral("Resource/");
}

QString TemplatesFolder()
{
    return DataFolder() + QStringLiteral("Templates/");
}

QString UserFolder()
{
    TFolders &f = folders();
    if (f.user.isEmpty()) {
        f.user = envFolder("QUILLMARK_HOME");
        if (f.user.isEmpty())
            f.user = IncludeTrailingBackslash(
                         QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                + QStringLiteral("Quillmark V2/");
    }
    return f.user;
}

QString PreviewFolder()
{
    return UserFolder() + QStringLiteral("Preview/");
}

QString NavbarFolder()
{
    return UserFolder() + QStringLiteral("Navbar/");
}

QString ImportFolder()
{
    return UserFolder() + QStringLiteral("Import/");
}

QString MyTemplatesFolder()
{
    return UserFolder() + QStringLiteral("MyTemplates/");
}

QString ConfigFilePath()
{
    return UserFolder() + QStringLiteral("Config.Dat");
}

QString RecentFilePath()
{
    return UserFolder() + QStringLiteral("RecentFile.Dat");
}

QString RecentUrlPath()
{
    return UserFolder() + QStringLiteral("RecentUrl.Dat");
}

QString TempRoot()
{
    TFolders &f = folders();
    if (f.tempRoot.isEmpty())
        f.tempRoot = IncludeTrailingBackslash(
                         QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
            + QStringLiteral("QuillWork/");
    return f.tempRoot;
}

QString WorkFolder()
{
    return folders().work;
}

QString GridTilePath()
{
    const QString work = WorkFolder();
    return (work.isEmpty() ? UserFolder() : work) + QStringLiteral("qrxbg.gif");
}

int RemoveStaleWorkFolders()
{
    const QString root = TempRoot();
    static const QRegularExpression workName(QStringLiteral("^doc[0-9A-V]{5}$"));
    int removed = 0;
    const QStringList names
        = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &name : names) {
        if (!workName.match(name).hasMatch())
            continue;
        const QString folder = root + name + QLatin1Char('/');
        if (folder == folders().work)
            continue;
        struct stat st;
        if (::lstat(QFile::encodeName(root + name).constData(), &st) != 0 || !S_ISDIR(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        if (ownerGone(folder)) {
            DeleteFolderTree(folder);
            ++removed;
        }
    }
    return removed;
}

void SetupFolders()
{
    makePrivateFolder(TempRoot());
    RemoveStaleWorkFolders();
    forceFolder(UserFolder());
    forceFolder(PreviewFolder());
    forceFolder(NavbarFolder());
    forceFolder(ImportFolder());
    forceFolder(MyTemplatesFolder());
}

QString MakeWorkFolder()
{
    makePrivateFolder(TempRoot());
    // mkdir fails when the name was taken meanwhile, so the folder made is ours alone.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = GenerateName(TempRoot(), QStringLiteral("doc"), QString());
        if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0) {
            const QString folder = IncludeTrailingBackslash(path);
            if (!claimFolder(folder)) {
                const QString reason = QString::fromLocal8Bit(std::strerror(errno));
                DeleteFolderTree(folder);
                throw EQuillError(
                    QStringLiteral("Cannot create folder \"%1\". %2").arg(folder, reason));
            }
            folders().work = folder;
            return folders().work;
        }
        if (errno != EEXIST)
            throw EQuillError(QStringLiteral("Cannot create folder \"%1\". %2")
                                  .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    throw EQuillError(QStringLiteral("GenerateName Error!"));
}

void DeleteWorkFolder()
{
    TFolders &f = folders();
    if (!f.work.isEmpty())
        DeleteFolderTree(f.work);
    f.work.clear();
    releaseOwnerLock();
}

void ResetFolders()
{
    folders() = TFolders();
}

void EnsureRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    // Root shells, containers and ssh sessions often have no runtime folder; Qt then warns on
    // every start. Use a private one of our own: ours, not a link, mode 0700.
    const QByteArray path = QFile::encodeName(QDir::tempPath())
        + QByteArrayLiteral("/quillmark-runtime-") + QByteArray::number(uint(getuid()));
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return;
    struct stat st
    {
    };
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return; // someone else's: leave the variable unset and let Qt say so
    if ((st.st_mode & 0777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        return;
    qputenv("XDG_RUNTIME_DIR", path);
}

TOutputFolderLock::TOutputFolderLock(const QString &destination, const QStringList &folders)
{
    const QFileInfo info(destination);
    const QString canonical = info.canonicalFilePath();
    const QByteArray key = QCryptographicHash::hash(
                               (canonical.isEmpty() ? info.absoluteFilePath() : canonical).toUtf8(),
                               QCryptographicHash::Sha256)
                               .toHex();
    const QString locks = UserFolder() + QStringLiteral("Locks/");
    if (!ForceDirectories(locks))
        return; // no lock: nothing is removed either
    const QByteArray path
        = QFile::encodeName(locks + QString::fromLatin1(key.left(32)) + QStringLiteral(".lock"));
    m_fd = ::open(path.constData(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        return;
    // Runs writing there hold the lock shared; one that gets it alone may tidy up.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        for (const QString &folder : folders) {
            struct stat st;
            const QByteArray native = QFile::encodeName(folder);
            if (folder.isEmpty() || ::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
                continue;
            const int dir
                = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            DIR *entries = dir < 0 ? nullptr : ::fdopendir(dir);
            if (!entries) {
                if (dir >= 0)
                    ::close(dir);
                continue;
            }
            while (const dirent *entry = ::readdir(entries)) {
                if (!IsAtomicTempName(QFile::decodeName(entry->d_name)))
                    continue;
                struct stat file;
                if (::fstatat(dir, entry->d_name, &file, AT_SYMLINK_NOFOLLOW) == 0
                    && S_ISREG(file.st_mode) && file.st_uid == ::geteuid()
                    && ::unlinkat(dir, entry->d_name, 0) == 0)
                    ++m_removed;
            }
            ::closedir(entries);
        }
    }
    ::flock(m_fd, LOCK_SH);
}

TOutputFolderLock::~TOutputFolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
