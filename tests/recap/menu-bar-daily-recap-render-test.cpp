#include "recap-test-support.h"

#include "recap/menu-bar-daily-recap-flow-model.h"

#include "telemetry/hub/quorvane-telemetry.h"

#include "test-values.h"
#include "view-render-harness.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using namespace testing_support;
using Step = MenuBarDailyRecapStep;

const QUrl flowUrl(u"qrc:/Quorvane/Recap/qml/MenuBarDailyRecapFlowView.qml"_s);
constexpr QSize popupSize {446, 700};

/// The recap hosted alone in a window of the popup's size, dark and light (the parameter: dark).
class RecapRender : public ::testing::TestWithParam<bool> {
protected:
    QuorvaneTelemetry telemetry {[] { return false; }};
    std::unique_ptr<ViewRenderHarness> harness;
    std::unique_ptr<MenuBarDailyRecapFlowModel> flow;

    void TearDown() override
    {
        if (harness)
            harness->close();
        flow.reset();
        // Stopped fireworks finish their sleeps on a later turn of the event loop.
        QCoreApplication::processEvents();
    }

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
}

TEST_P(RecapRender, streakPageRevealing)
{
    ASSERT_NE(show(scoredSnapshot(), Step::Streak, false), nullptr);
    harness->advance(0.6);
    harness->grab(u"streak-page"_s, u"at-0.6s"_s);
    EXPECT_EQ(item(u"streakNumber"_s)->property("text").toString(), u"16"_s);
    EXPECT_EQ(opacityOf(u"streakHeadline"_s), 0.0);
    EXPECT_GT(opacityOf(u"skipButton"_s), 0.9);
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
    MenuBarDailyRecapSnapshot neutral = *MenuBarDailyRecapSnapshot::preview(
        {u"--preview-menu-bar-signed-in"_s, u"--preview-menu-bar-daily-recap-neutral"_s});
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
    EXPECT_EQ(item(u"barPill"_s)->opacity(), 1.0);
    EXPECT_EQ(item(u"artworkPill"_s)->opacity(), 0.0);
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
    harness->grab(u"xp-page"_s, u"at-3.75s"_s);
    EXPECT_TRUE(flow->xpPage()->fireworksAreActive());
    harness->advance(1.65);
    harness->grab(u"xp-page"_s, u"settled"_s);
    EXPECT_EQ(opacityOf(u"continueButton"_s), 1.0);
}

TEST_P(RecapRender, xpPageWithoutScore)
{
    ASSERT_NE(show(unscoredSnapshot(MenuBarDailyRecapStreakOutcome::Grace), Step::Xp), nullptr);
    harness->grab(u"xp-page"_s, u"no-score"_s);
    EXPECT_EQ(item(u"xpTotal"_s)->property("text").toString(), u"1.54k XP"_s);
    EXPECT_FALSE(item(u"scoreRings"_s)->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Schemes, RecapRender, ::testing::Bool(),
    [](const auto &info) { return std::string(info.param ? "dark" : "light"); });

} // namespace
} // namespace quorvane
