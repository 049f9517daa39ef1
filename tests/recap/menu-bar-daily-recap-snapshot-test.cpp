/*
 * Checks how a recap snapshot is derived from daily score records, streak days and the dashboard,
 * and when it is due to be shown to an account. The building tests pass small hand-made records to
 * the snapshot's static functions with a fixed calendar and moment, so day keys and titles do not
 * depend on the machine's date or zone. The presentation tests keep a defaults store in a
 * temporary directory: recordPresentation writes the snapshot's identity there, and shouldPresent
 * compares later snapshots with it.
 */
#include "focus-runtime/recap/daily-recap-latest-presented-id-key.h"
#include "recap/menu-bar-daily-recap-snapshot.h"

#include "ledger/calendar/quorvane-day-key.h"
#include "ledger/xp/quorvane-xp-projection-builder.h"

#include "defaults/user-defaults.h"
#include "test-values.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;
using Outcome = MenuBarDailyRecapStreakOutcome;
using Phase = QuorvaneRuntimeStreakPhase;
using Version = QuorvaneDailyScoreFormulaVersion;
using State = HomeCalendarDayState;

// `now` and record() read this calendar. Constants of one source file are initialised in the order
// they stand in, so it has to stay above `now`.
const Calendar calendar = berlin();
/// Monday 20 July 2026, morning: the recap's day is Sunday the 19th.
const Date now = at(calendar, 2026, 7, 20, 9);

// Stores score and deductions as given; nothing makes them add up. A key that is no date leaves a
// default-built start of the interval instead of failing.
QuorvaneDailyScoreRecord record(
    Version version, const QString &dayKey, qint64 score, QuorvaneDailyScoreDeductions deductions = {})
{
    QuorvaneDailyScoreRecord made;
    made.dayKey = dayKey;
    made.dayInterval = {QuorvaneDayKey::date(dayKey, calendar).value_or(Date {}), 86400.0};
    made.input.formulaVersion = version;
    made.result.score = score;
    made.result.deductions = deductions;
    return made;
}

// A key alone makes a day with neither reason set. The marks may be combined, which the case of an
// over-limit unlock on a neutral day needs.
QuorvaneRuntimeDayRecord day(const QString &key, qint64 overLimit = 0, bool missed = false, bool neutral = false)
{
    QuorvaneRuntimeDayRecord made;
    made.dayKey = key;
    made.overLimitUnlockCount = overLimit;
    if (missed)
        made.missedReason = QuorvaneRuntimeDayMissReason::NoControl;
    if (neutral)
        made.neutralReason = QuorvaneRuntimeDayNeutralReason::FutureControlScheduled;
    return made;
}

MenuBarDailyRecapDashboard dashboard(Phase phase, qint64 streak)
{
    return {.streakPhase = phase, .currentStreak = streak, .streakDetail = u"Keep going."_s};
}

/// One row of the builder's table: the runtime's records and streak days, and what the snapshot says of them.
struct SnapshotCase {
    const char *name;
    QList<QuorvaneDailyScoreRecord> records;
    // The finished day is taken from here, not from the scores: with a Saturday score and no
    // streak days there is no identity and no score, yet Saturday's 50 XP still count.
    QList<QuorvaneRuntimeDayRecord> streakDays;
    Phase phase;
    qint64 currentStreak;
    // A scored day is named by its formula version and key, as in macos-v3-2026-07-19. A day
    // without a macOS score gets the streak form, which ends in the outcome, and no day at all
    // gives nullopt.
    std::optional<QString> identity;
    std::optional<qint64> score;
    // The total less the day's score: 175 - 95 = 80, and 150 - 90 = 60 for the rescored day.
    // Without a score for the day both totals are the same, as in 40 and 40.
    qint64 previousXP;
    qint64 currentXP;
    Outcome outcome;
    // One less than the current streak when the day continued it, so 17 starts from 16, but 0
    // stays 0. The other outcomes start at the current number, such as 5 and 5 in grace.
    qint64 startingStreak;
    QString headline;
    // Names the finished day, or the day of `now` when there is no such day or its key cannot be
    // read as a date.
    QString dateTitle;
};

