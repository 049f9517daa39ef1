/*
 * Plays the firework timeline against a hand-driven clock and checks which phases it applies and
 * when, without waiting in real time. A FireworkRun gives the timeline a callback that logs phases
 * with the scheduler's virtual time, and the tests move that time with advance(). After a cancel
 * they turn the Qt event loop until the task is ready, then advance far ahead to show that nothing
 * more is applied.
 */
#include "ledger/recap/quorvane-daily-recap-firework-timeline.h"
#include "ledger/recap/quorvane-daily-recap-motion.h"

#include "foundation/manual-scheduler.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace quorvane;

namespace {

using Timeline = QuorvaneDailyRecapFireworkTimeline;
using Phase = Timeline::Phase;

struct Applied {
    Phase phase;
    double at;
};

/// Records each applied phase with the virtual time it was applied at.
class FireworkRun {
public:
    explicit FireworkRun(ManualScheduler &scheduler)
        : m_scheduler(scheduler)
        , m_applied(std::make_shared<std::vector<Applied>>())
    {
    }

    [[nodiscard]] std::function<void(Phase)> recorder() const
    {
        // The callback shares ownership of the log, so it may outlive this FireworkRun, but it
        // keeps a bare pointer to the scheduler, which must therefore live longer than the
        // callback.
        return [applied = m_applied, scheduler = &m_scheduler](Phase phase) {
            applied->push_back({phase, scheduler->monotonicNow()});
        };
    }

    [[nodiscard]] const std::vector<Applied> &applied() const { return *m_applied; }
    [[nodiscard]] std::vector<Phase> phases() const
    {
        std::vector<Phase> result;
        for (const Applied &entry : *m_applied)
            result.push_back(entry.phase);
        return result;
    }

private:
    ManualScheduler &m_scheduler;
    std::shared_ptr<std::vector<Applied>> m_applied;
};

// Stores the bool from runCycle in *mayContinue so that the caller can poll a plain task. The
// other parameters live in the coroutine frame, but mayContinue points at the caller's variable,
// which must stay alive until the task ends.
QCoro::Task<> playCycle(
    std::function<void(Phase)> apply, Scheduler *scheduler, CancellationToken token, bool *mayContinue)
{
    *mayContinue = co_await Timeline::runCycle(std::move(apply), scheduler, std::move(token));
}

void spinUntilReady(const QCoro::Task<> &task)
{
    // The cap of 20 turns lets a task that never finishes fail the caller's isReady() check
    // instead of hanging the run.
    for (int turn = 0; turn < 20 && !task.isReady(); ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

TEST(QuorvaneDailyRecapFireworkTimeline, inactiveRunOnlyResets)
{
    ManualScheduler scheduler;
    FireworkRun run(scheduler);
    auto task = Timeline::run(false, run.recorder(), 0.4, 1.0, &scheduler, CancellationToken {});
    EXPECT_TRUE(task.isReady());
    EXPECT_EQ(run.phases(), std::vector {Phase::Reset});
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(QuorvaneDailyRecapFireworkTimeline, phasesFallOnTheirMomentsCycleAfterCycle)
{
    ManualScheduler scheduler;
    FireworkRun run(scheduler);
    const CancellationToken token;
    auto task = Timeline::run(true, run.recorder(), 0.4, 1.0, &scheduler, token);
    // With a 0.4 s delay the first cycle runs from 0.4 to 2.5, its last phase at 2.0 and then a
    // 0.5 s tail. The 1.0 s pause ends at 3.5, so 3.6 catches the second start but not the sparks
    // due at 4.0.
    scheduler.advance(3.6);

    const std::vector<Applied> expected {{Phase::Reset, 0.0}, {Phase::CycleStarted, 0.4}, {Phase::SparksExpanded, 0.9},
        {Phase::CoreHidden, 1.0}, {Phase::SparksRetracted, 1.1}, {Phase::EffectFaded, 2.0}, {Phase::CycleStarted, 3.5}};
    ASSERT_EQ(run.applied().size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(run.applied()[index].phase, expected[index].phase);
        EXPECT_NEAR(run.applied()[index].at, expected[index].at, 1e-9);
    }
    EXPECT_FALSE(task.isReady());

    token.cancel();
    spinUntilReady(task);
    EXPECT_TRUE(task.isReady());
    scheduler.advance(10.0);
    EXPECT_EQ(run.applied().size(), expected.size()) << "applied a phase after cancellation";
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(QuorvaneDailyRecapFireworkTimeline, cancellingAnyWaitStopsWithoutAnotherPhase)
{
    // Each cancelAt lies strictly between two moments: 0.5 falls after the start at 0.4 and before
    // the sparks at 0.9, while 2.3 is in the tail that ends at 2.5 and 3.0 in the pause that ends
    // at 3.5.
    const struct {
        const char *name;
        double cancelAt;
        Phase lastPhase;
    } cases[] = {
        {"during the initial delay", 0.1, Phase::Reset},
        {"waiting for the sparks", 0.5, Phase::CycleStarted},
        {"waiting for the fade", 1.5, Phase::SparksRetracted},
        {"in the tail after the fade", 2.3, Phase::EffectFaded},
        {"in the pause between cycles", 3.0, Phase::EffectFaded},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ManualScheduler scheduler;
        FireworkRun run(scheduler);
        const CancellationToken token;
        auto task = Timeline::run(true, run.recorder(), 0.4, 1.0, &scheduler, token);
        scheduler.advance(c.cancelAt);
        token.cancel();
        spinUntilReady(task);
        ASSERT_TRUE(task.isReady());
        const std::size_t appliedCount = run.applied().size();
        EXPECT_EQ(run.phases().back(), c.lastPhase);
        scheduler.advance(10.0);
        EXPECT_EQ(run.applied().size(), appliedCount);
    }
}

TEST(QuorvaneDailyRecapFireworkTimeline, oneCycleLastsTwoPointOneSeconds)
{
    double total = Timeline::cycleTailSeconds;
    for (const auto &step : Timeline::steps)
        total += step.delayBeforeSeconds;
    EXPECT_NEAR(total, 2.1, 1e-12);
    EXPECT_EQ(Timeline::steps.front(), (Timeline::Step {Phase::CycleStarted, 0.0}));
    EXPECT_EQ(Timeline::sparkRetractTiming, (Timeline::CubicBezierTiming {0.77, 0.0, 0.175, 1.0, 0.18}));

    ManualScheduler scheduler;
    FireworkRun run(scheduler);
    const CancellationToken token;
    bool mayContinue = false;
    auto cycle = playCycle(run.recorder(), &scheduler, token, &mayContinue);
    // The step delays add up to 1.6 s and the tail makes 2.1, so at 2.0 all five phases are
    // applied but the task still waits; 2.2 is past its end.
    scheduler.advance(2.0);
    EXPECT_FALSE(cycle.isReady());
    scheduler.advance(0.2);
    ASSERT_TRUE(cycle.isReady());
    EXPECT_TRUE(mayContinue);
    EXPECT_EQ(run.phases(),
        (std::vector {Phase::CycleStarted, Phase::SparksExpanded, Phase::CoreHidden, Phase::SparksRetracted,
            Phase::EffectFaded}));
    static_assert(QuorvaneDailyRecapMotion::streakRevealLeadMilliseconds == 1260);
}
