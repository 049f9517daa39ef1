/*
 * Builds the pending reasons through three named factories. The constructor is private and checks
 * nothing, so the factories are what keeps an error tied to its kind.
 */
#include "quorvane-daily-score-pending-reason.h"

namespace quorvane {

QuorvaneDailyScorePendingReason::QuorvaneDailyScorePendingReason(
    Kind kind, std::optional<QuorvaneDailyScoreCalculationError> error)
    : m_kind(kind)
    , m_error(std::move(error))
{
}

QuorvaneDailyScorePendingReason QuorvaneDailyScorePendingReason::invalidEvidence(
    QuorvaneDailyScoreCalculationError error)
{
    // The one factory that supplies an error; the other two pass std::nullopt.
    return QuorvaneDailyScorePendingReason(Kind::InvalidEvidence, std::move(error));
}

QuorvaneDailyScorePendingReason QuorvaneDailyScorePendingReason::invalidDayKey()
{
    return QuorvaneDailyScorePendingReason(Kind::InvalidDayKey, std::nullopt);
}

QuorvaneDailyScorePendingReason QuorvaneDailyScorePendingReason::incompleteSource()
{
    return QuorvaneDailyScorePendingReason(Kind::IncompleteSource, std::nullopt);
}

} // namespace quorvane
