/*
 * Classifies lifetimes and computes when one ends, given its start. The end comes from calendar
 * arithmetic and is passed on as an optional, so callers must be ready for no end: the lifetime
 * policy falls back to the creation date, and calls this only when no end was stored.
 */
#include "quorvane-control-lifetime.h"

namespace quorvane {

bool isShortLived(QuorvaneControlLifetime lifetime)
{
    switch (lifetime) {
    case QuorvaneControlLifetime::Next1Hour:
    case QuorvaneControlLifetime::Next4Hours:
    case QuorvaneControlLifetime::Next8Hours:
    case QuorvaneControlLifetime::Next1Day:
        return true;
    case QuorvaneControlLifetime::FromNowOn:
    case QuorvaneControlLifetime::Next1Week:
    case QuorvaneControlLifetime::Next1Month:
    case QuorvaneControlLifetime::Next30Days:
    case QuorvaneControlLifetime::CustomDuration:
        return false;
    }
    Q_UNREACHABLE();
}

bool isTimed(QuorvaneControlLifetime lifetime)
{
    return lifetime != QuorvaneControlLifetime::FromNowOn;
}

bool usesEndDate(QuorvaneControlLifetime lifetime)
{
    return lifetime == QuorvaneControlLifetime::Next30Days;
}

std::optional<Date> endDate(QuorvaneControlLifetime lifetime, Date start, const Calendar &calendar)
{
    switch (lifetime) {
    case QuorvaneControlLifetime::FromNowOn:
    // Both give no value but for different reasons: the first has no end at all, while the
    // second's end depends on a fixed duration that is not passed in.
    case QuorvaneControlLifetime::CustomDuration:
        return std::nullopt;
    case QuorvaneControlLifetime::Next1Hour:
        return calendar.adding(CalendarUnit::Hour, 1, start);
    case QuorvaneControlLifetime::Next4Hours:
        return calendar.adding(CalendarUnit::Hour, 4, start);
    case QuorvaneControlLifetime::Next8Hours:
        return calendar.adding(CalendarUnit::Hour, 8, start);
    case QuorvaneControlLifetime::Next1Day:
        return calendar.adding(CalendarUnit::Day, 1, start);
    case QuorvaneControlLifetime::Next1Week:
        return calendar.adding(CalendarUnit::Day, 7, start);
    case QuorvaneControlLifetime::Next1Month:
        return calendar.adding(CalendarUnit::Month, 1, start);
    case QuorvaneControlLifetime::Next30Days: {
        // Counted from midnight so that the thirty days are whole days.
        const Date dayStart = calendar.startOfDay(start);
        // A start on 3 March at 15:00 gives 2 April at 00:00, which the lifetime policy then moves
        // to 3 April at 00:00 so that the last day counts in full. If the calendar cannot add, the
        // start's own midnight is returned, so this case always has a value.
        return calendar.adding(CalendarUnit::Day, 30, dayStart).value_or(dayStart);
    }
    }
    Q_UNREACHABLE();
}

} // namespace quorvane
