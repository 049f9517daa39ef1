/*
 * Checks the month page's snapshot: one calendar day per day of the month, each with a score
 * availability and a streak state, plus usage rows added up over the month. Each test builds a
 * runtime state from controls, records or stored scores, makes the snapshot for a date and a given
 * current time, and reads the result. The edges are month lengths, clock changes, the day a
 * control was created, and records just outside the month.
 */
#include "home-test-support.h"

#include "home/menu-bar-daily-home-month-snapshot.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;
using Availability = MenuBarDailyHomeScoreAvailability;

// The dates lie anywhere in their month, even at 23:00 on its last day, and cover a leap February.
// March and October contain a clock change, after which days made by adding 86400 seconds would no
// longer start at midnight.
TEST(MenuBarDailyHomeMonthSnapshot, oneCalendarDayPerDayOfTheMonth)
{
    const Date now = at(calendar, 2025, 5, 20, 9);
    const struct {
        Date date;
        qsizetype days;
    } cases[] = {{at(calendar, 2025, 2, 10), 28}, {at(calendar, 2024, 2, 10), 29}, {at(calendar, 2025, 4, 30, 23), 30},
        {at(calendar, 2025, 3, 31), 31}, {at(calendar, 2025, 10, 1), 31}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QuorvaneDayKey::string(c.date, calendar).toStdString());
        const MenuBarDailyHomeMonthSnapshot snapshot
            = MenuBarDailyHomeMonthSnapshot::make(c.date, runtimeState({}), now, calendar);
        ASSERT_EQ(snapshot.calendarDays.size(), c.days);
        for (qsizetype index = 0; index < snapshot.calendarDays.size(); ++index) {
            const MenuBarDailyHomeCalendarDay &day = snapshot.calendarDays.at(index);
            EXPECT_EQ(day.date, calendar.startOfDay(day.date));
            EXPECT_EQ(calendar.components(day.date).day, index + 1);
            // Without controls there is nothing to score, so no day may wait for a score as
            // pending.
            EXPECT_EQ(day.score.availability, Availability::Ineligible);
        }
        // The snapshot keeps the date it was asked for, time included, and does not move it to the
        // first of the month.
        EXPECT_EQ(snapshot.anchorDate, c.date);
    }
}

TEST(MenuBarDailyHomeMonthSnapshot, scoresAndStreakStatesPerDay)
{
    const Date now = at(calendar, 2025, 3, 12, 14);
    const Control control = homeControl(firstID, {u"a.example"_s}, at(calendar, 2025, 3, 5, 15));
    QuorvaneDailyScoreRecord record;
    record.dayKey = u"2025-03-08"_s;
    record.result = QuorvaneDailyScoreResult::withScore(88, 1, 0, 0, 0);
    const MenuBarDailyHomeMonthSnapshot snapshot = MenuBarDailyHomeMonthSnapshot::make(
        now, runtimeState({control}, {}, {record}), now, calendar);
    // Takes the day of the month, counted from 1, and returns that entry of the list, which counts
    // from 0.
    const auto day = [&](int number) { return snapshot.calendarDays.at(number - 1); };
    EXPECT_EQ(day(4).score.availability, Availability::Ineligible);
    // The control was created at 15:00 on March 5, so that day is only partly covered and stays
    // ineligible. March 6 is the first that can have a score.
    EXPECT_EQ(day(5).score.availability, Availability::Ineligible);
    EXPECT_EQ(day(6).score.availability, Availability::Pending);
    EXPECT_EQ(day(8).score.availability, Availability::Finalized);
    EXPECT_EQ(day(8).score.score, std::optional<qint64>(88));
    EXPECT_NE(day(12).score.availability, Availability::Finalized);
    // A day still to come counts as pending for its score, but its streak state is inactive. Only
    // today's streak is checked as pending.
    EXPECT_EQ(day(20).score.availability, Availability::Pending);
    EXPECT_EQ(day(12).streakState, HomeCalendarDayState::Pending);
    EXPECT_EQ(day(20).streakState, HomeCalendarDayState::Inactive);

    // June 2024 lies before the control existed, so none of its days may show a streak state.
    const MenuBarDailyHomeMonthSnapshot old = MenuBarDailyHomeMonthSnapshot::make(
        at(calendar, 2024, 6, 3), runtimeState({control}, {}, {record}), now, calendar);
    for (const MenuBarDailyHomeCalendarDay &calendarDay : old.calendarDays)
        EXPECT_EQ(calendarDay.streakState, HomeCalendarDayState::Inactive);
}

TEST(MenuBarDailyHomeMonthSnapshot, monthRowsAddUpTheMonthsRecordsOnly)
{
    const Date now = at(calendar, 2025, 3, 12, 14);
    const Control control = homeControl(firstID, {u"a.example"_s}, at(calendar, 2025, 1, 1));
    // The first and last records fall one day outside March on either side. March 31 lies after
    // the current time but inside the month, so its 300 seconds count.
    const QList<DayRecord> records {usage(firstID, at(calendar, 2025, 2, 28), 1000, {{u"a.example"_s, 1000}}),
        usage(firstID, at(calendar, 2025, 3, 1), 120, {{u"a.example"_s, 120}}),
        usage(firstID, at(calendar, 2025, 3, 2), 60),
        usage(firstID, at(calendar, 2025, 3, 31), 300, {{u"a.example"_s, 300}}),
        usage(firstID, at(calendar, 2025, 4, 1), 5000, {{u"a.example"_s, 5000}})};
    const MenuBarDailyHomeMonthSnapshot snapshot
        = MenuBarDailyHomeMonthSnapshot::make(now, runtimeState({control}, records), now, calendar);
    // 120 + 60 + 300 = 480 seconds. The site gets 120 + 300 = 420, written "7m", and the 60
    // seconds without a site go to the control's own row.
    EXPECT_EQ(snapshot.trackedSeconds, 480);
    ASSERT_EQ(snapshot.usageItems.size(), 2);
    EXPECT_EQ(snapshot.usageItems.at(0).id, u"a.example"_s);
    EXPECT_EQ(snapshot.usageItems.at(0).durationLabel, u"7m"_s);
    EXPECT_EQ(snapshot.usageItems.at(1).id, u"control-6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F"_s);
}

} // namespace
} // namespace quorvane
