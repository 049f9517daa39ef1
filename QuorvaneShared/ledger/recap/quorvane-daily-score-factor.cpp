/*
 * Links each score factor to its deduction field and to the tip shown for it. Both switches return
 * for every enumerator, so a new factor needs a case in each.
 */
#include "quorvane-daily-score-factor.h"

using namespace Qt::StringLiterals;

namespace quorvane {

std::int64_t deduction(QuorvaneDailyScoreFactor factor, const QuorvaneDailyScoreDeductions &deductions)
{
    switch (factor) {
    case QuorvaneDailyScoreFactor::Coverage:
        return deductions.coverage;
    case QuorvaneDailyScoreFactor::Usage:
        return deductions.usage;
    case QuorvaneDailyScoreFactor::Commitment:
        return deductions.commitment;
    case QuorvaneDailyScoreFactor::Pacing:
        return deductions.backToBack;
    }
    // Reached only with a value outside the enum, which is undefined behaviour; a factor added
    // without a case would end up here.
    Q_UNREACHABLE();
}

QString tipText(QuorvaneDailyScoreFactor factor, double points)
{
    // The comparison is exact and has no tolerance: 0.0 and -0.0 earn praise, while 0.5 already
    // gets advice.
    const bool isPraise = points == 0.0;
    switch (factor) {
    case QuorvaneDailyScoreFactor::Coverage:
        return isPraise ? u"You\u2019ve got strong coverage today."_s : u"Add another Control to protect your day."_s;
    case QuorvaneDailyScoreFactor::Usage:
        return isPraise ? u"You kept controlled app and site use low."_s
                        : u"Spend less time in controlled apps and sites."_s;
    case QuorvaneDailyScoreFactor::Commitment:
        return isPraise ? u"You avoided using an Override."_s : u"Avoid Overrides to keep your score strong."_s;
    case QuorvaneDailyScoreFactor::Pacing:
        return isPraise ? u"You avoided long stretches of app use."_s : u"Break up long stretches of app use."_s;
    }
    Q_UNREACHABLE();
}

} // namespace quorvane
