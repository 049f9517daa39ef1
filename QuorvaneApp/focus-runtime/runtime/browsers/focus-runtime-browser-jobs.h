#pragma once

#include "foundation/cancellation-token.h"
#include "foundation/scheduler.h"

#include <qcoro/qcorotask.h>

#include <list>
#include <optional>

namespace quorvane {

/// One job the runtime runs on its own and may replace: the task and the token that stops it. Starting the job
/// again cancels the previous token before the task is replaced.
struct FocusRuntimeBrowserJob {
    std::optional<QCoro::Task<>> task;
    CancellationToken token;

    /// A fresh token for the next run, the previous one cancelled.
    [[nodiscard]] CancellationToken restart()
    {
        token.cancel();
        token = CancellationToken {};
        return token;
    }
    void cancel()
    {
        token.cancel();
        task.reset();
    }
};

/// The browser work of the runtime: the monitoring loop, the surface refresh, the permission request with its
/// time-out, and the hand-offs, which run side by side and never cancel one another. Everything stops at its next
/// check once the runtime, and with it this holder, is gone.
class FocusRuntimeBrowserJobs {
public:
    FocusRuntimeBrowserJobs() = default;
    FocusRuntimeBrowserJobs(const FocusRuntimeBrowserJobs &) = delete;
    FocusRuntimeBrowserJobs &operator=(const FocusRuntimeBrowserJobs &) = delete;
    ~FocusRuntimeBrowserJobs()
    {
        monitor.token.cancel();
        surfaceRefresh.token.cancel();
        permissionRequest.token.cancel();
        restoredWindowWatch.token.cancel();
        m_lifetime.cancel();
    }

    FocusRuntimeBrowserJob monitor;
    /// The pause between two monitoring ticks.
    std::optional<ScheduledCall> monitorWait;
    FocusRuntimeBrowserJob surfaceRefresh;
    FocusRuntimeBrowserJob permissionRequest;
    std::optional<ScheduledCall> permissionRequestTimeout;
    std::optional<ScheduledCall> permissionRefresh;
    /// Watches a browser restarted with access until its restored window shows.
    FocusRuntimeBrowserJob restoredWindowWatch;

    /// Cancelled when the runtime is destroyed; jobs that nothing replaces wait on it.
    [[nodiscard]] const CancellationToken &lifetime() const { return m_lifetime; }

    /// Keeps a started job that nothing replaces, dropping those that have finished.
    void keep(QCoro::Task<> job)
    {
        m_jobs.remove_if([](const QCoro::Task<> &running) { return running.isReady(); });
        m_jobs.push_back(std::move(job));
    }

private:
    CancellationToken m_lifetime;
    std::list<QCoro::Task<>> m_jobs;
};

} // namespace quorvane
