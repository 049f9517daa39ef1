#pragma once

#include "quorvane-daily-score-record.h"

#include <variant>

namespace quorvane {

/// Where a day's score stands, as shared data. JSON: one key naming the case, {"finalized": {"_0": record}} for a
/// scored day and an empty object under the other three.
class QuorvaneDailyScoreState {
public:
    enum class Kind { Collecting, PendingActivity, IneligibleNoControls, Finalized };

    /// Collecting.
    QuorvaneDailyScoreState();

    [[nodiscard]] static QuorvaneDailyScoreState collecting();
    [[nodiscard]] static QuorvaneDailyScoreState pendingActivity();
    [[nodiscard]] static QuorvaneDailyScoreState ineligibleNoControls();
    [[nodiscard]] static QuorvaneDailyScoreState finalized(QuorvaneDailyScoreRecord record);

    [[nodiscard]] Kind kind() const { return m_kind; }
    /// The record of a finalized day; null otherwise.
    [[nodiscard]] const QuorvaneDailyScoreRecord *record() const { return m_record ? &*m_record : nullptr; }

    [[nodiscard]] Json toJson(DateEncoding coding = DateEncoding::SecondsSinceReference) const;
    /// Throws `DecodingError` (wrong type, "Invalid number of keys found, expected one.") unless exactly one of the
    /// four case keys is present; other keys are ignored.
    [[nodiscard]] static QuorvaneDailyScoreState fromJson(
        const Json &json, DateEncoding coding = DateEncoding::SecondsSinceReference);

    friend bool operator==(const QuorvaneDailyScoreState &, const QuorvaneDailyScoreState &) = default;

private:
    QuorvaneDailyScoreState(Kind kind, std::optional<QuorvaneDailyScoreRecord> record);

    Kind m_kind;
    std::optional<QuorvaneDailyScoreRecord> m_record;
};

void to_json(Json &json, const QuorvaneDailyScoreState &state);
void from_json(const Json &json, QuorvaneDailyScoreState &state);

} // namespace quorvane
