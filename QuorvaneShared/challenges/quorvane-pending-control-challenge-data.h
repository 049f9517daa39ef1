#pragma once

#include "challenges/quorvane-control-challenge-preview.h"

#include <optional>

namespace quorvane {

/// The data of claiming the challenge the server holds as pending for the account; none when there is none.
template <class Preset> struct QuorvanePendingControlChallengeData {
    std::optional<QuorvaneControlChallengePreview<Preset>> challenge {};

    friend bool operator==(const QuorvanePendingControlChallengeData &, const QuorvanePendingControlChallengeData &)
        = default;
};

/// "challenge" is left out when there is none; missing or null reads as none, any other value must be a whole
/// preview.
template <class Preset>
void encodeJson(Json &json, const QuorvanePendingControlChallengeData<Preset> &data, DateEncoding coding)
{
    json = Json::object();
    encodeOptional(json, "challenge", data.challenge, coding);
}

template <class Preset>
void decodeJson(const Json &json, QuorvanePendingControlChallengeData<Preset> &data, DateEncoding coding)
{
    requireObject(json);
    data.challenge = decodeOptional<QuorvaneControlChallengePreview<Preset>>(json, "challenge", coding);
}

} // namespace quorvane
