#pragma once

#include "challenges/quorvane-control-challenge-preview.h"

namespace quorvane {

/// The data of creating a challenge and of a challenge preview.
template <class Preset> struct QuorvaneControlChallengeDataOf {
    QuorvaneControlChallengePreviewOf<Preset> challenge {};

    friend bool operator==(const QuorvaneControlChallengeDataOf &, const QuorvaneControlChallengeDataOf &) = default;
};

template <class Preset>
void encodeJson(Json &json, const QuorvaneControlChallengeDataOf<Preset> &data, DateEncoding coding)
{
    json = Json::object();
    encode(json, "challenge", data.challenge, coding);
}

template <class Preset>
void decodeJson(const Json &json, QuorvaneControlChallengeDataOf<Preset> &data, DateEncoding coding)
{
    requireObject(json);
    data.challenge = decode<QuorvaneControlChallengePreviewOf<Preset>>(json, "challenge", coding);
}

/// The records as this application reads them, with the strictly read version-1 preset.
using QuorvaneControlChallengeData = QuorvaneControlChallengeDataOf<QuorvaneControlChallengePresetV1>;

} // namespace quorvane
