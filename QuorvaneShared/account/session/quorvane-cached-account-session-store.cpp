/*
 * Answers loads from a copy guarded by a mutex and passes every save and clear to the wrapped
 * store first. The lock is taken in short blocks and never held across a `co_await`, so a slow
 * wrapped store does not block other callers. Saves and clears reach the copy after the wrapped
 * call has returned, through one helper that also moves the write counter.
 */
#include "quorvane-cached-account-session-store.h"

namespace quorvane {

QuorvaneCachedAccountSessionStore::QuorvaneCachedAccountSessionStore(
    std::shared_ptr<QuorvaneAccountSessionStore> wrapped)
    : m_wrapped(std::move(wrapped))
{
}

QCoro::Task<QuorvaneAccountSessionSnapshot> QuorvaneCachedAccountSessionStore::load()
{
    std::optional<QuorvaneAccountSessionSnapshot> cached;
    quint64 writesBefore = 0;
    {
        const std::lock_guard lock(m_mutex);
        cached = m_cachedSnapshot;
        writesBefore = m_writeCount;
    }
    // Returned from a local copy: QCoro moves from any other non-const value given to `co_return`.
    if (cached)
        co_return std::move(*cached);
    QuorvaneAccountSessionSnapshot snapshot = co_await m_wrapped->load();
    {
        const std::lock_guard lock(m_mutex);
        // A load that noted count 4 finds 5 if a save finished meanwhile, so its snapshot is
        // returned but not kept. The second test lets the first of two parallel loads fill the
        // copy.
        if (m_writeCount == writesBefore && !m_cachedSnapshot)
            m_cachedSnapshot = snapshot;
    }
    co_return snapshot;
}

QCoro::Task<> QuorvaneCachedAccountSessionStore::save(QuorvaneAccountSessionSnapshot snapshot)
{
    co_await m_wrapped->save(snapshot);
    replaceCache(std::move(snapshot));
}

QCoro::Task<bool> QuorvaneCachedAccountSessionStore::saveIfCurrent(
    QuorvaneAccountSessionSnapshot replacement, QuorvaneAccountSessionSnapshot expected)
{
    // `replacement` is passed as a copy because it may still become the cached snapshot;
    // `expected` is not needed again.
    const bool isSaved = co_await m_wrapped->saveIfCurrent(replacement, std::move(expected));
    // A refusal means the wrapped store holds something this copy does not know; ask it again next time.
    replaceCache(isSaved ? std::optional(std::move(replacement)) : std::nullopt);
    co_return isSaved;
}

QCoro::Task<> QuorvaneCachedAccountSessionStore::clear()
{
    co_await m_wrapped->clear();
    replaceCache(QuorvaneAccountSessionSnapshot {});
}

std::optional<QuorvaneAccountSessionSnapshot> QuorvaneCachedAccountSessionStore::cachedSnapshot() const
{
    const std::lock_guard lock(m_mutex);
    return m_cachedSnapshot;
}

void QuorvaneCachedAccountSessionStore::replaceCache(std::optional<QuorvaneAccountSessionSnapshot> snapshot)
{
    const std::lock_guard lock(m_mutex);
    // Counted even when the copy is dropped, so a load begun before a refused save cannot fill the
    // cache with what it read.
    ++m_writeCount;
    m_cachedSnapshot = std::move(snapshot);
}

} // namespace quorvane
