#include "focus-runtime-backup-queue.h"

#include "focus-runtime/runtime/focus-runtime-logging.h"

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
        releaseSpacedWork();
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

void FocusRuntimeBackupQueue::asyncSpaced(int key, Clock::duration interval, std::function<void()> work)
{
    {
        const std::lock_guard lock(m_lock);
        if (const auto waiting = m_waiting.find(key); waiting != m_waiting.end()) {
            // The time already set stays: a stream of changes must not keep pushing its write away.
            waiting->second.work = std::move(work);
            return;
        }
        const auto last = m_lastRun.find(key);
        const Clock::time_point now = Clock::now();
        if (last == m_lastRun.end() || now - last->second >= interval) {
            m_lastRun[key] = now;
            m_work.push_back(std::move(work));
        } else {
            m_waiting.emplace(key, SpacedWork {.due = last->second + interval, .work = std::move(work)});
        }
    }
    m_wake.notify_one();
}

void FocusRuntimeBackupQueue::waitUntilIdle()
{
    sync([] {});
}

void FocusRuntimeBackupQueue::releaseSpacedWork()
{
    const Clock::time_point now = Clock::now();
    for (auto &[key, waiting] : m_waiting) {
        m_lastRun[key] = now;
        m_work.push_back(std::move(waiting.work));
    }
    m_waiting.clear();
}

void FocusRuntimeBackupQueue::releaseDueWork(Clock::time_point now)
{
    for (auto waiting = m_waiting.begin(); waiting != m_waiting.end();) {
        if (waiting->second.due > now) {
            ++waiting;
            continue;
        }
        m_lastRun[waiting->first] = now;
        m_work.push_back(std::move(waiting->second.work));
        waiting = m_waiting.erase(waiting);
    }
}

void FocusRuntimeBackupQueue::run()
{
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(m_lock);
            for (;;) {
                releaseDueWork(Clock::now());
                if (!m_work.empty() || m_isStopping)
                    break;
                if (m_waiting.empty()) {
                    m_wake.wait(lock);
                    continue;
                }
                Clock::time_point earliest = Clock::time_point::max();
                for (const auto &[key, waiting] : m_waiting)
                    earliest = std::min(earliest, waiting.due);
                m_wake.wait_until(lock, earliest);
            }
            if (m_work.empty())
                return;
            work = std::move(m_work.front());
            m_work.pop_front();
        }
        try {
            work();
        } catch (const std::exception &error) {
            // A backup is a copy of data that is already saved; losing one write must not take the worker down.
            logWarning(lcFocusRuntime(), "backup_work_failed", {{"error", QString::fromUtf8(error.what())}});
        }
    }
}

} // namespace quorvane
