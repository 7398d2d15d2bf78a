/*
 * Keeps the publish profiles: load() reads the INI file into sites and fetches each password from
 * the keyring, and save() hands changed passwords to the keyring and writes the file without them.
 * Four members carry what load() found to the next save(): m_storedNames holds the lowercase names
 * the keyring has a password for, m_storedSites holds the sites as last synced, m_clearKept holds
 * the clear passwords no keyring took, and m_savedText holds the file's text. With these, only
 * changes reach the keyring and the disk.
 */
#include "cwFtpSiteInfo.h"

#include "cwPasswordStore.h"
#include "gwCommonFunc.h"
#include "gwIniFile.h"
#include "gwMessages.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Control characters would break the line structure of the file.
QString oneLine(const QString &text)
{
    // Tabs and line breaks go too, then outer spaces: "  a\tb " becomes "ab".
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            result.append(c);
    }
    return result.trimmed();
}

} // namespace

QList<TFTPSiteInfo> TPublishProfiles::parse(const QString &text)
{
    // The shared INI reader: sections in file order, names and keys without regard to case,
    // values trimmed. A section named again adds no profile; the first one's keys count.
    TIniFile ini;
    ini.FromText(text);
    QList<TFTPSiteInfo> sites;
    QStringList seen;
    for (const QString &name : ini.Sections()) {
        if (seen.contains(name.toLower()))
            continue;
        seen.append(name.toLower());
        TFTPSiteInfo site;
        site.ProfileName = name;
        site.Host = ini.ReadString(name, QStringLiteral("Host"), QString());
        // A section with no Host key uses its own name as the host.
        if (site.Host.isEmpty())
            site.Host = name;
        site.RemoteFolder = ini.ReadString(name, QStringLiteral("RemoteFolder"), QString());
        site.UserName = ini.ReadString(name, QStringLiteral("UserName"), QString());
        site.Password = ini.ReadString(name, QStringLiteral("Password"), QString());
        // Missing keys give port 21, passive off and TLS off.
        site.Port = ini.ReadInteger(name, QStringLiteral("Port"), 21);
        site.Passive = ini.ReadBool(name, QStringLiteral("Passive"), false);
        site.Tls = ini.ReadBool(name, QStringLiteral("TLS"), false);
        sites.append(site);
    }
    return sites;
}

QString TPublishProfiles::fileText() const
{
    QString text;
    for (const TFTPSiteInfo &site : sites) {
        text += QLatin1Char('[') + oneLine(site.ProfileName) + QStringLiteral("]\n");
        text += QStringLiteral("Host=") + oneLine(site.Host) + QLatin1Char('\n');
        text += QStringLiteral("RemoteFolder=") + oneLine(site.RemoteFolder) + QLatin1Char('\n');
        text += QStringLiteral("UserName=") + oneLine(site.UserName) + QLatin1Char('\n');
        // A clear password of an older file stays until a keyring takes it (never dropped).
        const auto kept = m_clearKept.constFind(site.ProfileName.toLower());
        // The clear copy is written only while the password is still the one read from the file; a
        // password changed since then is never written in clear.
        const bool keep = kept != m_clearKept.constEnd() && *kept == site.Password;
        text += QStringLiteral("Password=") + (keep ? oneLine(site.Password) : QString())
            + QLatin1Char('\n');
        text += QStringLiteral("Port=") + QString::number(site.Port) + QLatin1Char('\n');
        text += QStringLiteral("Passive=") + QLatin1String(site.Passive ? "1" : "0")
            + QLatin1Char('\n');
        if (site.Tls)
            text += QStringLiteral("TLS=1\n");
        text += QLatin1Char('\n');
    }
    return text;
}

QString TPublishProfiles::passwordKey(const QString &profileName)
{
    // Lowercase, so profiles "Home" and "HOME" share one keyring entry, just as they share one
    // profile.
    return QStringLiteral("Publish/") + profileName.toLower();
}

