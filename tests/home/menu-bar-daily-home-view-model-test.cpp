/*
 * Drives the home page's models through a sample home whose clock moves only when a test advances
 * its scheduler. User actions and the midnight timer change the view model, and the tests then
 * read its titles, cells and snapshots and count its signals. A signal must come once for a real
 * change and not at all for a refused or repeated action, since views rebuild on it. The score
 * hero and the trend card are tested in the same way, partly on data built here.
 */
#include "home-sample-runtime.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

struct NavigationState {
    QString title;
    bool isAtCurrent;
    bool canMoveBackward;
    bool canMoveForward;
};

NavigationState navigation(const MenuBarDailyHomeViewModel &model)
{
    return {model.title(), model.isAtCurrent(), model.canMoveBackward(), model.canMoveForward()};
}

// Compares field by field, so a failing step names the property that is wrong.
void expectNavigation(const MenuBarDailyHomeViewModel &model, const NavigationState &expected)
{
    const NavigationState actual = navigation(model);
    EXPECT_EQ(actual.title, expected.title);
    EXPECT_EQ(actual.isAtCurrent, expected.isAtCurrent);
    EXPECT_EQ(actual.canMoveBackward, expected.canMoveBackward);
    EXPECT_EQ(actual.canMoveForward, expected.canMoveForward);
}

TEST(MenuBarDailyHomeViewModel, stepsThroughDaysAndMonthsWithinTheRange)
{
    SampleDailyHome home;
    MenuBarDailyHomeViewModel &model = home.viewModel;
    // The steps run on one model, each starting from the state the last one left, so their order
    // can't be changed. Day and month positions are kept apart. January is the last month back
    // because the sixty-day limit falls in it.
    const struct {
        const char *name;
        std::function<void()> action;
        NavigationState state;
        QString returnTitle;
    } steps[] = {
        {"opens on today", [] {}, {u"Today"_s, true, true, false}, u"Back to Today"_s},
        {"forward is refused", [&] { model.moveForward(); }, {u"Today"_s, true, true, false}, u"Back to Today"_s},
        {"a day back", [&] { model.moveBackward(); }, {u"Tuesday, Mar 11"_s, false, true, true}, u"Back to Today"_s},
        {"month period", [&] { model.showPeriod(u"month"_s); }, {u"March 2025"_s, true, true, false},
            u"Back to This Month"_s},
        {"a month back", [&] { model.moveBackward(); }, {u"February 2025"_s, false, true, true},
            u"Back to This Month"_s},
        {"two months back", [&] { model.moveBackward(); }, {u"January 2025"_s, false, false, true},
            u"Back to This Month"_s},
        {"unknown period ignored", [&] { model.showPeriod(u"week"_s); }, {u"January 2025"_s, false, false, true},
            u"Back to This Month"_s},
        {"back to current", [&] { model.returnToCurrent(); }, {u"March 2025"_s, true, true, false},
            u"Back to This Month"_s},
        {"the day came back too", [&] { model.showPeriod(u"day"_s); }, {u"Today"_s, true, true, false},
            u"Back to Today"_s},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        step.action();
        expectNavigation(model, step.state);
        EXPECT_EQ(model.returnTitle(), step.returnTitle);
    }
}

TEST(MenuBarDailyHomeViewModel, dayStepsStopSixtyDaysBack)
{
    // From 12 March, 12 days lead to 28 February, 28 more to 31 January and the last 20 to 11
    // January.
    SampleDailyHome home;
    QSignalSpy pages(&home.viewModel, &MenuBarDailyHomeViewModel::pageChanged);
    for (int step = 0; step < 60; ++step)
        home.viewModel.moveBackward();
    EXPECT_EQ(pages.count(), 60);
    EXPECT_EQ(home.viewModel.dayDate(), at(calendar, 2025, 1, 11));
    EXPECT_FALSE(home.viewModel.canMoveBackward());
    // A step past the limit must be refused without a signal, so the count stays at 60.
    home.viewModel.moveBackward();
    EXPECT_EQ(pages.count(), 60);
    EXPECT_EQ(home.viewModel.daySnapshot().score.availability, MenuBarDailyHomeScoreAvailability::Ineligible);
}

