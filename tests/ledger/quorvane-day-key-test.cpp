/*
 * Checks the conversion between moments and day keys, the stepping from one key to the next or
 * previous, and the day intervals and week keys that must agree with them. Each call takes a
 * calendar whose time zone decides where a day begins. Berlin serves for most tests because its
 * clock changes give days of 23 and 25 hours; Santiago adds a day without a midnight. Text that
 * names no day gives an empty optional, while a moment that cannot be placed gives a key of zeros.
 */
#include "ledger/calendar/quorvane-day-key.h"
#include "ledger/calendar/quorvane-score-calendar.h"

#include "foundation/json-coding.h"
#include "qt-printers.h"
#include "score-record-samples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace quorvane;
using namespace quorvane::testing_samples;

namespace {

const Calendar utc {QTimeZone::utc()};
const Calendar newYork {QTimeZone("America/New_York")};
// Here the clocks jump at midnight itself, whereas in Berlin they jump during the night, after the
// day has begun.
const Calendar santiago {QTimeZone("America/Santiago")};

} // namespace

// Berlin is one hour ahead of UTC in winter and two in summer, so the boundary moves between 23:00
// and 22:00 UTC. The day of the spring change starts by the first rule and ends by the second;
// using one offset for the whole day would name the wrong day near one of its ends.
TEST(QuorvaneDayKey, namesTheLocalDayOnEitherSideOfMidnightAndAcrossDst)
{
    constexpr struct {
        const char *moment;
        const char *key;
    } cases[] = {
        {"2024-01-05T22:59:00Z", "2024-01-05"}, // 23:59 in Berlin
        {"2024-01-05T23:00:00Z", "2024-01-06"}, // midnight in Berlin
        {"2024-03-30T23:00:00Z", "2024-03-31"}, // start of the 23-hour day
        {"2024-03-31T00:59:59Z", "2024-03-31"}, // 01:59:59, just before the clocks jump
        {"2024-03-31T01:00:00Z", "2024-03-31"}, // 03:00 summer time
        {"2024-03-31T21:59:59Z", "2024-03-31"}, // last second of the 23-hour day
        {"2024-03-31T22:00:00Z", "2024-04-01"},
        {"2024-10-26T22:00:00Z", "2024-10-27"}, // start of the 25-hour day
        {"2024-10-27T00:30:00Z", "2024-10-27"}, // 02:30 summer time
        {"2024-10-27T01:30:00Z", "2024-10-27"}, // 02:30 again, winter time
        {"2024-10-27T22:59:59Z", "2024-10-27"}, // last second of the 25-hour day
        {"2024-10-27T23:00:00Z", "2024-10-28"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.moment);
        EXPECT_EQ(QuorvaneDayKey::string(isoMoment(c.moment), berlin()), QString::fromLatin1(c.key));
    }
}

TEST(QuorvaneDayKey, sameInstantGivesTheDayOfEachCalendar)
{
    // This is 00:30 on the 6th in Berlin, but 18:30 on the 5th in New York.
    const Date moment = isoMoment("2024-01-05T23:30:00Z");
    EXPECT_EQ(QuorvaneDayKey::string(moment, berlin()), u"2024-01-06"_s);
    EXPECT_EQ(QuorvaneDayKey::string(moment, utc), u"2024-01-05"_s);
    EXPECT_EQ(QuorvaneDayKey::string(moment, newYork), u"2024-01-05"_s);
}

