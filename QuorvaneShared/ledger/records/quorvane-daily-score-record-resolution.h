#pragma once

#include "quorvane-daily-score-pending-reason.h"
#include "quorvane-daily-score-record.h"

#include <variant>

namespace quorvane {

/// The outcome of resolving one day.
class QuorvaneDailyScoreRecordResolution {
public:
    enum class Kind {
        /// The day is over, its evidence complete and accepted; the record is its score.
        Finalized,
        /// No record yet.
        Pending,
        /// No control applied to the day; it never gets a score.
        IneligibleNoControls
    };

    [[nodiscard]] static QuorvaneDailyScoreRecordResolution finalized(QuorvaneDailyScoreRecord record);
    [[nodiscard]] static QuorvaneDailyScoreRecordResolution pending(QuorvaneDailyScorePendingReason reason);
    [[nodiscard]] static QuorvaneDailyScoreRecordResolution ineligibleNoControls();

    [[nodiscard]] Kind kind() const;
    /// The record of a finalized day; null otherwise.
    [[nodiscard]] const QuorvaneDailyScoreRecord *record() const;
    /// The reason of a pending day; null otherwise.
    [[nodiscard]] const QuorvaneDailyScorePendingReason *pendingReason() const;

    friend bool operator==(const QuorvaneDailyScoreRecordResolution &, const QuorvaneDailyScoreRecordResolution &)
        = default;

private:
    using Value = std::variant<QuorvaneDailyScoreRecord, QuorvaneDailyScorePendingReason, std::monostate>;
    explicit QuorvaneDailyScoreRecordResolution(Value value);

    Value m_value;
};

} // namespace quorvane
