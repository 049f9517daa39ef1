/*
 * Stores references to a clock and a scheduler, which must both outlive it.
 */
#include "view-clock.h"

namespace quorvane {

ViewClock::ViewClock(const Clock &clock, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_scheduler(scheduler)
{
}

} // namespace quorvane
