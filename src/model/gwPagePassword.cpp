/*
 * Hashes page passwords into the salted "sha256$salt$hash" form and converts a page's stored clear
 * password to it. IsHashedPassword keeps values already in that form from being hashed again.
 */
#include "gwPagePassword.h"

#include "dwWebPage.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>

bool IsHashedPassword(const QString &value)
{
    // Accepts only lower-case hexadecimal: 32 digits of salt and 64 of hash.
    static const QRegularExpression form(QStringLiteral("^sha256\\$[0-9a-f]{32}\\$[0-9a-f]{64}$"));
    return form.match(value).hasMatch();
}

QString HashPagePassword(const QString &password)
{
    quint32 salt[4];
    QRandomGenerator::system()->fillRange(salt);
    const QByteArray saltText = QByteArray(reinterpret_cast<const char *>(salt), sizeof salt).toHex();
    // The hex salt text, not the raw salt bytes, is hashed ahead of the password. Each call draws
    // a new salt, so the same password hashes differently each time.
    const QByteArray hash = QCryptographicHash::hash(QByteArray(saltText + password.toUtf8()),
                                                     QCryptographicHash::Sha256)
                                .toHex();
    return QLatin1String("sha256$") + QString::fromLatin1(saltText) + QLatin1Char('$')
           + QString::fromLatin1(hash);
}

QString HashedPagePassword(const QString &stored)
{
    if (IsHashedPassword(stored))
        return stored;
    return HashPagePassword(stored);
}

void HashStoredPagePassword(TXMLWebPage &page)
{
    const QString stored = page.GetAttr("protectpassword");
    if (!stored.isEmpty() && !IsHashedPassword(stored))
        page.SetAttr("protectpassword", HashPagePassword(stored));
}
