#pragma once

#include "foundation/cancellation-token.h"
#include "foundation/scheduler.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace quorvane {

/// One awaited answer from a browser. A socket signal, the time-out and cancellation race to finish it; the first
/// wins, and the waiting coroutine resumes on a later turn of the event loop, never inside the signal that finished
/// it (which may be destroying the socket). A token cancelled before that turn wins over an answer that came first:
/// whoever cancelled may be gone by then, and the waiting coroutine must not go on into it.
template <class Value> class DevToolsExchange : public std::enable_shared_from_this<DevToolsExchange<Value>> {
public:
    /// Starts the time-out and follows `token`; `onTimeout` gives the error to fail with.
    void arm(Scheduler &scheduler, TimeInterval timeout, const CancellationToken &token,
        std::function<std::exception_ptr()> onTimeout)
    {
        std::weak_ptr<DevToolsExchange> weak = this->weak_from_this();
        m_token = token;
        m_cancellation = token.onCancel([weak] {
            if (auto self = weak.lock())
                self->finish(std::make_exception_ptr(CancelledError {}));
        });
        if (m_isFinished)
            return;
        m_timeout = scheduler.runAfter(timeout, [weak, onTimeout = std::move(onTimeout)] {
            if (auto self = weak.lock()) {
                // Forgotten rather than cancelled: this is the timer's own action.
                self->m_timeout.release();
                self->finish(onTimeout());
            }
        });
    }

    void succeed(Value value)
    {
        if (m_isFinished)
            return;
        m_value = std::move(value);
        finish({});
    }
    void fail(std::exception_ptr error) { finish(std::move(error)); }
    [[nodiscard]] bool isFinished() const { return m_isFinished; }

    /// Awaits the answer: its value, or the failure thrown.
    [[nodiscard]] auto wait()
    {
        struct Awaiter {
            std::shared_ptr<DevToolsExchange> exchange;
            [[nodiscard]] bool await_ready() const { return exchange->m_isFinished; }
            void await_suspend(std::coroutine_handle<> handle) { exchange->m_waiter = handle; }
            Value await_resume()
            {
                if (exchange->m_token.isCancelled())
                    throw CancelledError {};
                if (exchange->m_error)
                    std::rethrow_exception(exchange->m_error);
                return std::move(*exchange->m_value);
            }
        };
        return Awaiter {this->shared_from_this()};
    }

private:
    void finish(std::exception_ptr error)
    {
        if (m_isFinished)
            return;
        m_isFinished = true;
        m_error = std::move(error);
        m_timeout.cancel();
        std::weak_ptr<DevToolsExchange> weak = this->weak_from_this();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak] {
                auto self = weak.lock();
                if (self && self->m_waiter)
                    std::exchange(self->m_waiter, {}).resume();
            },
            Qt::QueuedConnection);
    }

    std::coroutine_handle<> m_waiter;
    std::optional<Value> m_value;
    std::exception_ptr m_error;
    ScheduledCall m_timeout;
    CancellationToken m_token;
    CancellationToken::Subscription m_cancellation;
    bool m_isFinished = false;
};

} // namespace quorvane
