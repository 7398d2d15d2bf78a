/*
 * Builds and keeps the record of what each destination received. DigestFile hashes a local file
 * and, for text, counts its line ends to work out the other sizes a server may store. load and
 * save move that record to and from a compact JSON object whose "files" member maps relative paths
 * to entries. ManifestPathFor, FtpDestination and FolderDestination give each destination a string
 * whose hash names its manifest file in the user folder.
 */
#include "cwPublishManifest.h"

#include "cwFtpSiteInfo.h"
#include "gwFolders.h"

#include "gwCommonFunc.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

TManifestEntry DigestFile(const QString &path, bool text)
{
    TManifestEntry entry;
    QFile file(path);
    // A file that cannot be opened gives the default entry: size -1 and an empty sha256.
    if (!file.open(QIODevice::ReadOnly))
        return entry;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 crlf = 0, bareLf = 0;
    char last = 0;
    QByteArray chunk;
    // Reads 64 KiB at a time until read returns nothing; `last` survives across chunks, so a CR
    // ending one chunk still pairs with the LF that opens the next.
    while (!(chunk = file.read(1 << 16)).isEmpty()) {
        hash.addData(chunk);
        if (text) {
            for (char c : std::as_const(chunk)) {
                if (c == '\n')
                    ++(last == '\r' ? crlf : bareLf);
                last = c;
            }
        }
    }
    entry.size = file.size();
    entry.sha256 = hash.result().toHex();
    entry.sizes = {entry.size};
    if (text) {
        // Servers store text with their own line ends: CR LF taken to LF, or LF to CR LF.
        for (qint64 size : {entry.size - crlf, entry.size + bareLf}) {
            if (!entry.sizes.contains(size))
                entry.sizes.append(size);
        }
    }
    return entry;
}

bool TPublishManifest::load(const QString &path)
{
    Path = path;
    Existed = false;
    Files.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    // Unreadable or invalid JSON parses to an empty object and lands here, leaving Existed false
    // and Files empty.
    if (!root.value(QStringLiteral("files")).isObject())
        return false;
    const QJsonObject files = root.value(QStringLiteral("files")).toObject();
    for (auto it = files.begin(); it != files.end(); ++it) {
        // Keys become remote paths to delete and folders to list: only relative paths of clean
        // names, as the run writes them, are taken.
        const QStringList parts = it.key().split(QLatin1Char('/'));
        // A key is dropped if any part between slashes fails IsCleanFileName.
        if (!std::all_of(parts.begin(), parts.end(), IsCleanFileName))
            continue;
        const QJsonObject item = it.value().toObject();
        TManifestEntry entry;
        // A missing or non-numeric size reads as -1, so the entry is dropped at the check below.
        entry.size = qint64(item.value(QStringLiteral("size")).toDouble(-1));
        entry.sha256 = item.value(QStringLiteral("sha256")).toString().toLatin1();
        for (const QJsonValue &size : item.value(QStringLiteral("sizes")).toArray())
            entry.sizes.append(qint64(size.toDouble()));
        entry.backup = item.value(QStringLiteral("backup")).toBool();
        // Keeps the rule that sizes contains size, because save omits "sizes" when size is its
        // only member.
        if (!entry.sizes.contains(entry.size))
            entry.sizes.prepend(entry.size);
        if (entry.size >= 0 && !entry.sha256.isEmpty())
            Files.insert(it.key(), entry);
    }
    // Set even when "files" is an empty object or every entry was skipped.
    Existed = true;
    return true;
}

bool TPublishManifest::save(TWriteMode mode, QString *error) const
{
    QJsonObject files;
    for (auto it = Files.cbegin(); it != Files.cend(); ++it) {
        QJsonObject item {{QStringLiteral("size"), double(it->size)},
                          {QStringLiteral("sha256"), QString::fromLatin1(it->sha256)}};
        if (it->backup)
            item.insert(QStringLiteral("backup"), true);
        // A single-size list is not written; load rebuilds it from "size".
        if (it->sizes.size() > 1) {
            QJsonArray sizes;
            for (qint64 size : it->sizes)
                sizes.append(double(size));
            item.insert(QStringLiteral("sizes"), sizes);
        }
        files.insert(it.key(), item);
    }
    const QJsonObject root {{QStringLiteral("files"), files}};
    // The user folder's PublishManifests/ folder is created first, so the first save for a new
    // destination has somewhere to go.
    ForceDirectories(QFileInfo(Path).absolutePath());
    return WriteFileAtomic(Path, QJsonDocument(root).toJson(QJsonDocument::Compact), mode, error);
}

QString ManifestPathFor(const QString &destination)
{
    // The first 32 hex digits of the SHA-256 of the destination string name the file, so equal
    // destination strings share one manifest.
    const QByteArray key
        = QCryptographicHash::hash(destination.toUtf8(), QCryptographicHash::Sha256).toHex();
    return UserFolder() + QStringLiteral("PublishManifests/") + QString::fromLatin1(key.left(32))
        + QStringLiteral(".json");
}

QString FtpDestination(const TFTPSiteInfo &profile)
{
    QString host = profile.Host.trimmed().toLower();
    if (host.startsWith(QLatin1String("ftp://")))
        host = host.mid(6);
    QString folder = profile.RemoteFolder;
    while (folder.endsWith(QLatin1Char('/')) && folder.size() > 1)
        folder.chop(1);
    return QStringLiteral("ftp://%1@%2:%3/%4")
        .arg(profile.UserName, host, QString::number(profile.Port), folder);
}

QString FolderDestination(const QString &folder)
{
    const QFileInfo info(folder);
    // canonicalFilePath is empty for a folder that does not exist, so the absolute path is used
    // then.
    const QString path = info.canonicalFilePath();
    return QStringLiteral("file://") + (path.isEmpty() ? info.absoluteFilePath() : path);
}
