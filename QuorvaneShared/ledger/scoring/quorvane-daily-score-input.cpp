/*
 * Derives percentages from a day's scoring input and converts the input to and from JSON. Decoding
 * is stricter for generation 3 than for earlier ones, so the formula version is read before the
 * field that depends on it. Value ranges are not checked here; the calculator's validation does
 * that.
 */
#include "quorvane-daily-score-input.h"

#include "foundation/json-coding.h"

#include <algorithm>

namespace quorvane {

namespace {

// Callers must pass a positive `whole`, which both methods below ensure by returning 0 first.
double clampedPercentage(double part, double whole)
{
    const double percentage = part / whole * 100.0;
    // NaN cannot come from two integers with a positive whole, so clamping is enough.
    return std::clamp(percentage, 0.0, 100.0);
}

} // namespace

// Uses the granted time without subtracting sessions stopped early. 300 seconds of a 1200 second
// allowance give 25, and 1500 seconds are capped at 100.
double QuorvaneDailyScoreInput::usagePercentage() const
{
    if (allowanceSeconds <= 0)
        return 0.0;
    return clampedPercentage(static_cast<double>(grantedSessionSeconds), static_cast<double>(allowanceSeconds));
}

double QuorvaneDailyScoreInput::backToBackPercentage() const
{
    // A day without transitions counts as 0% instead of dividing by zero.
    if (backToBackTransitionCount <= 0)
        return 0.0;
    return clampedPercentage(
        static_cast<double>(qualifyingBackToBackTransitionCount), static_cast<double>(backToBackTransitionCount));
}

// Writes all twelve fields whatever the generation, so the fields that from_json treats as
// optional are present in newly written days.
void to_json(Json &json, const QuorvaneDailyScoreInput &input)
{
    json = Json::object();
    encode(json, "formulaVersion", input.formulaVersion);
    encode(json, "grantedSessionSeconds", input.grantedSessionSeconds);
    encode(json, "stoppedEarlySessionSeconds", input.stoppedEarlySessionSeconds);
    encode(json, "allowanceSeconds", input.allowanceSeconds);
    encode(json, "startedSessionCount", input.startedSessionCount);
    encode(json, "availableSessionCount", input.availableSessionCount);
    encode(json, "shieldJourneyCount", input.shieldJourneyCount);
    encode(json, "breakerCount", input.breakerCount);
    encode(json, "backToBackTransitionCount", input.backToBackTransitionCount);
    encode(json, "qualifyingBackToBackTransitionCount", input.qualifyingBackToBackTransitionCount);
    encode(json, "controlCount", input.controlCount);
    encode(json, "controlledTargetCount", input.controlledTargetCount);
}

void from_json(const Json &json, QuorvaneDailyScoreInput &input)
{
    requireObject(json);
    // Decoding goes into a local copy so that an exception part of the way through leaves the
    // caller's `input` untouched.
    QuorvaneDailyScoreInput decoded;
    decoded.formulaVersion = decode<QuorvaneDailyScoreFormulaVersion>(json, "formulaVersion");
    decoded.grantedSessionSeconds = decode<std::int64_t>(json, "grantedSessionSeconds");
    // Generations 1 and 2 predate stopping early, so their stored days may lack the count.
    decoded.stoppedEarlySessionSeconds = generation(decoded.formulaVersion) == 3
        ? decode<std::int64_t>(json, "stoppedEarlySessionSeconds")
        : decodeOptional<std::int64_t>(json, "stoppedEarlySessionSeconds").value_or(0);
    decoded.allowanceSeconds = decode<std::int64_t>(json, "allowanceSeconds");
    // These three counts fall back to 0 when absent, in any generation. With no started sessions,
    // the calculator skips its session count check and a generation 2 or 3 usage deduction is 0.
    decoded.startedSessionCount = decodeOptional<std::int64_t>(json, "startedSessionCount").value_or(0);
    decoded.availableSessionCount = decodeOptional<double>(json, "availableSessionCount").value_or(0.0);
    decoded.shieldJourneyCount = decodeOptional<std::int64_t>(json, "shieldJourneyCount").value_or(0);
    decoded.breakerCount = decode<std::int64_t>(json, "breakerCount");
    decoded.backToBackTransitionCount = decode<std::int64_t>(json, "backToBackTransitionCount");
    decoded.qualifyingBackToBackTransitionCount = decode<std::int64_t>(json, "qualifyingBackToBackTransitionCount");
    decoded.controlCount = decode<std::int64_t>(json, "controlCount");
    decoded.controlledTargetCount = decode<std::int64_t>(json, "controlledTargetCount");
    input = decoded;
}

} // namespace quorvane
