#pragma once

// The one way the program makes a path it writes and the one way it writes a file.
//
// Project files are other people's files: every name read from one (page names, `filename`,
// file attributes, subfolder names) reaches the disk only through ConfinedPath or
// ConfinedSubFolder, which reduce it to one clean path component inside a folder the program
// or the user chose. Files are written by TAtomicFile: a temporary file beside the target,
// every write and the final flush checked, then renamed over the target, so that a full disk
// never leaves an empty or cut file and a symbolic link planted at the target is replaced,
// never followed.

#include "gwErrors.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <memory>

// A write that would leave its folder (or go through a linked subfolder) was refused.
class EPathRefused : public EQuillError
{
public:
    using EQuillError::EQuillError;
};

// folder + "/" + name reduced to one clean component (CleanFileName). Throws EPathRefused when
// the result does not lie directly inside folder after resolving.
QString ConfinedPath(const QString &folder, const QString &name);
// The subfolder `name` (one clean component) of folder, made when missing, with a trailing
// "/". Throws EPathRefused when it exists as a symbolic link or as something other than a
// folder, EQuillError when it cannot be made.
QString ConfinedSubFolder(const QString &folder, const QString &name);

// Whether the two paths name the same file (same device and inode; links followed). False
// when either does not exist.
bool SameFile(const QString &a, const QString &b);

enum TWriteMode {
    wmDurable, // a file the user keeps: synced to disk before it replaces the old one
    wmScratch, // work folder and regenerated output: no sync, still checked and atomic
    // Output a run makes again as a whole (an exported site): a name that is not taken yet is
    // created in place, exclusively and never through a link, and removed again when a write
    // fails; a file already there is replaced as wmScratch replaces it.
    wmFresh,
};

// One file written atomically: open(), any number of writes, commit(). Nothing is visible at
// the path until commit() succeeds; an error at any step (including a short write or a failed
// flush on a full disk) makes commit() fail and removes the temporary file (wmFresh: a name
// that was free is written directly and removed again on failure). A file replaced
// keeps its permissions unless others are given. Destroying it uncommitted cancels.
class TAtomicFile
{
public:
    explicit TAtomicFile(const QString &path, TWriteMode mode = wmDurable);
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile &) = delete;
    TAtomicFile &operator=(const TAtomicFile &) = delete;

    // permissions: those of the new file; by default those of the file replaced, else
    // read-write for everyone the umask allows.
    bool open(QFileDevice::Permissions permissions = {});
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // A device for writers that stream (XML); every write through it is checked as well.
    QIODevice &device();
    bool commit();
    void cancel();
    bool failed() const { return !m_error.isEmpty(); }
    // The first error, with the reason the system gave.
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }
    // Whether open() created the file itself in place (wmFresh, the name was free).
    bool createdInPlace() const { return m_inPlace; }

private:
    void fail(const QString &what, int error);

    QString m_path;
    TWriteMode m_mode;
    QString m_temp;
    int m_fd = -1;
    bool m_inPlace = false;
    QString m_error;
    std::unique_ptr<QIODevice> m_device;
};

// The whole file in one call. False with the reason in *error when it failed; the old file
// is then untouched.
bool WriteFileAtomic(const QString &path, const QByteArray &bytes, TWriteMode mode = wmDurable,
                     QString *error = nullptr, QFileDevice::Permissions permissions = {});
// Copies source over target through TAtomicFile. A target that is the source itself (another
// spelling, a link) is left as it is and counts as copied. False with the reason otherwise.
// permissions: those of the new file, as for TAtomicFile::open.
bool CopyFileAtomic(const QString &source, const QString &target, TWriteMode mode = wmDurable,
                    QString *error = nullptr, QFileDevice::Permissions permissions = {});
// Whether name is one the atomic writer gives its temporary files (".~" + five base-32
// characters + ".tmp").
bool IsAtomicTempName(const QString &name);
