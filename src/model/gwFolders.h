#pragma once

// The program's folders. Every accessor returns a path ending in "/".
//
// Data folder (read-only program data: Component/, Resource/, Templates/, ascii.txt):
// $QUILLMARK_DATA, else <program>/../share/quillmark, else the source tree's data/.
// User folder (Config.Dat, the recent lists, Preview/, Navbar/, Import/, MyTemplates/):
// $QUILLMARK_HOME, else the per-user data location + "Quillmark V2/".
// Temporary root: QuillWork/ in the per-user cache location, private to the user (0700).
// Work folder: temporary root + "doc" + five characters, made by the editing window and
// deleted with its contents at exit.

#include <QString>
#include <QStringList>

QString DataFolder(); // also the program folder of ascii.txt
QString ComponentFolder(); // DataFolder() + "Component/"
QString ResourceFolder(); // DataFolder() + "Resource/"
QString TemplatesFolder(); // DataFolder() + "Templates/"

QString UserFolder();
QString PreviewFolder(); // UserFolder() + "Preview/"
QString NavbarFolder(); // UserFolder() + "Navbar/"
QString ImportFolder(); // UserFolder() + "Import/"
QString MyTemplatesFolder(); // UserFolder() + "MyTemplates/"
QString ConfigFilePath(); // UserFolder() + "Config.Dat"
QString RecentFilePath(); // UserFolder() + "RecentFile.Dat"
QString RecentUrlPath(); // UserFolder() + "RecentUrl.Dat"

QString TempRoot();
// The run's work folder; empty until MakeWorkFolder() made it.
QString WorkFolder();
// The editing view's grid tile: in the work folder once it exists, else in the user folder
// (the data folder is never written).
QString GridTilePath();

// Creates the temporary root (private to the user) and the user folder with Preview/,
// Navbar/, Import/ and MyTemplates/, with missing parents, and removes the work folders of
// runs that ended without removing theirs (RemoveStaleWorkFolders). Throws EQuillError naming
// the folder that cannot be made, or a temporary root that is not a private folder of the user.
void SetupFolders();
// Creates a fresh, private work folder "doc?????" in the temporary root and returns it. The
// run owns it through a lock on the file ".owner" inside, held until DeleteWorkFolder or the
// end of the process.
QString MakeWorkFolder();
// Removes the work folders in the temporary root whose owning process is gone (killed or
// crashed runs); folders of living runs, and folders without an owner file, stay. Returns
// how many were removed.
int RemoveStaleWorkFolders();
// Deletes the work folder with all its contents; WorkFolder() is empty afterwards.
void DeleteWorkFolder();

// Held by a run that writes a site into a folder (an export, a folder publication) while it
// writes there: a locked owner file for that folder, kept in the user folder's Locks/. A run
// that finds no other run holding it removes the temporary files of the atomic writer
// (IsAtomicTempName) that killed runs left directly in `folders` (the destination and its
// subfolders; links and missing folders are passed over).
class TOutputFolderLock
{
public:
    TOutputFolderLock(const QString &destination, const QStringList &folders);
    ~TOutputFolderLock();
    TOutputFolderLock(const TOutputFolderLock &) = delete;
    TOutputFolderLock &operator=(const TOutputFolderLock &) = delete;
    // How many leftover temporary files were removed.
    int removed() const { return m_removed; }

private:
    int m_fd = -1;
    int m_removed = 0;
};

// Sets XDG_RUNTIME_DIR to a private folder of the user (0700) when the environment has none.
// Called by the programs before their application object exists.
void EnsureRuntimeFolder();

// The folders are read from the environment once; tests that change QUILLMARK_HOME or
// QUILLMARK_DATA call this to read them again (the work folder is forgotten, not deleted).
void ResetFolders();