bool TPublishProfiles::load(const QString &path)
{
    // Every field is reset first, so a failed load leaves no profiles of an earlier file behind; a
    // missing file is a success with no profiles.
    m_path = path;
    m_loadFailed = false;
    sites.clear();
    m_storedNames.clear();
    m_storedSites.clear();
    m_savedText.clear();
    m_clearKept.clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that exists but cannot be read blocks save(), so it is never overwritten with an
        // empty list.
        m_loadFailed = true;
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_loadFailed = true;
        return false;
    }
    // Without CR the text compares equal with fileText(), which writes LF only.
    const QString text = QString::fromUtf8(bytes).remove(QLatin1Char('\r'));
    m_savedText = text;
    sites = parse(text);

    bool migrated = false;
    bool clearLeft = false;
    TPasswordStore &store = PasswordStore();
    for (TFTPSiteInfo &site : sites) {
        const QString key = passwordKey(site.ProfileName);
        if (!site.Password.isEmpty()) {
            // An older file kept the password in clear: move it to the store.
            if (store.write(key, site.Password) == TPasswordStore::Ok) {
                migrated = true;
                m_storedNames.append(site.ProfileName.toLower());
            } else {
                clearLeft = true;
                m_clearKept.insert(site.ProfileName.toLower(), site.Password);
            }
            continue;
        }
        QString password;
        switch (store.read(key, &password)) {
        case TPasswordStore::Ok:
            site.Password = password;
            m_storedNames.append(site.ProfileName.toLower());
            break;
        case TPasswordStore::NotFound:
            break;
        case TPasswordStore::Unavailable:
            // Unknown, not empty: storePasswords() then leaves the keyring entry alone instead of
            // removing it.
            site.PasswordUnknown = true;
            break;
        }
    }
    m_storedSites = sites;
    if (clearLeft) {
        // Said once a session: the user learns why the password is still in the file.
        static bool told = false;
        if (!told) {
            told = true;
            ShowMessageBox(QStringLiteral(
                "No keyring answered: FTP passwords found in Publish.dat stay there (readable "
                "only by you) until a keyring can keep them."));
        }
    }
    if (migrated) {
        // Cleared, so save() rewrites the file, now without the passwords the keyring took.
        m_savedText.clear();
        save();
    }
    return true;
}

void TPublishProfiles::storePasswords()
{
    TPasswordStore &store = PasswordStore();
    QStringList kept;
    for (const TFTPSiteInfo &site : sites) {
        const QString name = site.ProfileName.toLower();
        kept.append(name);
        bool unchanged = false;
        // A password counts as unchanged only when the same name had the same password at the last
        // sync and the keyring holds it.
        for (const TFTPSiteInfo &stored : std::as_const(m_storedSites)) {
            if (stored.ProfileName.toLower() == name && stored.Password == site.Password
                && m_storedNames.contains(name))
                unchanged = true;
        }
        if (unchanged || (site.Password.isEmpty() && site.PasswordUnknown))
            continue;
        // An emptied password removes the keyring entry; a failed write leaves the name out of
        // m_storedNames, so the next save tries again.
        const TPasswordStore::Result result = site.Password.isEmpty()
            ? store.remove(passwordKey(name))
            : store.write(passwordKey(name), site.Password);
        if (result == TPasswordStore::Ok && !site.Password.isEmpty()) {
            m_storedNames.append(name);
            m_clearKept.remove(name); // the keyring has it now: the file's copy goes
        }
    }
    // Names no longer among the profiles, whether deleted or renamed, lose their keyring entry.
    for (const QString &name : std::as_const(m_storedNames)) {
        if (!kept.contains(name))
            store.remove(passwordKey(name));
    }
    m_storedNames.removeIf([&](const QString &name) { return !kept.contains(name); });
    m_storedSites = sites;
}

bool TPublishProfiles::save()
{
    // With no path, or with a file load() could not read, nothing is written.
    if (m_loadFailed || m_path.isEmpty())
        return false;
    storePasswords();
    const QString text = fileText();
    // Unchanged text on an existing file needs no write; nor does an empty list when there is no
    // file and none was read.
    if (text == m_savedText && QFileInfo::exists(m_path))
        return true;
    if (sites.isEmpty() && m_savedText.isEmpty() && !QFileInfo::exists(m_path))
        return true;
    // The file is readable and writable by its owner only.
    if (!WriteFileAtomic(m_path, text.toUtf8(), wmDurable, nullptr,
                         QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    m_savedText = text;
    return true;
}

QString TPublishProfiles::proposeName() const
{
    QString name = QStringLiteral("New Server");
    // Numbers the name on until no profile has it, compared without regard to case.
    while (indexOf(name) >= 0)
        name = NextNumberedName(name);
    return name;
}

int TPublishProfiles::indexOf(const QString &profileName) const
{
    for (int i = 0; i < sites.size(); ++i) {
        if (sites.at(i).ProfileName.compare(profileName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Returns the first problem as a message, or an empty string; index is the profile's own place,
// which the name check skips, so an index outside the list checks against every profile.
QString TPublishProfiles::validate(const TFTPSiteInfo &site, int index) const
{
    if (site.ProfileName.isEmpty())
        return QStringLiteral("The profile name should not be empty.\r\n");
    if (site.Host.isEmpty())
        return QStringLiteral("The host name should not be empty.\r\n");
    for (int i = 0; i < sites.size(); ++i) {
        if (i != index
            && sites.at(i).ProfileName.compare(site.ProfileName, Qt::CaseInsensitive) == 0)
            return QStringLiteral("The profile name you specified is already in use. \r\nPlease "
                                  "try a different profile name!\r\n");
    }
    return {};
}