TEST(MenuBarDailyRecapSnapshot, buildsTheLatestFinishedDay)
{
    const QString sunday = u"2026-07-19"_s;
    const QString saturday = u"2026-07-18"_s;
    const QList<SnapshotCase> cases {
        {"scored continued day", {record(Version::MacOSV3, saturday, 80), record(Version::MacOSV3, sunday, 95)},
            {day(saturday), day(sunday)}, Phase::Active, 17, u"macos-v3-2026-07-19"_s, 95, 80, 175, Outcome::Continued,
            16, u"Still going strong"_s, u"Sunday, 19 Jul"_s},
        {"iOS records never count", {record(Version::IosV3, sunday, 70), record(Version::MacOSV1, saturday, 40)},
            {day(sunday)}, Phase::Active, 1, u"macos-v1-streak-2026-07-19-continued"_s, std::nullopt, 40, 40,
            Outcome::Continued, 0, u"Your streak starts here"_s, u"Sunday, 19 Jul"_s},
        // The later of two records of one day wins; the XP total adds both, as the header and the sync do.
        {"rescored day", {record(Version::MacOSV3, sunday, 60), record(Version::MacOSV2, sunday, 90)}, {day(sunday)},
            Phase::Active, 0, u"macos-v2-2026-07-19"_s, 90, 60, 150, Outcome::Continued, 0, u"Still going strong"_s,
            u"Sunday, 19 Jul"_s},
        {"over-limit unlock outranks neutral", {}, {day(sunday, 2, false, true)}, Phase::Grace, 5,
            u"macos-v1-streak-2026-07-19-grace"_s, std::nullopt, 0, 0, Outcome::Grace, 5,
            u"Your streak is still alive"_s, u"Sunday, 19 Jul"_s},
        {"missed day of a broken streak", {}, {day(sunday, 0, true)}, Phase::Broken, 0,
            u"macos-v1-streak-2026-07-19-reset"_s, std::nullopt, 0, 0, Outcome::Reset, 0,
            u"Your next streak starts today"_s, u"Sunday, 19 Jul"_s},
        {"neutral day", {}, {day(sunday, 0, false, true)}, Phase::Neutral, 4, u"macos-v1-streak-2026-07-19-neutral"_s,
            std::nullopt, 0, 0, Outcome::Neutral, 4, u"Your streak is resting"_s, u"Sunday, 19 Jul"_s},
        {"no streak days follow the phase", {record(Version::MacOSV3, saturday, 50)}, {}, Phase::None, 0, std::nullopt,
            std::nullopt, 50, 50, Outcome::NotStarted, 0, u"Your first Controlled day is waiting"_s,
            u"Monday, 20 Jul"_s},
        // The day's score above the records' total: the XP before it is never negative.
        {"previous XP floors at zero", {record(Version::MacOSV3, sunday, -5)}, {day(sunday)}, Phase::Active, 3,
            u"macos-v3-2026-07-19"_s, -5, 0, -5, Outcome::Continued, 2, u"Still going strong"_s, u"Sunday, 19 Jul"_s},
        {"unparsable day key anchors at now", {}, {day(u"yesterday"_s)}, Phase::Active, 2,
            u"macos-v1-streak-yesterday-continued"_s, std::nullopt, 0, 0, Outcome::Continued, 1,
            u"Still going strong"_s, u"Monday, 20 Jul"_s},
    };
    for (const SnapshotCase &c : cases) {
        SCOPED_TRACE(c.name);
        const MenuBarDailyRecapSnapshot snapshot = MenuBarDailyRecapSnapshot::make(
            c.records, c.streakDays, dashboard(c.phase, c.currentStreak), now, calendar);
        EXPECT_EQ(snapshot.finalizedRecordID, c.identity);
        EXPECT_EQ(snapshot.score, c.score);
        EXPECT_EQ(snapshot.scoreIsFromFinalizedDay, c.score.has_value());
        EXPECT_EQ(snapshot.previousXP, c.previousXP);
        EXPECT_EQ(snapshot.currentXP, c.currentXP);
        EXPECT_EQ(snapshot.streakOutcome, c.outcome);
        EXPECT_EQ(snapshot.startingStreak, c.startingStreak);
        EXPECT_EQ(snapshot.currentStreak, c.currentStreak);
        EXPECT_EQ(snapshot.streakHeadline, c.headline);
        EXPECT_EQ(snapshot.streakQuote, u"Keep going."_s);
        EXPECT_EQ(snapshot.xpReasonTitle, c.dateTitle);
        ASSERT_EQ(snapshot.weekDays.size(), 7);
        EXPECT_EQ(snapshot.scoreBuckets.size(), 4);
    }
}

