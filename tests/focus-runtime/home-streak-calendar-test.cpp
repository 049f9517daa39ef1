/*
 * Drives the home calendar at two levels: the streak verdict for a list of day records through
 * `dayStates`, and the finished grid of weeks, labels and cells through `make`. Helpers build
 * completed, missed and neutral records and read states back by record or by day key. `now`, the
 * calendar and the locale are passed in, so the grids don't depend on the machine's clock or
 * settings.
 */
#include "home-dashboard-test-support.h"

#include "focus-runtime/streak/home-streak-calendar.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;
using State = HomeCalendarDayState;

// Sets nothing but the key: a record whose other fields keep their defaults counts as a completed
// day, and the two helpers below start from it.
QuorvaneRuntimeDayRecord controlled(const QString &key)
{
    QuorvaneRuntimeDayRecord day;
    day.dayKey = key;
    return day;
}

QuorvaneRuntimeDayRecord missed(const QString &key)
{
    QuorvaneRuntimeDayRecord day = controlled(key);
    day.overLimitUnlockCount = 1;
    return day;
}

QuorvaneRuntimeDayRecord resting(const QString &key)
{
    QuorvaneRuntimeDayRecord day = controlled(key);
    day.neutralReason = QuorvaneRuntimeDayNeutralReason::FutureControlScheduled;
    return day;
}

QList<State> statesOf(const QList<QuorvaneRuntimeDayRecord> &days)
{
    const QHash<QString, State> states = HomeCalendarSnapshot::dayStates(days, QuorvaneRuntimeStreakState::empty());
    QList<State> ordered;
    // Walks the input rather than the hash, whose order is unspecified, so the states line up with
    // the records as given, even out of date order.
    for (const QuorvaneRuntimeDayRecord &day : days)
        ordered.append(states.value(day.dayKey));
    return ordered;
}

// An absent cell and an inactive one read alike here, so a test that a day has no cell must ask
// `statesByDayKey()` itself.
State stateOn(const HomeCalendarSnapshot &snapshot, const QString &key)
{
    return snapshot.statesByDayKey().value(key, State::Inactive);
}

TEST(HomeStreakCalendar, dayStatesFollowTheStreakPolicy)
{
    const struct {
        const char *name;
        QList<QuorvaneRuntimeDayRecord> days;
        QList<State> states;
    } cases[] = {
        {"grace then reset", {controlled(u"2025-03-01"_s), missed(u"2025-03-02"_s), missed(u"2025-03-03"_s)},
            {State::Completed, State::Grace, State::Broken}},
        {"three misses", {missed(u"2025-03-01"_s), missed(u"2025-03-02"_s), missed(u"2025-03-03"_s)},
            {State::Grace, State::Broken, State::Broken}},
        {"neutral keeps the grace miss", {missed(u"2025-03-01"_s), resting(u"2025-03-02"_s), missed(u"2025-03-03"_s)},
            {State::Grace, State::Neutral, State::Broken}},
        {"controlled day clears grace", {missed(u"2025-03-01"_s), controlled(u"2025-03-02"_s), missed(u"2025-03-03"_s)},
            {State::Grace, State::Completed, State::Grace}},
        {"sorted by key", {missed(u"2025-03-03"_s), missed(u"2025-03-01"_s)}, {State::Broken, State::Grace}},
    };
    // A first miss is forgiven as grace and a second breaks the streak, until a completed day
    // renews the grace. In the last case the 3rd precedes the 1st in the input, yet the 1st is
    // judged first and gets Grace, leaving Broken for the 3rd.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(statesOf(c.days), c.states);
    }
}

TEST(HomeStreakCalendar, columnsRunMondayToSundayEndingWithTheCurrentWeek)
{
    const struct {
        int day;
        qsizetype columns;
    } cases[] = {{10, 13}, {12, 13}, {15, 13}, {16, 12}};
    // The counts fit a span of 84 days ending today, widened back to a Monday. From Saturday the
    // 15th it reaches Sunday 22 December, whose week adds a 13th column; from Sunday the 16th it
    // starts on Monday 23 December and fills exactly 12.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.day);
        const Date now = at(calendar, 2025, 3, c.day, 9);
        const HomeCalendarSnapshot snapshot = HomeCalendarSnapshot::make({}, {}, {}, now, calendar, english);
        ASSERT_EQ(snapshot.weeks.size(), c.columns);
        for (const HomeCalendarWeek &week : snapshot.weeks) {
            ASSERT_EQ(week.days.size(), 7);
            EXPECT_EQ(calendar.weekday(week.days.first().date), 2);
            for (const HomeCalendarDay &day : week.days) {
                EXPECT_EQ(day.state, State::Inactive);
                EXPECT_EQ(day.date, calendar.startOfDay(day.date));
            }
        }
        EXPECT_EQ(snapshot.weeks.last().days.last().id, u"2025-03-16"_s);
        EXPECT_EQ(snapshot.weekdayLabels, (QStringList {u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s, u"S"_s}));
    }
}

