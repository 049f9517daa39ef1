/*
 * Checks when a control's schedule covers a calendar day and what that means for the streak. A
 * schedule joins an active period, a set of weekdays and an optional time window in minutes from
 * midnight. The tests go from single occurrences to whether a day is active, then to whether it
 * qualifies as controlled, neutral or missed. activeUntil supplies the end of the period from a
 * control's lifetime. Everything is computed in Berlin time, so days of 23 hours are covered too.
 */
#include "ledger/streak/quorvane-streak-schedule-policy.h"

#include "qt-printers.h"
#include "score-record-samples.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvane;
using namespace quorvane::testing_samples;

namespace {

using Qualification = QuorvaneStreakDayQualification;

// Weekdays are numbered from Sunday as 1 to Saturday as 7.
constexpr int sunday = 1;
constexpr int monday = 2;
constexpr int thursday = 5;

/// A wall-clock moment in Berlin. 2024-05-06 is a Monday.
Date at(int month, int day, int hour = 0, int minute = 0)
{
    return berlin().date(2024, month, day, hour, minute).value();
}

// An end at or before the start means that the window runs into the next day.
std::optional<QuorvaneControlTimeWindow> window(qint64 startMinutes, qint64 endMinutes)
{
    return QuorvaneControlTimeWindow {.startMinutes = startMinutes, .endMinutes = endMinutes};
}

// By default the period runs from 1 January 2024 without a real end, so only cases about the
// period need to pass dates.
QuorvaneControlStreakSchedule schedule(QSet<int> weekdays, std::optional<QuorvaneControlTimeWindow> timeWindow = {},
    Date activeFrom = at(1, 1), Date activeUntil = Date::distantFuture())
{
    return QuorvaneControlStreakSchedule(activeFrom, activeUntil, std::move(weekdays), timeWindow);
}

} // namespace

TEST(QuorvaneStreakSchedulePolicy, activeDaysOverATableOfSchedules)
{
    // From 22:00 on Monday to 02:00 on Tuesday, so a single weekday entry touches two calendar
    // days.
    const auto mondayNight = schedule({monday}, window(22 * 60, 2 * 60));
    const struct {
        const char *name;
        QuorvaneControlStreakSchedule schedule;
        // Any moment of the day stands for the whole day: Tuesday at 23:00 is active because of a
        // window that closed at 02:00.
        Date day;
        // Ends are exclusive. A window of 600 to 600 runs from 10:00 on Monday to 10:00 on Tuesday
        // and reaches Tuesday, whereas 0 to 0 stops exactly at midnight and does not. The
        // occurrence must also overlap the period: with creation at 15:00 a whole-day Monday still
        // counts, but a window from 9:00 to 12:00 was already over.
        bool isActive;
    } cases[] = {
        {"whole scheduled day", schedule({monday}), at(5, 6, 12), true},
        {"unscheduled weekday", schedule({monday}), at(5, 7, 12), false},
        {"window across midnight: its own day", mondayNight, at(5, 6, 3), true},
        {"window across midnight: the early hours of the next day", mondayNight, at(5, 7, 23), true},
        {"window across midnight: not the day after that", mondayNight, at(5, 8), false},
        {"window across midnight: not the day before", mondayNight, at(5, 5), false},
        {"window across midnight ending with the period at midnight",
            schedule({monday}, window(22 * 60, 2 * 60), at(1, 1), at(5, 7)), at(5, 7, 1), false},
        {"equal ends run 24 hours into the next day", schedule({monday}, window(600, 600)), at(5, 7), true},
        {"equal ends at midnight only fill their own day", schedule({monday}, window(0, 0)), at(5, 7), false},
        {"window up to minute 1440", schedule({monday}, window(21 * 60, 1440)), at(5, 6), true},
        {"window up to minute 1440 does not reach the next day", schedule({monday}, window(21 * 60, 1440)), at(5, 7),
            false},
        {"whole day, created that afternoon", schedule({monday}, {}, at(5, 6, 15)), at(5, 6, 9), true},
        {"morning window, created that afternoon", schedule({monday}, window(9 * 60, 12 * 60), at(5, 6, 15)),
            at(5, 6, 18), false},
        {"period ending as the day starts", schedule({monday}, {}, at(1, 1), at(5, 6)), at(5, 6, 12), false},
        {"period ending a second into the day", schedule({monday}, {}, at(1, 1), at(5, 6).addingSeconds(1)),
            at(5, 6, 12), true},
        {"no scheduled weekday", schedule({}), at(5, 6), false},
        {"23-hour day, window over the skipped hour", schedule({sunday}, window(60, 4 * 60)), at(3, 31, 12), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuorvaneStreakSchedulePolicy::isActive(c.schedule, c.day, berlin()), c.isActive);
    }
}

