/*
 * Provides the handle that cancels a scheduled action when destroyed, and a coroutine sleep built
 * on it. `sleep` suspends with a timer and a cancellation subscription sharing one state; the
 * first to fire sets `isFinished`, which turns the other away. The timer resumes the sleeper
 * directly, a cancellation through the event loop, and a cancelled sleeper gets `CancelledError`.
 */
#include "scheduler.h"

#include <QCoreApplication>
#include <QPointer>

#include <coroutine>

namespace quorvane {

ScheduledCall::ScheduledCall(std::function<void()> cancel)
    : m_cancel(std::move(cancel))
{
}

ScheduledCall::ScheduledCall(ScheduledCall &&other) noexcept
    : m_cancel(std::exchange(other.m_cancel, {}))
{
}

ScheduledCall &ScheduledCall::operator=(ScheduledCall &&other) noexcept
{
    // Self-assignment would otherwise cancel the call it is meant to keep.
    if (this != &other) {
        cancel();
        m_cancel = std::exchange(other.m_cancel, {});
    }
    return *this;
}

ScheduledCall::~ScheduledCall()
{
    cancel();
}

void ScheduledCall::cancel()
{
    // The member is emptied before the action runs, so a repeated or reentrant cancel does
    // nothing.
    if (auto cancelAction = std::exchange(m_cancel, {}))
        cancelAction();
}

void ScheduledCall::release()
{
    // Drops the cancel action without running it, so the scheduled action stays due after this
    // handle is gone.
    m_cancel = {};
}

namespace {

// Shared between the timer, the cancellation action and the suspended coroutine, so whichever comes first
// resumes it exactly once.
struct SleepState {
    std::coroutine_handle<> handle;
    bool isFinished = false;
    bool wasCancelled = false;
    ScheduledCall call;
    CancellationToken::Subscription subscription;
};

class SleepAwaiter {
public:
    SleepAwaiter(Scheduler &scheduler, TimeInterval delay, CancellationToken token)
        : m_scheduler(scheduler)
        , m_delay(delay)
        , m_token(std::move(token))
        , m_state(std::make_shared<SleepState>())
    {
    }

    [[nodiscard]] bool await_ready() const { return m_token.isCancelled(); }

    void await_suspend(std::coroutine_handle<> handle)
    {
        m_state->handle = handle;
        // A strong reference would let the queued timer action keep the state alive.
        std::weak_ptr<SleepState> weak = m_state;
        m_state->call = m_scheduler.runAfter(m_delay, [weak] {
            auto state = weak.lock();
            if (!state || state->isFinished)
                return;
            state->isFinished = true;
            state->subscription.reset();
            state->handle.resume();
        });
        m_state->subscription = m_token.onCancel([state = m_state] {
            if (state->isFinished)
                return;
            state->isFinished = true;
            state->wasCancelled = true;
            // Resuming here would run the sleeper inside whoever called cancel(), possibly a destructor.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [state] {
                    // The timer may still fire before this queued call runs; it then sees
                    // `isFinished` and returns without resuming.
                    state->call.cancel();
                    state->handle.resume();
                },
                Qt::QueuedConnection);
        });
    }

    void await_resume() const
    {
        // The token is checked too because a sleep that never suspended leaves `wasCancelled`
        // false.
        if (m_state->wasCancelled || m_token.isCancelled())
            throw CancelledError{};
    }

private:
    Scheduler &m_scheduler;
    TimeInterval m_delay;
    CancellationToken m_token;
    std::shared_ptr<SleepState> m_state;
};

} // namespace

QCoro::Task<> Scheduler::sleep(TimeInterval delay, CancellationToken token)
{
    co_await SleepAwaiter(*this, delay, token);
}

} // namespace quorvane
