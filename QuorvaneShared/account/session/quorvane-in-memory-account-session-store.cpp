/*
 * Holds one snapshot behind a mutex that each operation takes for its whole read or change. No
 * coroutine here contains a `co_await`, so the lock is never held across a suspension.
 */
#include "quorvane-in-memory-account-session-store.h"

namespace quorvane {

QuorvaneInMemoryAccountSessionStore::QuorvaneInMemoryAccountSessionStore(QuorvaneAccountSessionSnapshot snapshot)
    : m_snapshot(std::move(snapshot))
{
}

QCoro::Task<QuorvaneAccountSessionSnapshot> QuorvaneInMemoryAccountSessionStore::load()
{
    // `snapshot()` takes the lock itself, and the mutex is not recursive, so it must not be called
    // while the lock is held.
    co_return snapshot();
}

QCoro::Task<> QuorvaneInMemoryAccountSessionStore::save(QuorvaneAccountSessionSnapshot snapshot)
{
    const std::lock_guard lock(m_mutex);
    m_snapshot = std::move(snapshot);
    co_return;
}

QCoro::Task<bool> QuorvaneInMemoryAccountSessionStore::saveIfCurrent(
    QuorvaneAccountSessionSnapshot replacement, QuorvaneAccountSessionSnapshot expected)
{
    const std::lock_guard lock(m_mutex);
    // Of two callers expecting the same snapshot, the second is refused once the first has stored
    // a different one.
    if (m_snapshot != expected)
        co_return false;
    m_snapshot = std::move(replacement);
    co_return true;
}

QCoro::Task<> QuorvaneInMemoryAccountSessionStore::clear()
{
    const std::lock_guard lock(m_mutex);
    m_snapshot = {};
    co_return;
}

QuorvaneAccountSessionSnapshot QuorvaneInMemoryAccountSessionStore::snapshot() const
{
    const std::lock_guard lock(m_mutex);
    return m_snapshot;
}

} // namespace quorvane
