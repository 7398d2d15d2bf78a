/*
 * Builds the paths the program writes and writes files so that a failure never leaves a partial
 * file under the target name. ConfinedPath joins a folder and a cleaned name and refuses any
 * result that is not directly inside that folder. ConfinedSubFolder adds a refusal of links and
 * creates the folder when needed. TAtomicFile opens a temporary file beside the target, or the
 * target itself for wmFresh when the name is free, keeps only the first error, and commit() then
 * renames the file or removes it. The order is open(), then write() or device(), then commit() or
 * cancel(); write and commit fail with a recorded reason when nothing is open.
 */
#include "gwSafeFiles.h"

#include "gwCommonFunc.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Converts the path with Qt's file name encoding into the bytes the POSIX calls below expect.
QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// Returns the system's message for an errno value, decoded from the local 8-bit encoding.
QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Maps Qt permission flags to POSIX mode bits. Qt has both Owner and User flags, and either one
// sets the owner bit, so ReadUser alone still gives S_IRUSR. Group and other flags map one to one;
// for example, ReadOwner|WriteOwner|ReadGroup gives 0640.
mode_t toMode(QFileDevice::Permissions p)
{
    mode_t mode = 0;
    const auto owner = [&](QFileDevice::Permission a, QFileDevice::Permission b) {
        return p.testFlag(a) || p.testFlag(b);
    };
    if (owner(QFileDevice::ReadOwner, QFileDevice::ReadUser))
        mode |= S_IRUSR;
    if (owner(QFileDevice::WriteOwner, QFileDevice::WriteUser))
        mode |= S_IWUSR;
    if (owner(QFileDevice::ExeOwner, QFileDevice::ExeUser))
        mode |= S_IXUSR;
    if (p.testFlag(QFileDevice::ReadGroup))
        mode |= S_IRGRP;
    if (p.testFlag(QFileDevice::WriteGroup))
        mode |= S_IWGRP;
    if (p.testFlag(QFileDevice::ExeGroup))
        mode |= S_IXGRP;
    if (p.testFlag(QFileDevice::ReadOther))
        mode |= S_IROTH;
    if (p.testFlag(QFileDevice::WriteOther))
        mode |= S_IWOTH;
    if (p.testFlag(QFileDevice::ExeOther))
        mode |= S_IXOTH;
    return mode;
}

// The device a streaming writer sees; it passes every write on and keeps the first failure.
class TCheckedDevice : public QIODevice
{
public:
    // The device is opened unbuffered, so each write goes straight to writeData and a failure
    // shows at once rather than at a later flush.
    explicit TCheckedDevice(TAtomicFile &file)
        : m_file(file)
    {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // Returns the whole size or -1. TAtomicFile::write loops over short writes, so a partial count
    // never reaches the streaming writer, and the error stays recorded in the file for commit().
    qint64 writeData(const char *data, qint64 size) override
    {
        return m_file.write(data, size) ? size : -1;
    }

private:
    TAtomicFile &m_file;
};

} // namespace

QString ConfinedPath(const QString &folder, const QString &name)
{
    // An empty folder would otherwise resolve against the current folder, so it is refused
    // instead.
    if (folder.isEmpty())
        throw EPathRefused(QStringLiteral("No folder to write \"%1\" into").arg(name));
    // An absolute folder (every caller's) is taken as it is, without asking for the current one.
    const QString root = IncludeTrailingBackslash(QDir::cleanPath(
        QDir::isAbsolutePath(folder) ? folder : QDir::current().absoluteFilePath(folder)));
    // The cleaned name is appended to root. The test below requires that the result's folder part
    // is exactly root, that PathInsideFolder agrees, and that something was appended at all, so an
    // empty cleaned name is also refused.
    const QString path = root + CleanFileName(name);
    // One clean component can only stay inside; the check is what every caller relies on,
    // so it is made here rather than trusted.
    if (ExtractFilePath(path) != root || !PathInsideFolder(root, path) || path == root)
        throw EPathRefused(
            QStringLiteral("Refused to write \"%1\" outside the folder %2").arg(name, root));
    return path;
}

