/*
 * Counts how often a control's next session follows closely on the one before. Durations are
 * checked first, then records are grouped by control, sorted by start and compared with their
 * neighbour. The hash visits controls in no fixed order, which does not matter because only totals
 * are kept.
 */
#include "quorvane-back-to-back-calculator.h"

#include "ledger/scoring/quorvane-daily-score-calculation-error.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

// A strict weak order even for NaN start times (they sort last), so the sort stays well defined.
bool startsBefore(const QuorvaneAllowedSessionEvidence &a, const QuorvaneAllowedSessionEvidence &b)
{
    const double left = a.startedAt.secondsSinceReference();
    const double right = b.startedAt.secondsSinceReference();
    if (std::isnan(left))
        return false;
    return std::isnan(right) || left < right;
}

} // namespace

QuorvaneBackToBackEvidence QuorvaneBackToBackCalculator::evidence(const QList<QuorvaneAllowedSessionEvidence> &records)
{
    for (const auto &record : records) {
        // Negated so that a NaN duration throws as well.
        if (!(record.grantedDuration > 0.0))
            throw QuorvaneDailyScoreCalculationError(QuorvaneDailyScoreCalculationError::Case::InvalidNegativeCount);
    }
    QHash<QUuid, QList<QuorvaneAllowedSessionEvidence>> recordsByControl;
    for (const auto &record : records)
        recordsByControl[record.controlID].append(record);

    QuorvaneBackToBackEvidence result;
    for (auto &group : recordsByControl) {
        // Sessions with equal starts keep their input order, which decides whose duration the gap
        // is measured against.
        std::stable_sort(group.begin(), group.end(), startsBefore);
        for (qsizetype index = 1; index < group.size(); ++index) {
            const auto &previous = group.at(index - 1);
            const auto &next = group.at(index);
            ++result.transitionCount;
            const double gap = next.startedAt.secondsSince(previous.startedAt.addingSeconds(previous.grantedDuration));
            // An overlap counts as a gap of zero, which qualifies since durations are positive.
            // After a 600-second session starting at 0, a start at 1100 leaves a gap of 500 and
            // qualifies; a start at 1200 leaves 600 and does not.
            if (std::max(gap, 0.0) < previous.grantedDuration)
                ++result.qualifyingTransitionCount;
        }
    }
    return result;
}

} // namespace quorvane
