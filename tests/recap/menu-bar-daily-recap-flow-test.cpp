/*
 * Drives the daily recap flow on a hand-advanced clock and compares the telemetry it sends with
 * exact text. The tests build a flow with make(), call appear(), move the scheduler past a page's
 * reveal and then press that page's actions. Events land in the recorder, and takeEvents() hands
 * out only those added since its previous call, so an expected list covers one stretch of a test.
 * Signal spies follow step changes, the info tray and dismissal beside the events.
 */
#include "recap-test-support.h"

#include "recap/menu-bar-daily-recap-flow-model.h"

#include "telemetry/hub/quorvane-telemetry-recorder.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include "test-values.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <iostream>

namespace quorvane {
namespace {

using namespace testing_support;
using Event = QuorvaneTelemetryEventName;
using Key = QuorvaneTelemetryPropertyKey;
using Value = QuorvaneTelemetryPropertyValue;
using Source = MenuBarDailyRecapEntrySource;
using Step = MenuBarDailyRecapStep;

/// An event as the tables read it: its name and its properties in key order.
std::string describe(const QuorvaneTelemetryEvent &event)
{
    std::string text = rawValue(event.name).toStdString();
    // Text values keep their quotes and numbers stay bare, which is why the tables read
    // current_streak=17 outcome="continued".
    for (const auto &[key, value] : event.properties.values)
        text += " " + rawValue(key).toStdString() + "=" + value.plainValue().dump();
    return text;
}

class RecapFlow : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    QuorvaneTelemetry telemetry {[] { return true; }};
    std::shared_ptr<QuorvaneTelemetryRecorder> recorder = std::make_shared<QuorvaneTelemetryRecorder>();
    // Held by pointer because each test picks its own snapshot, step and source, and the table
    // test replaces the flow once per case.
    std::unique_ptr<MenuBarDailyRecapFlowModel> flow;

    // The recorder has to be in place before appear(), or the opening events would be missing from
    // the first takeEvents().
    void SetUp() override { telemetry.install(recorder); }
    /// Stopped fireworks finish their sleeps on a later turn of the event loop.
    void TearDown() override
    {
        // The flow goes first, so that the event loop turn below comes after its pages have
        // stopped.
        flow.reset();
        QCoreApplication::processEvents();
    }

