/*
 * Builds the score buckets from a fixed table, asking a callback for each factor's deduction, and
 * turns a bucket's deduction into the share of points kept.
 */
#include "menu-bar-daily-home-score-bucket.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

struct BucketDefinition {
    QuorvaneDailyScoreFactor factor;
    QStringView title;
    double maximumDeduction;
};

// The row order is the order of the returned list, so moving a row moves its bucket on screen.
constexpr std::array<BucketDefinition, 4> bucketDefinitions {{
    {QuorvaneDailyScoreFactor::Usage, u"Usage", 12.0},
    {QuorvaneDailyScoreFactor::Commitment, u"Commitment", 30.0},
    {QuorvaneDailyScoreFactor::Pacing, u"Pacing", 5.0},
    {QuorvaneDailyScoreFactor::Coverage, u"Coverage", 4.0},
}};

} // namespace

QList<MenuBarDailyHomeScoreBucket> MenuBarDailyHomeScoreBucket::make(
    const std::function<double(QuorvaneDailyScoreFactor)> &deductionOf)
{
    QList<MenuBarDailyHomeScoreBucket> buckets;
    buckets.reserve(bucketDefinitions.size());
    for (const BucketDefinition &definition : bucketDefinitions)
        buckets.append({rawValue(definition.factor), definition.title.toString(), deductionOf(definition.factor),
            definition.maximumDeduction});
    return buckets;
}

QList<MenuBarDailyHomeScoreBucket> MenuBarDailyHomeScoreBucket::make(const QuorvaneDailyScoreDeductions &deductions)
{
    // The name needs its namespace because the member `deduction` hides the free function here.
    // Capturing by reference works since the list is complete before this returns.
    return make(
        [&deductions](QuorvaneDailyScoreFactor factor) { return double(quorvane::deduction(factor, deductions)); });
}

double MenuBarDailyHomeScoreBucket::keptFraction() const
{
    if (maximumDeduction <= 0)
        return 1.0;
    // A deduction of 12 out of 30 keeps 0.6; 40 out of 30 falls below zero and gives 0, a negative
    // deduction is capped at 1, and NaN also ends up as 1.
    const double kept = 1.0 - deduction / maximumDeduction;
    return kept <= 0 ? 0.0 : std::min(1.0, kept);
}

} // namespace quorvane
