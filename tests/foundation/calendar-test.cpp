/*
 * Pins down calendar arithmetic in a zone with daylight saving time, where days last 23, 24 or 25
 * hours. Days, weeks, months and years move by wall clock, while hours move by elapsed time.
 * Results that the calendar cannot represent come back empty, so callers must test them before
 * use.
 */
#include "foundation/calendar.h"

#include <gtest/gtest.h>

#include "qt-printers.h"

using namespace quorvane;

namespace {

const Calendar berlin{QTimeZone("Europe/Berlin")};

// Dereferences the result without a check, so it may be called only with dates that exist.
Date berlinTime(int year, int month, int day, int hour = 0, int minute = 0)
{
    return *berlin.date(year, month, day, hour, minute);
}

TEST(Calendar, dayLengthAndStartAcrossDst)
{
    // In 2024 Berlin loses an hour on 31 March, giving 23 * 3600 = 82800 seconds, and gains one on
    // 27 October, giving 90000.
    constexpr struct {
        int month;
        int day;
        double length;
    } cases[] = {{3, 31, 82800}, {10, 27, 90000}, {6, 1, 86400}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.day);
        const Date noon = berlinTime(2024, c.month, c.day, 12);
        EXPECT_EQ(berlin.dayLength(noon), c.length);
        const Date start = berlin.startOfDay(noon);
        EXPECT_EQ(berlin.components(start).hour, 0);
        EXPECT_EQ(berlin.components(start).day, c.day);
        // The next day starts exactly one day length later.
        EXPECT_EQ(berlin.startOfDay(start.addingSeconds(c.length)), start.addingSeconds(c.length));
        // One millisecond before the boundary still belongs to the old day, so together with the
        // line above this fixes the boundary from both sides.
        EXPECT_EQ(berlin.startOfDay(start.addingSeconds(c.length - 0.001)), start);
    }
    // 2024-03-31 00:00 Berlin is 2024-03-30 23:00 UTC.
    EXPECT_EQ(berlinTime(2024, 3, 31).toDateTime(), QDateTime(QDate(2024, 3, 30), QTime(23, 0), QTimeZone::utc()));
}

TEST(Calendar, weekdayNumbersSundayAsOne)
{
    constexpr struct {
        int day;
        int weekday;
    } cases[] = {{7, 1}, {8, 2}, {12, 6}, {13, 7}};   // 2024-01-07 was a Sunday
    for (const auto &c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(berlin.weekday(berlinTime(2024, 1, c.day, 23, 59)), c.weekday);
    }
    // Late Saturday evening in Berlin is already Sunday in Tokyo.
    const Calendar tokyo{QTimeZone("Asia/Tokyo")};
    // 22:00 in Berlin is 21:00 UTC and 06:00 on Sunday in Tokyo, so the weekday must come from the
    // calendar's own zone.
    EXPECT_EQ(tokyo.weekday(berlinTime(2024, 1, 13, 22)), 1);
}

TEST(Calendar, startOfWeekIsMonday)
{
    // Sunday closes the week, so it goes back six days to 25 March, and a Monday at midnight maps
    // to itself.
    const Date sunday = berlinTime(2024, 3, 31, 18);
    EXPECT_EQ(berlin.startOfWeek(sunday), berlinTime(2024, 3, 25));
    EXPECT_EQ(berlin.startOfWeek(berlinTime(2024, 3, 25)), berlinTime(2024, 3, 25));
}

TEST(Calendar, addsUnitsWithoutWrapping)
{
    // One day from noon on 30 March lands at noon, but 24 hours land at 13:00 because the clocks
    // skip an hour in between. Adding a month to 31 January stops at 29 February instead of
    // running into March.
    constexpr struct {
        const char *name;
        CalendarUnit unit;
        qint64 value;
        int fromMonth, fromDay, fromHour;
        int toMonth, toDay, toHour;
    } cases[] = {
        {"day keeps wall time across spring change", CalendarUnit::Day, 1, 3, 30, 12, 3, 31, 12},
        {"day keeps wall time across autumn change", CalendarUnit::Day, 1, 10, 26, 12, 10, 27, 12},
        {"hours are elapsed time across spring change", CalendarUnit::Hour, 24, 3, 30, 12, 3, 31, 13},
        {"month end clamps", CalendarUnit::Month, 1, 1, 31, 9, 2, 29, 9},
        {"month end clamps backwards", CalendarUnit::Month, -1, 3, 31, 9, 2, 29, 9},
        {"week", CalendarUnit::Week, 2, 3, 20, 8, 4, 3, 8},
        {"thirty days over the change", CalendarUnit::Day, 30, 3, 10, 0, 4, 9, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = berlin.adding(c.unit, c.value, berlinTime(2024, c.fromMonth, c.fromDay, c.fromHour));
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, berlinTime(2024, c.toMonth, c.toDay, c.toHour));
    }
    // Kept outside the table because the result lies in 2025, whereas the table builds both ends
    // in 2024.
    EXPECT_EQ(berlin.adding(CalendarUnit::Year, 1, berlinTime(2024, 2, 29)), berlinTime(2025, 2, 28));
}

TEST(Calendar, addingKeepsTheFractionAndRefusesTheImpossible)
{
    const Date start = berlinTime(2024, 3, 30, 12).addingSeconds(0.000123);
    const auto next = berlin.adding(CalendarUnit::Day, 1, start);
    ASSERT_TRUE(next);
    // Noon to noon across the spring change is 23 hours. The exact comparison holds only if the
    // 0.000123 seconds survive the addition unchanged.
    EXPECT_EQ(next->secondsSince(start), 82800.0);
    EXPECT_FALSE(berlin.adding(CalendarUnit::Year, std::numeric_limits<qint64>::max(), start));
    EXPECT_FALSE(berlin.adding(CalendarUnit::Second, std::numeric_limits<qint64>::min(), start));
    EXPECT_FALSE(berlin.date(2024, 2, 30));
    // Absurd stored dates read as the edge of the calendar instead of overflowing.
    for (const double seconds : {1e300, -1e300, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(seconds);
        EXPECT_NO_THROW((void)berlin.startOfDay(Date{seconds}));
        EXPECT_GE(berlin.weekday(Date{seconds}), 1);
        EXPECT_FALSE(berlin.adding(CalendarUnit::Day, 1, Date{seconds}));
    }
}

TEST(Calendar, daysBetweenCountsCalendarDays)
{
    // Only 23 hours and 2 minutes pass here, because 31 March is short, yet two midnights are
    // crossed. Dividing elapsed seconds by 86400 would give 0.
    EXPECT_EQ(berlin.daysBetween(berlinTime(2024, 3, 30, 23, 59), berlinTime(2024, 4, 1, 0, 1)), 2);
    EXPECT_EQ(berlin.daysBetween(berlinTime(2024, 4, 1), berlinTime(2024, 3, 30)), -2);
    EXPECT_TRUE(berlin.isSameDay(berlinTime(2024, 10, 27, 0), berlinTime(2024, 10, 27, 23, 59)));
    // The minute follows the wall clock, 23 * 60 + 59 = 1439, although 25 hours less a minute have
    // passed since midnight on this day.
    EXPECT_EQ(berlin.minuteOfDay(berlinTime(2024, 10, 27, 23, 59)), 1439);
}

} // namespace
