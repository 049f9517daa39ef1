/*
 * Decides from schedules and a calendar what a day means for the streak. `qualification` asks
 * `isActive` about the day itself and then about the days ahead. `isActive` compares the day, the
 * active period and the occurrences built by `occurrenceSpan`, which `occurrenceInterval` also
 * hands out as a start and a duration. `activeUntil` works separately, deriving a period's end
 * from a control's lifetime.
 */
#include "quorvane-streak-schedule-policy.h"

#include <algorithm>

namespace quorvane {

namespace {

/// How far past a rest day a control's next scheduled day may lie for the rest day to count as neutral.
constexpr int lookAheadDays = 8;

struct Span {
    Date start;
    Date end;
};

/// Positive length only: spans that merely touch do not overlap.
bool overlaps(const Span &a, const Span &b)
{
    return std::max(a.start, b.start) < std::min(a.end, b.end);
}

/// The occurrence as its two ends, so that comparisons use the calendar's own dates rather than a start plus a
/// rounded length.
std::optional<Span> occurrenceSpan(
    const QuorvaneControlStreakSchedule &schedule, Date anchorDay, const Calendar &calendar)
{
    const Date start = calendar.startOfDay(anchorDay);
    const auto next = calendar.adding(CalendarUnit::Day, 1, start);
    // The weekday is tested on the anchor day, so a Friday window from 22:00 to 02:00 needs only
    // Friday in the set, though it also covers early Saturday.
    if (!next || !schedule.weekdayRawValues().contains(calendar.weekday(start)))
        return std::nullopt;
    const auto &window = schedule.timeWindow();
    if (!window)
        return Span {.start = start, .end = *next};
    const auto from = calendar.adding(CalendarUnit::Minute, window->startMinutes, start);
    const auto to = calendar.adding(CalendarUnit::Minute, window->endMinutes, start);
    if (!from || !to)
        return std::nullopt;
    // Both ends were counted from the anchor day's start. Minutes 540 to 1020 stay within that
    // day; 1320 to 120 would end before they begin, so the end moves on by one calendar day.
    if (window->startMinutes < window->endMinutes)
        return Span {.start = *from, .end = *to};
    // Runs past midnight; equal ends make a whole 24 hours from the start minute.
    return Span {.start = *from, .end = calendar.adding(CalendarUnit::Day, 1, *to).value_or(*to)};
}

} // namespace

QuorvaneStreakDayQualification QuorvaneStreakSchedulePolicy::qualification(
    Date day, const QList<QuorvaneControlStreakSchedule> &schedules, const Calendar &calendar)
{
    if (schedules.isEmpty())
        return QuorvaneStreakDayQualification::Missed;
    // Every schedule is tried here before any is considered for neutral, so one active control
    // outweighs another's rest day whatever the list order.
    for (const auto &schedule : schedules) {
        if (isActive(schedule, day, calendar))
            return QuorvaneStreakDayQualification::Controlled;
    }
    for (const auto &schedule : schedules) {
        const Date dayStart = calendar.startOfDay(day);
        const auto nextDayStart = calendar.adding(CalendarUnit::Day, 1, dayStart);
        // A control created after the day ended says nothing about that day.
        if (!nextDayStart || !(schedule.activeFrom() < *nextDayStart))
            continue;
        // Offset 0 is the day after `day` and offset 7 the eighth. `isActive` also checks the
        // active period, so a control that ends before its next scheduled day does not make this
        // day neutral.
        for (int offset = 0; offset < lookAheadDays; ++offset) {
            const auto laterDay = calendar.adding(CalendarUnit::Day, offset, *nextDayStart);
            if (laterDay && isActive(schedule, *laterDay, calendar))
                return QuorvaneStreakDayQualification::Neutral;
        }
    }
    // Reached as well when schedules exist but each one has ended, starts later or has nothing due
    // in the look-ahead.
    return QuorvaneStreakDayQualification::Missed;
}

bool QuorvaneStreakSchedulePolicy::isActive(
    const QuorvaneControlStreakSchedule &schedule, Date day, const Calendar &calendar)
{
    const Date dayStart = calendar.startOfDay(day);
    const auto nextDayStart = calendar.adding(CalendarUnit::Day, 1, dayStart);
    const auto previousDayStart = calendar.adding(CalendarUnit::Day, -1, dayStart);
    if (!nextDayStart || !previousDayStart)
        return false;
    const Span dayInterval {.start = dayStart, .end = *nextDayStart};
    const Span activeInterval {.start = schedule.activeFrom(), .end = schedule.activeUntil()};
    if (!overlaps(dayInterval, activeInterval))
        return false;
    for (const Date anchor : {*previousDayStart, dayStart}) {
        const auto occurrence = occurrenceSpan(schedule, anchor, calendar);
        // Together with the test above, all three spans overlap in pairs, which for intervals
        // means they share a common stretch. A control in force from 12:00 with a window from
        // 09:00 to 11:00 is therefore not active on its first day.
        if (occurrence && overlaps(*occurrence, dayInterval) && overlaps(activeInterval, *occurrence))
            return true;
    }
    return false;
}

std::optional<DateInterval> QuorvaneStreakSchedulePolicy::occurrenceInterval(
    const QuorvaneControlStreakSchedule &schedule, Date anchorDay, const Calendar &calendar)
{
    const auto span = occurrenceSpan(schedule, anchorDay, calendar);
    if (!span)
        return std::nullopt;
    // The duration is the real distance between the ends, so a whole-day occurrence on a 23-hour
    // day lasts 82800 seconds.
    return DateInterval {.start = span->start, .duration = span->end.secondsSince(span->start)};
}

Date QuorvaneStreakSchedulePolicy::activeUntil(
    QuorvaneControlLifetime lifetime, std::optional<Date> storedEndDate, Date createdAt, const Calendar &calendar)
{
    // Tested first, so a stored end date has no effect for this lifetime.
    if (lifetime == QuorvaneControlLifetime::FromNowOn)
        return Date::distantFuture();
    Date end = createdAt;
    if (storedEndDate)
        end = *storedEndDate;
    else if (lifetime != QuorvaneControlLifetime::CustomDuration)
        end = endDate(lifetime, createdAt, calendar).value_or(createdAt);
    // Extends the end to the next day's start: the 30th at 15:00 becomes the 31st at 00:00. This
    // applies to a stored end as well as a computed one.
    if (lifetime == QuorvaneControlLifetime::Next30Days)
        end = calendar.adding(CalendarUnit::Day, 1, calendar.startOfDay(end)).value_or(end);
    return end;
}

} // namespace quorvane
