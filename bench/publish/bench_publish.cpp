// Uploads an exported site folder with the publish run and reports files per second, MB/s,
// transfers slower than 0.5 s and peak memory. The folder's top-level files are the root files,
// "images/" the resources and "files/" the downloads, as an export writes them.
//
//   bench-publish FOLDER HOST PORT USER PASSWORD REMOTEFOLDER

#include "cwCurlFtpClient.h"
#include "cwPublishEngine.h"
#include "gwFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <sys/resource.h>

namespace {

// The files of an exported folder, handed to the run as if the pages had just been written.
class FolderSource : public TPublishSource
{
public:
    // Only keeps the folder path; nothing is read until writePages is called.
    explicit FolderSource(const QString &folder)
        : m_folder(folder)
    {
    }
    // Ignores all four arguments and lists the folder as it stands on disk, sorted by name. Each
    // call reads the folder again, so files added between calls are picked up.
    TWrittenPages writePages(const QString &, bool, const QString &, const QString &) override
    {
        TWrittenPages written;
        const QDir root(m_folder);
        for (const QFileInfo &file : root.entryInfoList(QDir::Files, QDir::Name)) {
            // Any suffix starting with "htm" (htm, html) counts as a page; every other top-level
            // file goes to the files list with code 2.
            if (file.suffix().startsWith(QLatin1String("htm")))
                written.pages.append({file.filePath(), file.fileName()});
            else
                written.files.append({file.filePath(), file.fileName(), 2});
        }
        // The subfolder names must match the ones passed to setResourceDir and setDownloadDir in
        // main. Their files get codes 0 and 1. A missing subfolder gives an empty list and adds
        // nothing.
        const QList<QPair<QString, int>> folders {{QStringLiteral("images"), 0},
                                                  {QStringLiteral("files"), 1}};
        for (const auto &[name, code] : folders) {
            for (const QFileInfo &file :
                 QDir(root.filePath(name)).entryInfoList(QDir::Files, QDir::Name))
                written.files.append({file.filePath(), file.fileName(), code});
        }
        return written;
    }
    // Backup is switched off in main; returning an empty list means no backup files are offered.
    QList<TPublishFile> saveBackup(const QString &, const QString &, bool,
                                   const QList<TPublishFile> &) override
    {
        return {};
    }

private:
    QString m_folder;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name plus six arguments gives seven entries.
    if (args.size() != 7) {
        QTextStream(stderr) << "usage: bench-publish FOLDER HOST PORT USER PASSWORD REMOTEFOLDER\n";
        return 64;
    }
    FolderSource source(args.at(1));
    TCurlFtpClient client;
    TPublishEngine run(&client);
    TFTPSiteInfo profile;
    profile.Host = args.at(2);
    profile.Port = args.at(3).toInt();
    profile.UserName = args.at(4);
    profile.Password = args.at(5);
    // The mode is fixed to passive, so no FTP option reaches the command line.
    profile.Passive = true;
    profile.RemoteFolder = args.at(6);
    run.setProfile(profile);
    run.Backup = false;
    run.setResourceDir(QStringLiteral("images"));
    run.setDownloadDir(QStringLiteral("files"));
    run.WorkFolder = QDir::tempPath();
    run.Source = &source;
    // Text extensions are loaded from the data folder's ascii.txt, as the editor program does.
    run.TextExtensions.load(DataFolder() + QStringLiteral("ascii.txt"));

    qint64 bytes = 0;
    int files = 0;
    int slow = 0;
    qint64 slowest = 0;
    QElapsedTimer total;
    QElapsedTimer perFile; // from one finished transfer to the next
    // Counts only finished puts without an error; every other request done by the client is
    // ignored.
    QObject::connect(&client, &TFtpClient::requestDone, [&](int request, int error) {
        if (request != ftpPutAsync || error != 0)
            return;
        // restart() returns the time since the previous successful put, or since the run started
        // for the first one.
        const qint64 ms = perFile.restart();
        // The first interval also holds everything the run does before its first upload, so it is
        // kept out of the slow count and the slowest figure.
        if (files > 0) {
            slowest = std::max(slowest, ms);
            if (ms > 500)
                ++slow;
        }
        ++files;
        // Adds run.fileMax once for each finished upload, and the MB totals come from this sum.
        bytes += run.fileMax;
    });
    bool completed = false;
    // The only way out of app.exec(). ok decides both the printed word and the exit code.
    QObject::connect(&run, &TPublishEngine::ended, [&](bool ok) {
        completed = ok;
        app.quit();
    });
    total.start();
    perFile.start();
    run.start();
    app.exec();
    const double seconds = total.elapsed() / 1000.0;
    struct rusage usage
    {
    };
    // On Linux ru_maxrss is in kilobytes, so the /1024.0 below turns it into MB.
    getrusage(RUSAGE_SELF, &usage);
    QTextStream(stdout) << QStringLiteral(
                               "quillmark: %1 files, %2 MB in %3 s: %4 files/s, %5 MB/s, "
                               "%6 transfers over 0.5 s (slowest %7 ms), peak RSS %8 MB, %9\n")
                               .arg(files)
                               .arg(bytes / 1e6, 0, 'f', 1)
                               .arg(seconds, 0, 'f', 2)
                               .arg(files / seconds, 0, 'f', 0)
                               .arg(bytes / 1e6 / seconds, 0, 'f', 2)
                               .arg(slow)
                               .arg(slowest)
                               .arg(usage.ru_maxrss / 1024.0, 0, 'f', 1)
                               .arg(completed ? QStringLiteral("completed")
                                              : QStringLiteral("FAILED"));
    return completed ? 0 : 1;
}
