/*
 * Checks how moments are assigned to calendar days and to weeks that start on Monday, in a given
 * time zone. Most cases use Berlin, where clock changes make days of 23 and 25 hours, and Tokyo
 * shows that the zone decides the answer. The day intervals that the calendar returns are then
 * tested on their own for their bounds and their JSON form, and latestDate for its ties.
 */
#include "ledger/calendar/date-interval.h"
#include "ledger/calendar/quorvane-score-calendar.h"

#include "foundation/json-coding.h"
#include "qt-printers.h"
#include "score-record-samples.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvane;
using namespace quorvane::testing_samples;

namespace {

// Tokyo is nine hours ahead of UTC all year, so its week changes at 15:00 UTC on Sunday.
const Calendar tokyo {QTimeZone("Asia/Tokyo")};

} // namespace

// The moments are in UTC and sit on either side of Berlin's midnight. In summer Berlin is two
// hours ahead, so 22:00 on 18 July is already Sunday the 19th, and the week key goes six days back
// to the 13th.
TEST(QuorvaneScoreCalendar, weekKeyIsTheMondayOfTheWeek)
{
    constexpr struct {
        const char *moment;
        const char *weekKey;
    } cases[] = {
        {"2026-05-31T22:00:00Z", "2026-06-01"}, // Monday 00:00 in Berlin
        {"2026-06-01T21:59:59Z", "2026-06-01"}, // Monday 23:59:59
        {"2026-07-18T22:00:00Z", "2026-07-13"}, // Sunday 00:00: six days back
        {"2026-07-19T21:59:59Z", "2026-07-13"}, // Sunday 23:59:59
        {"2026-07-19T22:00:00Z", "2026-07-20"}, // the next Monday
        {"2024-03-31T12:00:00Z", "2024-03-25"}, // the 23-hour Sunday
        {"2024-10-27T12:00:00Z", "2024-10-21"}, // the 25-hour Sunday
        {"2025-01-01T12:00:00Z", "2024-12-30"}, // across a year end
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.moment);
        EXPECT_EQ(QuorvaneScoreCalendar::weekKey(isoMoment(c.moment), berlin()), QString::fromLatin1(c.weekKey));
    }
    // The same instant is already Monday in Tokyo.
    EXPECT_EQ(QuorvaneScoreCalendar::weekKey(isoMoment("2026-07-19T22:00:00Z"), tokyo), u"2026-07-20"_s);
    // One second before midnight on Sunday in Tokyo, so the key is still that of the old week.
    EXPECT_EQ(QuorvaneScoreCalendar::weekKey(isoMoment("2026-07-19T14:59:59Z"), tokyo), u"2026-07-13"_s);
}

// The length is measured between two local midnights, not assumed to be 86400 seconds. On 31 March
// it is 23 hours, 82800 seconds, and on 27 October 25 hours, 90000 seconds. Adding a fixed day
// would miss midnight on both.
TEST(QuorvaneScoreCalendar, dayIntervalRunsFromMidnightToMidnight)
{
    constexpr struct {
        const char *moment;
        const char *start;
        double duration;
    } cases[] = {
        {"2024-03-31T10:00:00Z", "2024-03-30T23:00:00Z", 82800},
        {"2024-10-27T10:00:00Z", "2024-10-26T22:00:00Z", 90000},
        {"2024-10-27T01:30:00Z", "2024-10-26T22:00:00Z", 90000}, // the repeated hour
        {"2024-07-01T00:00:00Z", "2024-06-30T22:00:00Z", 86400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.moment);
        const auto interval = QuorvaneScoreCalendar::dayInterval(isoMoment(c.moment), berlin());
        // The interval is optional and is dereferenced below, so the test has to stop here if it
        // is empty.
        ASSERT_TRUE(interval);
        EXPECT_EQ(interval->start, isoMoment(c.start));
        EXPECT_EQ(interval->duration, c.duration);
    }
}

// The end is excluded, so midnight belongs to exactly one day. If both ends counted, a record made
// at midnight would fall into two days.
TEST(DateInterval, containsItsStartButNotItsEnd)
{
    const DateInterval day = *QuorvaneScoreCalendar::dayInterval(isoMoment("2024-03-31T10:00:00Z"), berlin());
    // Asking for the day that holds the first day's end gives the following day, which must start
    // without a gap.
    const DateInterval nextDay = *QuorvaneScoreCalendar::dayInterval(day.end(), berlin());
    EXPECT_TRUE(day.contains(day.start));
    EXPECT_TRUE(day.contains(day.end().addingSeconds(-0.001)));
    EXPECT_FALSE(day.contains(day.end()));
    EXPECT_TRUE(nextDay.contains(day.end()));
    EXPECT_FALSE(day.contains(day.start.addingSeconds(-0.001)));
}

TEST(DateInterval, codesInEitherDateForm)
{
    const DateInterval interval {.start = isoMoment("2024-03-30T23:00:00Z"), .duration = 82800};
    const Json seconds = interval.toJson(DateEncoding::SecondsSinceReference);
    // The number counts seconds from the start of 2001 in UTC. The duration is a plain number in
    // both forms; only the start changes.
    EXPECT_EQ(dumpJson(seconds), R"({"start":733532400.0,"duration":82800.0})");
    EXPECT_EQ(DateInterval::fromJson(seconds, DateEncoding::SecondsSinceReference), interval);
    const Json iso = interval.toJson(DateEncoding::Iso8601);
    EXPECT_EQ(dumpJson(iso), R"({"start":"2024-03-30T23:00:00Z","duration":82800.0})");
    EXPECT_EQ(DateInterval::fromJson(iso, DateEncoding::Iso8601), interval);
    // The form is not detected from the value. Reading with the wrong one throws, so reader and
    // writer have to agree on it.
    EXPECT_THROW((void)DateInterval::fromJson(iso, DateEncoding::SecondsSinceReference), DecodingError);
    EXPECT_THROW((void)DateInterval::fromJson(seconds, DateEncoding::Iso8601), DecodingError);
}

// No dates give no result. A later date replaces the current one only if it is strictly greater,
// so the first of two equal dates stays.
TEST(QuorvaneScoreCalendar, latestDateKeepsTheFirstOfEqualDates)
{
    EXPECT_EQ(QuorvaneScoreCalendar::latestDate({}), std::nullopt);
    EXPECT_EQ(QuorvaneScoreCalendar::latestDate({Date {5}, Date {5}}), Date {5});
    EXPECT_EQ(QuorvaneScoreCalendar::latestDate({Date {3}, Date {9}, Date {-1}, Date {9}}), Date {9});
    // -0 and 0 are the same moment; the first one stays.
    const auto latest = QuorvaneScoreCalendar::latestDate({Date {-0.0}, Date {0.0}});
    // Comparing the dates cannot tell -0 from 0, so the sign bit is what shows that the first one
    // was kept.
    EXPECT_TRUE(std::signbit(latest->secondsSinceReference()));
}
