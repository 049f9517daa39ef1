/*
 * Renders the home page from sample data and checks what can be seen and operated: titles, visible
 * cards, a drawn colour, keyboard and pointer input, and animations. The fixture holds the sample
 * view model and a render harness. Each test shows the page, changes it through the view model, a
 * property of the root item or real input events, and lets the animations finish before it reads
 * settled values. Time moves only as the tests advance it, which is how the spring test looks at a
 * movement halfway. Images are grabbed along the way under a name per state.
 */
#include "home-sample-runtime.h"

#include "view-render-harness.h"

#include "home/menu-bar-daily-home-score-hero-model.h"

#include "popup-chrome/view-screen-looks.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QtMath>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;

// The frame that hosts the page. The tests set its viewModel, period and refreshToken from outside
// and read its period back.
const QUrl frameUrl(u"qrc:/HomeTests/qml/HomePageFrame.qml"_s);

/// Repeaters' delegates are items of the scene, not object children of the view.
QQuickItem *visualItem(QQuickItem *item, const QString &objectName)
{
    // A null item returns itself here, so callers may pass a missing root and get null back.
    if (!item || item->objectName() == objectName)
        return item;
    // Goes depth first in child order, so if a name occurs twice the first one met is returned.
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = visualItem(child, objectName))
            return found;
    }
    return nullptr;
}

/// The home page over the sample month, in the dark and the light scheme (the parameter: dark).
class DailyHomeRender : public ::testing::TestWithParam<bool> {
protected:
    // Closes the window after each test, while the view model that the page is bound to still
    // exists.
    void TearDown() override { harness.close(); }

    // The view model and the period are handed over as initial properties, so the page is built
    // with them in place. The result is null if nothing was shown, so the tests assert on it
    // before going on.
    QQuickItem *show(const QString &period = u"day"_s)
    {
        QQuickItem *root
            = harness.show(frameUrl, {{u"viewModel"_s, QVariant::fromValue(&home.viewModel)}, {u"period"_s, period}});
        harness.finishAnimations();
        return root;
    }
    QQuickItem *item(const QString &objectName) const { return harness.find(objectName); }
    // A missing item reads as an empty text, so a comparison with an expected title fails instead
    // of crashing.
    QString textOf(const QString &objectName) const
    {
        const QQuickItem *found = item(objectName);
        return found ? found->property("text").toString() : QString();
    }
    // The key goes to the window, which passes it to the item with focus, so a test has to set the
    // focus first when the target matters.
    void press(Qt::Key key)
    {
        QTest::keyClick(&harness.window(), key);
        harness.finishAnimations();
    }

    // Declared before the harness so that it is destroyed after it: the page holds a pointer to
    // the view model inside.
    SampleDailyHome home;
    ViewRenderHarness harness {u"home"_s, GetParam()};
};

// Today is the last day the page can show, so the forward button is disabled and the way back to
// today is hidden.
TEST_P(DailyHomeRender, liveDayShowsEveryCard)
{
    ASSERT_NE(show(), nullptr);
    EXPECT_EQ(textOf(u"dailyHomeTitle"_s), u"Today"_s);
    EXPECT_FALSE(item(u"dailyHomeReturn"_s)->isVisible());
    EXPECT_FALSE(item(u"dailyHomeForward"_s)->isEnabled());
    for (const QString &name : {u"dailyHomeScoreHero"_s, u"dailyHomeActivity"_s, u"dailyHomeTrendCard"_s,
             u"dailyHomeUsageCard"_s, u"dailyHomeImpactCard"_s, u"dailyHomeMissionCard"_s}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_NE(item(name), nullptr);
        EXPECT_TRUE(item(name)->isVisible());
    }
    const QImage image = harness.grab(u"home"_s, u"day-live"_s);
    // The usage ring's progress starts at the lower left of the gauge, in the bucket's colour: the outer ring's
    // circle, 178 points across in the gauge's 186-point square, at 150° clockwise from 3 o'clock.
    const QQuickItem *gauge = item(u"dailyHomeScoreGauge"_s);
    ASSERT_NE(gauge, nullptr);
    const double angle = qDegreesToRadians(150.0);
    // The centre is 186 / 2 = 93 and the radius 178 / 2 = 89. Since y grows downwards, a positive
    // angle turns clockwise: 150° gives about (15.9, 137.5), to the left of the centre and below
    // it.
    const QPointF start = gauge->mapToScene(QPointF(93 + 89 * std::cos(angle), 93 + 89 * std::sin(angle)));
    const QColor usage = MenuBarDailyHomeLook::make(GetParam()).bucketColor(u"usage"_s);
    const QColor drawn = harness.pixel(image, start);
    // Two steps per channel leave room for blending and rounding when the ring is drawn.
    EXPECT_NEAR(drawn.red(), usage.red(), 2);
    EXPECT_NEAR(drawn.green(), usage.green(), 2);
    EXPECT_NEAR(drawn.blue(), usage.blue(), 2);
}

