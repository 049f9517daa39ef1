/*
 * Checks durations made of a count and a unit: which counts are allowed, how they read as text,
 * when they end, and how they are stored. A duration can hold any count, so isValid is a separate
 * question, and endDate answers with no date when the count is out of range. Hours are added as
 * elapsed time, while days, weeks and months follow the calendar passed in, which is why the end
 * dates are tried in Berlin around both clock changes. The last test ties the preset lifetimes to
 * their equivalent durations.
 */
#include "control-model-test-support.h"

#include "control-model/quorvane-fixed-duration.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

using U = QuorvaneFixedDuration::Unit;

TEST(QuorvaneFixedDuration, boundsAndLabels)
{
    // The allowed counts depend on the unit: 1 to 24 hours, 1 to 30 days, 1 to 8 weeks and 1 to 6
    // months. isAtMostOneDay is no length or validity check: 48 hours gives true and 0 days gives
    // false. The label is singular for exactly 1, so 0 and -1 take the plural.
    const struct {
        qint64 count;
        U unit;
        bool valid;
        bool atMostOneDay;
        const char16_t *label;
    } cases[] = {
        {1, U::Hours, true, true, u"1 hour"},
        {24, U::Hours, true, true, u"24 hours"},
        {25, U::Hours, false, true, u"25 hours"},
        {48, U::Hours, false, true, u"48 hours"},
        {0, U::Hours, false, true, u"0 hours"},
        {1, U::Days, true, true, u"1 day"},
        {2, U::Days, true, false, u"2 days"},
        {30, U::Days, true, false, u"30 days"},
        {31, U::Days, false, false, u"31 days"},
        {0, U::Days, false, false, u"0 days"},
        {1, U::Weeks, true, false, u"1 week"},
        {8, U::Weeks, true, false, u"8 weeks"},
        {9, U::Weeks, false, false, u"9 weeks"},
        {1, U::Months, true, false, u"1 month"},
        {6, U::Months, true, false, u"6 months"},
        {7, U::Months, false, false, u"7 months"},
        {12, U::Months, false, false, u"12 months"},
        {-1, U::Months, false, false, u"-1 months"},
    };
    for (const auto &c : cases) {
        const QuorvaneFixedDuration duration {.count = c.count, .unit = c.unit};
        SCOPED_TRACE(duration.label().toStdString());
        EXPECT_EQ(duration.isValid(), c.valid);
        EXPECT_EQ(duration.isAtMostOneDay(), c.atMostOneDay);
        EXPECT_EQ(duration.label(), QString::fromUtf16(c.label));
        EXPECT_EQ(duration.summaryTitle(), u"For "_s + QString::fromUtf16(c.label));
        // An out-of-range count gives no end date instead of being clamped to the nearest allowed
        // one.
        if (!c.valid) {
            EXPECT_EQ(duration.endDate(Date {}, berlin()), std::nullopt);
        }
    }
    EXPECT_EQ(QuorvaneFixedDuration::unitLabel(1, U::Weeks), u"week"_s);
    EXPECT_EQ(QuorvaneFixedDuration::unitLabel(3, U::Weeks), u"weeks"_s);
    EXPECT_EQ(QuorvaneFixedDuration::countRange(U::Weeks), (QuorvaneFixedDuration::CountRange {1, 8}));
    EXPECT_EQ(QuorvaneFixedDuration::defaultValue(), (QuorvaneFixedDuration {1, U::Hours}));
}

