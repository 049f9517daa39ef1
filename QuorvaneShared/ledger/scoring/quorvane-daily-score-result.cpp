/*
 * Builds a score result from its parts and converts it to and from a JSON object. Encoding and
 * decoding use the same three keys, so a key renamed in one must be renamed in the other.
 */
#include "quorvane-daily-score-result.h"

#include "foundation/json-coding.h"

namespace quorvane {

QuorvaneDailyScoreResult QuorvaneDailyScoreResult::withScore(
    std::int64_t score, std::int64_t usage, std::int64_t commitment, std::int64_t backToBack, std::int64_t coverage)
{
    return QuorvaneDailyScoreResult {.score = score,
        .band = bandForScore(score),
        .deductions = {.usage = usage, .commitment = commitment, .backToBack = backToBack, .coverage = coverage}};
}

void to_json(Json &json, const QuorvaneDailyScoreResult &result)
{
    json = Json::object();
    encode(json, "score", result.score);
    encode(json, "band", result.band);
    encode(json, "deductions", result.deductions);
}

void from_json(const Json &json, QuorvaneDailyScoreResult &result)
{
    requireObject(json);
    // The band is read as stored and not derived from the score again, so a decoded pair need not
    // agree with `bandForScore`.
    result = QuorvaneDailyScoreResult {.score = decode<std::int64_t>(json, "score"),
        .band = decode<QuorvaneDailyScoreBand>(json, "band"),
        .deductions = decode<QuorvaneDailyScoreDeductions>(json, "deductions")};
}

} // namespace quorvane
