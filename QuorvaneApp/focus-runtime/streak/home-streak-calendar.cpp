/*
 * Lays the streak history out as a grid of Monday-first weeks ending with the current one.
 * `dayStates` replays the streak days over the baseline and gives each recorded day key a state.
 * `make` then walks the grid week by week, looks up each day by its key and lets `cellState`
 * settle what is shown, with special treatment for today. The keys built in the walk must have the
 * same form as those of the streak days, or the lookup finds nothing.
 */
#include "home-streak-calendar.h"

#include "control-model/quorvane-control-lifetime-policy.h"
#include "ledger/calendar/quorvane-day-key.h"
#include "ledger/streak/quorvane-streak-day.h"
#include "ledger/streak/quorvane-streak-policy.h"

#include "foundation/raw-value-enum.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// With today this makes 84 days. The first day is then moved back to its Monday, so the grid has
// 12 columns when today is a Sunday and 13 on other weekdays.
constexpr qint64 shownDaysBeforeToday = 83;
constexpr qint64 minimumLabelDistance = 4;

bool hasControlScheduledOn(const QList<Control> &controls, Date dayStart, const Calendar &calendar)
{
    // A weekday number without a matching enum value leaves this empty, and then no control counts
    // as scheduled.
    const std::optional<QuorvaneWeekday> weekday = fromRawValue<QuorvaneWeekday>(calendar.weekday(dayStart));
    return std::any_of(controls.begin(), controls.end(), [&](const Control &control) {
        return weekday && control.schedule.days.contains(*weekday)
            && QuorvaneControlLifetimePolicy::isActive(dayStart, control.duration, control.durationEndDate,
                control.createdAt, control.fixedDuration, calendar);
    });
}

// A recorded grace, broken or neutral day is final and shows even for today. A completed today
// still shows as pending while a control is scheduled, because the pending test comes before the
// completed one. A past day without a record is inactive.
HomeCalendarDayState cellState(const std::optional<HomeCalendarDayState> &recorded, bool isToday,
    bool isScheduledToday)
{
    if (recorded
        && (*recorded == HomeCalendarDayState::Grace || *recorded == HomeCalendarDayState::Broken
            || *recorded == HomeCalendarDayState::Neutral))
        return *recorded;
    if (isToday && isScheduledToday)
        return HomeCalendarDayState::Pending;
    if (recorded == HomeCalendarDayState::Completed)
        return HomeCalendarDayState::Completed;
    return HomeCalendarDayState::Inactive;
}

} // namespace

QString HomeCalendarMonthLabel::id() const
{
    return title + u'-' + QString::number(columnIndex);
}

QHash<QString, HomeCalendarDayState> HomeCalendarSnapshot::dayStates(
    const QList<QuorvaneRuntimeDayRecord> &streakDays, const QuorvaneRuntimeStreakState &baseline)
{
    QList<QuorvaneRuntimeDayRecord> sorted = streakDays;
    // The fold carries its state from day to day, so the days must be in key order. The sort is
    // stable so that records with equal keys keep their input order, and the later one overwrites
    // the earlier in the hash.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const QuorvaneRuntimeDayRecord &a, const QuorvaneRuntimeDayRecord &b) { return a.dayKey < b.dayKey; });
    QHash<QString, HomeCalendarDayState> states;
    QuorvaneRuntimeStreakState state = baseline;
    for (const QuorvaneRuntimeDayRecord &day : std::as_const(sorted)) {
        const QuorvaneStreakDayOutcome outcome = outcomeForDayRecord(day);
        // Must run before the switch: the missed case reads the state as it stands after this day.
        state = QuorvaneStreakPolicy::applyDayOutcome(day.dayKey, outcome, state);
        switch (outcome) {
        case QuorvaneStreakDayOutcome::Controlled:
            states.insert(day.dayKey, HomeCalendarDayState::Completed);
            break;
        case QuorvaneStreakDayOutcome::Neutral:
            states.insert(day.dayKey, HomeCalendarDayState::Neutral);
            break;
        case QuorvaneStreakDayOutcome::Missed:
            // A miss is broken only if it reset the streak on this very day; a miss that left the
            // last reset at another day was covered by grace.
            states.insert(day.dayKey,
                state.lastResetDayKey == day.dayKey ? HomeCalendarDayState::Broken : HomeCalendarDayState::Grace);
            break;
        }
    }
    return states;
}

