#include "focus-runtime/runtime/store/focus-runtime-backup-queue.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <vector>

namespace quorvane {
namespace {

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

TEST(FocusRuntimeBackupQueue, runsWorkInOrderAndASyncReadSeesEveryWriteBeforeIt)
{
    RunLog log;
    {
        FocusRuntimeBackupQueue queue;
        queue.async(log.entry(1));
        queue.async(log.entry(2));
        EXPECT_EQ(queue.sync([&log] { return log.values(); }), (std::vector<int> {1, 2}));
        EXPECT_THROW(queue.sync([]() -> int { throw std::runtime_error("read failed"); }), std::runtime_error);

        // A failing work is dropped without taking the queue down.
        queue.async([] { throw std::runtime_error("write failed"); });
        queue.async(log.entry(3));
        queue.waitUntilIdle();
        EXPECT_EQ(log.values(), (std::vector<int> {1, 2, 3}));
        queue.async(log.entry(4));
    }
    // What is queued runs before the queue goes.
    EXPECT_EQ(log.values(), (std::vector<int> {1, 2, 3, 4}));
}

} // namespace
} // namespace quorvane