TEST_P(DailyHomeRender, pastDaysFinalizedPendingAndIneligible)
{
    ASSERT_NE(show(), nullptr);
    home.viewModel.moveBackward();
    harness.finishAnimations();
    EXPECT_EQ(textOf(u"dailyHomeTitle"_s), u"Tuesday, Mar 11"_s);
    EXPECT_TRUE(item(u"dailyHomeReturn"_s)->isVisible());
    EXPECT_TRUE(textOf(u"dailyHomeScoreValue"_s).toInt() > 0);
    harness.grab(u"home"_s, u"day-finalized"_s);

    // Six more steps lead from March 11 to March 5, a day without a finalized score, which shows a
    // dash rather than 0.
    for (int step = 0; step < 6; ++step)
        home.viewModel.moveBackward();
    harness.finishAnimations();
    EXPECT_EQ(textOf(u"dailyHomeScoreValue"_s), u"\u2014"_s);
    harness.grab(u"home"_s, u"day-pending"_s);

    // Thirty more steps reach February 3, 37 days before today and so still within the 60 days the
    // page may go back. There is no usage to show, so the empty state appears and the trend card
    // goes.
    for (int step = 0; step < 30; ++step)
        home.viewModel.moveBackward();
    harness.finishAnimations();
    EXPECT_EQ(textOf(u"dailyHomeScoreValue"_s), u"\u2014"_s);
    EXPECT_TRUE(item(u"dailyHomeUsageEmptyState"_s)->isVisible());
    EXPECT_FALSE(item(u"dailyHomeTrendCard"_s)->isVisible());
    harness.grab(u"home"_s, u"day-ineligible"_s);
}

TEST_P(DailyHomeRender, monthCalendarAndItsPickedDay)
{
    QQuickItem *root = show(u"month"_s);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(textOf(u"dailyHomeTitle"_s), u"March 2025"_s);
    EXPECT_TRUE(item(u"dailyHomeMonthContent"_s)->isVisible());
    harness.grab(u"home"_s, u"month"_s);

    // The index counts from 0, so 3 is March 4. Picking a day also switches the page back to the
    // day period, which the root's own property has to reflect.
    home.viewModel.selectDay(3);
    harness.finishAnimations();
    EXPECT_EQ(root->property("period").toString(), u"day"_s);
    EXPECT_EQ(textOf(u"dailyHomeTitle"_s), u"Tuesday, Mar 4"_s);
    EXPECT_TRUE(item(u"dailyHomeDayContent"_s)->isVisible());
}

TEST_P(DailyHomeRender, monthViewIsMadeWhenTheMonthFirstShowsAndKeptAfter)
{
    QQuickItem *root = show();
    ASSERT_NE(root, nullptr);
    // Null here means that the month's items have not been created at all, not that they are
    // hidden.
    EXPECT_EQ(item(u"dailyHomeMonthContent"_s), nullptr);
    EXPECT_EQ(item(u"dailyHomeMonthCalendar"_s), nullptr);

    root->setProperty("period", u"month"_s);
    harness.finishAnimations();
    QQuickItem *month = item(u"dailyHomeMonthContent"_s);
    ASSERT_NE(month, nullptr);
    EXPECT_TRUE(month->isVisible());
    // A view created later has to take the page's width just as one built with the page does.
    EXPECT_DOUBLE_EQ(month->width(), item(u"homePage"_s)->width());
    EXPECT_FALSE(item(u"dailyHomeDayContent"_s)->isVisible());
    // The page is as tall as the month it shows, not the day it showed before.
    EXPECT_GE(item(u"homePage"_s)->height(), month->height());
    EXPECT_LT(item(u"homePage"_s)->height(), month->height() + item(u"dailyHomeDayContent"_s)->height());

    root->setProperty("period", u"day"_s);
    harness.finishAnimations();
    // The same pointer shows that the month was hidden and not rebuilt, so going back to it costs
    // no second creation.
    EXPECT_EQ(item(u"dailyHomeMonthContent"_s), month);
    EXPECT_FALSE(month->isVisible());
    EXPECT_TRUE(item(u"dailyHomeDayContent"_s)->isVisible());
}

