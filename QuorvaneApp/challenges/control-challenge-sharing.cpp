/*
 * Tests whether a control can be shared as a challenge by encoding its preset and decoding it
 * again. A preset that passes is returned; a refusal is logged with its code and path and ends as
 * an empty result.
 */
#include "challenges/control-challenge-sharing.h"

#include "challenges/challenges-logging.h"
#include "challenges/quorvane-control-challenge-contract-error.h"
#include "control-model/draft/control-challenge-conversions.h"
#include "foundation/quorvane-json-date-coding.h"

#include "foundation/logging.h"

namespace quorvane::ControlChallengeSharing {

std::optional<QuorvaneControlChallengePresetV1> shareablePreset(const Control &control, const Calendar &calendar)
{
    const QuorvaneControlChallengePresetV1 preset = challengePreset(control, calendar);
    try {
        // The web API's date coding, as the preset travels.
        (void)decodeValue<QuorvaneControlChallengePresetV1>(
            encodeValue(preset, DateEncoding::Iso8601), DateEncoding::Iso8601);
        // The preset built from the control is returned, not the decoded copy: the round trip is
        // only a check.
        return preset;
    } catch (const QuorvaneControlChallengeContractError &error) {
        logWarning(lcChallenges(), "challenge_preset_refused", {{"code", error.code()}, {"path", error.path()}});
    } catch (const DecodingError &error) {
        logWarning(lcChallenges(), "challenge_preset_refused", {{"code", error.code()}, {"path", error.keyPath()}});
    }
    // Reached after either refusal; an exception of an unrelated type passes on to the caller
    // instead.
    return std::nullopt;
}

} // namespace quorvane::ControlChallengeSharing
