/*
 * Plays the firework phases as coroutines: one loops over cycles with a pause between them, the
 * other walks the step table and reports through its result whether the loop may go on.
 */
#include "quorvane-daily-recap-firework-timeline.h"

#include "foundation/main-thread.h"

namespace quorvane {

QCoro::Task<> QuorvaneDailyRecapFireworkTimeline::run(bool isActive, std::function<void(Phase)> apply,
    TimeInterval initialDelay, TimeInterval cycleDelay, Scheduler *scheduler, CancellationToken token)
{
    assertMainThread();
    apply(Phase::Reset);
    if (!isActive)
        co_return;
    try {
        co_await scheduler->sleep(initialDelay, token);
        while (!token.isCancelled()) {
            const bool mayContinue = co_await runCycle(apply, scheduler, token);
            if (!mayContinue)
                co_return;
            // Added to the cycle's own 1.6 s of steps and 0.5 s tail, so a `cycleDelay` of 1 s
            // starts cycles about 3.1 s apart.
            co_await scheduler->sleep(cycleDelay, token);
        }
    } catch (const CancelledError &) {
        // The view went away or stopped the show: nothing more to apply.
    }
}

QCoro::Task<bool> QuorvaneDailyRecapFireworkTimeline::runCycle(
    std::function<void(Phase)> apply, Scheduler *scheduler, CancellationToken token)
{
    try {
        for (const Step &step : steps) {
            if (step.delayBeforeSeconds > 0.0) {
                co_await scheduler->sleep(step.delayBeforeSeconds, token);
                // Covers a wait that returns normally although the token was cancelled meanwhile;
                // without it one more phase would be applied.
                if (token.isCancelled())
                    co_return false;
            }
            apply(step.phase);
        }
        co_await scheduler->sleep(cycleTailSeconds, token);
    } catch (const CancelledError &) {
        // Turned into a result here, so the catch in `run` deals with its own two waits.
        co_return false;
    }
    co_return !token.isCancelled();
}

} // namespace quorvane
