#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <functional>

namespace quorvane::testing {

/// Runs the event loop until `isDone` holds. The deadline only stops a broken test from hanging; nothing waits for
/// time to pass, because the loopback server wakes the loop whenever it records a request.
[[nodiscard]] inline bool runEventLoopUntil(const std::function<bool()> &isDone, int deadlineMilliseconds = 20000)
{
    const QDeadlineTimer deadline(deadlineMilliseconds);
    while (!isDone()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

/// Lets queued work (replies already received, queued calls) run without waiting for anything new.
inline void drainEventLoop()
{
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace quorvane::testing
