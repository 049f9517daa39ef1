/*
 * Hosts the recap's QML flow in a test window and checks what its streak page, XP page and info
 * tray show, by item text, opacity, position and a few sampled pixels. A test starts with show(),
 * which builds the harness, then the flow model on the harness's scheduler and theme, then the
 * view bound to that model. With reduced motion the end state is read without stepping time;
 * otherwise advance() moves virtual time on and the checks belong to moments on the page's
 * timeline.
 */
#include "recap-test-support.h"

#include "recap/menu-bar-daily-recap-flow-model.h"
#include "recap/menu-bar-daily-recap-reveal.h"

#include "telemetry/hub/quorvane-telemetry.h"

#include "test-values.h"
#include "view-render-harness.h"

#include <QCoreApplication>
#include <QLineF>
#include <QQuickItem>

#include <functional>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using namespace testing_support;
using Step = MenuBarDailyRecapStep;

const QUrl flowUrl(u"qrc:/Quorvane/Recap/qml/MenuBarDailyRecapFlow.qml"_s);
constexpr QSize popupSize {446, 700};

/// The recap hosted alone in a window of the popup's size, dark and light (the parameter: dark).
class RecapRender : public ::testing::TestWithParam<bool> {
protected:
    QuorvaneTelemetry telemetry {[] { return false; }};
    std::unique_ptr<ViewRenderHarness> harness;
    std::unique_ptr<MenuBarDailyRecapFlowModel> flow;

    // The view goes first because it is bound to the flow model. The model goes while the harness
    // object, whose scheduler and theme it was given, still exists.
    void TearDown() override
    {
        if (harness)
            harness->close();
        flow.reset();
        // Stopped fireworks finish their sleeps on a later turn of the event loop.
        QCoreApplication::processEvents();
    }

    // Call it once per test, before item() or opacityOf(), which read the members set here. A
    // second call would replace the harness while the earlier flow's callback still points at the
    // old theme.
    QQuickItem *show(const MenuBarDailyRecapSnapshot &snapshot, Step step, bool reducesMotion = true)
    {
        harness = std::make_unique<ViewRenderHarness>(u"recap"_s, GetParam(), reducesMotion);
        ViewTheme *theme = &harness->theme();
        flow = std::make_unique<MenuBarDailyRecapFlowModel>(snapshot, step, MenuBarDailyRecapEntrySource::Automatic,
            berlin(), telemetry, harness->scheduler(), [theme] { return theme->reducesMotion(); });
        return harness->show(flowUrl,
            {{u"viewModel"_s, QVariant::fromValue(flow.get())}, {u"width"_s, popupSize.width()},
                {u"height"_s, popupSize.height()}},
            popupSize);
    }
    QQuickItem *item(const QString &objectName) const { return harness->find(objectName); }
    /// On the page on screen; both pages have their "Skip" and "Continue".
    [[nodiscard]] double opacityOf(const QString &objectName) const
    {
        // A search of the whole view could return the other page's button of the same name, so it
        // starts at the page of the current step. A missing item gives a test failure and -1,
        // which no real opacity equals.
        const QQuickItem *page = item(flow->isXPStep() ? u"xpPage"_s : u"streakPage"_s);
        const QQuickItem *found = page ? page->findChild<QQuickItem *>(objectName) : nullptr;
        EXPECT_NE(found, nullptr) << objectName.toStdString();
        // The reveal wrapper around the named item carries the fade.
        return found ? found->parentItem()->opacity() * found->opacity() : -1.0;
    }
};

TEST_P(RecapRender, streakPageWithReducedMotionShowsTheEndAtOnce)
{
    ASSERT_NE(show(scoredSnapshot(), Step::Streak), nullptr);
    const QImage image = harness->grab(u"streak-page"_s, u"reduced-motion"_s);
    EXPECT_EQ(item(u"streakHeadline"_s)->property("text").toString(), u"Still going strong"_s);
    EXPECT_EQ(item(u"streakNumber"_s)->property("text").toString(), u"17"_s);
    EXPECT_EQ(opacityOf(u"streakHeadline"_s), 1.0);
    EXPECT_EQ(opacityOf(u"continueButton"_s), 1.0);
    EXPECT_EQ(opacityOf(u"skipButton"_s), 0.0);
    EXPECT_EQ(item(u"continueButton"_s)->property("text").toString(), u"Continue"_s);
    // The scene stays dark in the light scheme too, and the "Continue" capsule near white on it.
    EXPECT_LT(harness->pixel(image, {10, 690}).lightness(), 40);
    const QQuickItem *button = item(u"continueButton"_s);
    EXPECT_GT(harness->pixel(image, button->mapToScene({12, button->height() / 2})).lightness(), 220);

    // The glows are drawn under the software renderer too: the score day's halo glows beyond its disc.
    const QQuickItem *halo = nullptr;
    // Walks the visual children, which findChild does not follow, and keeps the last visible
    // match. isVisible() is also false under a hidden ancestor, so a halo in a hidden part is
    // passed over.
    const std::function<void(QQuickItem *)> findHalo = [&](QQuickItem *at) {
        if (at->objectName() == u"scoreDayHalo"_s && at->isVisible())
            halo = at;
        for (QQuickItem *child : at->childItems())
            findHalo(child);
    };
    findHalo(harness->root());
    ASSERT_TRUE(halo);
    const double haloReach = halo->property("reach").toDouble();
    const QColor haloGlow = harness->pixel(image, halo->mapToScene({haloReach - 3, haloReach + 15}));
    const QColor farAway = harness->pixel(image, halo->mapToScene({0, 0}));
    EXPECT_NE(haloGlow.rgb(), farAway.rgb()) << "the halo's glow reaches past its disc";
}