// A focused day brings up the clear button, and Escape removes the focus and the button together.
// The hidden target is there for the grabbed image.
TEST_P(DailyHomeRender, focusedTrendDayAndHiddenTarget)
{
    ASSERT_NE(show(), nullptr);
    MenuBarDailyHomeUsageTrendCardModel &trend = *home.viewModel.usageTrend();
    trend.toggleTarget(u"video.example"_s);
    trend.toggleDay(4);
    harness.finishAnimations();
    EXPECT_TRUE(item(u"dailyHomeTrendClear"_s)->isVisible());
    harness.grab(u"home"_s, u"trend-focused"_s);

    press(Qt::Key_Escape);
    EXPECT_FALSE(trend.hasFocusedDay());
    EXPECT_FALSE(item(u"dailyHomeTrendClear"_s)->isVisible());
}

TEST_P(DailyHomeRender, keyboardReachesTheChevronsAndTheMetricPicker)
{
    ASSERT_NE(show(), nullptr);
    harness.window().requestActivate();
    QQuickItem *back = item(u"dailyHomeBack"_s);
    ASSERT_NE(back, nullptr);
    // The tab reason marks the focus as coming from the keyboard. Space must then act like a click
    // on the focused button.
    back->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    EXPECT_EQ(textOf(u"dailyHomeTitle"_s), u"Tuesday, Mar 11"_s);

    // The metric buttons are found by walking the visual tree from the root.
    QQuickItem *pacing = visualItem(harness.root(), u"dailyHomeMetric-pacing"_s);
    ASSERT_NE(pacing, nullptr);
    pacing->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    EXPECT_EQ(home.viewModel.scoreHero()->selectedMetricID(), u"pacing"_s);
    EXPECT_EQ(textOf(u"dailyHomeScoreDetail"_s).isEmpty(), false);
    harness.grab(u"home"_s, u"metric-selected"_s);
}

// Both runs choose the same metric and must end in the same place. They differ only in what is
// seen shortly after the choice: the final values at once with reduced motion, values in between
// without it.
TEST_P(DailyHomeRender, choosingAMetricSpringsUnlessMotionIsReduced)
{
    ASSERT_NE(show(), nullptr);
    MenuBarDailyHomeScoreHeroModel &hero = *home.viewModel.scoreHero();
    const auto opacityOfUsage = [&] {
        const QQuickItem *progress = visualItem(harness.root(), u"dailyHomeRingProgress-usage"_s);
        // A missing ring gives -1, which is outside the range of an opacity, so the comparisons
        // below fail instead of reading a null item.
        return progress ? progress->opacity() : -1.0;
    };
    const auto highlightX = [&] { return item(u"dailyHomeMetricHighlight"_s)->x(); };
    for (const bool reducesMotion : {false, true}) {
        SCOPED_TRACE(reducesMotion ? "reduced motion" : "motion");
        harness.theme().setAppearance(ViewAppearance {GetParam(), reducesMotion, false});
        // Each run starts from the total score, where no ring is dimmed, and lets it settle.
        // Otherwise the second run would begin with pacing already chosen and show no change.
        hero.selectMetric(u"score"_s);
        harness.finishAnimations();
        ASSERT_DOUBLE_EQ(opacityOfUsage(), 1.0);
        const double scoreX = highlightX();

        hero.selectMetric(u"pacing"_s);
        // 0.048 s is three frames of 16 ms, early enough that the springs are still moving.
        harness.advance(0.048);
        const QQuickItem *row = item(u"dailyHomeScoreCentreRow"_s);
        // Worked out from the row's width at this moment, since its content may change with the
        // chosen metric.
        const double centredX = (row->parentItem()->width() - row->width()) / 2;
        if (reducesMotion) {
            EXPECT_DOUBLE_EQ(opacityOfUsage(), 0.28);
            EXPECT_DOUBLE_EQ(row->x(), centredX);
        } else {
            // Three frames into the springs, everything is on its way and nothing has arrived.
            EXPECT_GT(opacityOfUsage(), 0.33);
            EXPECT_LT(opacityOfUsage(), 0.95);
            EXPECT_GT(highlightX(), scoreX);
            EXPECT_GT(std::abs(row->x() - centredX), 0.5);
        }
        harness.finishAnimations();
        EXPECT_NEAR(opacityOfUsage(), 0.28, 0.002);
        EXPECT_NEAR(row->x(), (row->parentItem()->width() - row->width()) / 2, 0.01);
        const QQuickItem *pacing = visualItem(harness.root(), u"dailyHomeMetric-pacing"_s);
        ASSERT_NE(pacing, nullptr);
        // The button's origin is mapped into the picker, so both positions are in the same
        // coordinates before they are compared.
        EXPECT_NEAR(highlightX(), pacing->mapToItem(item(u"dailyHomeMetricPicker"_s), QPointF()).x(), 0.01);
    }
}