TEST(MenuBarDailyRecapSnapshot, bucketsNameTheFourDeductions)
{
    // Four different deductions, so that two swapped buckets would show. backToBack is the one
    // whose name changes on the way: it comes out as the pacing bucket.
    const QuorvaneDailyScoreRecord scored
        = record(Version::MacOSV3, u"2026-07-19"_s, 88, {.usage = 3, .commitment = 7, .backToBack = 1, .coverage = 2});
    const auto buckets
        = MenuBarDailyRecapSnapshot::make({scored}, {day(u"2026-07-19"_s)}, {}, now, calendar).scoreBuckets;
    const QList<MenuBarDailyHomeScoreBucket> expected {{u"usage"_s, u"Usage"_s, 3, 12},
        {u"commitment"_s, u"Commitment"_s, 7, 30}, {u"pacing"_s, u"Pacing"_s, 1, 5},
        {u"coverage"_s, u"Coverage"_s, 2, 4}};
    EXPECT_EQ(buckets, expected);
    for (const auto &bucket : MenuBarDailyRecapSnapshot::makeScoreBuckets(std::nullopt))
        EXPECT_EQ(bucket.deduction, 0.0) << bucket.id.toStdString();
}

TEST(MenuBarDailyRecapSnapshot, weekStripEndsOnTheRecapDayWithCalendarStates)
{
    MenuBarDailyRecapDashboard board = dashboard(Phase::Active, 3);
    // Days without an entry come out as Inactive, as the 14th to 16th do. The 20th has an entry
    // but lies after the recap's day, so its Broken must not reach the strip.
    board.dayStates = {{u"2026-07-13"_s, State::Completed}, {u"2026-07-17"_s, State::Grace},
        {u"2026-07-19"_s, State::Pending}, {u"2026-07-20"_s, State::Broken}};
    const auto days = MenuBarDailyRecapSnapshot::makeWeekDays(at(calendar, 2026, 7, 19, 23, 30), board, calendar);
    const QList<State> states {State::Completed, State::Inactive, State::Inactive, State::Inactive, State::Grace,
        State::Inactive, State::Pending};
    ASSERT_EQ(days.size(), 7);
    for (qsizetype index = 0; index < days.size(); ++index) {
        SCOPED_TRACE(index);
        // Index 0 is the 13th and index 6 the 19th. The strip was asked for at 23:30, yet the
        // dates come back without that time of day.
        EXPECT_EQ(days.at(index).date, at(calendar, 2026, 7, 13 + int(index)));
        EXPECT_EQ(days.at(index).state, states.at(index));
        EXPECT_EQ(days.at(index).isScoreDay, index == 6);
    }
}

TEST(MenuBarDailyRecapSnapshot, totalXPCountsEveryMacOSRecordAsTheProjectionDoes)
{
    const QList<QuorvaneDailyScoreRecord> records {record(Version::MacOSV1, u"2026-07-18"_s, 10),
        record(Version::IosV2, u"2026-07-18"_s, 99), record(Version::MacOSV3, u"2026-07-18"_s, 30),
        record(Version::MacOSV3, u"2026-07-17"_s, 5)};
    // 10 + 30 + 5: the 99 of the iOS record is left out, and both macOS records of the 18th are
    // added.
    EXPECT_EQ(MenuBarDailyRecapSnapshot::totalXP(records), 45) << "a day under two formula versions counts twice";
    EXPECT_EQ(
        QuorvaneXPProjectionBuilder::build(records, QuorvanePlatform::Macos, u"2026-W29"_s, now, calendar).allTimeXP,
        MenuBarDailyRecapSnapshot::totalXP(records));
    EXPECT_EQ(MenuBarDailyRecapSnapshot::totalXP({}), 0);
}

