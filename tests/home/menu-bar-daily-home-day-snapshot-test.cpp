/*
 * Checks how one day's records, events and stored scores become the values of the day page, and
 * how far the page may be moved into the past. Most tests call the snapshot builder's steps
 * directly: the day's interval bounds the timeline and the journeys, and the day's records feed
 * the usage items and the journeys. One test also runs the whole snapshot over the same records.
 * The current time is passed in as an argument, so the results do not depend on the clock of the
 * machine. Clock changes, midnight and the 60-day limit are the edges that matter here.
 */
#include "home-test-support.h"

#include "home/menu-bar-daily-home-day-snapshot.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;
namespace Builder = MenuBarDailyHomeSnapshotBuilder;

const Date dayCreated = at(calendar, 2025, 1, 1);

// Gives each hour its own amount, seconds plus the hour, so a value that lands in the wrong hour
// shows up: everyHour(10) holds 13 for hour 3 and 33 for hour 23.
QMap<qint64, qint64> everyHour(qint64 seconds)
{
    QMap<qint64, qint64> hours;
    for (qint64 hour = 0; hour < 24; ++hour)
        hours.insert(hour, seconds + hour);
    return hours;
}

TEST(MenuBarDailyHomeDaySnapshot, timelineHidesHoursThatHaveNotBegun)
{
    const Date now = at(calendar, 2025, 3, 12, 10, 30);
    // Two records for the same day check that the hours are added across records: hour 3 becomes
    // 103 + 20 = 123. Hour 30 is on no clock, and its 999 seconds must reach none of the 24
    // points.
    const QList<DayRecord> records {usage(firstID, now, 0, {}, everyHour(100)),
        usage(secondID, now, 0, {}, {{3, -50}, {3, 20}, {30, 999}})};
    const QList<MenuBarDailyHomeTimelinePoint> points
        = Builder::timeline(records, Builder::dayInterval(now, calendar), now, calendar);
    ASSERT_EQ(points.size(), 24);
    for (const MenuBarDailyHomeTimelinePoint &point : points) {
        SCOPED_TRACE(point.hour);
        // At 10:30 the hours before 10 are complete, hour 10 is half gone and the later ones have
        // not begun.
        const double ratio = point.hour < 10 ? 1.0 : point.hour == 10 ? 0.5 : 0.0;
        EXPECT_DOUBLE_EQ(point.elapsedRatio, ratio);
        // Hour 10 keeps its full 110 seconds although it is only half elapsed. The hours after it
        // read 0 even though the first record holds time for them.
        EXPECT_EQ(point.controlledSeconds, point.hour > 10 ? 0 : 100 + point.hour + (point.hour == 3 ? 20 : 0));
    }
}

