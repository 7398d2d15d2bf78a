#include "cwLocalPublish.h"

#include "gwCommonFunc.h"
#include "gwErrors.h"
#include "gwMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool CopyFileReplacing(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(buffer.data(), buffer.size());
        if (read < 0) {
            out.cancelWriting();
            return false;
        }
        if (read == 0)
            break;
        if (out.write(buffer.constData(), read) != read) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

namespace {

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString withoutTrailingSeparator(QString name)
{
    if (name.endsWith(QLatin1Char('\\')) || name.endsWith(QLatin1Char('/')))
        name.chop(1);
    return name;
}

void copyInto(const QString &source, const QString &folder, const QString &name)
{
    if (!QFileInfo::exists(source))
        return;
    if (!IsCleanFileName(name))
        return; // a name that would leave the folder is never written
    if (!CopyFileReplacing(source, folder + name))
        throw EQuillError(QStringLiteral("Cannot copy %1 to %2").arg(source, folder + name));
}

void makeFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw EQuillError(QStringLiteral("Cannot create the folder %1").arg(folder));
}

} // namespace

bool TLocalPublish::run()
{
    QuillAssert(Source != nullptr, "Publish source is NULL.");
    if (!QFileInfo(Folder).isDir()) {
        const int answer
            = AskMessageBox(QStringLiteral("The following directory does not exist:\r\n%1"
                                           "\r\n\r\nWould you like to create it now?")
                                .arg(Folder),
                            {TMessageService::Yes, TMessageService::No}, TMessageService::Question);
        if (answer != TMessageService::Yes)
            return false;
        makeFolder(Folder);
    }
    const QString folder = withSlash(Folder);
    const QString siteName = QFileInfo(SiteFileName).fileName();
    const QString backupPath
        = folder + (siteName.isEmpty() ? QStringLiteral("untitled.wss") : siteName);
    const QString resourceDir = withoutTrailingSeparator(ResourceDir);
    const QString downloadDir = withoutTrailingSeparator(DownloadDir);

    TWrittenPages written = Source->writePages(folder, AllPages, resourceDir, downloadDir);
    UnmadePictures = written.unmade;
    if (EnableIEAcFix && written.activeContent && QFileInfo::exists(ActiveContentScript))
        copyInto(ActiveContentScript, folder, QStringLiteral("ac_activex.js"));

    if (AllFiles && !written.files.isEmpty()) {
        const QString resources
            = resourceDir.isEmpty() ? folder : folder + resourceDir + QLatin1Char('/');
        const QString downloads
            = downloadDir.isEmpty() ? folder : folder + downloadDir + QLatin1Char('/');
        for (const TPublishFile &file : std::as_const(written.files)) {
            QString target = resources;
            if (file.destination == 1 || file.destination == 4)
                target = downloads;
            else if (file.destination == 2)
                target = folder;
            if (!QFileInfo(target).isDir())
                makeFolder(target);
            copyInto(file.source, target, file.target);
        }
    }
    written.files.clear();
    if (Backup)
        Source->saveBackup(backupPath, resourceDir, true, {});
    return true;
}
