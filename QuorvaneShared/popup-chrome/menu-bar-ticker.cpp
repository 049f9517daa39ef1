/*
 * Publishes the current time about once a second while running. `setRunning` publishes at once
 * and, when starting, schedules a tick that publishes and then schedules its successor. Each wait
 * is computed afresh from the clock, so one late tick does not delay those after it.
 */
#include "menu-bar-ticker.h"

#include "foundation/main-thread.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

MenuBarTicker::MenuBarTicker(const Clock &clock, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_now(clock.now())
{
}

void MenuBarTicker::setRunning(bool isRunning)
{
    assertMainThread();
    // Without this, calling setRunning(true) twice could leave two loops ticking.
    m_tick.cancel();
    publishNow();
    setIsRunning(isRunning);
    if (isRunning)
        scheduleTick();
}

TimeInterval MenuBarTicker::delayToNextTick(Date now)
{
    const double t = now.secondsSinceReference();
    const double fraction = t - std::trunc(t);
    // At t = 10.25 the wait is 0.75 s. At t = 10.98 the remaining 0.02 s is raised to 0.05, so the
    // tick comes at about 11.03.
    return std::max(1.0 - fraction, minimumDelay);
}

void MenuBarTicker::scheduleTick()
{
    // Whole seconds since the reference date fall on whole seconds of the wall clock, so ticks never drift.
    m_tick = m_scheduler.runAfter(delayToNextTick(m_clock.now()), [this] {
        publishNow();
        scheduleTick();
    });
}

void MenuBarTicker::publishNow()
{
    const Date now = m_clock.now();
    if (now == m_now)
        return;
    m_now = now;
    Q_EMIT nowChanged();
}

void MenuBarTicker::setIsRunning(bool isRunning)
{
    if (m_isRunning == isRunning)
        return;
    m_isRunning = isRunning;
    Q_EMIT isRunningChanged();
}

} // namespace quorvane