QString ConfinedSubFolder(const QString &folder, const QString &name)
{
    const QString path = ConfinedPath(folder, name);
    const QByteArray native = nativePath(path);
    struct stat st;
    // lstat reports a link itself rather than its target, so a link at the name is refused instead
    // of being followed.
    if (::lstat(native.constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            throw EPathRefused(
                QStringLiteral("The folder %1 is a symbolic link; nothing is written through it")
                    .arg(path));
        if (!S_ISDIR(st.st_mode))
            throw EPathRefused(QStringLiteral("%1 is not a folder").arg(path));
    } else if (::mkdir(native.constData(), 0777) != 0) {
        // errno is saved first because the lstat below may change it. EEXIST means something
        // appeared between the lstat and mkdir; that case is accepted only when the new entry is a
        // real folder.
        const int error = errno;
        if (error != EEXIST || ::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            throw EQuillError(
                QStringLiteral("Cannot create the folder %1: %2").arg(path, systemReason(error)));
    }
    // The trailing '/' lets callers append a file name directly.
    return path + u'/';
}

bool SameFile(const QString &a, const QString &b)
{
    struct stat sa, sb;
    // stat follows links, so a link and its target count as the same file. An empty path, or one
    // stat cannot read, gives false.
    if (a.isEmpty() || b.isEmpty() || ::stat(nativePath(a).constData(), &sa) != 0
        || ::stat(nativePath(b).constData(), &sb) != 0)
        return false;
    // Only device and inode together identify a file: equal inode numbers on two devices are
    // different files.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// ---- TAtomicFile -----------------------------------------------------------------------------

TAtomicFile::TAtomicFile(const QString &path, TWriteMode mode)
    : m_path(path)
    , m_mode(mode)
{
}

TAtomicFile::~TAtomicFile()
{
    // Destroying an uncommitted file closes it and removes the temporary file or the file created
    // in place.
    cancel();
}

void TAtomicFile::fail(const QString &what, int error)
{
    // Only the first error is kept, so a later failure caused by it cannot replace the reason
    // shown.
    if (m_error.isEmpty())
        m_error = QStringLiteral("%1 %2: %3").arg(what, m_path, systemReason(error));
}

bool TAtomicFile::open(QFileDevice::Permissions permissions)
{
    // A second open() first discards whatever a previous one left behind.
    cancel();
    m_error.clear();
    // A path ending in '/' names a folder, not a file.
    if (m_path.isEmpty() || m_path.endsWith(u'/')) {
        m_error = QStringLiteral("Cannot write a file without a name");
        return false;
    }
    m_inPlace = false;
    const QString folder = ExtractFilePath(m_path);
    mode_t mode = 0666; // the umask applies
    bool explicitMode = false;
    struct stat st;
    // An empty Permissions value, the default, leaves mode at 0666 unless an existing file's mode
    // is taken below.
    if (permissions) {
        mode = toMode(permissions);
        explicitMode = true;
    }
    if (m_mode == wmFresh) {
        // A free name is taken in one call; O_EXCL also refuses a link planted at it.
        const int fd = ::open(nativePath(m_path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // Success means the name was free and now belongs to this object; m_inPlace makes commit()
        // and cancel() unlink it on failure.
        if (fd >= 0) {
            m_fd = fd;
            m_inPlace = true;
            // open() applies the umask to mode, so fchmod is needed to make explicit permissions
            // exact. If fchmod fails, cancel() removes the file just created.
            if (explicitMode && ::fchmod(fd, mode) != 0) {
                fail(QStringLiteral("Cannot set the permissions of"), errno);
                cancel();
                return false;
            }
            return true;
        }
        // EEXIST falls through to the temporary-file path, so an existing file is replaced as in
        // wmScratch.
        if (errno != EEXIST) {
            fail(QStringLiteral("Cannot create"), errno);
            return false;
        }
    }
    // Without explicit permissions, a regular file already at the path lends its mode, including
    // setuid, setgid and sticky bits through 07777, so replacing it keeps them. A link or a
    // missing file leaves 0666 less the umask.
    if (!explicitMode && ::lstat(nativePath(m_path).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
        explicitMode = true;
    }
    // Up to 100 random names are tried; EEXIST on one means a clash, so another name is drawn.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The temporary file lies in the target's folder, or in the current folder for a bare
        // name, so the rename in commit() stays within one file system. The mask keeps 25 bits of
        // the random value.
        const QString temp = (folder.isEmpty() ? QStringLiteral("./") : folder)
            + QStringLiteral(".~") + NameCode(QRandomGenerator::global()->generate() & 0x1FFFFFF)
            + QStringLiteral(".tmp");
        // With explicit permissions the file starts as owner read-write only and is widened by
        // fchmod just after; without them, the umask-reduced mode is used as it is.
        const int fd = ::open(nativePath(temp).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              explicitMode ? (mode & 0600) | S_IRUSR | S_IWUSR : mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            fail(QStringLiteral("Cannot create"), errno);
            return false;
        }
        m_fd = fd;
        m_temp = temp;
        if (explicitMode && ::fchmod(fd, mode) != 0) {
            fail(QStringLiteral("Cannot set the permissions of"), errno);
            cancel();
            return false;
        }
        return true;
    }
    // When all 100 names were taken, the failure is reported as EEXIST.
    fail(QStringLiteral("Cannot create"), EEXIST);
    return false;
}

bool TAtomicFile::write(const char *data, qint64 size)
{
    if (m_fd < 0) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("Cannot write %1: the file is not open").arg(m_path);
        return false;
    }
    // Once any step has failed, later writes do nothing, so the first reason survives to commit().
    if (!m_error.isEmpty())
        return false;
    // write() may store fewer bytes than asked, so the loop advances by what was written and
    // retries on EINTR. For example, 10 bytes with 4 written leaves 6 for the next call.
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(QStringLiteral("Cannot write"), errno);
            return false;
        }
        // A zero count makes no progress, so it is reported as a full disk instead of looping
        // forever.
        if (written == 0) {
            fail(QStringLiteral("Cannot write"), ENOSPC);
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

QIODevice &TAtomicFile::device()
{
    // The device is created on first use and owned by this object, which it writes through.
    if (!m_device)
        m_device = std::make_unique<TCheckedDevice>(*this);
    return *m_device;
}

bool TAtomicFile::commit()
{
    if (m_fd < 0) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("Cannot write %1: the file is not open").arg(m_path);
        return false;
    }
    // Only wmDurable syncs the data, and the sync is skipped after an error because the file will
    // be removed anyway.
    if (m_error.isEmpty() && m_mode == wmDurable && ::fsync(m_fd) != 0)
        fail(QStringLiteral("Cannot write"), errno);
    // m_fd is cleared before close(), so cancel() never closes the descriptor a second time,
    // whatever close() returns.
    const int fd = m_fd;
    m_fd = -1;
    // close() can still report a write error, so its result counts like that of a write.
    if (::close(fd) != 0)
        fail(QStringLiteral("Cannot write"), errno);
    if (m_inPlace) {
        // Nothing half written stays under the name.
        if (!m_error.isEmpty())
            ::unlink(nativePath(m_path).constData());
        m_inPlace = false;
        return m_error.isEmpty();
    }
    // A failed temporary file is removed, and the target stays as it was.
    if (!m_error.isEmpty()) {
        ::unlink(nativePath(m_temp).constData());
        m_temp.clear();
        return false;
    }
    // rename() replaces a link at the target itself, never the file it points to.
    if (::rename(nativePath(m_temp).constData(), nativePath(m_path).constData()) != 0) {
        fail(QStringLiteral("Cannot replace"), errno);
        ::unlink(nativePath(m_temp).constData());
        m_temp.clear();
        return false;
    }
    m_temp.clear();
    if (m_mode == wmDurable) {
        // The new name must survive a crash as well; a folder that cannot be synced is no error.
        const QString folder = ExtractFilePath(m_path);
        const int dir
            = ::open(nativePath(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                     O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return true;
}

// Each step checks its own state, so calling cancel() again, or after commit(), does nothing.
void TAtomicFile::cancel()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        if (m_inPlace)
            ::unlink(nativePath(m_path).constData());
    }
    m_inPlace = false;
    if (!m_temp.isEmpty()) {
        ::unlink(nativePath(m_temp).constData());
        m_temp.clear();
    }
}

bool WriteFileAtomic(const QString &path, const QByteArray &bytes, TWriteMode mode, QString *error,
                     QFileDevice::Permissions permissions)
{
    TAtomicFile file(path, mode);
    // && stops at the first failing step; errorString() then holds that step's reason, and the
    // destructor cancels the file.
    const bool ok = file.open(permissions) && file.write(bytes) && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

bool IsAtomicTempName(const QString &name)
{
    // The pattern is anchored at both ends, so it matches a bare file name only, never a path.
    static const QRegularExpression temp(QStringLiteral("^\\.~[0-9A-V]{5}\\.tmp$"));
    return temp.match(name).hasMatch();
}

bool CopyFileAtomic(const QString &source, const QString &target, TWriteMode mode, QString *error,
                    QFileDevice::Permissions permissions)
{
    const auto failWith = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    // Copying a file onto itself would first empty it. A target created fresh cannot be the
    // source: the question is asked only of one that was there.
    if (mode != wmFresh && SameFile(source, target))
        return true;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return failWith(QStringLiteral("Cannot read %1: %2").arg(source, in.errorString()));
    TAtomicFile out(target, mode);
    if (!out.open(permissions))
        return failWith(out.errorString());
    // For wmFresh, an existing target was not checked before open(). Once open() has fallen back
    // to a temporary file, the target exists and may be the source, so the check is made here; the
    // destructor then removes the unused temporary file.
    if (mode == wmFresh && !out.createdInPlace() && SameFile(source, target))
        return true;
    // The copy reads 1 MiB (1 << 20 bytes) at a time. The buffer is left uninitialised because
    // only bytes just read are ever written out.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(buffer.data(), buffer.size());
        if (read < 0)
            return failWith(QStringLiteral("Cannot read %1: %2").arg(source, in.errorString()));
        if (read == 0)
            break;
        // On any early return, out's destructor cancels and removes the temporary file, so the
        // target is untouched.
        if (!out.write(buffer.constData(), read))
            return failWith(out.errorString());
    }
    if (!out.commit())
        return failWith(out.errorString());
    return true;
}
