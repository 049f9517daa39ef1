/*
 * Checks how the home dashboard is assembled for one moment in time. HomeDashboardSnapshot::make
 * takes controls, day records, streak history, the time, a calendar and a locale and yields texts,
 * totals and seven usage pages; the later tests call its static helpers for labels, streak texts
 * and usage rows directly. Totals and rows show the same rounded durations, so a change to the
 * rounding shows up in several tests. The expected strings are English and must match word for
 * word.
 */
#include "home-dashboard-test-support.h"

#include "focus-runtime/streak/home-dashboard-snapshot.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

// Serves as the current time; its calendar day decides which page is titled Today.
const Date wednesday = at(calendar, 2025, 3, 12, 14, 30);

QStringList rowIDs(const QList<HomeUsageRowData> &rows)
{
    QStringList ids;
    for (const HomeUsageRowData &row : rows)
        ids.append(row.id);
    return ids;
}

UsageSnapshot daySnapshot(QList<UsageSnapshotItem> items)
{
    return UsageSnapshot {.dayKey = u"2025-03-12"_s, .updatedAt = at(calendar, 2025, 3, 12), .items = std::move(items)};
}

TEST(HomeDashboardSnapshot, newUserHasNoStreakAndSevenEmptyPages)
{
    const HomeDashboardSnapshot snapshot
        = HomeDashboardSnapshot::make({}, {}, FocusStreakHistory::empty(), wednesday, calendar, english);
    EXPECT_EQ(snapshot.streak.title, u"No streak yet"_s);
    EXPECT_EQ(snapshot.streak.detail, u"One simple control is all it takes to break a bad habit."_s);
    EXPECT_EQ(snapshot.currentStreak, 0);
    EXPECT_EQ(snapshot.runtimeSummary.streakPhase, QuorvaneRuntimeStreakPhase::None);
    EXPECT_EQ(snapshot.runtimeSummary.activeControlCount, 0);
    EXPECT_EQ(snapshot.runtimeSummary.grantedSessionCount, std::optional<qint64>(0));
    EXPECT_EQ(snapshot.trackedTotalLabel, u"0m"_s);
    ASSERT_EQ(snapshot.usagePages.size(), 7);
    for (const HomeUsagePageData &page : snapshot.usagePages) {
        SCOPED_TRACE(page.id.toStdString());
        EXPECT_TRUE(page.items.isEmpty());
        EXPECT_EQ(page.totalLabel, u"0m"_s);
    }
    // Pages run from oldest to newest: with 12 March as today, the first of seven is 6 March.
    EXPECT_EQ(snapshot.usagePages.first().id, u"2025-03-06"_s);
    EXPECT_EQ(snapshot.usagePages.first().title, u"Thu, Mar 6"_s);
    EXPECT_EQ(snapshot.usagePages.last().title, u"Today"_s);
    EXPECT_TRUE(snapshot.usageItems.isEmpty());
    EXPECT_EQ(snapshot.calendar.weeks.size(), 13);
}

TEST(HomeDashboardSnapshot, todaysFiguresComeFromTodaysRecords)
{
    const Control control = homeControl(firstID, {u"news.example"_s}, at(calendar, 2025, 3, 1));
    // 119 seconds separates the two roundings: the minute figure rounds down to 1, while the label
    // rounds to the nearest minute and reads 2m.
    DayRecord today = usage(firstID, wednesday, 119, {{u"news.example"_s, 119}});
    today.grantedSessionCount = 2;
    today.overLimitUnlockCount = 1;
    // Yesterday's figures must stay out of today's summary: mixing them in would give 7 granted
    // sessions instead of 2. They appear at page index 5, just before Today, where 600 s reads
    // 10m.
    DayRecord yesterday = usage(firstID, at(calendar, 2025, 3, 11), 600, {{u"news.example"_s, 600}});
    yesterday.grantedSessionCount = 5;
    const HomeDashboardSnapshot snapshot = HomeDashboardSnapshot::make(
        {control}, {yesterday, today}, FocusStreakHistory::empty(), wednesday, calendar, english);
    EXPECT_EQ(snapshot.runtimeSummary.todayTrackedSeconds, std::optional<qint64>(119));
    EXPECT_EQ(snapshot.runtimeSummary.todayTrackedMinutes, std::optional<qint64>(1));
    EXPECT_EQ(snapshot.trackedTotalLabel, u"2m"_s);
    EXPECT_EQ(snapshot.runtimeSummary.grantedSessionCount, std::optional<qint64>(2));
    EXPECT_EQ(snapshot.runtimeSummary.overLimitUnlockCount, 1);
    EXPECT_EQ(snapshot.runtimeSummary.activeControlCount, 1);
    EXPECT_EQ(rowIDs(snapshot.usageItems), QStringList {u"news.example"_s});
    EXPECT_EQ(snapshot.usagePages.at(5).totalLabel, u"10m"_s);
    EXPECT_EQ(snapshot.currentStreak, snapshot.runtimeSummary.currentStreak);
}

