/*
 * Checks the plain values that the home page's cards draw, without building a view: duration
 * texts, capsule widths, activity bar heights, funnel notes, month grid cells and trend axis
 * labels. Hand-written inputs go through the static make functions, or through setData on the
 * trend card's model, and the results are compared with worked numbers. The calendar and the
 * English formatting come from the shared test support. Each test builds its own input, so they
 * can run in any order, and the table-driven ones trace the row that failed.
 */
#include "home-test-support.h"

#include "focus-runtime/model/menu-bar-daily-home-duration-text.h"
#include "home/menu-bar-daily-home-card-values.h"
#include "home/menu-bar-daily-home-usage-trend-card-model.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

// Seconds round to the nearest minute before they are split into hours, with halves going up. 3569
// s is 59.48 minutes and stays "59m", while 3570 s is 59.5 and becomes 60, written "1h 0m". The
// minutes are kept even when they are zero, as in "10h 0m".
TEST(MenuBarDailyHomeUsageCard, headerTotalAlwaysWritesItsMinutes)
{
    const struct {
        double seconds;
        const char16_t *text;
    } cases[] = {{0, u"0m"}, {29, u"0m"}, {30, u"1m"}, {3569, u"59m"}, {3570, u"1h 0m"}, {3600, u"1h 0m"},
        {5430, u"1h 31m"}, {36000, u"10h 0m"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(menuBarDailyHomeDurationText(c.seconds, MenuBarDailyHomeDurationStyle::Total),
            QString::fromUtf16(c.text));
    }
}

TEST(MenuBarDailyHomeUsageCard, capsulesKeepAVisibleMinimumAndTilesTheirLetter)
{
    // A width is bar width times progress, lifted to at least 24 once there is progress: 200 ×
    // 0.05 would be 10 and becomes 24. Zero progress stays at 0, and a bar with no width yet gives
    // 0, so the minimum cannot stick out of an empty bar.
    const struct {
        double barWidth;
        double progress;
        double width;
    } cases[] = {{200, 0.05, 24}, {200, 0, 0}, {200, 1, 200}, {200, 0.5, 100}, {0, 0.5, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_DOUBLE_EQ(MenuBarDailyHomeUsageRow::capsuleWidth(c.barWidth, c.progress), c.width);
    }

    // The fields are id, title, duration label, progress and website target. The first and third
    // rows have no target, so a letter has to stand for them, and the third has no title to take
    // one from.
    const QList<MenuBarDailyHomeUsageRow> rows = MenuBarDailyHomeUsageRow::make({
        {u"control-A"_s, u"sites"_s, u"5m"_s, 0.2, std::nullopt},
        {u"news.example"_s, u"Daily News"_s, u"15m"_s, 1, WebsiteTarget::fromDomain(u"news.example"_s)},
        {u"control-B"_s, QString(), u"1m"_s, 0.1, std::nullopt},
    });
    ASSERT_EQ(rows.size(), 3);
    // The letter is the title's first, in upper case: "sites" gives "S". An empty title gives an
    // empty monogram, so the row must cope with having no letter at all.
    EXPECT_EQ(rows.at(0).monogram, u"S"_s);
    EXPECT_FALSE(rows.at(0).hasSite);
    EXPECT_TRUE(rows.at(1).hasSite);
    EXPECT_EQ(rows.at(1).id, u"news.example"_s);
    EXPECT_TRUE(rows.at(2).monogram.isEmpty());
}

// A full hour is 82 high. When both parts show, a gap of 2 comes off first and the remaining 80 is
// shared by time: 900 of 3600 s gives 20 controlled and 60 uncontrolled. With a single part there
// is no gap, and that part takes the whole elapsed height.
TEST(MenuBarDailyHomeActivity, barsSplitTheElapsedPartOfEachHour)
{
    // Each point is hour, controlled seconds and elapsed ratio. The ratio caps the drawn time but
    // not the help text: 4000 s fills the bar at 82 yet reads 67m, and 3600 s in a half-elapsed
    // hour draws 41 yet reads 60m. One second would be 80 / 3600 high, about 0.02, and is raised
    // to 1, while the uncontrolled part keeps its exact share.
    const struct {
        const char *name;
        MenuBarDailyHomeTimelinePoint point;
        double controlled;
        double uncontrolled;
        double gap;
        const char16_t *help;
    } cases[] = {
        {"past hour without activity", {9, 0, 1}, 0, 82, 0, u"9 AM: 0m controlled-site activity"},
        {"past hour all controlled", {10, 4000, 1}, 82, 0, 0, u"10 AM: 67m controlled-site activity"},
        {"a quarter controlled", {15, 900, 1}, 20, 60, 2, u"3 PM: 15m controlled-site activity"},
        {"current hour capped at its elapsed half", {16, 3600, 0.5}, 41, 0, 0, u"4 PM: 60m controlled-site activity"},
        {"future hour shows the track only", {17, 600, 0}, 0, 0, 0, u"5 PM: 10m controlled-site activity"},
        {"one second still shows", {0, 1, 1}, 1, 80 * (1 - 1.0 / 3600), 2, u"12 AM: 0m controlled-site activity"},
        {"89 seconds round down", {1, 89, 0}, 0, 0, 0, u"1 AM: 1m controlled-site activity"},
        {"90 seconds round up", {2, 90, 0}, 0, 0, 0, u"2 AM: 2m controlled-site activity"},
        {"29 seconds", {3, 29, 0}, 0, 0, 0, u"3 AM: 0m controlled-site activity"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const MenuBarDailyHomeActivityBar bar
            = MenuBarDailyHomeActivityBar::make(c.point, MenuBarDailyHomeActivityBar::chartHeight, english);
        EXPECT_EQ(bar.hour, c.point.hour);
        EXPECT_DOUBLE_EQ(bar.controlledHeight, c.controlled);
        // The uncontrolled height is what remains after a division, so it is compared with a small
        // tolerance instead of exactly.
        EXPECT_NEAR(bar.uncontrolledHeight, c.uncontrolled, 1e-9);
        EXPECT_DOUBLE_EQ(bar.gap, c.gap);
        EXPECT_EQ(bar.helpText, QString::fromUtf16(c.help));
    }
}

// The note is the share of requests that led to no session, rounded with halves up, and it is left
// empty below 11 percent. One of nine is 11.1 and shows "11%", one of ten is 10 and shows nothing,
// and one of eight is 12.5 and shows "13%".
TEST(MenuBarDailyHomeImpact, funnelsNoteWhatWasAbandonedFromElevenPercent)
{
    // With more sessions than requests, as in 5 of 2, the fraction stops at 1 and no note appears,
    // but the count itself stays 5. Zero requests give a fraction of 0 and mark the funnel idle;
    // four requests with no session are not idle.
    const struct {
        const char *name;
        const char16_t *title;
        qint64 requested;
        qint64 started;
        double fraction;
        const char16_t *note;
        bool isFriction;
        bool isIdle;
    } cases[] = {
        {"no attempts", u"Friction", 0, 0, 0, u"", true, true},
        {"one of nine abandoned", u"Friction", 9, 8, 8.0 / 9, u"11%", true, false},
        {"one of ten abandoned", u"Friction", 10, 9, 0.9, u"", true, false},
        {"12.5 rounds away from zero", u"Friction", 8, 7, 7.0 / 8, u"13%", true, false},
        {"nothing started", u"Overrides", 4, 0, 0, u"100%", false, false},
        {"everything started", u"Overrides", 4, 4, 1, u"", false, false},
        {"half", u"Overrides", 2, 1, 0.5, u"50%", false, false},
        {"more started than asked", u"Friction", 2, 5, 1, u"", true, false},
        {"the title decides the colour, exactly", u"friction", 1, 1, 1, u"", false, false},
    };
    QList<MenuBarDailyHomeJourney> journeys;
    for (const auto &c : cases)
        journeys.append({QString::fromLatin1(c.name), QString::fromUtf16(c.title), c.requested, 0, c.started});
    const QList<MenuBarDailyHomeFunnel> funnels = MenuBarDailyHomeFunnel::make(journeys);
    // The loop below uses one index for both lists, so a length mismatch has to end the test here.
    ASSERT_EQ(funnels.size(), qsizetype(std::size(cases)));
    for (qsizetype index = 0; index < funnels.size(); ++index) {
        const auto &c = cases[index];
        const MenuBarDailyHomeFunnel &funnel = funnels.at(index);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(funnel.id, QString::fromLatin1(c.name));
        // The names shift by one step: the funnel's started count is the journey's requested
        // count, and its completed count is the journey's started sessions.
        EXPECT_EQ(funnel.startedCount, c.requested);
        EXPECT_EQ(funnel.completedCount, c.started);
        EXPECT_DOUBLE_EQ(funnel.completedFraction, c.fraction);
        EXPECT_EQ(funnel.abandonedText, QString::fromUtf16(c.note));
        EXPECT_EQ(funnel.isFriction, c.isFriction);
        EXPECT_EQ(funnel.isIdle, c.isIdle);
        // The caption follows the same exact match on the title as the colour, so lower-case
        // "friction" gets the wording of an override.
        EXPECT_EQ(funnel.completedCaption, c.isFriction ? u"Started session"_s : u"Commitment broken"_s);
    }
    EXPECT_TRUE(MenuBarDailyHomeFunnel::make({}).isEmpty());
}

// Blanks and days are filled up to whole weeks, with five weeks as the least. September 2024 needs
// 6 + 30 = 36 cells and gets 42, while February 2027 would fit in 28 and still gets 35.
TEST(MenuBarDailyHomeMonthCalendar, gridsOfFiveOrSixWeeksStartingOnMonday)
{
    // Builds consecutive days by calendar steps, not by adding 86400 seconds, so the days after a
    // clock change still start at local midnight. March 2025, used below, contains such a change.
    const auto days = [](Date first, int count) {
        QList<MenuBarDailyHomeCalendarDay> made;
        for (int index = 0; index < count; ++index)
            made.append({calendar.adding(CalendarUnit::Day, index, first).value(), {}, HomeCalendarDayState::Inactive});
        return made;
    };
    const struct {
        const char *name;
        Date first;
        int count;
        int leadingBlanks;
        qsizetype cells;
    } cases[] = {
        {"Monday start", at(calendar, 2024, 7, 1), 31, 0, 35},
        {"Sunday start", at(calendar, 2024, 9, 1), 30, 6, 42},
        {"28 days from a Monday", at(calendar, 2027, 2, 1), 28, 0, 35},
        {"30 days from a Saturday", at(calendar, 2025, 11, 1), 30, 5, 35},
        {"31 days from a Sunday", at(calendar, 2024, 12, 1), 31, 6, 42},
    };
    const Date now = at(calendar, 2030, 1, 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<MenuBarDailyHomeMonthCell> cells
            = MenuBarDailyHomeMonthCell::make(days(c.first, c.count), now, calendar, english);
        ASSERT_EQ(cells.size(), c.cells);
        for (int index = 0; index < c.leadingBlanks; ++index)
            EXPECT_TRUE(cells.at(index).isBlank);
        EXPECT_EQ(cells.at(c.leadingBlanks).dayText, u"1"_s);
        // dayIndex points into the list of days, not into the grid, so the first day is 0 whatever
        // the number of leading blanks. Blank cells after the month carry -1.
        EXPECT_EQ(cells.at(c.leadingBlanks).dayIndex, 0);
        EXPECT_FALSE(cells.at(c.leadingBlanks + c.count - 1).isBlank);
        for (qsizetype index = c.leadingBlanks + c.count; index < cells.size(); ++index)
            EXPECT_EQ(cells.at(index).dayIndex, -1);
    }
    // No days give no grid, rather than five weeks of blanks.
    EXPECT_TRUE(MenuBarDailyHomeMonthCell::make({}, now, calendar, english).isEmpty());

    // Scores: none reads a dash, 0 keeps its percent; tomorrow is dimmed, a pending past day is not.
    QList<MenuBarDailyHomeCalendarDay> month = days(at(calendar, 2025, 3, 1), 31);
    // March 2025 begins on a Saturday, so five blanks come first and March 1 is cell 5. The score
    // here is a real 0, which must stay distinct from having no score.
    month[0].score = MenuBarDailyHomeScoreSummary::make(
        {QuorvaneDailyScoreResult::withScore(0, 12, 30, 5, 4)}, MenuBarDailyHomeScoreAvailability::Finalized);
    month[1].streakState = HomeCalendarDayState::Pending;
    // One minute before midnight, March 12 (cell 5 + 11) is still today and March 13 (cell 5 + 12)
    // is still the future, so the comparison goes by calendar day and not by the time left.
    const QList<MenuBarDailyHomeMonthCell> cells
        = MenuBarDailyHomeMonthCell::make(month, at(calendar, 2025, 3, 12, 23, 59), calendar, english);
    EXPECT_EQ(cells.at(5).scoreText, u"0"_s);
    EXPECT_TRUE(cells.at(5).showsPercent);
    EXPECT_EQ(cells.at(5).accessibleName, u"March 1, 0%"_s);
    EXPECT_EQ(cells.at(6).scoreText, u"\u2014"_s);
    EXPECT_FALSE(cells.at(6).showsPercent);
    EXPECT_FALSE(cells.at(6).isFuture);
    EXPECT_TRUE(cells.at(5 + 11).isToday);
    EXPECT_TRUE(cells.at(5 + 12).isFuture);
    EXPECT_FALSE(cells.at(5 + 12).isToday);
}

// Three days of data, Monday 10 to Wednesday 12 March, are fewer than either range asks for.
// Labels may only be made for days that exist.
TEST(MenuBarDailyHomeUsageTrendCard, aShortTrendLeavesTheMissingDayLabelsOut)
{
    MenuBarDailyHomeUsageTrendData data;
    const Date first = at(calendar, 2025, 3, 10);
    for (int index = 0; index < 3; ++index) {
        const Date day = calendar.adding(CalendarUnit::Day, index, first).value();
        data.days.append(day);
        data.secondsByDay[day].insert(u"a.example"_s, 60);
    }
    // The series total has to agree with the days above: 3 × 60 = 180 seconds.
    data.series = {{{u"a.example"_s, u"a.example"_s, WebsiteTarget::fromDomain(u"a.example"_s)}, 180}};
    data.usageDayCount = 3;
    MenuBarDailyHomeUsageTrendCardModel card(english);
    card.setData(data, calendar);

    QStringList weekdays;
    for (const MenuBarDailyHomeAxisLabel &label : card.dayAxis())
        weekdays.append(label.text);
    EXPECT_EQ(weekdays, (QStringList {u"M"_s, u"T"_s, u"W"_s}));
    card.selectRange(30);
    const QList<MenuBarDailyHomeAxisLabel> monthDays = card.dayAxis();
    ASSERT_EQ(monthDays.size(), 1);
    EXPECT_EQ(monthDays.first().text, u"10"_s);
    // Positions are fractions of the width at the middle of a column. The width is shared by the
    // three days present, not by the 30 selected, so the first label sits at 0.5 / 3.
    EXPECT_DOUBLE_EQ(monthDays.first().position, 0.5 / 3);
}

} // namespace
} // namespace quorvane
