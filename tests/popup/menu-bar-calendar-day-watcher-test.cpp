/*
 * Checks that the day watcher emits calendarDayChanged at each local midnight and sets itself up
 * again afterwards. A manual scheduler supplies the time, so a test jumps to just before or just
 * after a midnight and counts signals. Clock changes, waking from sleep and a new time zone must
 * make the watcher announce at once and aim for the next midnight of the calendar then in force.
 * That calendar comes from a function the watcher is given, which lets a test swap the zone under
 * it.
 */
#include "popup/menu-bar-calendar-day-watcher.h"

#include "foundation/manual-scheduler.h"

#include "qt-printers.h"

#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

TEST(MenuBarCalendarDayWatcher, announcesEachLocalMidnightIncludingDaylightSavingDays)
{
    const Calendar berlin(QTimeZone("Europe/Berlin"));
    // In Berlin the clocks go forward on 31 March 2024 and back on 27 October 2024, so those days
    // last 23 × 3600 = 82,800 and 25 × 3600 = 90,000 seconds. Adding a fixed 86,400 would miss
    // both midnights by an hour.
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
        // Stops one second short of midnight, and the next step of two seconds lands one second
        // past it. Together they bracket the signal to that moment.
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
    // The clock change is announced even though the date is still the same here.
    EXPECT_EQ(days.count(), 1);
    // Twelve hours and a second from noon is just past midnight. A total of 2 also shows that the
    // wake-up armed at construction did not fire beside the new one.
    scheduler.advance(12 * 3600 + 1);
    EXPECT_EQ(days.count(), 2);
}

/// The system bus's news, as logind and timedated send it: each one that matters judges the day again and re-arms
/// for the calendar in force, so a new zone's midnight is the next wake-up; the others change nothing.
TEST(MenuBarCalendarDayWatcher, wakeAndTimeZoneNewsReArmForTheCalendarInForce)
{
    struct Case {
        const char *name;
        std::function<void(MenuBarCalendarDayWatcher &)> deliver;
        bool reArms;
    };
    const QStringList none;
    const Case cases[] = {
        {"woke from sleep",
            [](MenuBarCalendarDayWatcher &watcher) {
                // invokeMethod looks the handler up by name and argument types at run time, so the
                // name and the Q_ARG types must match its declaration exactly. The false argument
                // means that the system has woken.
                QMetaObject::invokeMethod(&watcher, "handlePrepareForSleep", Q_ARG(bool, false));
            },
            true},
        {"going to sleep",
            [](MenuBarCalendarDayWatcher &watcher) {
                QMetaObject::invokeMethod(&watcher, "handlePrepareForSleep", Q_ARG(bool, true));
            },
            false},
        {"time zone set",
            [none](MenuBarCalendarDayWatcher &watcher) {
                // The arguments follow the D-Bus PropertiesChanged signal: interface, changed
                // values, invalidated names. What sets this row apart from the NTP one is the
                // Timezone key.
                const QVariantMap changed {{u"Timezone"_s, u"Asia/Tokyo"_s}};
                QMetaObject::invokeMethod(&watcher, "handleTimeDatePropertiesChanged",
                    Q_ARG(QString, u"org.freedesktop.timedate1"_s), Q_ARG(QVariantMap, changed),
                    Q_ARG(QStringList, none));
            },
            true},
        {"other time property",
            [none](MenuBarCalendarDayWatcher &watcher) {
                const QVariantMap changed {{u"NTP"_s, true}};
                QMetaObject::invokeMethod(&watcher, "handleTimeDatePropertiesChanged",
                    Q_ARG(QString, u"org.freedesktop.timedate1"_s), Q_ARG(QVariantMap, changed),
                    Q_ARG(QStringList, none));
            },
            false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Calendar calendar(QTimeZone("Europe/Berlin"));
        // 12:00 in Berlin is 19:00 in Tokyo: Tokyo's next midnight comes five hours before Berlin's would.
        ManualScheduler scheduler(*calendar.date(2025, 6, 11, 12, 0));
        // The calendar is captured by reference, unlike in the tests above, so the assignment
        // below changes what the watcher gets the next time it asks. Until then it is armed for
        // Berlin's midnight.
        MenuBarCalendarDayWatcher watcher(scheduler, scheduler, [&calendar] { return calendar; }, false);
        QSignalSpy days(&watcher, &MenuBarCalendarDayWatcher::calendarDayChanged);
        calendar = Calendar(QTimeZone("Asia/Tokyo"));
        c.deliver(watcher);
        // News that matters is announced on delivery, before any time passes.
        EXPECT_EQ(days.count(), c.reArms ? 1 : 0);
        // One second past midnight in Tokyo is 17:00:01 in Berlin. A watcher that was not re-armed
        // still has almost seven hours to wait and stays at 0.
        scheduler.advance(5 * 3600 + 1);
        EXPECT_EQ(days.count(), c.reArms ? 2 : 0);
    }
}

} // namespace
} // namespace quorvane