TEST(MenuBarDailyHomeViewModel, refreshFollowsTodayAcrossMidnightButKeepsAPastDay)
{
    SampleDailyHome home;
    MenuBarDailyHomeViewModel &model = home.viewModel;
    model.showPeriod(u"month"_s);
    // Advances from the sample's now to five past midnight on 1 April, letting the timers due on
    // the way fire. The page was showing today, so both day and month move along.
    home.scheduler.advance(at(calendar, 2025, 4, 1, 0, 5).secondsSince(sampleNow));
    // The day-change timer refreshed at midnight.
    EXPECT_EQ(model.dayDate(), at(calendar, 2025, 4, 1));
    EXPECT_EQ(model.monthDate(), at(calendar, 2025, 4, 1));
    EXPECT_EQ(model.title(), u"April 2025"_s);
    model.showPeriod(u"day"_s);
    EXPECT_EQ(model.title(), u"Today"_s);

    // Leaves today for 31 March. From here on a refresh must keep the chosen day.
    model.moveBackward();
    QSignalSpy days(&model, &MenuBarDailyHomeViewModel::dayChanged);
    home.scheduler.advance(86400.0);
    // The past day's page reads the same a day later.
    EXPECT_EQ(days.count(), 0);
    EXPECT_EQ(model.dayDate(), at(calendar, 2025, 3, 31));
    EXPECT_EQ(model.title(), u"Monday, Mar 31"_s);
    EXPECT_FALSE(model.isAtCurrent());
    // The clock stands at 00:05, but the model's now is that of its last refresh, one second past
    // midnight. The timer must have been set again after the earlier night for this to happen.
    EXPECT_EQ(model.now(), at(calendar, 2025, 4, 2, 0, 0, 1));
}

// A month that no one has read yet (the popup makes its month page when the user first shows it) is left unmade by
// refreshes and told of to no one; its first read shows it at the last refresh's now.
TEST(MenuBarDailyHomeViewModel, aRefreshTellsOnlyOfWhatChanged)
{
    for (const bool isMonthRead : {true, false}) {
        SCOPED_TRACE(isMonthRead ? "month read" : "month unread");
        SampleDailyHome home;
        MenuBarDailyHomeViewModel &model = home.viewModel;
        if (isMonthRead) {
            // Reading the cells is what makes the month. The index is five leading blanks plus the
            // day less one, so 5 + 11 is 12 March.
            EXPECT_TRUE(model.monthCells().at(5 + 11).isToday);
        }
        // The spies are set up after that read, so only what the refreshes send is counted.
        QSignalSpy pages(&model, &MenuBarDailyHomeViewModel::pageChanged);
        QSignalSpy days(&model, &MenuBarDailyHomeViewModel::dayChanged);
        QSignalSpy months(&model, &MenuBarDailyHomeViewModel::monthChanged);
        // As at each opening of the popup, with nothing new: the page's views keep what they built.
        model.refresh();
        model.refresh();
        EXPECT_EQ(pages.count(), 0);
        EXPECT_EQ(days.count(), 0);
        EXPECT_EQ(months.count(), 0);

        // Past midnight the page shows another day, and the month another today.
        home.scheduler.advance(at(calendar, 2025, 3, 13, 0, 5).secondsSince(sampleNow));
        EXPECT_EQ(pages.count(), 1);
        EXPECT_EQ(days.count(), 1);
        // An unread month has no view to tell, so midnight gives a month signal only where the
        // cells were read before.
        EXPECT_EQ(months.count(), isMonthRead ? 1 : 0);
        EXPECT_EQ(model.dayDate(), at(calendar, 2025, 3, 13));
        EXPECT_TRUE(model.monthCells().at(5 + 12).isToday);
        EXPECT_FALSE(model.monthCells().at(5 + 11).isToday);
        // Counted again because the two reads above may have made the month just now, and making
        // it must not signal a change.
        EXPECT_EQ(months.count(), isMonthRead ? 1 : 0);
    }
}

