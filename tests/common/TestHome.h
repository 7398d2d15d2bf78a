// A private user folder and work folder for one test run.
#pragma once

#include "gwFolders.h"

#include <QDir>
#include <QTemporaryDir>

// Points the program's folders into `dir`; returns the work folder.
inline QString PrepareTestHome(const QTemporaryDir &dir)
{
    qputenv("QUILLMARK_HOME", QDir(dir.path()).filePath("home").toUtf8());
    ResetFolders();
    SetupFolders();
    return MakeWorkFolder();
}