Date HomeCalendarSnapshot::weekStart(Date date, const Calendar &calendar)
{
    const Date start = calendar.startOfDay(date);
    const int weekday = calendar.weekday(start);
    // Weekdays count from 1 for Sunday, so Monday (2) goes back 0 days, Wednesday (4) goes back 2
    // and Sunday (1) goes back 6.
    return calendar.adding(CalendarUnit::Day, -((weekday + 5) % 7), start).value_or(start);
}

HomeCalendarSnapshot HomeCalendarSnapshot::make(const QList<Control> &controls,
    const QList<QuorvaneRuntimeDayRecord> &streakDays, const QuorvaneRuntimeStreakState &baseline, Date now,
    const Calendar &calendar, const QLocale &locale)
{
    const QHash<QString, HomeCalendarDayState> recorded = dayStates(streakDays, baseline);
    const Date today = calendar.startOfDay(now);
    const Date first = calendar.adding(CalendarUnit::Day, -shownDaysBeforeToday, today).value_or(today);
    const Date currentMonday = weekStart(today, calendar);
    const Date last = calendar.adding(CalendarUnit::Day, 6, currentMonday).value_or(currentMonday);
    const bool isScheduledToday = hasControlScheduledOn(controls, today, calendar);

    HomeCalendarSnapshot snapshot;
    snapshot.weekdayLabels = {u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s, u"S"_s};
    // Far enough to the left that column 0 passes the distance test: 0 - (-8) is 8, at least 4.
    qint64 labelledColumn = -8;
    int labelledMonth = 0;
    qint64 column = 0;
    for (Date cursor = weekStart(first, calendar); cursor <= last; ++column) {
        const int month = calendar.components(cursor).month;
        // The month is that of the column's Monday, and `labelledMonth` changes only when a label
        // is placed. A label that comes too early is therefore delayed, not dropped: after a label
        // at column 0, a month starting at column 2 gets its label at column 4.
        if ((column == 0 || month != labelledMonth) && column - labelledColumn >= minimumLabelDistance) {
            snapshot.monthLabels.append(HomeCalendarMonthLabel {
                .title = locale.monthName(month, QLocale::ShortFormat).toUpper(), .columnIndex = column});
            labelledColumn = column;
            labelledMonth = month;
        }
        HomeCalendarWeek week {.id = column};
        for (qint64 offset = 0; offset < 7; ++offset) {
            const std::optional<Date> day = calendar.adding(CalendarUnit::Day, offset, cursor);
            if (!day)
                continue;
            const QString key = QuorvaneDayKey::string(*day, calendar);
            const Date dayStart = calendar.startOfDay(*day);
            HomeCalendarDayState state = HomeCalendarDayState::Inactive;
            // Days after today skip the lookup and stay inactive, though they fill the current
            // week up to Sunday.
            if (dayStart <= today) {
                const auto found = recorded.constFind(key);
                state = cellState(found == recorded.constEnd() ? std::nullopt : std::optional(*found),
                    calendar.isSameDay(dayStart, now), isScheduledToday);
            }
            week.days.append(HomeCalendarDay {.id = key, .date = dayStart, .state = state});
        }
        snapshot.weeks.append(std::move(week));
        // If the calendar cannot add a week, the cursor jumps past `last`, so the loop still ends.
        cursor = calendar.adding(CalendarUnit::Day, 7, cursor).value_or(last.addingSeconds(86400));
    }
    return snapshot;
}

QHash<QString, HomeCalendarDayState> HomeCalendarSnapshot::statesByDayKey() const
{
    QHash<QString, HomeCalendarDayState> states;
    for (const HomeCalendarWeek &week : weeks) {
        for (const HomeCalendarDay &day : week.days)
            states.insert(day.id, day.state);
    }
    return states;
}

} // namespace quorvane
