#pragma once

// Pictures a whole-site export keeps in memory instead of writing them into the work folder.
//
// An export run only to write a site (the command line's export) has no use for the work
// folder's copy of a drawn picture: it would be written, read back, copied to the output and
// deleted at exit. While a THeldFilesScope is open, SaveGif, the render cache and the previews
// restored from stored data (RefreshElementPreviews) hand their bytes here under the
// work-folder path the pages refer to, and the export's file list
// (CollectExportFiles, CopyExportFile) reads them from here: one write per picture, straight
// into the output. The pages' attributes then name paths that do not exist on disk, so the
// scope is only for runs that end with the export; every other run gets real files.

#include <QByteArray>
#include <QString>

namespace HeldFiles {

// Whether pictures are held now (a scope is open).
bool Active();
// Keeps bytes under path when a scope is open; false (nothing kept) otherwise.
bool Hold(const QString &path, const QByteArray &bytes);
// The bytes held under path; false when none are.
bool Get(const QString &path, QByteArray &bytes);
bool Has(const QString &path);
// Takes path for a file to come (GenerateName): false when it is held or taken already; true,
// and nothing kept, when no scope is open.
bool Reserve(const QString &path);
// Holds bytes under path when a scope is open; else writes them there (a work-folder file,
// thrown away at exit: checked and atomic, not synced). Throws EQuillError when writing fails.
void HoldOrWrite(const QString &path, const QByteArray &bytes);

} // namespace HeldFiles

// Holds pictures while it lives; what it held is forgotten when it ends. Not nested.
class THeldFilesScope
{
public:
    THeldFilesScope();
    ~THeldFilesScope();
    THeldFilesScope(const THeldFilesScope &) = delete;
    THeldFilesScope &operator=(const THeldFilesScope &) = delete;
};