TEST(QuorvaneStreakSchedulePolicy, occurrenceStartsOnItsAnchorDay)
{
    const struct {
        const char *name;
        QuorvaneControlStreakSchedule schedule;
        Date anchor;
        // An interval is a start and a length in seconds. On 31 March the clock skips an hour, so
        // the whole day lasts 23 × 3600 = 82800 s. A window too large for the calendar gives
        // nullopt, just as an unscheduled weekday does.
        std::optional<DateInterval> occurrence;
    } cases[] = {
        {"whole day", schedule({monday}), at(5, 6, 17), DateInterval {at(5, 6), 86400}},
        {"23-hour day", schedule({sunday}), at(3, 31, 17), DateInterval {at(3, 31), 82800}},
        {"unscheduled day", schedule({monday}), at(5, 7), std::nullopt},
        {"within the day", schedule({monday}, window(9 * 60, 17 * 60)), at(5, 6), DateInterval {at(5, 6, 9), 8 * 3600}},
        {"across midnight", schedule({monday}, window(22 * 60, 2 * 60)), at(5, 6),
            DateInterval {at(5, 6, 22), 4 * 3600}},
        {"equal ends", schedule({monday}, window(600, 600)), at(5, 6), DateInterval {at(5, 6, 10), 86400}},
        {"window beyond the calendar's range", schedule({monday}, window(0, INT64_MAX / 2)), at(5, 6), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The anchor is the day on which the occurrence starts, so the early hours of a Tuesday
        // are found through Monday's anchor.
        EXPECT_EQ(QuorvaneStreakSchedulePolicy::occurrenceInterval(c.schedule, c.anchor, berlin()), c.occurrence);
    }
}

TEST(QuorvaneStreakSchedulePolicy, restDaysAreNeutralOnlyForControlsScheduledSoon)
{
    const struct {
        const char *name;
        QList<QuorvaneControlStreakSchedule> schedules;
        Date day;
        // An active control makes the day controlled. Otherwise one that exists before the day
        // ends and is scheduled again soon makes it neutral: from Tuesday 7 May the next Monday is
        // six days on. Without such a control the day is missed.
        Qualification qualification;
    } cases[] = {
        {"no schedules", {}, at(5, 6), Qualification::Missed},
        {"scheduled that day", {schedule({thursday}), schedule({monday})}, at(5, 6, 8), Qualification::Controlled},
        {"rest day before the next Monday", {schedule({monday})}, at(5, 8), Qualification::Neutral},
        {"the day after: next Monday is six days on", {schedule({monday})}, at(5, 7, 23, 59), Qualification::Neutral},
        {"the next occurrence is the last day of the period", {schedule({monday}, {}, at(1, 1), at(5, 13, 0, 1))},
            at(5, 7), Qualification::Neutral},
        {"rest day, later window of the same control", {schedule({monday}, window(9 * 60, 12 * 60), at(5, 6, 15))},
            at(5, 6, 18), Qualification::Neutral},
        {"control that ends before it is scheduled again", {schedule({monday}, {}, at(1, 1), at(5, 7))}, at(5, 8),
            Qualification::Missed},
        {"control created after the day ended", {schedule({monday}, {}, at(5, 9))}, at(5, 8), Qualification::Missed},
        {"control created just before the day ended", {schedule({monday}, {}, at(5, 8, 23, 59))}, at(5, 8),
            Qualification::Neutral},
        {"control without weekdays", {schedule({})}, at(5, 8), Qualification::Missed},
        {"only the second control is scheduled soon", {schedule({}), schedule({thursday})}, at(5, 6),
            Qualification::Neutral},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The order of the schedules must not matter, so the deciding control comes second in two
        // of the rows.
        EXPECT_EQ(QuorvaneStreakSchedulePolicy::qualification(c.day, c.schedules, berlin()), c.qualification);
    }
}

TEST(QuorvaneStreakSchedulePolicy, activeUntilFollowsTheLifetime)
{
    // At 10:00 on 1 May, so the one-hour, one-week and one-month ends must keep the 10:00 clock
    // time or move on from it.
    const Date created = at(5, 1, 10);
    const struct {
        const char *name;
        QuorvaneControlLifetime lifetime;
        std::optional<Date> storedEnd;
        // A stored end replaces the computed one, except that a control from now on ignores it.
        // Thirty days after 1 May is 31 May, and running to the end of that day gives midnight on
        // 1 June; a stored end at 15:00 on 31 May is extended in the same way.
        Date activeUntil;
    } cases[] = {
        {"from now on", QuorvaneControlLifetime::FromNowOn, at(6, 1), Date::distantFuture()},
        {"custom without an end", QuorvaneControlLifetime::CustomDuration, std::nullopt, created},
        {"custom with an end", QuorvaneControlLifetime::CustomDuration, at(5, 3, 8), at(5, 3, 8)},
        {"one hour", QuorvaneControlLifetime::Next1Hour, std::nullopt, at(5, 1, 11)},
        {"one week", QuorvaneControlLifetime::Next1Week, std::nullopt, at(5, 8, 10)},
        {"one month", QuorvaneControlLifetime::Next1Month, std::nullopt, at(6, 1, 10)},
        {"stored end wins", QuorvaneControlLifetime::Next1Week, at(5, 2, 9), at(5, 2, 9)},
        {"thirty days run to the end of their last day", QuorvaneControlLifetime::Next30Days, std::nullopt, at(6, 1)},
        {"thirty days with a stored end in the afternoon", QuorvaneControlLifetime::Next30Days, at(5, 31, 15),
            at(6, 1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuorvaneStreakSchedulePolicy::activeUntil(c.lifetime, c.storedEnd, created, berlin()), c.activeUntil);
    }
    // One day across the spring change is a calendar day, 23 hours long.
    EXPECT_EQ(QuorvaneStreakSchedulePolicy::activeUntil(
                  QuorvaneControlLifetime::Next1Day, std::nullopt, at(3, 30, 12), berlin()),
        at(3, 31, 12));

    // A control that ends at its creation is never active.
    const QuorvaneControlStreakSchedule neverActive(created,
        QuorvaneStreakSchedulePolicy::activeUntil(
            QuorvaneControlLifetime::CustomDuration, std::nullopt, created, berlin()),
        {1, 2, 3, 4, 5, 6, 7}, std::nullopt);
    // All seven weekdays are scheduled without a window, so only the empty period can make the day
    // inactive.
    EXPECT_FALSE(QuorvaneStreakSchedulePolicy::isActive(neverActive, created, berlin()));
    // The period never runs backwards.
    EXPECT_EQ(QuorvaneControlStreakSchedule(created, at(4, 1), {}, std::nullopt).activeUntil(), created);
}
