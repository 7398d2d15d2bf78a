#pragma once

#include <QString>

// The page password is kept as "sha256$<salt>$<hash>": 16 random bytes of salt in hexadecimal
// and the SHA-256 of salt text + password (UTF-8) in lower-case hexadecimal. protect.js
// computes the same hash in the browser. A page never carries the password in clear.
bool IsHashedPassword(const QString &value);
QString HashPagePassword(const QString &password);
// The stored value in hashed form: a clear password (older projects, or none at all) is
// hashed, a hashed one stays as it is.
QString HashedPagePassword(const QString &stored);
// Replaces a page's clear `protectpassword` by its hashed form; an empty one stays empty.
// Saving calls it for every page so that a project file never keeps the password in clear.
class TXMLWebPage;
void HashStoredPagePassword(TXMLWebPage &page);