// The timeline has 24 points by the hour on the clock, even when the day lasts 23 or 25 hours.
// Counting hours from midnight instead would shift what comes after the change into the wrong
// point.
TEST(MenuBarDailyHomeDaySnapshot, timelineKeepsEveryClockHourOnDaylightSavingDays)
{
    const struct {
        const char *name;
        Date day;
        bool skipsTwoOClock;
        Date halfPastThree;
    } cases[] = {
        {"spring forward (23 h)", at(calendar, 2025, 3, 30), true, at(calendar, 2025, 3, 30, 3, 30)},
        {"fall back (25 h)", at(calendar, 2025, 10, 26), false, at(calendar, 2025, 10, 26, 3, 30)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Ten days later the whole day is past, so the ratio must be 1 for each point, including
        // the hour that the spring day skips.
        const Date later = c.day.addingSeconds(10 * 86400.0);
        QMap<qint64, qint64> hours = everyHour(10);
        // Two o'clock does not exist on the spring day, so no time can be recorded in it.
        if (c.skipsTwoOClock)
            hours.remove(2);
        const QList<MenuBarDailyHomeTimelinePoint> points = Builder::timeline(
            {usage(firstID, c.day, 0, {}, hours)}, Builder::dayInterval(c.day, calendar), later, calendar);
        ASSERT_EQ(points.size(), 24);
        qint64 total = 0;
        for (const MenuBarDailyHomeTimelinePoint &point : points) {
            EXPECT_EQ(point.elapsedRatio, 1.0);
            total += point.controlledSeconds;
        }
        qint64 recorded = 0;
        for (const qint64 seconds : std::as_const(hours))
            recorded += seconds;
        // Nothing may be lost or counted twice: the autumn hours add up to 24 × 10 + 276 = 516
        // seconds, and the spring hours to 12 less, 504.
        EXPECT_EQ(total, recorded);
        EXPECT_EQ(points.at(23).controlledSeconds, 33);
        EXPECT_EQ(points.at(3).controlledSeconds, 13);

        // Half past three, local time: hour 3 is half gone whatever the day's length.
        const QList<MenuBarDailyHomeTimelinePoint> during = Builder::timeline(
            {usage(firstID, c.day, 0, {}, hours)}, Builder::dayInterval(c.day, calendar), c.halfPastThree, calendar);
        // Half past three is 2.5 hours after midnight on the spring day and 4.5 hours after it on
        // the autumn day, so the ratio has to come from the local hour and not from the time since
        // midnight.
        EXPECT_DOUBLE_EQ(during.at(3).elapsedRatio, 0.5);
        EXPECT_EQ(during.at(2).elapsedRatio, 1.0);
        EXPECT_EQ(during.at(4).elapsedRatio, 0.0);
    }
}

TEST(MenuBarDailyHomeDaySnapshot, usageItemsOfTheDay)
{
    const Control first = homeControl(firstID, {u"a.example"_s, u"b.example"_s}, dayCreated);
    const Control siteless = homeControl(secondID, {}, dayCreated);
    const Date day = at(calendar, 2025, 3, 11);
    // The records cover a site with time, a site with none, a control with no time, a control
    // missing from the list passed below, and a second record of the first control that names no
    // site.
    const QList<DayRecord> records {usage(firstID, day, 400, {{u"a.example"_s, 300}, {u"b.example"_s, 0}}),
        usage(secondID, day, 0), usage(thirdID, day, 900, {{u"gone.example"_s, 900}}),
        usage(firstID, day, 100)};
    const QList<MenuBarDailyHomeUsageItem> items = Builder::usageItems(records, {first, siteless});
    // The site with 0 seconds and the unlisted control get no item, while the listed control
    // without time keeps one at "0m".
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(0).id, u"a.example"_s);
    EXPECT_EQ(items.at(0).progress, 1.0);
    EXPECT_EQ(items.at(1).id, u"control-6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F"_s);
    EXPECT_EQ(items.at(1).title, u"a.example and b.example"_s);
    // Progress is measured against the largest item, here 300 seconds. The control's own item
    // holds 100 seconds, not 200: the 100 that the first record leaves without a site and the 100
    // of the site-less record are not added together.
    EXPECT_DOUBLE_EQ(items.at(1).progress, 100.0 / 300.0);
    EXPECT_EQ(items.at(2).id, u"control-11111111-2222-4333-8444-555555555555"_s);
    EXPECT_EQ(items.at(2).durationLabel, u"0m"_s);
    EXPECT_EQ(items.at(2).progress, 0.0);

    const MenuBarDailyHomeDaySnapshot snapshot
        = MenuBarDailyHomeDaySnapshot::make(day, runtimeState({first, siteless}, records), day, calendar);
    // The day's total counts all four records, 400 + 0 + 900 + 100, including the 900 seconds that
    // have no item because their control is not listed.
    EXPECT_EQ(snapshot.trackedSeconds, 1400);
    EXPECT_EQ(snapshot.timeline.size(), 24);
    EXPECT_EQ(snapshot.usageTrend.days.last(), day);
}

// A day includes its first instant and excludes the next midnight. The breaker request at exactly
// 00:00 on March 12 therefore counts for the 12th and not for the 11th.
TEST(MenuBarDailyHomeDaySnapshot, journeysCountTheDaysEventsOnHalfOpenDays)
{
    const Date day = at(calendar, 2025, 3, 11);
    const Date midnight = at(calendar, 2025, 3, 12);
    const auto event = [](QuorvaneJourneyPath path, QuorvaneJourneyStage stage, Date at, const QUuid &journey) {
        QuorvaneJourneyEvent made;
        made.journeyID = journey;
        made.path = path;
        made.stage = stage;
        made.occurredAt = at;
        return made;
    };
    const QUuid one = uuid(u"00000000-0000-4000-8000-000000000001");
    const QUuid two = uuid(u"00000000-0000-4000-8000-000000000002");
    const QList<QuorvaneJourneyEvent> events {
        event(QuorvaneJourneyPath::Friction, QuorvaneJourneyStage::Requested, day.addingSeconds(60), one),
        event(QuorvaneJourneyPath::Friction, QuorvaneJourneyStage::AllowedSessionStarted, day.addingSeconds(90), one),
        event(QuorvaneJourneyPath::Breaker, QuorvaneJourneyStage::Requested, midnight, two),
    };
    const MenuBarDailyHomeRuntimeState runtime = runtimeState({}, {}, {}, events);
    // Flattens the journeys to requested and started counts, friction first and breaker second, so
    // that one list comparison covers both paths and their order.
    const auto counts = [&](Date date) {
        QList<qint64> values;
        for (const MenuBarDailyHomeJourney &journey : Builder::journeys(
                 Builder::dayRecords(date, runtime, calendar), Builder::dayInterval(date, calendar), runtime, calendar))
            values << journey.requestedCount << journey.allowedSessionStartedCount;
        return values;
    };
    EXPECT_EQ(counts(day), (QList<qint64> {1, 1, 0, 0}));
    EXPECT_EQ(counts(midnight), (QList<qint64> {0, 0, 1, 0}));

    // Events alone are enough: without day records both journeys are still returned, in the same
    // order. The breaker path is titled "Overrides", so its id and its title differ.
    const QList<MenuBarDailyHomeJourney> journeys = Builder::journeys({}, Builder::dayInterval(day, calendar),
        runtime, calendar);
    EXPECT_EQ(journeys.at(0).id, u"friction"_s);
    EXPECT_EQ(journeys.at(0).title, u"Friction"_s);
    EXPECT_EQ(journeys.at(1).id, u"breaker"_s);
    EXPECT_EQ(journeys.at(1).title, u"Overrides"_s);
}