TEST_P(RecapRender, streakPageRevealing)
{
    ASSERT_NE(show(scoredSnapshot(), Step::Streak, false), nullptr);
    harness->advance(0.6);
    harness->grab(u"streak-page"_s, u"at-0.6s"_s);
    EXPECT_EQ(item(u"streakNumber"_s)->property("text").toString(), u"16"_s);
    EXPECT_EQ(opacityOf(u"streakHeadline"_s), 0.0);
    EXPECT_GT(opacityOf(u"skipButton"_s), 0.9);
    // advance() adds to the time already passed: 0.6 + 1.2 gives 1.8 s, and the 2.0 further down
    // ends at 3.8 s.
    harness->advance(1.2);
    harness->grab(u"streak-page"_s, u"at-1.8s"_s);
    EXPECT_EQ(item(u"streakNumber"_s)->property("text").toString(), u"17"_s);
    EXPECT_GT(opacityOf(u"streakQuote"_s), 0.5);
    EXPECT_EQ(opacityOf(u"continueButton"_s), 0.0);
    harness->advance(2.0);
    harness->grab(u"streak-page"_s, u"settled"_s);
    EXPECT_EQ(opacityOf(u"continueButton"_s), 1.0);
}

TEST_P(RecapRender, infoTray)
{
    ASSERT_NE(show(scoredSnapshot(), Step::Streak), nullptr);
    flow->streakPage()->actions()->learnMore();
    harness->finishAnimations();
    harness->grab(u"info-tray"_s, u"streak"_s);
    EXPECT_EQ(item(u"infoTitle"_s)->property("text").toString(), u"Keep your promise"_s);
    EXPECT_TRUE(item(u"recapInfoTray"_s)->property("isPresented").toBool());
}

TEST_P(RecapRender, neutralStreakRests)
{
    MenuBarDailyRecapSnapshot neutral = MenuBarDailyRecapSnapshot::preview(MenuBarDailyRecapStreakOutcome::Neutral);
    ASSERT_NE(show(neutral, Step::Streak), nullptr);
    harness->grab(u"streak-page"_s, u"neutral"_s);
    EXPECT_TRUE(item(u"restingTint"_s)->isVisible());
}

TEST_P(RecapRender, xpPageWithReducedMotionShowsTheEndAtOnce)
{
    ASSERT_NE(show(scoredSnapshot(), Step::Xp), nullptr);
    harness->grab(u"xp-page"_s, u"reduced-motion"_s);
    EXPECT_EQ(item(u"xpHeadline"_s)->property("text").toString(), u"Your last Daily Score"_s);
    EXPECT_EQ(item(u"xpDetail"_s)->property("text").toString(),
        u"95 XP from your Daily Score on Sunday, 19 Jul."_s);
    // The pill is already in the bar.
    EXPECT_EQ(item(u"transferPill"_s)->opacity(), 1.0);
    // Landing is a change of parent: the pill becomes a child of the slot and so moves with it, as
    // the flight test checks at its end.
    EXPECT_EQ(item(u"transferPill"_s)->parentItem(), item(u"pillLandingSlot"_s));
    EXPECT_EQ(opacityOf(u"continueButton"_s) + opacityOf(u"skipButton"_s), 1.0);
}

TEST_P(RecapRender, xpPageAnimating)
{
    ASSERT_NE(show(scoredSnapshot(), Step::Xp, false), nullptr);
    harness->advance(0.9);
    harness->grab(u"xp-page"_s, u"at-0.9s"_s);
    EXPECT_EQ(opacityOf(u"xpBar"_s), 0.0);
    harness->advance(1.1);
    harness->grab(u"xp-page"_s, u"at-2.0s"_s);
    // The first fireworks burst 0.5 s after they start at 3.02 s.
    harness->advance(1.75);
    // 0.9 + 1.1 + 1.75 makes 3.75 s, which is 0.23 s after the burst at 3.02 + 0.5 = 3.52 s.
    harness->grab(u"xp-page"_s, u"at-3.75s"_s);
    EXPECT_TRUE(flow->xpPage()->fireworksAreActive());
    harness->advance(1.65);
    harness->grab(u"xp-page"_s, u"settled"_s);
    EXPECT_EQ(opacityOf(u"continueButton"_s), 1.0);
}

