#pragma once

#include "focus-runtime/unlock/focus-allowed-session.h"

#include "foundation/date.h"

#include <QUrl>

#include <optional>

namespace quorvane {

/// The allowed session as the usage count sees it: the session, and the moment, address and monotonic time up to
/// which its seconds were counted.
class FocusRuntimeSessionUsageMarks {
public:
    [[nodiscard]] virtual const std::optional<FocusAllowedSession> &activeSession() const = 0;
    [[nodiscard]] virtual const std::optional<Date> &lastActiveSessionUsageDate() const = 0;
    [[nodiscard]] virtual const std::optional<TimeInterval> &lastActiveSessionUsageMonotonic() const = 0;
    virtual void markActiveSessionUsage(Date date, std::optional<QUrl> url, TimeInterval monotonic) = 0;
    virtual void clearActiveSessionUsageMark() = 0;

protected:
    FocusRuntimeSessionUsageMarks() = default;
    ~FocusRuntimeSessionUsageMarks() = default;
    FocusRuntimeSessionUsageMarks(const FocusRuntimeSessionUsageMarks &) = delete;
    FocusRuntimeSessionUsageMarks &operator=(const FocusRuntimeSessionUsageMarks &) = delete;
};

} // namespace quorvane
