#include "cwPasswordStore.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace {

const QString kService = QStringLiteral("Quillmark V2 FTP");
constexpr int kKeyringWaitMs = 5000;

// Runs a keychain job to its end; false when the keyring did not answer in time.
bool runJob(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false); // never a clear-text file instead of the keyring
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(kKeyringWaitMs, &loop, &QEventLoop::quit);
    job.start();
    if (!finished)
        loop.exec();
    return finished;
}

TPasswordStore::Result resultOf(bool finished, const QKeychain::Job &job)
{
    if (!finished)
        return TPasswordStore::Unavailable;
    switch (job.error()) {
    case QKeychain::NoError:
        return TPasswordStore::Ok;
    case QKeychain::EntryNotFound:
        return TPasswordStore::NotFound;
    default:
        return TPasswordStore::Unavailable;
    }
}

std::unique_ptr<TPasswordStore> &current()
{
    static std::unique_ptr<TPasswordStore> store = std::make_unique<TKeychainPasswordStore>();
    return store;
}

} // namespace

TPasswordStore::Result TKeychainPasswordStore::read(const QString &key, QString *password)
{
    if (m_unavailable)
        return Unavailable;
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(key);
    const Result result = resultOf(runJob(job), job);
    m_unavailable = result == Unavailable;
    if (result == Ok)
        *password = job.textData();
    return result;
}

TPasswordStore::Result TKeychainPasswordStore::write(const QString &key, const QString &password)
{
    if (m_unavailable)
        return Unavailable;
    QKeychain::WritePasswordJob job(kService);
    job.setKey(key);
    job.setTextData(password);
    const Result result = resultOf(runJob(job), job);
    m_unavailable = result == Unavailable;
    return result;
}

TPasswordStore::Result TKeychainPasswordStore::remove(const QString &key)
{
    if (m_unavailable)
        return Unavailable;
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(key);
    const Result result = resultOf(runJob(job), job);
    m_unavailable = result == Unavailable;
    return result;
}

TPasswordStore::Result TMemoryPasswordStore::read(const QString &key, QString *password)
{
    if (!available)
        return Unavailable;
    const auto it = entries.constFind(key);
    if (it == entries.constEnd())
        return NotFound;
    *password = *it;
    return Ok;
}

TPasswordStore::Result TMemoryPasswordStore::write(const QString &key, const QString &password)
{
    if (!available)
        return Unavailable;
    entries.insert(key, password);
    return Ok;
}

TPasswordStore::Result TMemoryPasswordStore::remove(const QString &key)
{
    if (!available)
        return Unavailable;
    return entries.remove(key) ? Ok : NotFound;
}

TPasswordStore &PasswordStore()
{
    return *current();
}

std::unique_ptr<TPasswordStore> SetPasswordStore(std::unique_ptr<TPasswordStore> store)
{
    std::swap(current(), store);
    return store;
}