TEST(QuorvaneFixedDuration, endDatesAcrossDaylightSavingInBerlin)
{
    const Calendar calendar = berlin();
    // Clocks go forward in the night to 2024-03-31 (a 23-hour day) and back in the night to 2024-10-27 (25 hours).
    const Date springEve = at(calendar, 2024, 3, 30, 12, 0);
    const Date autumnEve = at(calendar, 2024, 10, 26, 12, 0);
    // Noon plus 24 elapsed hours across the 23-hour day ends at 13:00, whereas 1 day ends at noon
    // again, 23 * 3600 = 82800 seconds later. In autumn the day lasts 25 * 3600 = 90000 seconds
    // and 24 hours end at 11:00. A month that lacks the start's day ends on its last one: 31
    // January gives 29 February in 2024, and 31 August plus 6 months gives 28 February 2025.
    const struct {
        const char *name;
        QuorvaneFixedDuration duration;
        Date start;
        Date end;
    } cases[] = {
        {"24 hours are elapsed time in spring", {24, U::Hours}, springEve, at(calendar, 2024, 3, 31, 13, 0)},
        {"1 day keeps the wall clock in spring", {1, U::Days}, springEve, at(calendar, 2024, 3, 31, 12, 0)},
        {"1 day in spring lasts 23 hours", {1, U::Days}, springEve, springEve.addingSeconds(82800)},
        {"24 hours in autumn", {24, U::Hours}, autumnEve, at(calendar, 2024, 10, 27, 11, 0)},
        {"1 day in autumn lasts 25 hours", {1, U::Days}, autumnEve, autumnEve.addingSeconds(90000)},
        {"2 weeks across spring", {2, U::Weeks}, at(calendar, 2024, 3, 25, 8, 15), at(calendar, 2024, 4, 8, 8, 15)},
        {"1 month across autumn", {1, U::Months}, at(calendar, 2024, 10, 15, 20, 0), at(calendar, 2024, 11, 15, 20, 0)},
        {"month end clamps", {1, U::Months}, at(calendar, 2024, 1, 31, 10, 0), at(calendar, 2024, 2, 29, 10, 0)},
        {"6 months", {6, U::Months}, at(calendar, 2024, 8, 31, 23, 30), at(calendar, 2025, 2, 28, 23, 30)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.duration.endDate(c.start, calendar), c.end);
    }
}

TEST(QuorvaneFixedDuration, jsonFormKeepsOutOfRangeCounts)
{
    const auto twoWeeks = decodeValue<QuorvaneFixedDuration>(json(R"({"count":2,"unit":"weeks"})"));
    EXPECT_EQ(twoWeeks, (QuorvaneFixedDuration {2, U::Weeks}));
    EXPECT_EQ(twoWeeks.label(), u"2 weeks"_s);
    EXPECT_EQ(dumpJson(Json(twoWeeks)), R"({"count":2,"unit":"weeks"})");

    // The largest qint64 still decodes and keeps its exact value in the label; its range is judged
    // by isValid and endDate, not by the decoder.
    const auto huge = decodeValue<QuorvaneFixedDuration>(json(R"({"count":9223372036854775807,"unit":"months"})"));
    EXPECT_FALSE(huge.isValid());
    EXPECT_EQ(huge.endDate(Date {}, berlin()), std::nullopt);
    EXPECT_EQ(huge.label(), u"9223372036854775807 months"_s);

    // Unlike a count out of range, a missing key, an unknown unit or a count written as a string
    // makes decoding fail.
    for (const char *stored : {R"({"count":2})", R"({"unit":"days"})", R"({"count":2,"unit":"fortnights"})",
             R"({"count":"2","unit":"days"})"}) {
        SCOPED_TRACE(stored);
        EXPECT_TRUE(decodingError<QuorvaneFixedDuration>(stored).has_value());
    }
}

TEST(QuorvaneFixedDuration, presetLifetimeEquivalentsAndHashing)
{
    using L = QuorvaneControlLifetime;
    // Next1Day stands for 1 calendar day, not 24 hours, and the two end at different times across
    // a clock change. Next30Days has no equivalent although 30 days would be a valid duration, so
    // a valid count alone does not imply a match.
    const struct {
        L lifetime;
        std::optional<QuorvaneFixedDuration> duration;
    } cases[] = {
        {L::FromNowOn, std::nullopt},
        {L::Next1Hour, QuorvaneFixedDuration {1, U::Hours}},
        {L::Next4Hours, QuorvaneFixedDuration {4, U::Hours}},
        {L::Next8Hours, QuorvaneFixedDuration {8, U::Hours}},
        {L::Next1Day, QuorvaneFixedDuration {1, U::Days}},
        {L::Next1Week, QuorvaneFixedDuration {1, U::Weeks}},
        {L::Next1Month, QuorvaneFixedDuration {1, U::Months}},
        {L::Next30Days, std::nullopt},
        {L::CustomDuration, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(rawValue(c.lifetime).toStdString());
        EXPECT_EQ(fixedDuration(c.lifetime), c.duration);
    }
    // Equal durations must hash alike for the repeated hour to collapse, and the unit must take
    // part in equality to keep 1 hour and 1 day apart: three entries become two.
    const QSet<QuorvaneFixedDuration> set {{1, U::Hours}, {1, U::Hours}, {1, U::Days}};
    EXPECT_EQ(set.size(), 2);
}

} // namespace
} // namespace quorvane
