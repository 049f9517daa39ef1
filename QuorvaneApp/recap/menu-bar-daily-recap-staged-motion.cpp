/*
 * Runs a list of timed changes one at a time: play starts the chain, then scheduleNext and
 * applyNext call each other until the list ends, with a generation number marking outdated calls.
 */
#include "menu-bar-daily-recap-staged-motion.h"

#include "foundation/main-thread.h"

namespace quorvane {

MenuBarDailyRecapStagedMotion::MenuBarDailyRecapStagedMotion(Scheduler &scheduler)
    : m_scheduler(scheduler)
{
}

void MenuBarDailyRecapStagedMotion::play(QList<Stage> stages)
{
    assertMainThread();
    stop();
    m_stages = std::move(stages);
    m_next = 0;
    scheduleNext(m_generation);
}

void MenuBarDailyRecapStagedMotion::stop()
{
    // A callback scheduled before this step carries the old number, so applyNext drops it.
    ++m_generation;
    m_wait.cancel();
    m_next = m_stages.size();
}

void MenuBarDailyRecapStagedMotion::scheduleNext(quint64 generation)
{
    if (m_next >= m_stages.size())
        return;
    const TimeInterval delay = m_stages.at(m_next).delay;
    if (delay > 0.0)
        m_wait = m_scheduler.runAfter(delay, [this, generation] { applyNext(generation); });
    else
        applyNext(generation);
}

void MenuBarDailyRecapStagedMotion::applyNext(quint64 generation)
{
    if (generation != m_generation || m_next >= m_stages.size())
        return;
    // The change may play another reveal on this sequencer, which replaces the list under it.
    const std::function<void()> apply = m_stages.at(m_next).apply;
    // Advance before applying, because a nested play or stop sets m_next itself and must not be
    // overwritten.
    ++m_next;
    apply();
    if (generation == m_generation)
        scheduleNext(generation);
}

} // namespace quorvane
