/*
 * Keeps virtual time as a monotonic count that `advance` moves, plus an offset that gives the wall
 * clock. Pending actions sit in a map keyed by due time and sequence number, so those due at the
 * same time run in scheduling order.
 */
#include "manual-scheduler.h"

namespace quorvane {

ManualScheduler::ManualScheduler(Date start)
    : m_entries(std::make_shared<std::map<Key, std::function<void()>>>())
    , m_wallOffset(start.secondsSinceReference())
{
}

ManualScheduler::~ManualScheduler() = default;

Date ManualScheduler::now() const
{
    return Date{m_wallOffset + m_monotonic};
}

TimeInterval ManualScheduler::monotonicNow() const
{
    return m_monotonic;
}

ScheduledCall ManualScheduler::runAfter(TimeInterval delay, std::function<void()> action)
{
    const Key key{m_monotonic + std::max(0.0, delay), m_nextSequence++};
    m_entries->emplace(key, std::move(action));
    // The weak reference lets a call be cancelled after the scheduler is gone.
    return ScheduledCall{[weak = std::weak_ptr(m_entries), key] {
        if (auto entries = weak.lock())
            entries->erase(key);
    }};
}

void ManualScheduler::advance(TimeInterval seconds)
{
    const TimeInterval target = m_monotonic + std::max(0.0, seconds);
    while (!m_entries->empty() && m_entries->begin()->first.first <= target) {
        // Taken out before it runs, so the action can itself schedule or cancel; one it adds that
        // is due by `target` runs in this same loop.
        auto node = m_entries->extract(m_entries->begin());
        m_monotonic = std::max(m_monotonic, node.key().first);
        node.mapped()();
    }
    m_monotonic = target;
}

void ManualScheduler::setWallClock(Date date)
{
    m_wallOffset = date.secondsSinceReference() - m_monotonic;
}

std::size_t ManualScheduler::pendingCount() const
{
    return m_entries->size();
}

std::optional<TimeInterval> ManualScheduler::nextDueIn() const
{
    if (m_entries->empty())
        return std::nullopt;
    return m_entries->begin()->first.first - m_monotonic;
}

} // namespace quorvane
