#pragma once

#include "challenges/quorvane-control-challenge-preview.h"
#include "social/records/quorvane-social-accepted-connection.h"

namespace quorvane {

/// The data of accepting a challenge: the challenge, and the connection with the challenger that the acceptance
/// made or found.
template <class Preset> struct QuorvaneAcceptControlChallengeDataOf {
    QuorvaneControlChallengePreviewOf<Preset> challenge {};
    QuorvaneSocialAcceptedConnection connection {};
    /// The two were connected before.
    bool alreadyConnected = false;

    friend bool operator==(const QuorvaneAcceptControlChallengeDataOf &, const QuorvaneAcceptControlChallengeDataOf &)
        = default;
};

template <class Preset>
void encodeJson(Json &json, const QuorvaneAcceptControlChallengeDataOf<Preset> &data, DateEncoding coding)
{
    json = Json::object();
    encode(json, "challenge", data.challenge, coding);
    encode(json, "connection", data.connection, coding);
    encode(json, "alreadyConnected", data.alreadyConnected);
}

template <class Preset>
void decodeJson(const Json &json, QuorvaneAcceptControlChallengeDataOf<Preset> &data, DateEncoding coding)
{
    requireObject(json);
    QuorvaneAcceptControlChallengeDataOf<Preset> decoded;
    decoded.challenge = decode<QuorvaneControlChallengePreviewOf<Preset>>(json, "challenge", coding);
    decoded.connection = decode<QuorvaneSocialAcceptedConnection>(json, "connection", coding);
    decoded.alreadyConnected = decode<bool>(json, "alreadyConnected");
    data = std::move(decoded);
}

/// The records as this application reads them, with the strictly read version-1 preset.
using QuorvaneAcceptControlChallengeData = QuorvaneAcceptControlChallengeDataOf<QuorvaneControlChallengePresetV1>;

} // namespace quorvane
