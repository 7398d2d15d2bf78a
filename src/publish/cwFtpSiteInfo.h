#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One FTP server account of the Publish dialog's profile list.
struct TFTPSiteInfo
{
    QString ProfileName;
    QString Host;
    int Port = 21;
    QString RemoteFolder;
    QString UserName;
    QString Password; // in memory only; kept in the password store
    bool Passive = false;
    bool Tls = false; // explicit FTPS, certificate checked
    // The password could not be read from the store (no keyring): the run asks for it.
    bool PasswordUnknown = false;

    bool operator==(const TFTPSiteInfo &other) const = default;
};

// The profiles of Publish.dat in file order, with their passwords in the password store.
// Publish.dat never receives a password: a clear one found in an older file is moved to the
// store and blanked; while no keyring answers it stays in the file as it was (and the user is
// told once), never dropped. The file is written atomically, mode 0600, only when its content
// changes, and never after a load that failed (so an unreadable file is not overwritten).
class TPublishProfiles
{
public:
    // Reads `path` (a missing file is an empty list). False when the file exists but cannot be
    // read; the list is then empty and save() refuses to write.
    bool load(const QString &path);
    // Writes the list to the path of the last load; false when that is refused or fails.
    bool save();

    QList<TFTPSiteInfo> sites;
    bool loadFailed() const { return m_loadFailed; }

    // "New Server", else "New Server1", "New Server2" ...: the first name no profile has.
    QString proposeName() const;
    // The message refusing `site` as it would stand at position `index` (-1 for a new one),
    // or an empty string when it is acceptable.
    QString validate(const TFTPSiteInfo &site, int index) const;
    int indexOf(const QString &profileName) const;

    static QString passwordKey(const QString &profileName);
    // The text of Publish.dat for these sites.
    QString fileText() const;
    // The sites of a Publish.dat text; passwords found in it are returned as typed.
    static QList<TFTPSiteInfo> parse(const QString &text);

private:
    void storePasswords();
    QString m_path;
    QString m_savedText; // what the file holds now
    QStringList m_storedNames; // profiles whose password the store holds
    QList<TFTPSiteInfo> m_storedSites; // passwords as last stored
    // Clear passwords of an older file that no keyring took yet (lower-case profile name ->
    // password): their Password= lines are written back as they were.
    QHash<QString, QString> m_clearKept;
    bool m_loadFailed = false;
};
