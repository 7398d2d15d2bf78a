#pragma once

#include "gwSafeFiles.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

struct TFTPSiteInfo;

// What one file sent to a destination was: its size, the sizes the server may keep for it (a
// text file sent as text can change its line ends) and the SHA-256 of its bytes.
struct TManifestEntry
{
    qint64 size = -1;
    QList<qint64> sizes; // accepted remote sizes, size among them
    QByteArray sha256; // hexadecimal
    bool backup = false; // the project copy or one of its files: no orphan in a run without it
    bool operator==(const TManifestEntry &other) const = default;
    bool sizeMatches(qint64 remote) const { return sizes.contains(remote); }
};

// The entry of a local file about to be sent; `text` when it goes as text (TYPE A).
TManifestEntry DigestFile(const QString &path, bool text);

// The files a destination (an FTP profile's folder or a local folder) received from earlier
// runs, by path relative to the destination ("index.html", "images/a.gif"). Kept in the user
// folder, never on the server, so a publication carries nothing extra; written atomically.
class TPublishManifest
{
public:
    QString Path;
    bool Existed = false; // a manifest was read: earlier runs are known
    QMap<QString, TManifestEntry> Files;

    // False (and empty) when there is none or it cannot be read; a broken manifest only costs
    // a full publication.
    bool load(const QString &path);
    bool save(TWriteMode mode, QString *error = nullptr) const;
};

// The manifest file of a destination, in the user folder's PublishManifests/.
QString ManifestPathFor(const QString &destination);
// The destination an FTP profile names: server, port, account and remote folder.
QString FtpDestination(const TFTPSiteInfo &profile);
// A local folder as a destination.
QString FolderDestination(const QString &folder);
