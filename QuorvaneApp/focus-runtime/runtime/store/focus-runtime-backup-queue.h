#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace quorvane {

/// The runtime store's own serial worker: backup files are written off the main thread, one at a time and in the
/// order they were handed over, and a synchronous read waits for every write queued before it. Queued work is never
/// lost: it runs before the queue is destroyed.
class FocusRuntimeBackupQueue {
public:
    FocusRuntimeBackupQueue();
    /// Runs what is queued before it returns.
    ~FocusRuntimeBackupQueue();
    FocusRuntimeBackupQueue(const FocusRuntimeBackupQueue &) = delete;
    FocusRuntimeBackupQueue &operator=(const FocusRuntimeBackupQueue &) = delete;

    /// Returns at once. The work must catch its own errors: one that escapes is logged and dropped.
    void async(std::function<void()> work);

    /// Runs `work` on the queue after everything queued before it and waits for its result;
    /// its exception reaches the caller. Never call it from work already running on the queue.
    template <class Work> auto sync(Work &&work) -> std::invoke_result_t<Work>
    {
        using Result = std::invoke_result_t<Work>;
        std::packaged_task<Result()> task(std::forward<Work>(work));
        std::future<Result> result = task.get_future();
        {
            const std::lock_guard lock(m_lock);
            m_work.push_back([&task] { task(); });
        }
        m_wake.notify_one();
        return result.get();
    }

    /// Waits until everything queued so far has run.
    void waitUntilIdle();

private:
    void run();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_work;
    bool m_isStopping = false;
    std::thread m_thread;
};

} // namespace quorvane
