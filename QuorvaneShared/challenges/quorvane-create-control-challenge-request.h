#pragma once

#include "challenges/quorvane-control-challenge-preset-v1.h"
#include "foundation/quorvane-json-date-coding.h"

namespace quorvane {

/// Body of creating a challenge: the control to share, in its shareable form.
template <class Preset> struct QuorvaneCreateControlChallengeRequestOf {
    Preset preset {};

    friend bool operator==(const QuorvaneCreateControlChallengeRequestOf &, const QuorvaneCreateControlChallengeRequestOf &)
        = default;
};

template <class Preset>
void encodeJson(Json &json, const QuorvaneCreateControlChallengeRequestOf<Preset> &request, DateEncoding coding)
{
    json = Json::object();
    encode(json, "preset", request.preset, coding);
}

template <class Preset>
void decodeJson(const Json &json, QuorvaneCreateControlChallengeRequestOf<Preset> &request, DateEncoding coding)
{
    requireObject(json);
    request.preset = decode<Preset>(json, "preset", coding);
}

/// The records as this application reads them, with the strictly read version-1 preset.
using QuorvaneCreateControlChallengeRequest = QuorvaneCreateControlChallengeRequestOf<QuorvaneControlChallengePresetV1>;

} // namespace quorvane
