#pragma once

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <vector>

namespace quorvane {

/// Runs the event loop, without user input, while `isBusy` holds, until `limit` has passed; false when it still
/// holds then. For work that ends only when another process answers on this thread's event loop.
bool runEventLoopWhile(const std::function<bool()> &isBusy, std::chrono::milliseconds limit);

/// The jobs an owner starts and keeps until they end. A job that waits on another process (the keyring's answer, a
/// web reply) ends only when that answer is delivered; if the event loop has ended before, its coroutine stays
/// suspended and is never freed. `finish` runs the event loop on until every kept job has ended.
class KeptTasks {
public:
    KeptTasks() = default;
    KeptTasks(const KeptTasks &) = delete;
    KeptTasks &operator=(const KeptTasks &) = delete;

    /// Keeps `task` unless it has already ended; forgets the kept ones that have.
    void keep(QCoro::Task<> task);
    [[nodiscard]] bool hasUnfinished() const;
    /// Runs the event loop, without user input, until every kept job has ended or `limit` has passed; false when
    /// one is still under way. The owner cancels its jobs first, so that they end at their next wait.
    bool finish(std::chrono::milliseconds limit);
    /// The same for the jobs every owner of the process kept, those whose owner is gone among them: a job outlives
    /// its owner until its answer comes. For the end of the process, once every owner has cancelled its jobs.
    static bool finishEverywhere(std::chrono::milliseconds limit);

private:
    std::vector<QCoro::Task<>> m_tasks;
};

} // namespace quorvane