    // The reference stays valid until the next make() or TearDown(), since both destroy the flow
    // behind it.
    MenuBarDailyRecapFlowModel &make(const MenuBarDailyRecapSnapshot &snapshot, Step step, Source source)
    {
        flow = std::make_unique<MenuBarDailyRecapFlowModel>(
            snapshot, step, source, berlin(), telemetry, scheduler, [] { return false; });
        return *flow;
    }
    /// The events captured since the last call, all on the recap's surface.
    std::vector<std::string> takeEvents()
    {
        std::vector<std::string> events;
        const auto records = recorder->records();
        // Starts at the first record not yet handed out. Records of other kinds are passed over
        // but still count as seen.
        for (qsizetype index = m_seen; index < records.size(); ++index) {
            if (const auto *captured = std::get_if<QuorvaneTelemetryRecord::Captured>(&records.at(index).payload)) {
                EXPECT_EQ(captured->event.surface, QuorvaneTelemetrySurface::DailyRecap);
                events.push_back(describe(captured->event));
            } else if (std::holds_alternative<QuorvaneTelemetryRecord::SurfaceViewed>(records.at(index).payload)) {
                events.emplace_back("surface_viewed daily_recap");
            }
        }
        m_seen = records.size();
        for (const std::string &event : events)
            std::cout << "    " << event << '\n';
        return events;
    }

private:
    qsizetype m_seen = 0;
};

// Checks the whole automatic path: the opening events in order, one step change, then a completion
// once the XP page's own button is pressed.
TEST_F(RecapFlow, automaticRecapMovesFromStreakToXPAndCompletes)
{
    auto &recap = make(scoredSnapshot(), Step::Streak, Source::Automatic);
    QSignalSpy dismissed(&recap, &MenuBarDailyRecapFlowModel::dismissed);
    QSignalSpy stepChanged(&recap, &MenuBarDailyRecapFlowModel::stepChanged);
    // One opacity per step: 0.92 marks the current one and 0.16 one still to come. After the
    // change below, the finished step stands at 0.42.
    EXPECT_EQ(recap.indicatorOpacities(), (QList<double> {0.92, 0.16}));
    recap.appear();
    EXPECT_EQ(takeEvents(),
        (std::vector<std::string> {R"(daily_recap_eligible recap_source="automatic")",
            "surface_viewed daily_recap", R"(daily_recap_presented recap_source="automatic")",
            R"(daily_recap_streak_presented current_streak=17 outcome="continued" recap_source="automatic")"}));

    // The streak page shows its continue button at 2.66 s, so 3 s is enough; an earlier press
    // would be ignored.
    scheduler.advance(3.0);
    recap.streakPage()->actions()->continueRecap();
    EXPECT_EQ(recap.step(), Step::Xp);
    EXPECT_EQ(recap.motionRevision(), 2);
    EXPECT_EQ(stepChanged.count(), 1);
    EXPECT_EQ(recap.indicatorOpacities(), (QList<double> {0.42, 0.92}));
    EXPECT_EQ(takeEvents(),
        (std::vector<std::string> {
            R"(daily_recap_xp_presented all_time_xp=1541 current_xp=1541 outcome="earned" recap_source="automatic")"}));
    // The XP page plays from its start: nothing to continue with before its actions are shown.
    recap.xpPage()->actions()->continueRecap();
    EXPECT_EQ(dismissed.count(), 0);
    // The XP page's clock starts at the step change. On the score path its continue button appears
    // after 4.38 s.
    scheduler.advance(5.0);
    recap.xpPage()->actions()->continueRecap();
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_EQ(takeEvents(), (std::vector<std::string> {R"(daily_recap_completed recap_source="automatic")"}));
}

// The number of capsules is the number of steps this run can show: two only when it starts on the
// streak and there is a score to go on to.
TEST_F(RecapFlow, stepsAndIndicatorFollowWhatTheSnapshotHolds)
{
    const struct {
        const char *name;
        MenuBarDailyRecapSnapshot snapshot;
        Step initialStep;
        qsizetype capsules;
        bool continuesToXP;
    } cases[] = {
        {"scored day", scoredSnapshot(), Step::Streak, 2, true},
        {"no score ends after the streak", unscoredSnapshot(MenuBarDailyRecapStreakOutcome::Grace), Step::Streak, 1,
            false},
        {"opened on XP", scoredSnapshot(), Step::Xp, 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto &recap = make(c.snapshot, c.initialStep, Source::StreakMetric);
        QSignalSpy dismissed(&recap, &MenuBarDailyRecapFlowModel::dismissed);
        recap.appear();
        // Drops the opening events, so the single event counted below can only come from pressing
        // continue.
        takeEvents();
        EXPECT_EQ(recap.indicatorOpacities().size(), c.capsules);
        // Long enough for either page, as the slower XP reveal shows its last action at 4.5 s.
        scheduler.advance(6.0);
        if (c.initialStep == Step::Xp)
            recap.xpPage()->actions()->continueRecap();
        else
            recap.streakPage()->actions()->continueRecap();
        EXPECT_EQ(recap.isXPStep(), c.continuesToXP || c.initialStep == Step::Xp);
        EXPECT_EQ(dismissed.count(), c.continuesToXP ? 0 : 1);
        const auto events = takeEvents();
        ASSERT_EQ(events.size(), 1u);
        // rfind() with position 0 matches only at the start of the text, so this compares the
        // event name and leaves its properties out.
        EXPECT_EQ(events.front().rfind(c.continuesToXP ? "daily_recap_xp_presented" : "daily_recap_completed", 0), 0u);
    }
}

// Appearing a second time adds no event, and neither does disappearing. A recap opened from the XP
// metric sends no daily_recap_eligible, and without a score its XP outcome reads "unchanged".
TEST_F(RecapFlow, presentationIsReportedOnceAndOnlyAutomaticIsEligible)
{
    auto &recap = make(unscoredSnapshot(MenuBarDailyRecapStreakOutcome::NotStarted), Step::Xp, Source::XpMetric);
    recap.appear();
    recap.disappear();
    recap.appear();
    EXPECT_EQ(takeEvents(),
        (std::vector<std::string> {"surface_viewed daily_recap", R"(daily_recap_presented recap_source="xp_metric")",
            R"(daily_recap_xp_presented all_time_xp=1541 current_xp=1541 outcome="unchanged" recap_source="xp_metric")"}));
}

TEST_F(RecapFlow, escapeClosesTheInfoTrayFirstThenTheRecap)
{
    auto &recap = make(scoredSnapshot(), Step::Streak, Source::StreakMetric);
    QSignalSpy dismissed(&recap, &MenuBarDailyRecapFlowModel::dismissed);
    QSignalSpy infoChanged(&recap, &MenuBarDailyRecapFlowModel::infoTopicChanged);
    recap.appear();
    scheduler.advance(3.0);
    takeEvents();
    recap.streakPage()->actions()->learnMore();
    EXPECT_TRUE(recap.isInfoOpen());
    EXPECT_EQ(recap.infoTitle(), u"Keep your promise"_s);
    EXPECT_EQ(recap.infoParagraphs().size(), 3);
    EXPECT_EQ(takeEvents(),
        (std::vector<std::string> {R"(daily_recap_info_opened recap_source="streak_metric" topic="streak")"}));
    recap.escape();
    EXPECT_FALSE(recap.isInfoOpen());
    // One change for opening the tray and one for closing it.
    EXPECT_EQ(infoChanged.count(), 2);
    EXPECT_EQ(dismissed.count(), 0);
    // Closing the tray sends no event; only opening it does.
    EXPECT_TRUE(takeEvents().empty());
    // The closing tray keeps its words.
    EXPECT_EQ(recap.infoTitle(), u"Keep your promise"_s);
    recap.escape();
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_EQ(takeEvents(),
        (std::vector<std::string> {R"(daily_recap_dismissed recap_source="streak_metric" step="streak")"}));
}

// The style depends on both the outcome and the step: the same neutral snapshot loses its resting
// colours once the flow moves on to XP.
TEST_F(RecapFlow, restingStyleBelongsToTheNeutralStreakStep)
{
    MenuBarDailyRecapSnapshot neutral = scoredSnapshot();
    neutral.streakOutcome = MenuBarDailyRecapStreakOutcome::Neutral;
    auto &recap = make(neutral, Step::Streak, Source::Automatic);
    EXPECT_TRUE(recap.showsRestingStyle());
    EXPECT_EQ(recap.accent(), QColor(104, 200, 245));
    EXPECT_EQ(recap.baseColour(), QColor(2, 10, 20));
    recap.appear();
    scheduler.advance(3.0);
    recap.streakPage()->actions()->continueRecap();
    EXPECT_FALSE(recap.showsRestingStyle());
    EXPECT_EQ(recap.accent(), QColor(205, 221, 235));
    EXPECT_EQ(recap.baseColour(), QColor(5, 8, 11));
    // No time has passed since the step change, so this also shows that dismissing does not wait
    // for the XP page's actions.
    recap.dismissRecap();
    const auto events = takeEvents();
    // Only the last event matters here, because the list still holds everything since appear().
    // Its step is the one on screen at dismissal.
    EXPECT_EQ(events.back(), R"(daily_recap_dismissed recap_source="automatic" step="xp")");
}

} // namespace
} // namespace quorvane
