#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

// Where FTP passwords are kept: the desktop keyring (Secret Service through QtKeychain), or an
// in-memory store for tests and for machines where no keyring answers. Passwords never go to a
// file of ours and never into a log.
class TPasswordStore
{
public:
    enum Result { Ok, NotFound, Unavailable };
    virtual ~TPasswordStore() = default;
    virtual Result read(const QString &key, QString *password) = 0;
    virtual Result write(const QString &key, const QString &password) = 0;
    virtual Result remove(const QString &key) = 0;
    // Fetches the passwords of keys ahead of the reads that will want them, so that those
    // reads answer at once. A store that answers at once anyway does nothing.
    virtual void prefetch(const QStringList &keys) { (void)keys; }
};

// The desktop keyring. Calls wait for the keyring's answer (processing events meanwhile) for a
// few seconds at most; once it has not answered, it is taken as unavailable for the session.
// A job the wait gave up on runs on and frees itself when it ends: a keyring job is never
// destroyed while it may still run. Answers are kept for the session, so that a prefetch
// before a window opens spares the window any wait.
class TKeychainPasswordStore : public TPasswordStore
{
public:
    explicit TKeychainPasswordStore(int waitMs = 5000);
    Result read(const QString &key, QString *password) override;
    Result write(const QString &key, const QString &password) override;
    Result remove(const QString &key) override;
    void prefetch(const QStringList &keys) override;

private:
    struct Answer
    {
        Result result = Unavailable;
        QString password;
    };
    int m_waitMs;
    bool m_unavailable = false;
    QHash<QString, Answer> m_answers;
};

class TMemoryPasswordStore : public TPasswordStore
{
public:
    Result read(const QString &key, QString *password) override;
    Result write(const QString &key, const QString &password) override;
    Result remove(const QString &key) override;
    bool available = true; // tests switch it off to play a machine without a keyring
    QHash<QString, QString> entries;
};

// The store in use: the keyring until another is installed. Installing returns the previous one.
TPasswordStore &PasswordStore();
std::unique_ptr<TPasswordStore> SetPasswordStore(std::unique_ptr<TPasswordStore> store);
