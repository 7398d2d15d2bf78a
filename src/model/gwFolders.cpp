#include "gwFolders.h"

#include "gwCommonFunc.h"
#include "gwErrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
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

void SetupFolders()
{
    makePrivateFolder(TempRoot());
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
            folders().work = IncludeTrailingBackslash(path);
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
