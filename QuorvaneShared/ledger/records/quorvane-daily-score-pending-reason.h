#pragma once

#include "ledger/scoring/quorvane-daily-score-calculation-error.h"

#include <optional>

namespace quorvane {

/// Why a day has no record yet; the day is resolved again later.
class QuorvaneDailyScorePendingReason {
public:
    enum class Kind {
        /// The calculator refused the day's evidence.
        InvalidEvidence,
        /// The day key names no day of the calendar, or the calendar cannot form the day's interval.
        InvalidDayKey,
        /// The day has not ended, or a session recorded for it is still running.
        IncompleteSource
    };

    [[nodiscard]] static QuorvaneDailyScorePendingReason invalidEvidence(QuorvaneDailyScoreCalculationError error);
    [[nodiscard]] static QuorvaneDailyScorePendingReason invalidDayKey();
    [[nodiscard]] static QuorvaneDailyScorePendingReason incompleteSource();

    [[nodiscard]] Kind kind() const { return m_kind; }
    /// Present for invalid evidence only.
    [[nodiscard]] const std::optional<QuorvaneDailyScoreCalculationError> &error() const { return m_error; }

    friend bool operator==(const QuorvaneDailyScorePendingReason &, const QuorvaneDailyScorePendingReason &) = default;

private:
    QuorvaneDailyScorePendingReason(Kind kind, std::optional<QuorvaneDailyScoreCalculationError> error);

    Kind m_kind;
    std::optional<QuorvaneDailyScoreCalculationError> m_error;
};

} // namespace quorvane