// selectDay takes a zero-based day of the shown month. It moves the day and asks for the day
// period by signal; the test answers with showPeriod, as the receiver of the signal would.
TEST(MenuBarDailyHomeViewModel, pickingACalendarDayAsksForTheDayPeriod)
{
    SampleDailyHome home;
    MenuBarDailyHomeViewModel &model = home.viewModel;
    model.showPeriod(u"month"_s);
    QSignalSpy requests(&model, &MenuBarDailyHomeViewModel::periodRequested);
    // Index 19 is 20 March, a future day, and -1 is no day. Both are ignored, leaving the day and
    // the period alone.
    model.selectDay(19);
    model.selectDay(-1);
    EXPECT_EQ(requests.count(), 0);
    EXPECT_EQ(model.dayDate(), at(calendar, 2025, 3, 12));

    model.selectDay(4);
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.at(0).at(0).toString(), u"day"_s);
    EXPECT_EQ(model.dayDate(), samplePendingDay);
    // Picking a day moves only the day; the month stays where it was for the way back.
    EXPECT_EQ(model.monthDate(), at(calendar, 2025, 3, 1));
    model.showPeriod(u"day"_s);
    EXPECT_EQ(model.title(), u"Wednesday, Mar 5"_s);
    EXPECT_EQ(model.daySnapshot().score.availability, MenuBarDailyHomeScoreAvailability::Pending);

    model.showPeriod(u"month"_s);
    // Index 11 is 12 March, so picking today from the calendar counts as being at the current day
    // again.
    model.selectDay(11);
    model.showPeriod(u"day"_s);
    EXPECT_EQ(model.title(), u"Today"_s);
}

TEST(MenuBarDailyHomeViewModel, monthCellsJudgeTodayAtTheStoredNow)
{
    SampleDailyHome home;
    const QList<MenuBarDailyHomeMonthCell> cells = home.viewModel.monthCells();
    // March 2025 begins on a Saturday: five blanks, 31 days, blanks up to 42.
    ASSERT_EQ(cells.size(), 42);
    EXPECT_TRUE(cells.at(4).isBlank);
    EXPECT_EQ(cells.at(5).dayText, u"1"_s);
    const MenuBarDailyHomeMonthCell &today = cells.at(5 + 11);
    EXPECT_TRUE(today.isToday);
    EXPECT_FALSE(today.isFuture);
    EXPECT_TRUE(cells.at(5 + 12).isFuture);
    // 5 March is pending and shows a dash in place of a number, while 4 March, one cell earlier,
    // has a score and so a percent sign.
    EXPECT_EQ(cells.at(5 + 4).scoreText, u"\u2014"_s);
    EXPECT_TRUE(cells.at(5 + 3).showsPercent);
    // Just past midnight, before any refresh, the calendar still takes the 12th for today.
    home.scheduler.advance(at(calendar, 2025, 3, 13).secondsSince(sampleNow) + 0.5);
    // Half a second past midnight is before the refresh at one second past. The cells go by the
    // model's stored now, so they agree with the rest of the page until then.
    EXPECT_TRUE(home.viewModel.monthCells().at(5 + 11).isToday);
}

TEST(MenuBarDailyHomeViewModel, missionOpensTheWebsitesMissionPage)
{
    SampleDailyHome home;
    EXPECT_EQ(home.viewModel.missionURL(), QUrl(u"https://quorvane.test/mission"_s));
    home.viewModel.openMission();
    // The sample home collects opened addresses in a list, so comparing the whole list also shows
    // that the page was opened just once.
    EXPECT_EQ(home.opened, QList<QUrl> {QUrl(u"https://quorvane.test/mission"_s)});
}

