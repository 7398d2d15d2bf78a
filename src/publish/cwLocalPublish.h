#pragma once

#include "cwPublishSource.h"

#include <QString>

// Publishing into a folder on this machine: the pages are written straight into the folder and
// the files they need are copied beside them by destination code; nothing already in the
// folder is deleted. Failures throw EQuillError with the message to show.
class TLocalPublish
{
public:
    QString Folder;
    bool AllPages = true;
    bool AllFiles = true;
    bool Backup = true;
    QString ResourceDir;
    QString DownloadDir;
    QString SiteFileName;
    QString ActiveContentScript; // the component folder's ac_activex.js
    bool EnableIEAcFix = true;
    TPublishSource *Source = nullptr;
    // After run(): pictures the written pages refer to that could not be made.
    QStringList UnmadePictures;

    // False when the folder is missing and the user declines to create it.
    bool run();
};

// Copies `source` over `target` through a temporary file, so a failed copy leaves the old
// target intact. False when the copy failed.
bool CopyFileReplacing(const QString &source, const QString &target);
