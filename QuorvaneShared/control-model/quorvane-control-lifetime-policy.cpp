#include "quorvane-control-lifetime-policy.h"

namespace quorvane::QuorvaneControlLifetimePolicy {

namespace {

Date customEndDate(std::optional<Date> storedEndDate, Date createdAt,
    const std::optional<QuorvaneFixedDuration> &fixedDuration, const Calendar &calendar)
{
    if (!fixedDuration)
        return storedEndDate.value_or(createdAt);
    // A count out of range was never a duration the user could pick: the control is over as soon as it exists,
    // whatever end was stored with it.
    if (!fixedDuration->isValid())
        return createdAt;
    if (storedEndDate)
        return *storedEndDate;
    return fixedDuration->endDate(createdAt, calendar).value_or(createdAt);
}

} // namespace

std::optional<Date> endDate(QuorvaneControlLifetime lifetime, std::optional<Date> storedEndDate, Date createdAt,
    const std::optional<QuorvaneFixedDuration> &fixedDuration, const Calendar &calendar)
{
    switch (lifetime) {
    case QuorvaneControlLifetime::FromNowOn:
        return std::nullopt;
    case QuorvaneControlLifetime::CustomDuration:
        return customEndDate(storedEndDate, createdAt, fixedDuration, calendar);
    case QuorvaneControlLifetime::Next1Hour:
    case QuorvaneControlLifetime::Next4Hours:
    case QuorvaneControlLifetime::Next8Hours:
    case QuorvaneControlLifetime::Next1Day:
    case QuorvaneControlLifetime::Next1Week:
    case QuorvaneControlLifetime::Next1Month:
    case QuorvaneControlLifetime::Next30Days:
        break;
    }

    Date end = storedEndDate ? *storedEndDate : quorvane::endDate(lifetime, createdAt, calendar).value_or(createdAt);
    if (lifetime == QuorvaneControlLifetime::Next30Days) {
        // A by-date control runs through the whole of its last day.
        if (const auto nextDayStart = calendar.adding(CalendarUnit::Day, 1, calendar.startOfDay(end)))
            end = *nextDayStart;
    }
    return end;
}

bool isActive(Date date, QuorvaneControlLifetime lifetime, std::optional<Date> storedEndDate, Date createdAt,
    const std::optional<QuorvaneFixedDuration> &fixedDuration, const Calendar &calendar)
{
    if (date < createdAt)
        return false;
    const std::optional<Date> end = endDate(lifetime, storedEndDate, createdAt, fixedDuration, calendar);
    return !end || date < *end;
}

} // namespace quorvane::QuorvaneControlLifetimePolicy
