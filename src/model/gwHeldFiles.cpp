#include "gwHeldFiles.h"

#include "gwErrors.h"
#include "gwSafeFiles.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <atomic>

namespace {

// Drawings are made on the pool's threads: every access goes through the lock.
struct THeld
{
    QMutex mutex;
    QHash<QString, QByteArray> files;
    QSet<QString> reserved;
    qint64 bytes = 0;
    std::atomic<bool> active {false};
};

// Past this many bytes held, pictures go to the work folder as usual: a site of any size is
// exported with memory bounded by the budget, not by the site.
constexpr qint64 kHeldBudget = 256ll * 1024 * 1024;

THeld &Held()
{
    static THeld held;
    return held;
}

} // namespace

bool HeldFiles::Active()
{
    return Held().active.load(std::memory_order_acquire);
}

bool HeldFiles::Hold(const QString &path, const QByteArray &bytes)
{
    THeld &held = Held();
    if (!held.active.load(std::memory_order_acquire))
        return false;
    QMutexLocker lock(&held.mutex);
    const auto old = held.files.constFind(path);
    const qint64 without = held.bytes - (old == held.files.constEnd() ? 0 : old->size());
    if (without + bytes.size() > kHeldBudget) {
        // The caller writes the file instead; an older copy must not shadow it.
        held.files.remove(path);
        held.bytes = without;
        return false;
    }
    held.files.insert(path, bytes);
    held.bytes = without + bytes.size();
    return true;
}

bool HeldFiles::Get(const QString &path, QByteArray &bytes)
{
    THeld &held = Held();
    if (!held.active.load(std::memory_order_acquire))
        return false;
    QMutexLocker lock(&held.mutex);
    const auto found = held.files.constFind(path);
    if (found == held.files.constEnd())
        return false;
    bytes = *found;
    return true;
}

bool HeldFiles::Has(const QString &path)
{
    THeld &held = Held();
    if (!held.active.load(std::memory_order_acquire))
        return false;
    QMutexLocker lock(&held.mutex);
    return held.files.contains(path);
}

bool HeldFiles::Reserve(const QString &path)
{
    THeld &held = Held();
    if (!held.active.load(std::memory_order_acquire))
        return true;
    QMutexLocker lock(&held.mutex);
    if (held.files.contains(path) || held.reserved.contains(path))
        return false;
    held.reserved.insert(path);
    return true;
}

void HeldFiles::HoldOrWrite(const QString &path, const QByteArray &bytes)
{
    if (Hold(path, bytes))
        return;
    QString reason;
    if (!WriteFileAtomic(path, bytes, wmScratch, &reason))
        throw EQuillError(QStringLiteral("Cannot write %1: %2").arg(path, reason));
}

THeldFilesScope::THeldFilesScope()
{
    Held().active.store(true, std::memory_order_release);
}

THeldFilesScope::~THeldFilesScope()
{
    THeld &held = Held();
    held.active.store(false, std::memory_order_release);
    QMutexLocker lock(&held.mutex);
    held.files.clear();
    held.bytes = 0;
    held.reserved.clear();
}