TEST_P(RecapRender, xpPagePillFliesFromUnderTheScoreIntoTheBar)
{
    ASSERT_NE(show(scoredSnapshot(), Step::Xp, false), nullptr);
    const QQuickItem *pill = item(u"transferPill"_s);
    const QQuickItem *launch = item(u"pillLaunchSlot"_s);
    const QQuickItem *landing = item(u"pillLandingSlot"_s);
    ASSERT_TRUE(pill && launch && landing);
    const auto centre = [](const QQuickItem *of) { return of->mapToScene({of->width() / 2, of->height() / 2}); };
    // The slots serve as points: their origin is where the pill's centre belongs, so centre() of
    // the pill is compared with slot() and not with a slot's own centre.
    const auto slot = [](const QQuickItem *of) { return of->mapToScene({0, 0}); };

    // It pops in at 1.85 s and waits 76 points under the score's centre.
    harness->advance(2.1);
    harness->grab(u"xp-page"_s, u"pill-waiting"_s);
    const QPointF from = slot(launch);
    // Read before the flight, because the landing slot moves once the bar fills; the last checks
    // measure that move against this value.
    const QPointF to = slot(landing);
    EXPECT_NEAR(from.y() - item(u"largeScore"_s)->mapToScene({0, item(u"largeScore"_s)->height() / 2}).y(), 76, 0.5);
    EXPECT_LT(QLineF(centre(pill), from).length(), 0.5);
    EXPECT_GT(pill->opacity(), 0.9);
    EXPECT_GT(to.y() - from.y(), 150) << "the bar lies below the gauge";

    // It lands at 2.14 s and flies for 0.84 s on the settle curve, in a straight line: early frames cover most of
    // the way. Virtual time moves in frames, so each moment may lag its frame by one.
    const QEasingCurve settle = easingCurve(MenuBarDailyRecapCurve::Settle);
    const QLineF path(from, to);
    const double frame = ViewRenderHarness::frameMilliseconds / 1000.0;
    // Time relative to the start of the flight, here -0.04 s. The first step is therefore 0.1 +
    // 0.04 = 0.14 s, then 0.2 and 0.3. The step after the loop ends 0.06 s past the 0.84 s flight.
    double elapsed = 2.1 - 2.14;
    for (const double moment : {0.1, 0.3, 0.6}) {
        SCOPED_TRACE(moment);
        harness->advance(moment - elapsed);
        elapsed = moment;
        harness->grab(u"xp-page"_s, u"pill-flight-%1s"_s.arg(moment));
        const QPointF at = centre(pill);
        const double travelled = QLineF(from, at).length() / path.length();
        // The share of the path covered must lie between the curve's value two frames earlier and
        // one frame later, with 0.01 to spare. At moment 0.3 the unshifted progress is 0.3 / 0.84,
        // about 0.36.
        EXPECT_GE(travelled, settle.valueForProgress((moment - 2 * frame) / 0.84) - 0.01);
        EXPECT_LE(travelled, settle.valueForProgress((moment + frame) / 0.84) + 0.01);
        // Off the straight line by less than a point.
        const QPointF d = to - from;
        // The cross product over the path's length is the distance from the line. For a path of
        // (0, 200) and a pill at (0.5, 100) from its start, |0 * 100 - 200 * 0.5| / 200 gives 0.5,
        // which passes.
        EXPECT_LT(std::abs(d.x() * (at.y() - from.y()) - d.y() * (at.x() - from.x())) / path.length(), 1.0);
        EXPECT_EQ(pill->opacity(), 1.0);
    }
    EXPECT_GT(QLineF(from, centre(pill)).length() / path.length(), 0.9) << "the settle curve front-loads the move";

    harness->advance(0.9 - elapsed);
    harness->grab(u"xp-page"_s, u"pill-landed"_s);
    EXPECT_EQ(pill->parentItem(), landing);
    EXPECT_LT(QLineF(centre(pill), slot(landing)).length(), 0.5);

    // Then it rides the gain's end while the bar fills.
    harness->advance(2.5);
    EXPECT_GT(slot(landing).x(), to.x() + 1);
    EXPECT_LT(QLineF(centre(pill), slot(landing)).length(), 0.5);
}

TEST_P(RecapRender, xpPageWithoutScore)
{
    ASSERT_NE(show(unscoredSnapshot(MenuBarDailyRecapStreakOutcome::Grace), Step::Xp), nullptr);
    harness->grab(u"xp-page"_s, u"no-score"_s);
    // A day without a score still has an XP total to show; the rings are what goes away.
    EXPECT_EQ(item(u"xpTotal"_s)->property("text").toString(), u"1.54k XP"_s);
    EXPECT_FALSE(item(u"scoreRings"_s)->isVisible());
}

// Bool() supplies false and true, so infoTray, for one, runs as light and as dark. The names must
// agree with show(), which hands the same parameter to the harness.
INSTANTIATE_TEST_SUITE_P(Schemes, RecapRender, ::testing::Bool(),
    [](const auto &info) { return std::string(info.param ? "dark" : "light"); });

} // namespace
} // namespace quorvane
