#include "kept-tasks.h"

#include "foundation/main-thread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace quorvane {

namespace {

/// The kept jobs of the process still under way, whether their owner still keeps them or not. Main thread only.
int jobsUnderWay = 0;

/// `task`, counted among the jobs under way until it ends.
QCoro::Task<> counted(QCoro::Task<> task)
{
    ++jobsUnderWay;
    struct Ended {
        ~Ended() { --jobsUnderWay; }
    } ended;
    co_await std::move(task);
}

} // namespace

void KeptTasks::keep(QCoro::Task<> task)
{
    assertMainThread();
    std::erase_if(m_tasks, [](const QCoro::Task<> &kept) { return kept.isReady(); });
    if (!task.isReady())
        m_tasks.push_back(counted(std::move(task)));
}

bool KeptTasks::hasUnfinished() const
{
    return std::ranges::any_of(m_tasks, [](const QCoro::Task<> &kept) { return !kept.isReady(); });
}

bool runEventLoopWhile(const std::function<bool()> &isBusy, std::chrono::milliseconds limit)
{
    assertMainThread();
    const QDeadlineTimer deadline(limit);
    // Wakes the wait below when no answer comes, so that the limit holds.
    QTimer wake;
    wake.start(std::chrono::milliseconds(10));
    while (isBusy()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

bool KeptTasks::finish(std::chrono::milliseconds limit)
{
    if (!runEventLoopWhile([this] { return hasUnfinished(); }, limit))
        return false;
    m_tasks.clear();
    return true;
}

bool KeptTasks::finishEverywhere(std::chrono::milliseconds limit)
{
    return runEventLoopWhile([] { return jobsUnderWay > 0; }, limit);
}

} // namespace quorvane
