/*
 * Constructs a schedule and raises an end before the start to the start, which leaves a period of
 * zero length.
 */
#include "quorvane-control-streak-schedule.h"

#include <algorithm>

namespace quorvane {

QuorvaneControlStreakSchedule::QuorvaneControlStreakSchedule(
    Date activeFrom, Date activeUntil, QSet<int> weekdayRawValues, std::optional<QuorvaneControlTimeWindow> timeWindow)
    : m_activeFrom(activeFrom)
    , m_activeUntil(std::max(activeFrom, activeUntil))
    , m_weekdayRawValues(std::move(weekdayRawValues))
    , m_timeWindow(timeWindow)
{
}

} // namespace quorvane
