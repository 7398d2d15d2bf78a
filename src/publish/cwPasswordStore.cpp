/*
 * Implements the password stores. The keyring store runs one QtKeychain job per call, waits for it
 * on a local event loop with a timeout, and maps how the job ended to Ok, NotFound or Unavailable.
 * Answers are cached per key, and once a call finds the keyring unavailable, every call not
 * answered from the cache returns Unavailable. The memory store keeps entries in a hash. A
 * process-wide slot, filled with a keyring store on first use, holds the store that
 * PasswordStore() returns and SetPasswordStore() swaps.
 */
#include "cwPasswordStore.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>
#include <vector>

namespace {

const QString kService = QStringLiteral("Quillmark V2 FTP");

// What a keyring job answered. Shared with the job's completion handler, which may run after
// the wait for it gave up.
struct TJobState
{
    // Set only by the completion handler. The shared pointer keeps the state alive for a job that
    // ends after its caller returned.
    bool finished = false;
    QKeychain::Error error = QKeychain::NoError;
    QString text;
};

struct TRunningJob
{
    QKeychain::Job *job;
    std::shared_ptr<TJobState> state;
};

// Starts job; it frees itself once it has ended, whenever that is.
TRunningJob startJob(QKeychain::Job *job)
{
    auto state = std::make_shared<TJobState>();
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // never a clear-text file instead of the keyring
    // The job is the handler's context, so the connection goes away with the job. state is
    // captured by value, which shares ownership.
    QObject::connect(job, &QKeychain::Job::finished, job, [state](QKeychain::Job *done) {
        state->finished = true;
        state->error = done->error();
        // Only read jobs carry text.
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(done))
            state->text = read->textData();
    });
    job->start();
    return {job, state};
}

// Waits for the jobs to end, waitMs at most, processing events but not the user's input
// meanwhile. True when all ended. Jobs still running are left to run: they free themselves.
bool waitFor(const std::vector<TRunningJob> &jobs, int waitMs)
{
    const auto allEnded = [&jobs] {
        for (const TRunningJob &j : jobs)
            if (!j.state->finished)
                return false;
        return true;
    };
    // Returns at once when every job has ended, without connecting to a job that may already be
    // deleting itself.
    if (allEnded())
        return true;
    QEventLoop loop;
    for (const TRunningJob &j : jobs) {
        if (!j.state->finished) // an ended job may already be on its way out
            QObject::connect(j.job, &QKeychain::Job::finished, &loop, [&] {
                if (allEnded())
                    loop.quit();
            });
    }
    // Ends the wait after waitMs (5000 by default) even if jobs are still running.
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return allEnded();
}

TPasswordStore::Result resultOf(const TJobState &state)
{
    // A job still running when the wait ends counts as unavailable.
    if (!state.finished)
        return TPasswordStore::Unavailable;
    switch (state.error) {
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
    // Created on first call.
    static std::unique_ptr<TPasswordStore> store = std::make_unique<TKeychainPasswordStore>();
    return store;
}

} // namespace

TKeychainPasswordStore::TKeychainPasswordStore(int waitMs)
    : m_waitMs(waitMs)
{
}

TPasswordStore::Result TKeychainPasswordStore::read(const QString &key, QString *password)
{
    // A cached answer wins, even after the keyring was marked unavailable. A cached NotFound
    // leaves *password untouched.
    if (const auto known = m_answers.constFind(key); known != m_answers.constEnd()) {
        if (known->result == Ok)
            *password = known->password;
        return known->result;
    }
    if (m_unavailable)
        return Unavailable;
    auto *job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(key);
    const TRunningJob running = startJob(job);
    waitFor({running}, m_waitMs);
    const Result result = resultOf(*running.state);
    // The early returns keep this flag from being reached again once it is set, so it stays set
    // for the object's life.
    m_unavailable = result == Unavailable;
    // Unavailable answers are not cached.
    if (result != Unavailable)
        m_answers.insert(key, {result, running.state->text});
    if (result == Ok)
        *password = running.state->text;
    return result;
}

void TKeychainPasswordStore::prefetch(const QStringList &keys)
{
    if (m_unavailable)
        return;
    std::vector<TRunningJob> jobs;
    QStringList asked;
    // Cached and duplicate keys are skipped. All jobs start before the single wait, so the whole
    // prefetch waits at most waitMs.
    for (const QString &key : keys) {
        if (m_answers.contains(key) || asked.contains(key))
            continue;
        auto *job = new QKeychain::ReadPasswordJob(kService);
        job->setKey(key);
        jobs.push_back(startJob(job));
        asked.append(key);
    }
    if (jobs.empty())
        return;
    waitFor(jobs, m_waitMs);
    // asked and jobs grow together, so index i names the key of job i.
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Result result = resultOf(*jobs[i].state);
        if (result == Unavailable)
            m_unavailable = true;
        else
            m_answers.insert(asked.at(qsizetype(i)), {result, jobs[i].state->text});
    }
}

TPasswordStore::Result TKeychainPasswordStore::write(const QString &key, const QString &password)
{
    if (m_unavailable)
        return Unavailable;
    auto *job = new QKeychain::WritePasswordJob(kService);
    job->setKey(key);
    job->setTextData(password);
    const TRunningJob running = startJob(job);
    waitFor({running}, m_waitMs);
    const Result result = resultOf(*running.state);
    m_unavailable = result == Unavailable;
    // A successful write caches the new password for later reads. Any failure drops the cached
    // answer.
    if (result == Ok)
        m_answers.insert(key, {Ok, password});
    else
        m_answers.remove(key);
    return result;
}

TPasswordStore::Result TKeychainPasswordStore::remove(const QString &key)
{
    if (m_unavailable)
        return Unavailable;
    auto *job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(key);
    const TRunningJob running = startJob(job);
    waitFor({running}, m_waitMs);
    const Result result = resultOf(*running.state);
    m_unavailable = result == Unavailable;
    // Removing a missing entry counts as done, and either way the cache records NotFound.
    if (result == Ok || result == NotFound)
        m_answers.insert(key, {NotFound, QString()});
    else
        m_answers.remove(key);
    return result;
}

TPasswordStore::Result TMemoryPasswordStore::read(const QString &key, QString *password)
{
    // With available off, every call answers Unavailable.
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
    // QHash::remove returns whether an entry was removed, so a missing key gives NotFound.
    return entries.remove(key) ? Ok : NotFound;
}

TPasswordStore &PasswordStore()
{
    return *current();
}

std::unique_ptr<TPasswordStore> SetPasswordStore(std::unique_ptr<TPasswordStore> store)
{
    // After the swap the new store is installed and `store` holds the previous one, which the
    // caller now owns.
    std::swap(current(), store);
    return store;
}
