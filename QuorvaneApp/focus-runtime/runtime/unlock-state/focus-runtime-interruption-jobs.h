#pragma once

#include "foundation/cancellation-token.h"

#include <qcoro/qcorotask.h>

#include <list>

namespace quorvane {

/// The blocked-page actions the runtime runs on its own: those that arrive through the app URL, where no one else
/// awaits them. Several may be in flight at once (a partner-code check can take a while), and none cancels another;
/// they all stop at their next check once the runtime, and with it this holder, is gone.
class FocusRuntimeInterruptionJobs {
public:
    FocusRuntimeInterruptionJobs() = default;
    FocusRuntimeInterruptionJobs(const FocusRuntimeInterruptionJobs &) = delete;
    FocusRuntimeInterruptionJobs &operator=(const FocusRuntimeInterruptionJobs &) = delete;
    ~FocusRuntimeInterruptionJobs() { m_token.cancel(); }

    /// Cancelled when the runtime is destroyed.
    [[nodiscard]] const CancellationToken &token() const { return m_token; }

    /// Keeps a started job, dropping those that have finished.
    void keep(QCoro::Task<> job)
    {
        m_jobs.remove_if([](const QCoro::Task<> &running) { return running.isReady(); });
        m_jobs.push_back(std::move(job));
    }

private:
    CancellationToken m_token;
    std::list<QCoro::Task<>> m_jobs;
};

} // namespace quorvane
