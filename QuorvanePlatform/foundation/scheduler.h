#pragma once

#include "cancellation-token.h"
#include "date.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace quorvane {

/// Handle of one scheduled action. Cancels the action when reset or destroyed, so an owner that keeps the
/// handle as a member is never called back after it is gone.
class ScheduledCall {
public:
    ScheduledCall() = default;
    explicit ScheduledCall(std::function<void()> cancel);
    ScheduledCall(ScheduledCall &&other) noexcept;
    ScheduledCall &operator=(ScheduledCall &&other) noexcept;
    ScheduledCall(const ScheduledCall &) = delete;
    ScheduledCall &operator=(const ScheduledCall &) = delete;
    ~ScheduledCall();

    void cancel();
    /// Forgets the action without cancelling it.
    void release();

private:
    std::function<void()> m_cancel;
};

/// Runs actions after a delay on the thread that owns the scheduler. Production runs on Qt timers, tests on
/// `ManualScheduler`'s virtual time.
class Scheduler {
public:
    virtual ~Scheduler() = default;

    /// Runs `action` once, `delay` seconds from now (at once, on the next turn, for a delay of 0 or less).
    [[nodiscard]] virtual ScheduledCall runAfter(TimeInterval delay, std::function<void()> action) = 0;

    /// Completes after `delay` seconds; throws `CancelledError` as soon as `token` is cancelled. A cancelled
    /// sleep resumes on a later turn of the event loop, never inside `cancel()` itself.
    [[nodiscard]] QCoro::Task<> sleep(TimeInterval delay, CancellationToken token);
};

} // namespace quorvane