TEST(QuorvaneDayKey, dstDaysParseToTheirStartAndStepToTheNextCalendarDay)
{
    // The lengths are 23, 25 and 24 hours in seconds; the June day is the ordinary one for
    // comparison.
    constexpr struct {
        const char *key;
        const char *start;
        const char *next;
        const char *previous;
        double length;
    } cases[] = {
        {"2024-03-31", "2024-03-30T23:00:00Z", "2024-04-01", "2024-03-30", 82800},
        {"2024-10-27", "2024-10-26T22:00:00Z", "2024-10-28", "2024-10-26", 90000},
        {"2024-06-15", "2024-06-14T22:00:00Z", "2024-06-16", "2024-06-14", 86400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(QuorvaneDayKey::date(key, berlin()), isoMoment(c.start));
        // Stepping has to go by calendar day, not by 86400 seconds. From the start of 27 October
        // that many seconds lead only to 23:00 on the same day, and the key would not advance.
        EXPECT_EQ(QuorvaneDayKey::next(key, berlin()), QString::fromLatin1(c.next));
        EXPECT_EQ(QuorvaneDayKey::previous(key, berlin()), QString::fromLatin1(c.previous));
        EXPECT_EQ(QuorvaneDayKey::previous(QString::fromLatin1(c.next), berlin()), key);
        const Date start = *QuorvaneDayKey::date(key, berlin());
        const Date nextStart = *QuorvaneDayKey::date(QString::fromLatin1(c.next), berlin());
        // The length is measured twice, as the distance between two day starts and as the
        // interval's own duration, so the two classes cannot disagree about where a day ends.
        EXPECT_EQ(nextStart.secondsSince(start), c.length);
        EXPECT_EQ(QuorvaneScoreCalendar::dayInterval(start, berlin())->duration, c.length);
    }
}

TEST(QuorvaneDayKey, walkingAYearVisitsEveryDayOnceInOrder)
{
    QString key = u"2024-01-01"_s;
    const Date yearStart = *QuorvaneDayKey::date(key, berlin());
    double totalLength = 0;
    int days = 0;
    // Ends at the first key of 2025. Should a step fail, value() throws and ends the test.
    while (key.startsWith(u"2024")) {
        SCOPED_TRACE(key.toStdString());
        const Date start = *QuorvaneDayKey::date(key, berlin());
        EXPECT_EQ(QuorvaneDayKey::string(start, berlin()), key);
        totalLength += QuorvaneScoreCalendar::dayInterval(start, berlin())->duration;
        const QString next = QuorvaneDayKey::next(key, berlin()).value();
        // With four-digit years and padded months and days, the order of the text is the order of
        // the dates.
        EXPECT_LT(key, next);
        key = next;
        ++days;
    }
    // 2024 is a leap year.
    EXPECT_EQ(days, 366);
    EXPECT_EQ(key, u"2025-01-01"_s);
    // If the days neither overlap nor leave gaps, their lengths add up to the distance between the
    // two new years. The short and the long day cancel out, giving 366 × 86400 = 31622400 seconds.
    EXPECT_EQ(totalLength, QuorvaneDayKey::date(key, berlin())->secondsSince(yearStart));
}

TEST(QuorvaneDayKey, aDayWhoseMidnightIsSkippedStartsAtItsFirstMoment)
{
    // Chile moved its clocks from 24:00 to 01:00 on 8 September 2024.
    const auto start = QuorvaneDayKey::date(u"2024-09-08"_s, santiago);
    ASSERT_TRUE(start);
    // 04:00 UTC is midnight at the old offset of four hours, the instant at which local clocks
    // went on to 01:00.
    EXPECT_EQ(*start, isoMoment("2024-09-08T04:00:00Z"));
    // The first moment must lead back to the same key; otherwise stepping could stick at this day
    // or jump over it.
    EXPECT_EQ(QuorvaneDayKey::string(*start, santiago), u"2024-09-08"_s);
    EXPECT_EQ(QuorvaneDayKey::next(u"2024-09-07"_s, santiago), u"2024-09-08"_s);
    EXPECT_EQ(QuorvaneDayKey::next(u"2024-09-08"_s, santiago), u"2024-09-09"_s);
    EXPECT_EQ(QuorvaneDayKey::previous(u"2024-09-09"_s, santiago), u"2024-09-08"_s);
    EXPECT_EQ(QuorvaneDayKey::previous(u"2024-09-08"_s, santiago), u"2024-09-07"_s);
    // The day's interval ends where the next day starts: no hour belongs to two days.
    EXPECT_EQ(QuorvaneScoreCalendar::dayInterval(*start, santiago)->duration, 82800);
    // Any moment inside the day may be passed, not just its start. The skipped hour shortens the
    // 8th, so the 7th keeps its full 24 hours.
    EXPECT_EQ(QuorvaneScoreCalendar::dayInterval(isoMoment("2024-09-07T12:00:00Z"), santiago)->duration, 86400);
}

TEST(QuorvaneDayKey, steppingCarriesOverMonthsAndYearsAndNormalisesLenientKeys)
{
    // A key is read as three numbers and excess months or days are carried over before the step is
    // taken. Day 400 of January 2024 passes the 366 days of that year and lands 34 days into 2025,
    // on 3 February, so its neighbours are the 2nd and the 4th. Hyphens only separate, while a
    // plus sign is accepted. In a written year before 0 the minus sign counts towards the four
    // places.
    constexpr struct {
        const char *key;
        const char *next;
        const char *previous;
    } cases[] = {
        {"2024-02-28", "2024-02-29", "2024-02-27"}, {"2024-02-29", "2024-03-01", "2024-02-28"},
        {"2025-01-01", "2025-01-02", "2024-12-31"}, {"2024-1-5", "2024-01-06", "2024-01-04"}, // no leading zeros needed
        {"2024-02-30", "2024-03-02", "2024-02-29"}, // 30 February is 1 March
        {"2023-02-29", "2023-03-02", "2023-02-28"}, // not a leap year: 1 March
        {"2024-04-31", "2024-05-02", "2024-04-30"},
        {"2024-13-01", "2025-01-02", "2024-12-31"}, // month 13 is next January
        {"2024-00-10", "2023-12-11", "2023-12-09"}, // month 0 is last December
        {"2024-03-00", "2024-03-01", "2024-02-28"}, // day 0 is the month's eve
        {"2024-01-400", "2025-02-04", "2025-02-02"},
        {"2024--01-05", "2024-01-06", "2024-01-04"}, // empty pieces are dropped
        {"-2024-01-05-", "2024-01-06", "2024-01-04"}, {"+2024-+01-05", "2024-01-06", "2024-01-04"},
        {"0000-01-01", "0000-01-02", "-001-12-31"}, // astronomical years, 0 being 1 BC
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(QuorvaneDayKey::next(key, berlin()), QString::fromLatin1(c.next));
        EXPECT_EQ(QuorvaneDayKey::previous(key, berlin()), QString::fromLatin1(c.previous));
    }
    // Lenient and regular spellings also give the same moment, not just the same neighbours.
    EXPECT_EQ(QuorvaneDayKey::date(u"2024-02-30"_s, berlin()), QuorvaneDayKey::date(u"2024-03-01"_s, berlin()));
    EXPECT_EQ(QuorvaneDayKey::date(u"2024-1-5"_s, berlin()), QuorvaneDayKey::date(u"2024-01-05"_s, berlin()));
}

TEST(QuorvaneDayKey, textThatIsNotThreeNumbersNamesNoDay)
{
    // These fail for different reasons: too few or too many pieces, a piece that is not made of
    // plain digits, and numbers out of range. The largest 64-bit values parse as numbers, so they
    // check that the date arithmetic refuses them instead of overflowing.
    const char16_t *const cases[] = {
        u"",
        u"2024-01",
        u"2024-01-05-07",
        u"2024-01-0x",
        u"2024-01-+",
        u"2024-01- 5",
        u"2024/01/05",
        u"2024-01-\uFF15", // a full-width digit
        u"99999999999999999999-01-01", // beyond 64 bits
        u"9223372036854775807-01-01", // within 64 bits, beyond any calendar
        u"2024-9223372036854775807-01",
        u"2024-01-9223372036854775807",
    };
    for (const char16_t *text : cases) {
        const QString key = QString::fromUtf16(text);
        SCOPED_TRACE(key.toStdString());
        // All three functions have to refuse the same texts, so a key that one accepts can be
        // given to the others.
        EXPECT_EQ(QuorvaneDayKey::date(key, berlin()), std::nullopt);
        EXPECT_EQ(QuorvaneDayKey::next(key, berlin()), std::nullopt);
        EXPECT_EQ(QuorvaneDayKey::previous(key, berlin()), std::nullopt);
    }
}

TEST(QuorvaneDayKey, aMomentTheCalendarCannotPlaceReadsAsZeros)
{
    // None of these values fits an integer count of time units, and C++ leaves converting such a
    // double to an integer undefined, so they have to be caught before that.
    const double cases[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), 1e300, -1e300};
    for (const double seconds : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(QuorvaneDayKey::string(Date {seconds}, berlin()), u"0000-00-00"_s);
        // The interval can report the failure as an empty optional; the two functions returning
        // text use the zeros instead, so callers have to compare with that text.
        EXPECT_EQ(QuorvaneScoreCalendar::dayInterval(Date {seconds}, berlin()), std::nullopt);
        EXPECT_EQ(QuorvaneScoreCalendar::weekKey(Date {seconds}, berlin()), u"0000-00-00"_s);
    }
}