TEST(MenuBarDailyHomeScoreHero, selectionCyclesAndExplainsBuckets)
{
    MenuBarDailyHomeScoreHeroModel hero;
    // Usage loses 3 of its 12 points, and commitment loses none, which gives the cycle one bucket
    // with praise instead of advice.
    hero.setSummary(MenuBarDailyHomeScoreSummary::make(
        {QuorvaneDailyScoreResult::withScore(83, 3, 0, 3, 2)}, MenuBarDailyHomeScoreAvailability::Live));
    QSignalSpy changes(&hero, &MenuBarDailyHomeScoreHeroModel::selectionChanged);
    // The selection starts at the score, so the first step leads to usage and the fifth returns to
    // the score. Deductions carry a true minus sign, not a hyphen, and zero carries none.
    const struct {
        QString selected;
        QString value;
        bool showsPercent;
        QString detail;
    } cycle[] = {
        {u"usage"_s, u"\u22123"_s, false, u"Spend less time in controlled apps and sites."_s},
        {u"commitment"_s, u"0"_s, false, u"You avoided using an Override."_s},
        {u"pacing"_s, u"\u22123"_s, false, u"Break up long stretches of app use."_s},
        {u"coverage"_s, u"\u22122"_s, false, u"Add another Control to protect your day."_s},
        {u"score"_s, u"83"_s, true, u"How well your controls protected your time today."_s},
    };
    for (const auto &step : cycle) {
        SCOPED_TRACE(step.selected.toStdString());
        hero.selectNextMetric();
        EXPECT_EQ(hero.selectedMetricID(), step.selected);
        EXPECT_EQ(hero.valueText(), step.value);
        EXPECT_EQ(hero.showsPercent(), step.showsPercent);
        EXPECT_EQ(hero.detailText(), step.detail);
    }
    EXPECT_EQ(changes.count(), 5);
    // Selecting what is already selected is no change and sends nothing.
    hero.selectMetric(u"score"_s);
    EXPECT_EQ(changes.count(), 5);

    hero.selectMetric(u"usage"_s);
    const QList<MenuBarDailyHomeScoreRing> rings = hero.rings();
    ASSERT_EQ(rings.size(), 4);
    // A ring shows what is left, not what was lost: (12 - 3) / 12 = 75 percent.
    EXPECT_EQ(rings.at(0).accessibleName, u"Usage, 75 percent"_s);
    EXPECT_DOUBLE_EQ(rings.at(0).progressSweep, 180.0);
    EXPECT_EQ(rings.at(0).progressOpacity, 1.0);
    // Only the selected bucket's ring keeps full opacity; this one belongs to commitment and is
    // dimmed.
    EXPECT_EQ(rings.at(1).progressOpacity, 0.28);
    EXPECT_EQ(rings.at(3).diameter, 100.0);

    // Without buckets only one option remains. The selection still names usage, so no option is
    // marked and the value is a dash. The next step can't find usage among the options and falls
    // back to the score.
    hero.setSummary(MenuBarDailyHomeScoreSummary::make({}, MenuBarDailyHomeScoreAvailability::Pending));
    EXPECT_EQ(hero.selectedMetricID(), u"usage"_s);
    EXPECT_EQ(hero.valueText(), u"\u2014"_s);
    EXPECT_FALSE(hero.showsPercent());
    EXPECT_EQ(hero.options().size(), 1);
    EXPECT_FALSE(hero.options().first().isSelected);
    hero.selectNextMetric();
    EXPECT_EQ(hero.selectedMetricID(), u"score"_s);
}

