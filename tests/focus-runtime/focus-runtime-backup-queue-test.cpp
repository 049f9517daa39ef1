#include "focus-runtime/runtime/store/focus-runtime-backup-queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <vector>

namespace quorvane {
namespace {

using namespace std::chrono_literals;

/// What the queue ran, in order; appended to from the queue's thread.
class RunLog {
public:
    [[nodiscard]] std::function<void()> entry(int value)
    {
        return [this, value] {
            const std::lock_guard lock(m_lock);
            m_values.push_back(value);
        };
    }
    [[nodiscard]] std::vector<int> values()
    {
        const std::lock_guard lock(m_lock);
        return m_values;
    }

private:
    std::mutex m_lock;
    std::vector<int> m_values;
};

/// Waits for the queue's plain work, which leaves spaced work waiting for its time.
void runPlainWork(FocusRuntimeBackupQueue &queue)
{
    std::promise<void> reached;
    std::future<void> done = reached.get_future();
    queue.async([&reached] { reached.set_value(); });
    done.wait();
}

TEST(FocusRuntimeBackupQueue, spacedWorkRunsOnceAtOnceThenWaitsWithOnlyItsLatestWork)
{
    FocusRuntimeBackupQueue queue;
    RunLog log;
    queue.asyncSpaced(0, 1h, log.entry(1));
    runPlainWork(queue);
    EXPECT_EQ(log.values(), (std::vector<int> {1}));

    // Within the interval: nothing runs, and each handing over replaces the work still waiting.
    queue.asyncSpaced(0, 1h, log.entry(2));
    queue.asyncSpaced(0, 1h, log.entry(3));
    // Another key keeps its own spacing.
    queue.asyncSpaced(1, 1h, log.entry(10));
    queue.async(log.entry(20));
    runPlainWork(queue);
    EXPECT_EQ(log.values(), (std::vector<int> {1, 10, 20}));

    // Waiting for the queue runs what waits, so that a read after it sees every write handed over before.
    queue.waitUntilIdle();
    EXPECT_EQ(log.values(), (std::vector<int> {1, 10, 20, 3}));
    EXPECT_EQ(queue.sync([] { return 5; }), 5);
    EXPECT_EQ(log.values(), (std::vector<int> {1, 10, 20, 3}));
}

TEST(FocusRuntimeBackupQueue, waitingWorkRunsWhenItsTimeComesOrBeforeTheQueueGoes)
{
    RunLog log;
    {
        FocusRuntimeBackupQueue queue;
        queue.asyncSpaced(0, 10ms, log.entry(1));
        // Nothing else wakes the queue: the work runs by itself once its interval is over.
        std::promise<void> reached;
        std::future<void> ran = reached.get_future();
        queue.asyncSpaced(0, 10ms, [&reached] { reached.set_value(); });
        ASSERT_EQ(ran.wait_for(60s), std::future_status::ready);

        queue.asyncSpaced(1, 1h, log.entry(2));
        queue.asyncSpaced(1, 1h, log.entry(3));
        runPlainWork(queue);
        EXPECT_EQ(log.values(), (std::vector<int> {1, 2}));
    }
    EXPECT_EQ(log.values(), (std::vector<int> {1, 2, 3}));
}

} // namespace
} // namespace quorvane
