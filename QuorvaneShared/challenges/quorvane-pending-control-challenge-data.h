#pragma once

#include "challenges/quorvane-control-challenge-preview.h"

#include <optional>

namespace quorvane {

/// The data of claiming the challenge the server holds as pending for the account; none when there is none.
template <class Preset> struct QuorvanePendingControlChallengeDataOf {
    std::optional<QuorvaneControlChallengePreviewOf<Preset>> challenge {};

    friend bool operator==(const QuorvanePendingControlChallengeDataOf &, const QuorvanePendingControlChallengeDataOf &)
        = default;
};

/// "challenge" is left out when there is none; missing or null reads as none, any other value must be a whole
/// preview.
template <class Preset>
void encodeJson(Json &json, const QuorvanePendingControlChallengeDataOf<Preset> &data, DateEncoding coding)
{
    json = Json::object();
    encodeOptional(json, "challenge", data.challenge, coding);
}

template <class Preset>
void decodeJson(const Json &json, QuorvanePendingControlChallengeDataOf<Preset> &data, DateEncoding coding)
{
    requireObject(json);
    data.challenge = decodeOptional<QuorvaneControlChallengePreviewOf<Preset>>(json, "challenge", coding);
}

/// The records as this application reads them, with the strictly read version-1 preset.
using QuorvanePendingControlChallengeData = QuorvanePendingControlChallengeDataOf<QuorvaneControlChallengePresetV1>;

} // namespace quorvane
