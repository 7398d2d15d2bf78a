#pragma once

// The objects and settings that live for one run of the program, without its windows: the
// folders, the two recent lists, the settings of Config.Dat, the text file extensions for
// uploads and the background sound script. The main window calls Start() when it is made and
// Finish() when it is destroyed; the command-line program may use it the same way.

#include "cwMruManager.h"
#include "gwConfig.h"

#include <QString>
#include <QStringList>

class TAppSession
{
public:
    TAppSession();

    // Folders (throws EQuillError when the temporary root or the user folder cannot be made),
    // recent lists, settings with the path defaults, then the text file extensions and the
    // background sound script. A missing script or extension file leaves its value empty.
    void Start();
    // Settings of Path, Editor and Publish written to Config.Dat, the recent lists saved, the
    // work folder deleted. Returns false when a file could not be written (the rest is still
    // done; the old file then stays).
    bool Finish();

    TMRUManager RecentFiles;
    TMRUManager RecentUrls;
    QStringList TextExtensions; // lower-case, each with its leading "."
    QString BgSound; // the background sound script, empty when missing
};

// The extensions of ascii.txt in the data folder: one per line with its leading ".", kept
// lower-case; an empty list when the file cannot be read.
QStringList LoadTextExtensions(const QString &fileName);
// True when path's extension (ignoring case) is in extensions.
bool IsTextExtension(const QStringList &extensions, const QString &path);
