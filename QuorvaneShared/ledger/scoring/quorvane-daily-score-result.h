/*
 * Holds a day's score with its band and deductions as one value that can be compared and converted
 * to JSON.
 */
#pragma once

#include "quorvane-daily-score-band.h"
#include "quorvane-daily-score-deductions.h"

namespace quorvane {

struct QuorvaneDailyScoreResult {
    std::int64_t score = 0;
    // Only `withScore` ties the band to the score; setting the members directly accepts any pair.
    QuorvaneDailyScoreBand band = QuorvaneDailyScoreBand::Okay;
    QuorvaneDailyScoreDeductions deductions;

    /// A result whose band follows from the score.
    [[nodiscard]] static QuorvaneDailyScoreResult withScore(std::int64_t score, std::int64_t usage,
        std::int64_t commitment, std::int64_t backToBack, std::int64_t coverage);

    friend bool operator==(const QuorvaneDailyScoreResult &, const QuorvaneDailyScoreResult &) = default;
};

void to_json(Json &json, const QuorvaneDailyScoreResult &result);
void from_json(const Json &json, QuorvaneDailyScoreResult &result);

} // namespace quorvane
