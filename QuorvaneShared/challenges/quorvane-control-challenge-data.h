#pragma once

#include "challenges/quorvane-control-challenge-preview.h"

namespace quorvane {

/// The data of creating a challenge and of a challenge preview.
template <class Preset> struct QuorvaneControlChallengeData {
    QuorvaneControlChallengePreview<Preset> challenge {};

    friend bool operator==(const QuorvaneControlChallengeData &, const QuorvaneControlChallengeData &) = default;
};

template <class Preset>
void encodeJson(Json &json, const QuorvaneControlChallengeData<Preset> &data, DateEncoding coding)
{
    json = Json::object();
    encode(json, "challenge", data.challenge, coding);
}

template <class Preset>
void decodeJson(const Json &json, QuorvaneControlChallengeData<Preset> &data, DateEncoding coding)
{
    requireObject(json);
    data.challenge = decode<QuorvaneControlChallengePreview<Preset>>(json, "challenge", coding);
}

} // namespace quorvane
