#pragma once

#include "focus-runtime/streak/home-streak-calendar.h"
#include "home/menu-bar-daily-home-day-snapshot.h"

#include <QList>

namespace quorvane {

/// One day of the month calendar: its score and how it counted for the streak.
struct MenuBarDailyHomeCalendarDay {
    /// The start of the day.
    Date date {};
    MenuBarDailyHomeScoreSummary score {};
    /// The streak calendar's state of the day; inactive for a day the streak calendar does not cover.
    HomeCalendarDayState streakState = HomeCalendarDayState::Inactive;
    friend bool operator==(const MenuBarDailyHomeCalendarDay &, const MenuBarDailyHomeCalendarDay &) = default;
};

struct MenuBarDailyHomeMonthSnapshot {
    /// Any moment of the month.
    Date anchorDate {};
    /// One per day of the month, the first day first.
    QList<MenuBarDailyHomeCalendarDay> calendarDays {};
    /// At most six rows over the whole month.
    QList<MenuBarDailyHomeUsageItem> usageItems {};
    qint64 trackedSeconds = 0;

    /// The snapshot of the month holding `date` at the view's `now`.
    [[nodiscard]] static MenuBarDailyHomeMonthSnapshot make(
        Date date, const MenuBarDailyHomeRuntimeState &runtime, Date now, const Calendar &calendar);

    friend bool operator==(const MenuBarDailyHomeMonthSnapshot &, const MenuBarDailyHomeMonthSnapshot &) = default;
};

namespace MenuBarDailyHomeSnapshotBuilder {

/// The month holding `date`; 31 days from `date` when the calendar gives no month.
[[nodiscard]] DateInterval monthInterval(Date date, const Calendar &calendar);
/// The records from the month's first day up to, not including, the next month's first, in stored order.
[[nodiscard]] QList<DayRecord> monthRecords(
    const DateInterval &monthInterval, const MenuBarDailyHomeRuntimeState &runtime, const Calendar &calendar);
[[nodiscard]] QList<MenuBarDailyHomeCalendarDay> calendarDays(const DateInterval &monthInterval,
    const MenuBarDailyHomeRuntimeState &runtime, Date now, const Calendar &calendar);

} // namespace MenuBarDailyHomeSnapshotBuilder

} // namespace quorvane
