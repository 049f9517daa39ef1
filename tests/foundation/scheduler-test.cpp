#include "foundation/manual-scheduler.h"
#include "foundation/timer-scheduler.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include "qt-printers.h"

#include <vector>

using namespace quorvane;

namespace {

void spinEventLoop()
{
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

TEST(ManualScheduler, runsDueActionsInOrderAtTheirOwnMoment)
{
    ManualScheduler scheduler{Date{1000.0}};
    std::vector<std::pair<int, double>> runs;
    auto late = scheduler.runAfter(2.0, [&] { runs.emplace_back(3, scheduler.now().secondsSinceReference()); });
    auto early = scheduler.runAfter(0.5, [&] {
        runs.emplace_back(1, scheduler.now().secondsSinceReference());
        // Scheduled while running, still due within this advance.
        scheduler.runAfter(0.5, [&] { runs.emplace_back(2, scheduler.now().secondsSinceReference()); }).release();
    });
    auto tied = scheduler.runAfter(2.0, [&] { runs.emplace_back(4, scheduler.now().secondsSinceReference()); });
    auto never = scheduler.runAfter(5.0, [&] { runs.emplace_back(5, 0); });

    scheduler.advance(3.0);

    EXPECT_EQ(runs, (std::vector<std::pair<int, double>>{{1, 1000.5}, {2, 1001.0}, {3, 1002.0}, {4, 1002.0}}));
    EXPECT_EQ(scheduler.now(), Date{1003.0});
    EXPECT_EQ(scheduler.nextDueIn(), 2.0);
}

TEST(ManualScheduler, droppedOrCancelledCallsNeverRun)
{
    ManualScheduler scheduler;
    int runs = 0;
    {
        auto dropped = scheduler.runAfter(1.0, [&] { ++runs; });
    }
    auto cancelled = scheduler.runAfter(1.0, [&] { ++runs; });
    cancelled.cancel();
    auto moved = scheduler.runAfter(1.0, [&] { runs += 10; });
    ScheduledCall holder = std::move(moved);
    EXPECT_EQ(scheduler.pendingCount(), 1u);
    scheduler.advance(1.0);
    EXPECT_EQ(runs, 10);
}

TEST(ManualScheduler, wallClockMovesWithoutTheMonotonicClock)
{
    ManualScheduler scheduler{Date{50.0}};
    scheduler.advance(10.0);
    scheduler.setWallClock(Date{-100.0});
    EXPECT_EQ(scheduler.now(), Date{-100.0});
    EXPECT_EQ(scheduler.monotonicNow(), 10.0);
    scheduler.advance(1.0);
    EXPECT_EQ(scheduler.now(), Date{-99.0});
}

QCoro::Task<> sleepThenRecord(Scheduler &scheduler, double seconds, CancellationToken token, int *state)
{
    try {
        co_await scheduler.sleep(seconds, token);
        *state = 1;
    } catch (const CancelledError &) {
        *state = 2;
    }
}

TEST(SchedulerSleep, resumesWhenVirtualTimeReachesTheEnd)
{
    ManualScheduler scheduler;
    int state = 0;
    auto task = sleepThenRecord(scheduler, 0.25, CancellationToken{}, &state);
    scheduler.advance(0.2);
    EXPECT_EQ(state, 0);
    scheduler.advance(0.05);
    EXPECT_EQ(state, 1);
    EXPECT_TRUE(task.isReady());
}

TEST(SchedulerSleep, cancellationResumesOnALaterTurnWithCancelledError)
{
    ManualScheduler scheduler;
    const CancellationToken token;
    int state = 0;
    auto task = sleepThenRecord(scheduler, 60.0, token, &state);
    token.cancel();
    EXPECT_EQ(state, 0) << "resumed inside cancel()";
    spinEventLoop();
    EXPECT_EQ(state, 2);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    scheduler.advance(120.0);
    EXPECT_EQ(state, 2);
}

TEST(SchedulerSleep, alreadyCancelledTokenThrowsAtOnce)
{
    ManualScheduler scheduler;
    const CancellationToken token;
    token.cancel();
    int state = 0;
    auto task = sleepThenRecord(scheduler, 1.0, token, &state);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(CancellationToken, runsActionsOnceAndForgetsResetSubscriptions)
{
    const CancellationToken token;
    const CancellationToken copy = token;
    int first = 0;
    int second = 0;
    auto kept = token.onCancel([&] { ++first; });
    auto dropped = token.onCancel([&] { ++second; });
    dropped.reset();
    copy.cancel();
    copy.cancel();
    EXPECT_TRUE(token.isCancelled());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_THROW(token.throwIfCancelled(), CancelledError);
    int late = 0;
    auto immediate = token.onCancel([&] { ++late; });
    EXPECT_EQ(late, 1);
    EXPECT_FALSE(CancellationToken{}.isCancelled());
}

TEST(TimerScheduler, runsOnTheEventLoopAndHonoursCancel)
{
    TimerScheduler scheduler;
    int runs = 0;
    auto kept = scheduler.runAfter(0.0, [&] { ++runs; });
    auto cancelled = scheduler.runAfter(0.0, [&] { runs += 10; });
    cancelled.cancel();
    EXPECT_EQ(runs, 0);
    spinEventLoop();
    EXPECT_EQ(runs, 1);
}

} // namespace
