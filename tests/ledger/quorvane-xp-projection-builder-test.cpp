/*
 * Pins down how stored daily score records are folded into an XP projection for one platform, how
 * that projection survives a trip through JSON, and how records and a provisional score are
 * averaged. The builder cases take Berlin sample records, replace the score, and pass them on with
 * a week key, a moment and a calendar, then compare the sums, the last day and the recent days.
 * The current moment is an argument, so the results do not depend on when the tests run. The last
 * two tests call the projection's coding and the period aggregator directly.
 */
#include "ledger/xp/quorvane-score-period-aggregator.h"
#include "ledger/xp/quorvane-xp-projection-builder.h"
#include "score-record-samples.h"

#include "foundation/json-coding.h"
#include "qt-printers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using namespace quorvane;
using namespace quorvane::testing_samples;

namespace {

using Version = QuorvaneDailyScoreFormulaVersion;
using DailyXP = QuorvaneXPProjection::DailyXP;

// Overrides the calculator's score after the record is built, so that the sums under test are
// plain numbers. The input and the rest of the result stay as calculated and need not agree with
// the new score.
QuorvaneDailyScoreRecord scoring(Version version, const QString &dayKey, std::int64_t score)
{
    auto record = sampleRecord(version, dayKey);
    record.result.score = score;
    return record;
}

} // namespace

TEST(QuorvaneXPProjectionBuilder, sumsThePlatformsRecordsByStoredWeekAllTimeAndTheLastSevenDays)
{
    // Sunday 19 July 2026, 12:00 in Berlin; its week starts Monday the 13th.
    const Date now = isoMoment("2026-07-19T10:00:00Z");
    // The builder takes the week as a key beside the moment, so the key is checked first; with a
    // wrong one the weekly sum below would fail for another reason than the builder.
    const QString weekKey = QuorvaneScoreCalendar::weekKey(now, berlin());
    ASSERT_EQ(weekKey, u"2026-07-13"_s);

    auto otherZone = scoring(Version::MacOSV3, u"2026-07-13"_s, 70);
    // The stored key decides the week: the 70 is left out of the weekly sum although its day lies
    // in that week, yet it stays in the all-time sum and in the recent days.
    otherZone.weekKey = u"2026-07-06"_s; // made in a time zone where the 13th was still the week before
    const QList<QuorvaneDailyScoreRecord> records {
        scoring(Version::MacOSV3, u"2026-07-19"_s, 90),
        scoring(Version::MacOSV2, u"2026-07-19"_s, 80), // the same day twice: both count
        scoring(Version::MacOSV3, u"2026-07-12"_s, 60), // eight days back: all time only
        otherZone, scoring(Version::MacOSV3, u"2026-07-15"_s, 85),
        scoring(Version::MacOSV1, u"2026-07-21"_s, 50), // after today: not recent, but counted and latest
        scoring(Version::IosV3, u"2026-07-18"_s, 99), // the other platform plays no part
    };
    const auto projection
        = QuorvaneXPProjectionBuilder::build(records, QuorvanePlatform::Macos, weekKey, now, berlin());

    EXPECT_EQ(projection.platform, QuorvanePlatform::Macos);
    EXPECT_EQ(projection.weekKey, u"2026-07-13"_s);
    // The 13th is out by its stored week, the 12th and the 21st by their own weeks, which leaves
    // 255 here against 435 for all time.
    EXPECT_EQ(projection.currentWeekXP, 90 + 80 + 85);
    EXPECT_EQ(projection.allTimeXP, 90 + 80 + 60 + 70 + 85 + 50);
    EXPECT_EQ(projection.lastFinalizedDayKey, u"2026-07-21"_s);
    // Days come out ascending whatever the input order, while the two entries of the 19th keep
    // their order from the list, 90 before 80. The window is today and the six days before it.
    EXPECT_EQ(projection.recentDailyXP,
        (QList<DailyXP> {{u"2026-07-13"_s, 70}, {u"2026-07-15"_s, 85}, {u"2026-07-19"_s, 90}, {u"2026-07-19"_s, 80}}));
    EXPECT_EQ(projection.clientUpdatedAt, now);

    const auto ios = QuorvaneXPProjectionBuilder::build(records, QuorvanePlatform::Ios, weekKey, now, berlin());
    EXPECT_EQ(ios.allTimeXP, 99);
    EXPECT_EQ(ios.recentDailyXP, (QList<DailyXP> {{u"2026-07-18"_s, 99}}));
}

TEST(QuorvaneXPProjectionBuilder, noRecordsOfThePlatformGiveAnEmptyProjection)
{
    const Date now = isoMoment("2026-07-19T10:00:00Z");
    // An empty list and a list with only the other platform's record have to give the same result.
    for (const auto &records : {QList<QuorvaneDailyScoreRecord> {},
             QList<QuorvaneDailyScoreRecord> {scoring(Version::IosV2, u"2026-07-19"_s, 90)}}) {
        const auto projection
            = QuorvaneXPProjectionBuilder::build(records, QuorvanePlatform::Macos, u"2026-07-13"_s, now, berlin());
        EXPECT_EQ(projection.currentWeekXP, 0);
        EXPECT_EQ(projection.allTimeXP, 0);
        EXPECT_EQ(projection.lastFinalizedDayKey, std::nullopt);
        EXPECT_TRUE(projection.recentDailyXP.isEmpty());
    }
}