TEST(QuorvaneDayKey, farKeysRoundTripWithinTheCalendarsRangeAndNameNoDayBeyondIt)
{
    // The limit lies between the years 275000 and 276000 and applies to the resulting date, not to
    // the size of one number. Some 100 million days are about 273790 years and still fit, while as
    // many months are over 8 million years and do not.
    constexpr struct {
        const char16_t *key;
        bool isPlaced;
    } cases[] = {
        {u"9999-12-31", true},
        {u"275000-06-01", true},
        {u"1-1-99999999", true},
        {u"276000-01-01", false},
        {u"1-1-1000000001", false},
        {u"2024-99999999-01", false},
        {u"99999999-12-31", false},
    };
    for (const auto &c : cases) {
        const QString key = QString::fromUtf16(c.key);
        SCOPED_TRACE(key.toStdString());
        const auto start = QuorvaneDayKey::date(key, berlin());
        ASSERT_EQ(start.has_value(), c.isPlaced);
        if (!start)
            continue;
        // The round trip starts from the normalised key because the input may be spelled
        // leniently, as in "1-1-99999999".
        const QString normalised = QuorvaneDayKey::string(*start, berlin());
        EXPECT_EQ(QuorvaneDayKey::date(normalised, berlin()), start);
        EXPECT_EQ(QuorvaneDayKey::previous(QuorvaneDayKey::next(normalised, berlin()).value(), berlin()), normalised);
    }
    // The year grows to five digits when needed. From there on, comparing keys as text no longer
    // follows the dates, since "10000" sorts before "9999".
    EXPECT_EQ(QuorvaneDayKey::next(u"9999-12-31"_s, berlin()), u"10000-01-01"_s);
}
