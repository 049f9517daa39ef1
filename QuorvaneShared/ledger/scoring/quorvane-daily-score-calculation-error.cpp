/*
 * Supplies the log code and the generic message for each reason a day cannot be scored.
 */
#include "quorvane-daily-score-calculation-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString QuorvaneDailyScoreCalculationError::code() const
{
    switch (m_case) {
    case Case::IneligibleNoControls:
        return u"ineligible_no_controls"_s;
    case Case::InvalidNegativeCount:
        return u"invalid_negative_count"_s;
    case Case::InvalidTransitionCounts:
        return u"invalid_transition_counts"_s;
    case Case::InvalidSessionCounts:
        return u"invalid_session_counts"_s;
    case Case::InvalidSessionDuration:
        return u"invalid_session_duration"_s;
    }
    // Every enumerator returns above. A new case needs its own return, since reaching this point
    // is undefined behaviour in a release build.
    Q_UNREACHABLE();
}

QString QuorvaneDailyScoreCalculationError::message() const
{
    // Only a day without controls gets its own text.
    if (m_case == Case::IneligibleNoControls)
        return u"No control applied to this day, so it has no score."_s;
    return u"This day’s activity couldn’t be scored."_s;
}

} // namespace quorvane
