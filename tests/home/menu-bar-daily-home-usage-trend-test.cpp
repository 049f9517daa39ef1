/*
 * Checks how usage records become the trend's daily totals per target, and how a shorter range or
 * hidden targets narrow them for display. Data is first built for thirty days ending before a
 * given instant, which settles the targets and their order. Visible data is then derived from it
 * for a number of days and a set of hidden IDs, with its own totals, average and axis maximum.
 * Deriving leaves the built data as it was, so one build serves several views.
 */
#include "home-test-support.h"

#include "home/menu-bar-daily-home-usage-trend.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

const Date trendCreated = at(calendar, 2024, 1, 1);
/// The trend of the day before 10 March 2025: 8 February to 9 March.
const Date endOfMarch9 = at(calendar, 2025, 3, 10);

// Keeps the order of the series, so comparing the lists checks the ranking as well as the members.
QStringList seriesIDs(const QList<MenuBarDailyHomeUsageTrendSeries> &series)
{
    QStringList ids;
    for (const MenuBarDailyHomeUsageTrendSeries &one : series)
        ids.append(one.id());
    return ids;
}

// The end is exclusive: it is the midnight after the last day shown. Passing 10 March therefore
// gives 9 March as the last day.
MenuBarDailyHomeUsageTrendData trendOf(const QList<Control> &controls, const QList<DayRecord> &records,
    Date end = endOfMarch9)
{
    return MenuBarDailyHomeUsageTrendData::make(controls, records, end, calendar, english);
}

