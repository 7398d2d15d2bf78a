#include "gwHeldFiles.h"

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
    std::atomic<bool> active {false};
};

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
    held.files.insert(path, bytes);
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
    held.reserved.clear();
}