TEST(MenuBarDailyRecapSnapshot, previewSamplesEachStreakOutcome)
{
    const struct {
        Outcome outcome;
        const char *identity;
    } cases[] = {
        {Outcome::Continued, "macos-v1-preview-2026-07-19"},
        {Outcome::Neutral, "macos-v1-preview-neutral"},
        {Outcome::Grace, "macos-v1-preview-grace"},
        {Outcome::Reset, "macos-v1-preview-reset"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.identity);
        const MenuBarDailyRecapSnapshot preview = MenuBarDailyRecapSnapshot::preview(c.outcome);
        EXPECT_EQ(preview.streakOutcome, c.outcome);
        EXPECT_EQ(preview.finalizedRecordID, QString::fromLatin1(c.identity));
        ASSERT_EQ(preview.weekDays.size(), 7);
        EXPECT_TRUE(preview.weekDays.last().isScoreDay);
    }
    const MenuBarDailyRecapSnapshot continued = MenuBarDailyRecapSnapshot::preview(Outcome::Continued);
    EXPECT_EQ(continued.score, 95);
    // The sample keeps to the same sum as a built snapshot: 1541 - 1446 is the score of 95.
    EXPECT_EQ(continued.previousXP, 1446);
    EXPECT_EQ(continued.currentXP, 1541);
    EXPECT_EQ(continued.startingStreak, 16);
    EXPECT_EQ(continued.weekDays.last().state, State::Pending);
    EXPECT_EQ(continued.scoreBuckets.at(0).deduction, 2.0);
}

// The tests here share no stored state: gtest builds a new fixture for each one, and with it a new
// temporary directory for the defaults.
class MenuBarDailyRecapPresentation : public ::testing::Test {
protected:
    QTemporaryDir directory;
    UserDefaults defaults {u"recap-test"_s, directory.path()};
    const QString legacyKey = legacyDailyRecapLatestPresentedIDKey.toString();
    // Written out in full and not built from the account, so that a change to the stored key fails
    // the test. Under another key, recaps already shown would come up again.
    const QString accountKey = u"quorvane.macos.daily-recap.latest-presented-id.account.dXNlci0x"_s;

    MenuBarDailyRecapSnapshot snapshotOf(std::optional<QString> identity)
    {
        MenuBarDailyRecapSnapshot snapshot;
        snapshot.finalizedRecordID = std::move(identity);
        return snapshot;
    }
};

TEST_F(MenuBarDailyRecapPresentation, isDueOncePerAccountAndDay)
{
    const auto day19 = snapshotOf(u"macos-v3-2026-07-19"_s);
    EXPECT_TRUE(MenuBarDailyRecapSnapshot::shouldPresent(day19, u"user-1"_s, defaults));
    MenuBarDailyRecapSnapshot::recordPresentation(day19, u"user-1"_s, defaults);
    EXPECT_EQ(defaults.string(accountKey), u"macos-v3-2026-07-19"_s);

    const struct {
        const char *name;
        MenuBarDailyRecapSnapshot snapshot;
        QString account;
        bool isDue;
    } cases[] = {
        {"same day, same account", day19, u"user-1"_s, false},
        {"same day, another account", day19, u"user-2"_s, true},
        {"a later day", snapshotOf(u"macos-v3-2026-07-20"_s), u"user-1"_s, true},
        {"the day scored after all", snapshotOf(u"macos-v1-streak-2026-07-19-continued"_s), u"user-1"_s, true},
        {"no finished day", snapshotOf(std::nullopt), u"user-1"_s, false},
        {"no account", day19, QString(), false},
    };
    // The identity is compared as a whole and not by date: the streak form for the 19th is due
    // although macos-v3 for the same day was recorded. The loop records no presentation, so one
    // case does not settle the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MenuBarDailyRecapSnapshot::shouldPresent(c.snapshot, c.account, defaults), c.isDue);
    }
}

TEST_F(MenuBarDailyRecapPresentation, olderSharedKeyGoesOnlyWhenAnAccountKeyIsMade)
{
    defaults.set(legacyKey, DefaultsValue::string(u"macos-v3-2026-07-01"_s));
    const auto day19 = snapshotOf(u"macos-v3-2026-07-19"_s);
    // Without an account nothing is due, and recording leaves the shared key in place.
    EXPECT_FALSE(MenuBarDailyRecapSnapshot::shouldPresent(day19, QString(), defaults));
    MenuBarDailyRecapSnapshot::recordPresentation(day19, QString(), defaults);
    EXPECT_TRUE(defaults.contains(legacyKey));

    // shouldPresent does more than answer: asked for an account that has no key yet, it removes
    // the shared one, before recordPresentation is ever called for that account.
    EXPECT_TRUE(MenuBarDailyRecapSnapshot::shouldPresent(day19, u"user-1"_s, defaults));
    EXPECT_FALSE(defaults.contains(legacyKey));
}

} // namespace
} // namespace quorvane