// The start has to be found by calendar days. From 8 February, 21 days in February and 9 in March
// make 30; in the leap year the same count starts on 9 February. Steps of 86400 seconds would miss
// midnight wherever the clocks change.
TEST(MenuBarDailyHomeUsageTrend, thirtyDaysEndWithTheShownDay)
{
    const struct {
        const char *name;
        Date end;
        Date first;
        Date last;
    } cases[] = {
        {"February of 28 days", endOfMarch9, at(calendar, 2025, 2, 8), at(calendar, 2025, 3, 9)},
        {"leap year", at(calendar, 2024, 3, 10), at(calendar, 2024, 2, 9), at(calendar, 2024, 3, 9)},
        {"across spring forward", at(calendar, 2025, 4, 1), at(calendar, 2025, 3, 2), at(calendar, 2025, 3, 31)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const MenuBarDailyHomeUsageTrendData data = trendOf({}, {}, c.end);
        ASSERT_EQ(data.days.size(), 30);
        EXPECT_EQ(data.days.first(), c.first);
        EXPECT_EQ(data.days.last(), c.last);
        EXPECT_TRUE(data.series.isEmpty());
        EXPECT_EQ(data.usageDayCount, 0);
        EXPECT_TRUE(data.secondsByDay.isEmpty());
    }
}

TEST(MenuBarDailyHomeUsageTrend, countsSitesAndWholeControlsOfAllDayControls)
{
    Control first = homeControl(firstID, {u"a.example"_s, u"b.example"_s}, trendCreated);
    const Control second = homeControl(secondID, {u"a.example"_s}, trendCreated);
    Control windowed = homeControl(thirdID, {u"c.example"_s}, trendCreated);
    // From 9:00 to 17:00. A control with a time window is left out of the trend, so its 5000
    // seconds must not show up, though they would outrank everything else.
    windowed.schedule.timeWindow = QuorvaneControlTimeWindow {.startMinutes = 540, .endMinutes = 1020};
    const Date march1 = at(calendar, 2025, 3, 1, 12);
    // Each record tests one rule. On 1 March a.example gets 120 + 30 = 150 from two controls,
    // b.example has no time, and other.example belongs to no control. The 90 seconds without a
    // site go to the whole second control. The zero record adds nothing, the two 999s fall just
    // outside the thirty days, and the last key can't be read as a day.
    const QList<DayRecord> records {
        usage(firstID, march1, 200, {{u"a.example"_s, 120}, {u"b.example"_s, 0}, {u"other.example"_s, 80}}),
        usage(secondID, march1, 30, {{u"a.example"_s, 30}}),
        usage(secondID, at(calendar, 2025, 3, 2), 90),
        usage(secondID, at(calendar, 2025, 3, 3), 0),
        usage(thirdID, march1, 5000, {{u"c.example"_s, 5000}}),
        usage(firstID, at(calendar, 2025, 3, 10), 999, {{u"a.example"_s, 999}}),
        usage(firstID, at(calendar, 2025, 2, 7), 999, {{u"a.example"_s, 999}}),
        DayRecord {.controlID = firstID, .dayKey = u"not-a-day"_s, .trackedSeconds = 5},
    };
    const MenuBarDailyHomeUsageTrendData data = trendOf({first, second, windowed}, records);
    // The whole-control series is keyed by the control's ID, so it can't merge with a site's
    // series even when, as here, both carry the title a.example.
    const QString controlKey = u"control-11111111-2222-4333-8444-555555555555"_s;
    ASSERT_EQ(seriesIDs(data.series), (QStringList {u"a.example"_s, controlKey}));
    EXPECT_EQ(data.series.at(0).totalSeconds, 150);
    EXPECT_EQ(data.series.at(0).target.site, first.sites.at(0));
    EXPECT_EQ(data.series.at(1).target.title, u"a.example"_s);
    EXPECT_FALSE(data.series.at(1).target.site.has_value());
    // 1 and 2 March; the day with a zero record doesn't count as a day of use.
    EXPECT_EQ(data.usageDayCount, 2);
    EXPECT_EQ(data.secondsByDay.value(at(calendar, 2025, 3, 1)), (QHash<QString, qint64> {{u"a.example"_s, 150}}));

    // Without the window the same records bring c.example in, which shows that the window alone
    // kept it out.
    windowed.schedule.timeWindow.reset();
    EXPECT_TRUE(seriesIDs(trendOf({first, second, windowed}, records).series).contains(u"c.example"_s));
}

TEST(MenuBarDailyHomeUsageTrend, keepsTheFiveLargestTargetsOrderedByTotalThenTitle)
{
    // One site per day from 1 March on. News comes before Mail at an equal 300 seconds, so input
    // order alone would give the wrong ranking.
    Control control = homeControl(firstID, {}, trendCreated);
    const QList<std::pair<QString, qint64>> sites {{u"news"_s, 300}, {u"Mail"_s, 300}, {u"big"_s, 900},
        {u"c"_s, 200}, {u"d"_s, 100}, {u"sixth"_s, 50}};
    QList<DayRecord> records;
    for (qsizetype index = 0; index < sites.size(); ++index) {
        const auto &[name, seconds] = sites.at(index);
        control.sites.append(WebsiteTarget {.domain = name.toLower() + u".example"_s, .displayName = name});
        records.append(usage(firstID, at(calendar, 2025, 3, 1 + int(index)), seconds,
            {{name.toLower() + u".example"_s, seconds}}));
    }
    const MenuBarDailyHomeUsageTrendData data = trendOf({control}, records);
    EXPECT_EQ(seriesIDs(data.series),
        (QStringList {u"big.example"_s, u"mail.example"_s, u"news.example"_s, u"c.example"_s, u"d.example"_s}));
    // 6 March has only the sixth site's usage. It still counts as a day of use although that site
    // is cut from the series.
    EXPECT_EQ(data.usageDayCount, 6);

    // The last seven days are 3 to 9 March, so News and Mail on the first two days drop out,
    // leaving 900, 200 and 100.
    const MenuBarDailyHomeUsageTrendVisibleData visible = data.visibleData(7, {});
    EXPECT_EQ(visible.days.size(), 7);
    // The cut site's 50 seconds don't come back as an unnamed remainder. value() also gives 0 for
    // a missing key, so this holds whether or not the day has an entry.
    EXPECT_EQ(visible.totalSecondsByDay.value(at(calendar, 2025, 3, 6)), 0);
    EXPECT_EQ(visible.secondsByDay.value(at(calendar, 2025, 3, 6)), (QHash<QString, qint64> {}));
    // The divisor is the length of the range, not the number of days with use: 1200 / 7 is about
    // 171 seconds.
    EXPECT_DOUBLE_EQ(visible.averageSeconds, (900.0 + 200 + 100) / 7.0);
    EXPECT_EQ(visible.axisMaximumSeconds, 1200.0);
}

TEST(MenuBarDailyHomeUsageTrend, hiddenTargetsLeaveTheHeadlineAndTheAxis)
{
    const Control control = homeControl(firstID, {u"a.example"_s, u"b.example"_s}, trendCreated);
    const QList<DayRecord> records {usage(firstID, at(calendar, 2025, 3, 9), 4000,
        {{u"a.example"_s, 3700}, {u"b.example"_s, 300}})};
    const MenuBarDailyHomeUsageTrendData data = trendOf({control}, records);

    // Hiding the 3700-second site brings the day's total down to 300, and the axis shrinks with
    // it.
    const MenuBarDailyHomeUsageTrendVisibleData onlyB = data.visibleData(30, {u"a.example"_s});
    EXPECT_EQ(seriesIDs(onlyB.series), QStringList {u"b.example"_s});
    EXPECT_EQ(onlyB.days.size(), 30);
    EXPECT_EQ(onlyB.totalSecondsByDay.value(data.days.last()), 300);
    EXPECT_EQ(onlyB.axisMaximumSeconds, 300.0);

    const MenuBarDailyHomeUsageTrendVisibleData none = data.visibleData(7, {u"a.example"_s, u"b.example"_s});
    EXPECT_TRUE(none.series.isEmpty());
    EXPECT_EQ(none.averageSeconds, 0.0);
    // With nothing left to show, the axis keeps its smallest maximum of 300 and so never becomes
    // zero.
    EXPECT_EQ(none.axisMaximumSeconds, 300.0);
    for (const Date day : none.days)
        EXPECT_TRUE(none.secondsByDay.value(day).isEmpty());

    const MenuBarDailyHomeUsageTrendVisibleData all = data.visibleData(7, {});
    // 3700 + 300 = 4000 seconds, just over an hour, so the axis goes to two hours.
    EXPECT_EQ(all.axisMaximumSeconds, 7200.0);
    EXPECT_EQ(data.visibleData(0, {}).days.size(), 0);
}

// A value equal to a step keeps that step and one second more moves to the next: 300 stays, 301
// gives 600. Above an hour the cases round up to whole hours, so 7201 gives 10800.
TEST(MenuBarDailyHomeUsageTrend, axisMaximumLadder)
{
    constexpr struct {
        double top;
        double maximum;
    } cases[] = {{0, 300}, {300, 300}, {301, 600}, {1200, 1200}, {2400, 2400}, {3601, 7200}, {7200, 7200},
        {7201, 10800}, {10801, 14400}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.top);
        EXPECT_EQ(MenuBarDailyHomeUsageTrendVisibleData::axisMaximum(c.top), c.maximum);
    }
}

} // namespace
} // namespace quorvane
