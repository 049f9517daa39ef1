/*
 * Finds the bounds of a local day, the Monday key of a week and the latest of a list of dates.
 * Days and weeks both step through localDayAfter, so they count calendar days and not blocks of 24
 * hours.
 */
#include "quorvane-score-calendar.h"

#include "quorvane-day-key.h"

namespace quorvane {

std::optional<DateInterval> QuorvaneScoreCalendar::dayInterval(Date date, const Calendar &calendar)
{
    if (!detail::isWithinCalendarRange(date))
        return std::nullopt;
    const Date start = calendar.startOfDay(date);
    // To the first moment of the next day, which is not its midnight where a time zone skips midnight.
    const auto nextDay = detail::localDayAfter(date, 1, calendar);
    if (!nextDay)
        return std::nullopt;
    return DateInterval {.start = start, .duration = calendar.startOfDay(*nextDay).secondsSince(start)};
}

QString QuorvaneScoreCalendar::weekKey(Date date, const Calendar &calendar)
{
    if (!detail::isWithinCalendarRange(date))
        return QuorvaneDayKey::string(date, calendar);
    // The formula takes Sunday as 1 through Saturday as 7: Monday (2) gives 0 and Sunday (1) gives
    // 6.
    const int daysSinceMonday = (calendar.weekday(date) + 5) % 7;
    const auto monday = detail::localDayAfter(date, -daysSinceMonday, calendar);
    // When that Monday cannot be formed, the key of the date's own day is used.
    return monday ? detail::dayKeyOf(*monday) : QuorvaneDayKey::string(date, calendar);
}

std::optional<Date> QuorvaneScoreCalendar::latestDate(const QList<Date> &dates)
{
    if (dates.isEmpty())
        return std::nullopt;
    Date latest = dates.first();
    for (const Date date : dates) {
        if (date > latest)
            latest = date;
    }
    return latest;
}

} // namespace quorvane