TEST(HomeStreakCalendar, monthLabelsStayFourColumnsApart)
{
    const HomeCalendarSnapshot snapshot
        = HomeCalendarSnapshot::make({}, {}, {}, at(calendar, 2025, 3, 12, 9), calendar, english);
    QStringList ids;
    for (const HomeCalendarMonthLabel &label : snapshot.monthLabels)
        ids.append(label.id());
    // The first column starts on 16 December, so 1 January falls in column 2, 1 February in column
    // 6 and 1 March in column 10. Each label is put off until four columns after the one before.
    EXPECT_EQ(ids, (QStringList {u"DEC-0"_s, u"JAN-4"_s, u"FEB-8"_s, u"MAR-12"_s}));
}

TEST(HomeStreakCalendar, daylightSavingWeeksKeepOneCellPerDay)
{
    const HomeCalendarSnapshot snapshot
        = HomeCalendarSnapshot::make({}, {}, {}, at(calendar, 2025, 11, 5, 9), calendar, english);
    QSet<QString> keys;
    Date previous = Date::distantPast();
    for (const HomeCalendarWeek &week : snapshot.weeks) {
        for (const HomeCalendarDay &day : week.days) {
            EXPECT_FALSE(keys.contains(day.id)) << day.id.toStdString();
            keys.insert(day.id);
            EXPECT_GT(day.date, previous);
            previous = day.date;
        }
    }
    // The 13 columns run from 11 August to 9 November, so the October change is the one inside.
    // That day lasts 25 hours: a fixed step of 24 from its midnight would land at 23:00 on the
    // same date and repeat its key.
    EXPECT_TRUE(keys.contains(u"2025-03-30"_s) || keys.contains(u"2025-10-26"_s));
    EXPECT_EQ(keys.size(), 13 * 7);
}

TEST(HomeStreakCalendar, todayIsPendingOnlyWhileAScheduledControlCoversItsStart)
{
    const Date now = at(calendar, 2025, 3, 12, 15);
    const QString today = u"2025-03-12"_s;
    const Control scheduled = homeControl(firstID, {u"news.example"_s}, at(calendar, 2025, 3, 1));
    Control createdToday = scheduled;
    createdToday.createdAt = at(calendar, 2025, 3, 12, 10);
    Control noDays = scheduled;
    noDays.schedule.days.clear();
    const struct {
        const char *name;
        QList<Control> controls;
        QList<QuorvaneRuntimeDayRecord> days;
        State state;
    } cases[] = {
        {"scheduled, no record", {scheduled}, {}, State::Pending},
        {"created after the day's start", {createdToday}, {}, State::Inactive},
        {"no scheduled weekdays", {noDays}, {}, State::Inactive},
        {"lost today", {scheduled}, {missed(today)}, State::Grace},
        {"completed today still pending", {scheduled}, {controlled(today)}, State::Pending},
        {"completed without schedule", {noDays}, {controlled(today)}, State::Completed},
    };
    // A loss shows at once, but a completed record stays Pending while a scheduled control covers
    // the day, because the day isn't over at 15:00. The control created at 10:00 missed the day's
    // start at midnight and so leaves it Inactive.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const HomeCalendarSnapshot snapshot
            = HomeCalendarSnapshot::make(c.controls, c.days, QuorvaneRuntimeStreakState::empty(), now, calendar, english);
        EXPECT_EQ(stateOn(snapshot, today), c.state);
        EXPECT_EQ(stateOn(snapshot, u"2025-03-13"_s), State::Inactive);
    }
}

TEST(HomeStreakCalendar, pastDaysShowTheirStreakStates)
{
    const HomeCalendarSnapshot snapshot = HomeCalendarSnapshot::make({},
        {controlled(u"2025-03-08"_s), missed(u"2025-03-09"_s), missed(u"2025-03-10"_s), resting(u"2025-03-11"_s),
            controlled(u"2025-06-01"_s)},
        QuorvaneRuntimeStreakState::empty(), at(calendar, 2025, 3, 12, 9), calendar, english);
    EXPECT_EQ(stateOn(snapshot, u"2025-03-07"_s), State::Inactive);
    EXPECT_EQ(stateOn(snapshot, u"2025-03-08"_s), State::Completed);
    EXPECT_EQ(stateOn(snapshot, u"2025-03-09"_s), State::Grace);
    EXPECT_EQ(stateOn(snapshot, u"2025-03-10"_s), State::Broken);
    EXPECT_EQ(stateOn(snapshot, u"2025-03-11"_s), State::Neutral);
    EXPECT_FALSE(snapshot.statesByDayKey().contains(u"2025-06-01"_s));
}

} // namespace
} // namespace quorvane
