#include "popup/menu-bar-calendar-day-watcher.h"

#include "foundation/manual-scheduler.h"

#include "qt-printers.h"

#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(MenuBarCalendarDayWatcher, announcesEachLocalMidnightIncludingDaylightSavingDays)
{
    const Calendar berlin(QTimeZone("Europe/Berlin"));
    struct {
        const char *name;
        Date start;
        /// Seconds after the start at which the next day begins.
        TimeInterval untilMidnight;
    } const cases[] = {
        {"one minute before midnight", *berlin.date(2025, 6, 11, 23, 59), 60},
        {"start of a 23-hour day", *berlin.date(2024, 3, 31), 82800},
        {"start of a 25-hour day", *berlin.date(2024, 10, 27), 90000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ManualScheduler scheduler(c.start);
        MenuBarCalendarDayWatcher watcher(
            scheduler, scheduler, [berlin] { return berlin; }, false);
        QSignalSpy days(&watcher, &MenuBarCalendarDayWatcher::calendarDayChanged);
        scheduler.advance(c.untilMidnight - 1);
        EXPECT_EQ(days.count(), 0);
        scheduler.advance(2);
        EXPECT_EQ(days.count(), 1);
        // Armed again for the next midnight.
        scheduler.advance(86400);
        EXPECT_EQ(days.count(), 2);
    }
}

TEST(MenuBarCalendarDayWatcher, aClockChangeReArmsForTheNewDay)
{
    const Calendar berlin(QTimeZone("Europe/Berlin"));
    ManualScheduler scheduler(*berlin.date(2025, 6, 11, 12, 0));
    MenuBarCalendarDayWatcher watcher(
        scheduler, scheduler, [berlin] { return berlin; }, false);
    QSignalSpy days(&watcher, &MenuBarCalendarDayWatcher::calendarDayChanged);
    watcher.handleClockChange();
    EXPECT_EQ(days.count(), 1);
    scheduler.advance(12 * 3600 + 1);
    EXPECT_EQ(days.count(), 2);
}

} // namespace
} // namespace quorvane
