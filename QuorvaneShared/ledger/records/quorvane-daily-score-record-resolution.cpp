/*
 * Holds the outcome of resolving one day in a variant, so a record and a pending reason can never
 * be present together. The factories choose the alternative, and kind() derives the case from it
 * instead of storing a separate flag. The accessors return pointers into this object, which do not
 * outlive it.
 */
#include "quorvane-daily-score-record-resolution.h"

namespace quorvane {

QuorvaneDailyScoreRecordResolution::QuorvaneDailyScoreRecordResolution(Value value)
    : m_value(std::move(value))
{
}

QuorvaneDailyScoreRecordResolution QuorvaneDailyScoreRecordResolution::finalized(QuorvaneDailyScoreRecord record)
{
    return QuorvaneDailyScoreRecordResolution(Value(std::move(record)));
}

QuorvaneDailyScoreRecordResolution QuorvaneDailyScoreRecordResolution::pending(QuorvaneDailyScorePendingReason reason)
{
    return QuorvaneDailyScoreRecordResolution(Value(std::move(reason)));
}

QuorvaneDailyScoreRecordResolution QuorvaneDailyScoreRecordResolution::ineligibleNoControls()
{
    return QuorvaneDailyScoreRecordResolution(Value(std::monostate {}));
}

QuorvaneDailyScoreRecordResolution::Kind QuorvaneDailyScoreRecordResolution::kind() const
{
    // The numbers follow the order of alternatives in Value, so reordering that variant means
    // changing this switch too.
    switch (m_value.index()) {
    case 0:
        return Kind::Finalized;
    case 1:
        return Kind::Pending;
    default:
        return Kind::IneligibleNoControls;
    }
}

const QuorvaneDailyScoreRecord *QuorvaneDailyScoreRecordResolution::record() const
{
    return std::get_if<QuorvaneDailyScoreRecord>(&m_value);
}

const QuorvaneDailyScorePendingReason *QuorvaneDailyScoreRecordResolution::pendingReason() const
{
    return std::get_if<QuorvaneDailyScorePendingReason>(&m_value);
}

} // namespace quorvane
