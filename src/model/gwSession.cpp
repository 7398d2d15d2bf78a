/*
 * Starts and ends one run's session. Start() sets up folders, loads the recent lists and settings,
 * then the extension list and sound script; Finish() saves everything and deletes the work folder.
 */
#include "gwSession.h"

#include "gwErrors.h"

#include <QFile>

TAppSession::TAppSession()
    : RecentFiles(20)
    , RecentUrls(20)
{
}

void TAppSession::Start()
{
    SetupFolders();
    RecentFiles.LoadEntries(RecentFilePath());
    RecentUrls.LoadEntries(RecentUrlPath());
    Config();
    // Each is loaded on its own: a missing script does not cost the upload list.
    TextExtensions = LoadTextExtensions(DataFolder() + QStringLiteral("ascii.txt"));
    try {
        BgSound = BgSoundScript();
    } catch (const EQuillError &) {
        BgSound.clear();
    }
}

bool TAppSession::Finish()
{
    // Every save runs even when an earlier one failed; "&& ok" keeps any false.
    bool ok = SaveConfig();
    ok = RecentFiles.SaveEntries(RecentFilePath()) && ok;
    ok = RecentUrls.SaveEntries(RecentUrlPath()) && ok;
    DeleteWorkFolder();
    return ok;
}

QStringList LoadTextExtensions(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList extensions;
    // Blank lines and duplicates are dropped after trimming and lower-casing; for example, ".HTM",
    // ".htm" and an empty line give the single entry ".htm".
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString ext = QString::fromLatin1(line).trimmed().toLower();
        if (!ext.isEmpty() && !extensions.contains(ext))
            extensions.append(ext);
    }
    return extensions;
}

bool IsTextExtension(const QStringList &extensions, const QString &path)
{
    const QString ext = ExtractFileExt(path).toLower();
    return !ext.isEmpty() && extensions.contains(ext);
}