TEST_P(DailyHomeRender, theRefreshCounterRefreshesThePage)
{
    QQuickItem *root = show();
    ASSERT_NE(root, nullptr);
    home.scheduler.advance(120.0);
    // The spy starts after the clock has moved, so it counts only what the refresh itself causes.
    QSignalSpy pages(&home.viewModel, &MenuBarDailyHomeViewModel::pageChanged);
    root->setProperty("refreshToken", 1);
    EXPECT_EQ(home.viewModel.now(), home.scheduler.now());
    // Two minutes on, the page reads the same: its views keep what they built.
    EXPECT_EQ(pages.count(), 0);
    // Setting the value it already has is no property change, so a refresh needs a new number each
    // time.
    root->setProperty("refreshToken", 1);
    EXPECT_EQ(pages.count(), 0);
}

TEST_P(DailyHomeRender, activityTooltipAndThirtyDayTrend)
{
    ASSERT_NE(show(), nullptr);
    QQuickItem *hour = visualItem(harness.root(), u"dailyHomeActivityHour-10"_s);
    ASSERT_NE(hour, nullptr);
    // An hour's label is made when the pointer first rests on it.
    EXPECT_EQ(hour->findChild<QObject *>(u"dailyHomeActivityTooltip"_s), nullptr);
    // The pointer comes from the window's corner: a move to where the last scheme's run left it is no move at all.
    QTest::mouseMove(&harness.window(), QPoint(1, 1));
    QTest::mouseMove(&harness.window(), harness.centreOf(*hour));
    // Half a second of harness time leaves room for the tooltip to be created and to open.
    harness.advance(0.5);
    const QObject *tooltip = hour->findChild<QObject *>(u"dailyHomeActivityTooltip"_s);
    ASSERT_NE(tooltip, nullptr);
    EXPECT_TRUE(tooltip->property("opened").toBool());
    EXPECT_EQ(tooltip->property("title").toString(), u"10 AM: 15m controlled-site activity"_s);
    harness.grab(u"home"_s, u"activity-tooltip"_s);

    home.viewModel.usageTrend()->selectRange(30);
    harness.finishAnimations();
    // The sample covers the whole range, so there is one column for each of the 30 days.
    EXPECT_EQ(home.viewModel.usageTrend()->columns().size(), 30);
    harness.grab(u"home"_s, u"trend-30-days"_s);
}

TEST_P(DailyHomeRender, periodPickerReportsTheChosenPeriod)
{
    QQuickItem *picker
        = harness.show(u"qrc:/Quorvane/Popup/qml/MenuBarDailyHomePeriodPicker.qml"_s, {{u"selection"_s, u"day"_s}});
    ASSERT_NE(picker, nullptr);
    harness.finishAnimations();
    harness.grab(u"period-picker"_s, u"day"_s);
    // The signal is declared in QML and unknown to the C++ type QQuickItem, so it is connected by
    // its text signature and looked up at run time.
    QSignalSpy chosen(picker, SIGNAL(selected(QString)));
    const struct {
        double x;
        // The two halves of the picker are clicked in their middle, at three quarters and one
        // quarter of the width. Month goes first because day is the selection at the start.
        const char16_t *period;
    } clicks[] = {{0.75, u"month"}, {0.25, u"day"}};
    for (const auto &click : clicks) {
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {},
            picker->mapToScene(QPointF(picker->width() * click.x, picker->height() / 2)).toPoint());
        ASSERT_FALSE(chosen.isEmpty());
        // takeLast reads the newest report and removes it, so the next click cannot pass on an old
        // one.
        EXPECT_EQ(chosen.takeLast().at(0).toString(), QString::fromUtf16(click.period));
    }
    picker->setProperty("selection", u"month"_s);
    harness.finishAnimations();
    harness.grab(u"period-picker"_s, u"month"_s);
}

// Runs each test twice, once per scheme, and names the runs "light" and "dark" instead of by
// number.
INSTANTIATE_TEST_SUITE_P(Schemes, DailyHomeRender, ::testing::Values(false, true),
    [](const auto &info) { return info.param ? std::string("dark") : std::string("light"); });

} // namespace
} // namespace quorvane
