#pragma once

#include "ledger/scoring/quorvane-daily-score-deductions.h"

#include "foundation/raw-value-enum.h"

#include <QString>

namespace quorvane {

/// The four parts of the daily score as the user sees them, each standing for one deduction.
enum class QuorvaneDailyScoreFactor { Coverage, Usage, Commitment, Pacing };

/// Never stored; the raw values only name the cases.
template <> struct RawValueTable<QuorvaneDailyScoreFactor> {
    static constexpr std::array entries {
        std::pair {QuorvaneDailyScoreFactor::Coverage, std::u16string_view(u"coverage")},
        std::pair {QuorvaneDailyScoreFactor::Usage, std::u16string_view(u"usage")},
        std::pair {QuorvaneDailyScoreFactor::Commitment, std::u16string_view(u"commitment")},
        std::pair {QuorvaneDailyScoreFactor::Pacing, std::u16string_view(u"pacing")}};
};

/// The factor's points taken off; pacing is the back-to-back deduction.
[[nodiscard]] std::int64_t deduction(QuorvaneDailyScoreFactor factor, const QuorvaneDailyScoreDeductions &deductions);
/// Praise when the factor cost nothing (a deduction of exactly 0), advice for any other value, NaN included.
[[nodiscard]] QString tipText(QuorvaneDailyScoreFactor factor, double points);

} // namespace quorvane