// There are no events in this state, so the counts come from the score record whose key matches
// the day. They are 4 requested, 2 completed and 1 started, and the path without an aggregate
// reads 0.
TEST(MenuBarDailyHomeDaySnapshot, storedAggregatesStandInForDeletedEvents)
{
    const Date day = at(calendar, 2025, 3, 11);
    QuorvaneDailyScoreRecord record;
    record.dayKey = u"2025-03-11"_s;
    record.journeyAggregates = {{QuorvaneJourneyPath::Breaker, 4, 2, 1}};
    const MenuBarDailyHomeRuntimeState runtime = runtimeState({}, {usage(firstID, day, 60)}, {record});
    const QList<MenuBarDailyHomeJourney> journeys = Builder::journeys(
        Builder::dayRecords(day, runtime, calendar), Builder::dayInterval(day, calendar), runtime, calendar);
    EXPECT_EQ(journeys.at(0).requestedCount, 0);
    EXPECT_EQ(journeys.at(1).requestedCount, 4);
    EXPECT_EQ(journeys.at(1).requirementCompletedCount, 2);
    EXPECT_EQ(journeys.at(1).allowedSessionStartedCount, 1);
}

// The percent is (requested - started) / requested, rounded with halves up: 1 of 8 is 12.5 and
// gives 13. There is no value when nothing was requested or nothing was abandoned, which includes
// more sessions than requests. A 10 is returned here; leaving small shares out is up to the funnel
// card.
TEST(MenuBarDailyHomeDaySnapshot, abandonedPercent)
{
    constexpr struct {
        qint64 requested;
        qint64 started;
        std::optional<qint64> percent;
    } cases[] = {{0, 0, std::nullopt}, {9, 8, 11}, {10, 9, 10}, {8, 7, 13}, {4, 0, 100}, {4, 4, std::nullopt},
        {2, 5, std::nullopt}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.requested);
        const MenuBarDailyHomeJourney journey {.requestedCount = c.requested, .allowedSessionStartedCount = c.started};
        EXPECT_EQ(journey.abandonedPercent(), c.percent);
    }
}

// The day reached by a step may lie at most 60 days back. March 22 is 59 days before May 20 and
// can step to the 21st, which is 60 days before and the last one. Forward steps stop at the
// current day or month.
TEST(MenuBarDailyHomePeriod, stepsStayWithinSixtyDaysAndNeverPassToday)
{
    using Period = MenuBarDailyHomePeriod;
    const Date now = at(calendar, 2025, 5, 20, 9);
    const struct {
        const char *name;
        Period period;
        Date date;
        qint64 offset;
        bool allowed;
    } cases[] = {
        {"today forward", Period::Day, at(calendar, 2025, 5, 20), 1, false},
        {"yesterday forward", Period::Day, at(calendar, 2025, 5, 19), 1, true},
        {"today back", Period::Day, at(calendar, 2025, 5, 20), -1, true},
        {"59 days back, back", Period::Day, at(calendar, 2025, 3, 22), -1, true},
        {"60 days back, back", Period::Day, at(calendar, 2025, 3, 21), -1, false},
        {"May back to April", Period::Month, at(calendar, 2025, 5, 1), -1, true},
        {"April back to March", Period::Month, at(calendar, 2025, 4, 1), -1, false},
        {"May forward", Period::Month, at(calendar, 2025, 5, 1), 1, false},
        {"April forward", Period::Month, at(calendar, 2025, 4, 1), 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(canStep(c.period, c.date, c.offset, now, calendar), c.allowed);
    }
    // The month cases fit the same 60 days counted between the firsts of the months. January 1 to
    // March 1 is 59 days, so two months back is allowed, while June 1 to August 1 is 61 and is
    // refused, as March 1 to May 1 is above.
    const Date march = at(calendar, 2025, 3, 10);
    EXPECT_TRUE(canStep(Period::Month, at(calendar, 2025, 2, 1), -1, march, calendar));
    EXPECT_FALSE(canStep(Period::Month, at(calendar, 2025, 1, 1), -1, march, calendar));
    EXPECT_TRUE(canStep(Period::Month, at(calendar, 2025, 8, 1), -1, at(calendar, 2025, 8, 3), calendar));
    EXPECT_FALSE(canStep(Period::Month, at(calendar, 2025, 7, 1), -1, at(calendar, 2025, 8, 3), calendar));
}

} // namespace
} // namespace quorvane