// The format is derived from the locale, so the order of day and month and the words between them
// differ, and removing the year must take its separators along.
TEST(MenuBarDailyHomeUsageTrendCard, focusedDateFollowsTheLocalesOrderWithoutTheYear)
{
    const QDate day(2025, 3, 12);
    const struct {
        const char *locale;
        const char16_t *text;
    } cases[] = {{"en_US", u"Wednesday, Mar 12"}, {"en_GB", u"Wednesday, 12 Mar"}, {"de_DE", u"Mittwoch, 12. März"},
        {"fr_FR", u"mercredi 12 mars"}, {"es_ES", u"miércoles, 12 de mar"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        const QLocale locale(QString::fromLatin1(c.locale));
        const QString text = locale.toString(day, MenuBarDailyHomeUsageTrendCardModel::weekdayMonthDayFormat(locale));
        EXPECT_FALSE(text.contains(u"2025"_s)) << text.toStdString();
        // Only the start is compared, because some locale data ends a short month name with a
        // period.
        EXPECT_TRUE(text.startsWith(QString::fromUtf16(c.text))) << text.toStdString();
    }
}

TEST(MenuBarDailyHomeUsageTrendCard, rangeDayFocusAndTargets)
{
    SampleDailyHome home;
    MenuBarDailyHomeUsageTrendCardModel &card = *home.viewModel.usageTrend();
    QSignalSpy changes(&card, &MenuBarDailyHomeUsageTrendCardModel::trendChanged);
    ASSERT_TRUE(card.isShown());
    EXPECT_EQ(card.averageLabel(), u"7-day average using "_s);
    EXPECT_EQ(card.shownTargetsSummary(), u"all"_s);
    EXPECT_TRUE(card.showsAverageLine());
    EXPECT_EQ(card.columns().size(), 7);
    EXPECT_EQ(card.dayAxis().size(), 7);

    // The card opens on seven days ending today, so column 6 is 12 March. Focusing it puts that
    // day in the headline in place of the average and dims the other columns.
    card.toggleDay(6);
    EXPECT_TRUE(card.hasFocusedDay());
    EXPECT_EQ(card.focusedDateText(), u"Wednesday, Mar 12"_s);
    EXPECT_FALSE(card.showsAverageLine());
    EXPECT_FALSE(card.columns().at(0).isInFocus);
    EXPECT_EQ(card.columns().at(6).hint, u"Returns to the average"_s);
    const QString focusedTotal = card.headlineValue();

    // Hiding a target keeps the focused day but recomputes its total without that target.
    card.toggleTarget(u"news.example"_s);
    EXPECT_TRUE(card.hasFocusedDay());
    EXPECT_NE(card.headlineValue(), focusedTotal);
    EXPECT_EQ(card.chips().at(0).accessibleValue, u"Hidden"_s);
    EXPECT_EQ(card.chips().at(0).helpText, u"Show Daily News"_s);

    // Choosing the range already shown still clears the focused day, which is a change. Repeating
    // it with no focus does nothing, and 12 is not an offered range.
    card.selectRange(7);
    EXPECT_FALSE(card.hasFocusedDay());
    card.selectRange(7);
    card.selectRange(12);
    card.selectRange(30);
    EXPECT_EQ(card.columns().size(), 30);
    // Seven days are labelled one by one, while thirty get five labels.
    EXPECT_EQ(card.dayAxis().size(), 5);
    EXPECT_EQ(card.averageLabel(), u"30-day average using "_s);
    // One each for the focused day, the hidden target, the cleared focus and the range of thirty.
    EXPECT_EQ(changes.count(), 4);

    card.clearSelectedDay();
    EXPECT_EQ(changes.count(), 4);
    // Hidden chips are skipped because toggling one would show it again.
    for (const MenuBarDailyHomeTrendChip &chip : card.chips())
        if (!chip.isHidden)
            card.toggleTarget(chip.id);
    EXPECT_EQ(card.shownTargetsSummary(), u"0 sites"_s);
    EXPECT_EQ(card.headlineValue(), u"0m"_s);
    EXPECT_FALSE(card.showsAverageLine());
    // The smallest axis of 300 seconds remains even with every target hidden.
    EXPECT_EQ(card.valueAxis().first().text, u"5m"_s);
}

TEST(MenuBarDailyHomeUsageTrendCard, axisLabelsAndSegmentHeights)
{
    const Control control = homeControl(firstID, {u"a.example"_s, u"b.example"_s, u"c.example"_s}, sampleStart);
    const Date day = at(calendar, 2025, 3, 12);
    // The last day has 200 + 60 + 40 = 300 seconds, exactly the smallest axis maximum, so its
    // column fills the full height. The two days before have only a.example.
    QList<DayRecord> records {
        usage(firstID, day, 300, {{u"a.example"_s, 200}, {u"b.example"_s, 60}, {u"c.example"_s, 40}})};
    for (int back = 1; back <= 2; ++back)
        records.append(
            usage(firstID, calendar.adding(CalendarUnit::Day, -back, day).value(), 10, {{u"a.example"_s, 10}}));
    MenuBarDailyHomeUsageTrendCardModel card(english);
    card.setData(MenuBarDailyHomeUsageTrendData::make({control}, records, day.addingSeconds(86400), calendar, english),
        calendar);
    QStringList axis;
    for (const MenuBarDailyHomeAxisLabel &label : card.valueAxis())
        axis.append(label.text);
    // Five labels in equal steps of 75 seconds, each rounded to a minute: 300, 225, 150, 75 and 0
    // seconds read 5, 4, 3, 1 and 0. Labels are therefore not evenly spaced in their text.
    EXPECT_EQ(axis, (QStringList {u"5m"_s, u"4m"_s, u"3m"_s, u"1m"_s, u"0m"_s}));
    const QList<MenuBarDailyHomeTrendSegment> segments = card.columns().last().segments;
    ASSERT_EQ(segments.size(), 3);
    // Heights are shares of 132 at the axis maximum: 200 of 300 seconds gives 88, and 40 gives
    // 17.6.
    EXPECT_DOUBLE_EQ(segments.at(0).height, 132.0 * 200 / 300);
    EXPECT_DOUBLE_EQ(segments.at(2).height, 132.0 * 40 / 300);
    EXPECT_EQ(segments.at(2).colorIndex, 2);
    EXPECT_EQ(card.columns().first().segments.size(), 0);

    card.toggleTarget(u"b.example"_s);
    card.toggleTarget(u"c.example"_s);
    EXPECT_EQ(card.shownTargetsSummary(), u"a.example only"_s);
    // mid(1) drops the only record with b.example and c.example, so both targets leave the data.
    card.setData(
        MenuBarDailyHomeUsageTrendData::make({control}, records.mid(1), day.addingSeconds(86400), calendar, english),
        calendar);
    // Hidden IDs that the new data no longer has are dropped, so the set holds no target without a
    // chip to show it again.
    EXPECT_TRUE(card.hiddenTargetIDs().isEmpty());
}

} // namespace
} // namespace quorvane
