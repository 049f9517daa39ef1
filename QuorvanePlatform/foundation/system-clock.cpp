/*
 * Wall time is read from the system and may jump when that is adjusted; monotonic time counts
 * seconds since the object's construction.
 */
#include "system-clock.h"

#include <chrono>

namespace quorvane {

SystemClock::SystemClock()
{
    m_elapsed.start();
}

Date SystemClock::now() const
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return Date::fromUnixSeconds(std::chrono::duration<double>(sinceEpoch).count());
}

TimeInterval SystemClock::monotonicNow() const
{
    return static_cast<double>(m_elapsed.nsecsElapsed()) / 1e9;
}

} // namespace quorvane
