/*
 * Adds up the four deductions of a day's score and converts them to and from a JSON object with
 * four required keys.
 */
#include "quorvane-daily-score-deductions.h"

#include "foundation/json-coding.h"

#include <algorithm>
#include <limits>

namespace quorvane {

std::int64_t QuorvaneDailyScoreDeductions::total() const
{
    // Widening the first operand makes the whole sum 128-bit, where four 64-bit values cannot
    // overflow. A maximum value plus 1 is then clamped back to the maximum instead of wrapping to
    // a negative total.
    const __int128 sum = static_cast<__int128>(usage) + commitment + backToBack + coverage;
    return static_cast<std::int64_t>(
        std::clamp<__int128>(sum, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()));
}

void to_json(Json &json, const QuorvaneDailyScoreDeductions &deductions)
{
    json = Json::object();
    encode(json, "usage", deductions.usage);
    encode(json, "commitment", deductions.commitment);
    encode(json, "backToBack", deductions.backToBack);
    encode(json, "coverage", deductions.coverage);
}

void from_json(const Json &json, QuorvaneDailyScoreDeductions &deductions)
{
    requireObject(json);
    deductions = QuorvaneDailyScoreDeductions {.usage = decode<std::int64_t>(json, "usage"),
        .commitment = decode<std::int64_t>(json, "commitment"),
        .backToBack = decode<std::int64_t>(json, "backToBack"),
        .coverage = decode<std::int64_t>(json, "coverage")};
}

} // namespace quorvane
