/*
 * Runs handed-over work on one thread, first in, first out. The lock guards the deque and the stop
 * flag, and the condition variable wakes the worker.
 */
#include "focus-runtime-backup-queue.h"

#include "focus-runtime/runtime/host/focus-runtime-logging.h"

#include "foundation/logging.h"

namespace quorvane {

FocusRuntimeBackupQueue::FocusRuntimeBackupQueue()
    : m_thread([this] { run(); })
{
}

FocusRuntimeBackupQueue::~FocusRuntimeBackupQueue()
{
    {
        const std::lock_guard lock(m_lock);
        m_isStopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void FocusRuntimeBackupQueue::async(std::function<void()> work)
{
    {
        const std::lock_guard lock(m_lock);
        m_work.push_back(std::move(work));
    }
    m_wake.notify_one();
}

void FocusRuntimeBackupQueue::waitUntilIdle()
{
    // An empty task at the back finishes only after everything queued before it.
    sync([] {});
}

void FocusRuntimeBackupQueue::run()
{
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(m_lock);
            m_wake.wait(lock, [this] { return !m_work.empty() || m_isStopping; });
            // Stopping ends the loop only once the deque is empty, so remaining work still runs.
            if (m_work.empty())
                return;
            work = std::move(m_work.front());
            m_work.pop_front();
        }
        // The lock is released by now, so work may queue more work without deadlock.
        try {
            work();
        } catch (const std::exception &error) {
            // A backup is a copy of data that is already saved; losing one write must not take the worker down.
            logWarning(lcFocusRuntime(), "backup_work_failed", {{"error", QString::fromUtf8(error.what())}});
        }
    }
}

} // namespace quorvane