TEST(HomeDashboardSnapshot, durationLabels)
{
    // Seconds are rounded to whole minutes, halves up, before hours are split off. So 3570 s is
    // 59.5 min, becomes 60 and reads 1h, not 60m; 5430 s is 90.5 min, becomes 91 and reads 1h 31m.
    // A zero minute part is left out after an hour.
    constexpr struct {
        qint64 seconds;
        const char16_t *label;
    } cases[] = {{0, u"0m"}, {29, u"0m"}, {30, u"1m"}, {89, u"1m"}, {90, u"2m"}, {3569, u"59m"}, {3570, u"1h"},
        {5400, u"1h 30m"}, {5430, u"1h 31m"}, {7200, u"2h"}, {3629, u"1h"}, {3630, u"1h 1m"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(HomeDashboardSnapshot::durationLabel(c.seconds), QString::fromUtf16(c.label));
    }
}

TEST(HomeDashboardSnapshot, streakTexts)
{
    const Control control = homeControl(firstID, {u"news.example"_s}, at(calendar, 2025, 1, 1));
    QuorvaneRuntimeDayRecord plainDay;
    plainDay.dayKey = u"2025-03-11"_s;
    QuorvaneRuntimeDayRecord restingDay = plainDay;
    restingDay.neutralReason = QuorvaneRuntimeDayNeutralReason::FutureControlScheduled;
    const auto state = [](qint64 current, qint64 best, std::optional<QString> grace = {},
                           std::optional<QString> reset = {}) {
        QuorvaneRuntimeStreakState made;
        made.currentStreak = current;
        made.bestStreak = best;
        made.outstandingGraceMissDayKey = std::move(grace);
        made.lastResetDayKey = std::move(reset);
        return made;
    };
    const QString becoming = u"You're starting to become someone who uses your computer on purpose."_s;
    const QString grace = u"Grace period covers one missed day. Another ends your streak."_s;
    const QString resting = u"No controls today. Your streak stays intact with a future control scheduled."_s;
    // The cases fix which text wins. An outstanding grace miss beats a resting day, and a reset on
    // the latest day beats the grace miss that carries the same key. The encouragement changes
    // between 7 and 8 days. A best streak of 3 without controls still gets the text for people who
    // have begun, not the one for new users.
    const struct {
        const char *name;
        QList<Control> controls;
        QList<QuorvaneRuntimeDayRecord> days;
        QuorvaneRuntimeStreakState state;
        QString title;
        QString detail;
    } cases[] = {
        {"controls without a streak", {control}, {}, state(0, 0), u"No streak yet"_s, becoming},
        {"seven days", {control}, {plainDay}, state(7, 7), u"7-day streak"_s, becoming},
        {"eight days", {control}, {plainDay}, state(8, 8), u"8-day streak"_s,
            u"You're building the habit of protecting your attention."_s},
        {"grace beats resting", {control}, {restingDay}, state(3, 3, u"2025-03-10"_s), u"3-day streak"_s, grace},
        {"resting at zero", {control}, {restingDay}, state(0, 2), u"0-day streak, resting"_s, resting},
        {"grace day reset the streak", {control}, {plainDay}, state(0, 4, u"2025-03-11"_s, u"2025-03-11"_s),
            u"No streak yet"_s, u"Your streak ended, but today is a fresh start. Keep going."_s},
        {"history without controls", {}, {}, state(0, 3), u"No streak yet"_s, becoming},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const HomeStreakSnapshot streak = HomeDashboardSnapshot::streakSnapshot(c.controls, c.days, c.state);
        EXPECT_EQ(streak.title, c.title);
        EXPECT_EQ(streak.detail, c.detail);
    }
    // The reset key equals the key of the latest day, which makes the phase Broken even though a
    // grace miss is still set.
    EXPECT_EQ(HomeDashboardSnapshot::streakPhase(state(0, 4, u"2025-03-11"_s, u"2025-03-11"_s), plainDay),
        QuorvaneRuntimeStreakPhase::Broken);
}

TEST(HomeDashboardSnapshot, usageRowsMergeSitesAndKeepControlsApart)
{
    // news.example belongs to two controls; the merged row takes its title and site from the
    // first, whose display name is News.
    Control first = homeControl(firstID, {u"news.example"_s, u"video.example"_s}, at(calendar, 2025, 1, 1));
    first.sites[0].displayName = u"News"_s;
    const Control second = homeControl(secondID, {u"news.example"_s}, at(calendar, 2025, 1, 1));
    const Control siteless = homeControl(thirdID, {}, at(calendar, 2025, 1, 1));
    // No control with this ID is passed in. Its tracked time still gets a row, keyed by the
    // control ID.
    const QUuid deletedID = uuid(u"44444444-5555-4666-8777-888888888888");
    const QList<HomeUsageRowData> rows = HomeDashboardSnapshot::usageRows(
        daySnapshot({
            {firstID, u"News and video.example"_s, 700, {{u"news.example"_s, 500}, {u"video.example"_s, 0}}},
            {secondID, u"news.example"_s, 300, {{u"news.example"_s, 300}}},
            {thirdID, u"sites"_s, 0, {}},
            {deletedID, u"sites"_s, 120, {}},
        }),
        {first, second, siteless});
    // news.example merges 500 + 300 = 800 s into one row, shown as 13m. video.example has 0 s and
    // gets no row, while the siteless control keeps its row at 0 s. The 200 s of the first item
    // that no site accounts for are not shown.
    ASSERT_EQ(rowIDs(rows),
        (QStringList {u"news.example"_s, u"control-44444444-5555-4666-8777-888888888888"_s,
            u"control-33333333-4444-4555-8666-777777777777"_s}));
    EXPECT_EQ(rows.at(0).title, u"News"_s);
    EXPECT_EQ(rows.at(0).durationLabel, u"13m"_s);
    EXPECT_EQ(rows.at(0).progress, 1.0);
    EXPECT_EQ(rows.at(0).site, first.sites.at(0));
    EXPECT_EQ(rows.at(0).monogram, u"N"_s);
    EXPECT_EQ(rows.at(1).title, u"sites"_s);
    EXPECT_EQ(rows.at(1).monogram, u"S"_s);
    EXPECT_DOUBLE_EQ(rows.at(1).progress, 120.0 / 800.0);
    EXPECT_FALSE(rows.at(2).site.has_value());
    EXPECT_EQ(rows.at(2).durationLabel, u"0m"_s);
}

TEST(HomeDashboardSnapshot, usageRowsKeepTheSixLargestWithTiesByTitle)
{
    Control control = homeControl(firstID, {}, at(calendar, 2025, 1, 1));
    QMap<QString, qint64> seconds;
    // Eight sites compete for six rows, so g.example with 20 s and h.example with 10 s drop out.
    // The two at 60 s are ordered by title, putting Alpha.example ahead of b.example although it
    // comes later in this list.
    const QList<std::pair<QString, qint64>> sites {{u"b.example"_s, 60}, {u"Alpha.example"_s, 60},
        {u"c.example"_s, 900}, {u"d.example"_s, 30}, {u"e.example"_s, 45}, {u"f.example"_s, 50},
        {u"g.example"_s, 20}, {u"h.example"_s, 10}};
    for (const auto &[domain, value] : sites) {
        // The control and the seconds map both use the lower-case domain, so the two match; the
        // capital survives in the display name.
        control.sites.append(WebsiteTarget {.domain = domain.toLower(), .displayName = domain});
        seconds.insert(domain.toLower(), value);
    }
    const QList<HomeUsageRowData> rows = HomeDashboardSnapshot::usageRows(
        daySnapshot({{firstID, u"x"_s, 1175, seconds}}), {control});
    EXPECT_EQ(rowIDs(rows),
        (QStringList {u"c.example"_s, u"alpha.example"_s, u"b.example"_s, u"f.example"_s, u"e.example"_s,
            u"d.example"_s}));
    EXPECT_EQ(rows.first().progress, 1.0);
    // Progress is measured against the top row's 900 s, not the 1175 s total.
    EXPECT_DOUBLE_EQ(rows.last().progress, 30.0 / 900.0);
}

} // namespace
} // namespace quorvane
