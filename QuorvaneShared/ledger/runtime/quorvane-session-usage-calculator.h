#pragma once

#include "ledger/evidence/quorvane-allowed-session-evidence.h"

#include <QList>

#include <cstdint>

namespace quorvane {

/// Whole seconds of a day's allowed sessions.
struct QuorvaneSessionUsageEvidence {
    std::int64_t grantedSessionSeconds = 0;
    /// Given back by stopping sessions early; never more than `grantedSessionSeconds`.
    std::int64_t stoppedEarlySessionSeconds = 0;

    friend bool operator==(const QuorvaneSessionUsageEvidence &, const QuorvaneSessionUsageEvidence &) = default;
};

class QuorvaneSessionUsageCalculator final {
public:
    QuorvaneSessionUsageCalculator() = delete;

    /// Each session's seconds rounded half away from zero, then summed. Throws
    /// `QuorvaneDailyScoreCalculationError` (invalid session duration) at the first session whose granted length is
    /// not a positive finite number below 2^63 seconds, whose early stop lies outside [start, scheduled end), or
    /// whose seconds overflow the total.
    [[nodiscard]] static QuorvaneSessionUsageEvidence usageEvidence(
        const QList<QuorvaneAllowedSessionEvidence> &evidence);
    /// Whether a session that was not stopped early is scheduled to end after `date`.
    [[nodiscard]] static bool hasRunningSession(const QList<QuorvaneAllowedSessionEvidence> &evidence, Date date);
};

} // namespace quorvane
