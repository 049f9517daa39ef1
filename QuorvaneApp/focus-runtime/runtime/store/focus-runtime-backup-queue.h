#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace quorvane {

/// The runtime store's own serial worker: backup files are written off the main thread, one at a time and in the
/// order they were handed over, and a synchronous read waits for every write queued before it.
///
/// Work handed over as spaced runs no sooner than its interval after the previous spaced work of the same key, and
/// a later handing over of that key replaces the work still waiting; so a file rewritten on every save is written at
/// most once per interval, always with its latest content. Waiting work is never lost: it runs when its time comes,
/// before any synchronous work handed over after it, and before the queue is destroyed.
class FocusRuntimeBackupQueue {
public:
    using Clock = std::chrono::steady_clock;

    FocusRuntimeBackupQueue();
    /// Runs what is queued, spaced work included, before it returns.
    ~FocusRuntimeBackupQueue();
    FocusRuntimeBackupQueue(const FocusRuntimeBackupQueue &) = delete;
    FocusRuntimeBackupQueue &operator=(const FocusRuntimeBackupQueue &) = delete;

    /// Returns at once. The work must catch its own errors: one that escapes is logged and dropped.
    void async(std::function<void()> work);
    /// Returns at once; as `async`, but spaced by `interval` from the previous spaced work of `key`.
    void asyncSpaced(int key, Clock::duration interval, std::function<void()> work);

    /// Runs `work` on the queue after everything queued before it, spaced work included, and waits for its result;
    /// its exception reaches the caller. Never call it from work already running on the queue.
    template <class Work> auto sync(Work &&work) -> std::invoke_result_t<Work>
    {
        using Result = std::invoke_result_t<Work>;
        std::packaged_task<Result()> task(std::forward<Work>(work));
        std::future<Result> result = task.get_future();
        {
            const std::lock_guard lock(m_lock);
            releaseSpacedWork();
            m_work.push_back([&task] { task(); });
        }
        m_wake.notify_one();
        return result.get();
    }

    /// Waits until everything queued so far has run, spaced work included.
    void waitUntilIdle();

private:
    struct SpacedWork {
        Clock::time_point due;
        std::function<void()> work;
    };

    void run();
    /// Moves every waiting spaced work into the queue, in the order of its keys. Called with the lock held.
    void releaseSpacedWork();
    /// Moves the spaced work whose time has come into the queue. Called with the lock held.
    void releaseDueWork(Clock::time_point now);

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_work;
    std::map<int, SpacedWork> m_waiting;
    /// When the last spaced work of each key started to run.
    std::map<int, Clock::time_point> m_lastRun;
    bool m_isStopping = false;
    std::thread m_thread;
};

} // namespace quorvane
