#pragma once

#include <QString>

#include <cstdint>

namespace quorvane {

/// The one way XP amounts are written: the plain number below 1,000, else at most three significant digits and a
/// unit letter ("1.23k", "12.3k", "1.5m"). Always a point and no grouping, whatever the locale.
namespace QuorvaneXPText {

[[nodiscard]] QString compact(std::int64_t xp);
/// Two decimals below 10, one below 100, none from 100 on, trailing zeros and a bare point dropped.
[[nodiscard]] QString decimalText(double value);

} // namespace QuorvaneXPText

/// Where XP amounts sit on the daily recap's XP bar, between 0.22 (nothing) and 0.78 (the milestone reached).
struct QuorvaneXPProgressPresentation {
    std::int64_t milestoneXP = 0;
    double baseProgress = 0.0;
    double targetProgress = 0.0;

    /// `referenceXP` picks the milestone that the bar leads to.
    [[nodiscard]] static QuorvaneXPProgressPresentation make(
        std::int64_t baseXP, std::int64_t targetXP, std::int64_t referenceXP);
    /// The smallest milestone that the amount is below 85 % of; 1,000,000,000 past the ladder's end.
    [[nodiscard]] static std::int64_t milestoneXPFor(std::int64_t xp);

    friend bool operator==(const QuorvaneXPProgressPresentation &, const QuorvaneXPProgressPresentation &) = default;
};

} // namespace quorvane