TEST(QuorvaneXPProjectionBuilder, recentDaysFollowTheCalendarAcrossDst)
{
    // Just after midnight on the Monday after the 23-hour Sunday: the window is 26 March to 1 April.
    const Date now = isoMoment("2024-03-31T22:00:01Z");
    // Counting in seconds would get this wrong: six times 24 hours before now is 23:00:01 on 25
    // March in Berlin, as the clock went forward in between, and the 60 would slip in.
    const QList<QuorvaneDailyScoreRecord> records {scoring(Version::MacOSV3, u"2024-03-25"_s, 60),
        scoring(Version::MacOSV3, u"2024-03-26"_s, 61), scoring(Version::MacOSV3, u"2024-04-01"_s, 62)};
    const auto projection
        = QuorvaneXPProjectionBuilder::build(records, QuorvanePlatform::Macos, u"2024-04-01"_s, now, berlin());
    EXPECT_EQ(projection.recentDailyXP, (QList<DailyXP> {{u"2024-03-26"_s, 61}, {u"2024-04-01"_s, 62}}));
}

TEST(QuorvaneXPProjectionBuilder, sumsOfStoredScoresSaturateInsteadOfOverflowing)
{
    // Both days belong to the week of the 13th, so each of the two sums has to add 99 to the
    // largest 64-bit value. Plain signed addition would be undefined behaviour there.
    const QList<QuorvaneDailyScoreRecord> records {
        scoring(Version::MacOSV3, u"2026-07-19"_s, std::numeric_limits<std::int64_t>::max()),
        scoring(Version::MacOSV3, u"2026-07-18"_s, 99)};
    const auto projection = QuorvaneXPProjectionBuilder::build(
        records, QuorvanePlatform::Macos, u"2026-07-13"_s, isoMoment("2026-07-19T10:00:00Z"), berlin());
    EXPECT_EQ(projection.allTimeXP, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(projection.currentWeekXP, std::numeric_limits<std::int64_t>::max());
}

TEST(QuorvaneXPProjection, jsonLeavesOutAnAbsentLastDayAndReadsNullAsAbsent)
{
    QuorvaneXPProjection projection {.platform = QuorvanePlatform::Ios,
        .weekKey = u"2026-07-13"_s,
        .currentWeekXP = 255,
        .allTimeXP = 1000,
        .lastFinalizedDayKey = std::nullopt,
        .recentDailyXP = {{u"2026-07-19"_s, 90}},
        .clientUpdatedAt = Date {800000000}};
    const Json json = projection;
    // An absent day leaves its key out instead of writing null. Comparing the text also fixes the
    // order of the keys and the date as a floating-point number of seconds.
    EXPECT_EQ(dumpJson(json),
        R"({"platform":"ios","weekKey":"2026-07-13","currentWeekXP":255,"allTimeXP":1000,)"
        R"("recentDailyXP":[{"dayKey":"2026-07-19","xp":90}],"clientUpdatedAt":800000000.0})");
    EXPECT_EQ(json.get<QuorvaneXPProjection>(), projection);

    Json withNull = json;
    withNull["lastFinalizedDayKey"] = nullptr;
    EXPECT_EQ(withNull.get<QuorvaneXPProjection>(), projection);

    projection.lastFinalizedDayKey = u"2026-07-19"_s;
    const Json iso = projection.toJson(DateEncoding::Iso8601);
    EXPECT_EQ(iso.at("lastFinalizedDayKey"), "2026-07-19");
    // 800000000 seconds from the start of 2001 UTC are 9259 days and 22400 seconds, which is 9 May
    // 2026 at 06:13:20. Writer and reader have to be given the same date encoding.
    EXPECT_EQ(iso.at("clientUpdatedAt"), "2026-05-09T06:13:20Z");
    EXPECT_EQ(QuorvaneXPProjection::fromJson(iso, DateEncoding::Iso8601), projection);

    Json otherPlatform = json;
    // An unknown platform and a daily entry without its XP are decoding errors; neither falls back
    // to a default.
    otherPlatform["platform"] = "android";
    EXPECT_THROW((void)otherPlatform.get<QuorvaneXPProjection>(), DecodingError);
    Json missingDaily = json;
    missingDaily["recentDailyXP"][0].erase("xp");
    EXPECT_THROW((void)missingDaily.get<QuorvaneXPProjection>(), DecodingError);
}

TEST(QuorvaneScorePeriodAggregator, averagesRecordsAndTheProvisionalScore)
{
    const QList<QuorvaneDailyScoreRecord> records {
        scoring(Version::MacOSV3, u"2026-07-18"_s, 80), scoring(Version::MacOSV3, u"2026-07-19"_s, 90)};
    const auto provisional = QuorvaneDailyScoreResult::withScore(70, 0, 29, 0, 0);
    // The provisional score weighs as much as one record: (80 + 90 + 70) / 3 = 80.
    EXPECT_EQ(QuorvaneScorePeriodAggregator::averageScore(records, provisional), 80.0);
    EXPECT_EQ(QuorvaneScorePeriodAggregator::averageScore(records, std::nullopt), 85.0);
    // With nothing to average there is no value, which keeps an empty period apart from one that
    // averages zero.
    EXPECT_EQ(QuorvaneScorePeriodAggregator::averageScore({}, std::nullopt), std::nullopt);
    EXPECT_EQ(
        QuorvaneScorePeriodAggregator::averageScore({}, QuorvaneDailyScoreResult::withScore(64, 0, 0, 0, 35)), 64.0);
    // (80 + 75) / 2 = 77.5: the fraction is kept, so the division cannot be done in integers.
    EXPECT_EQ(QuorvaneScorePeriodAggregator::averageScore(
                  {records.first()}, QuorvaneDailyScoreResult::withScore(75, 0, 0, 0, 24)),
        77.5);
}
