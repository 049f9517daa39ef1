#pragma once

#include "challenges/quorvane-control-challenge-preview.h"
#include "social/records/quorvane-social-accepted-connection.h"

namespace quorvane {

/// The data of accepting a challenge: the challenge, and the connection with the challenger that the acceptance
/// made or found.
template <class Preset> struct QuorvaneAcceptControlChallengeData {
    QuorvaneControlChallengePreview<Preset> challenge {};
    QuorvaneSocialAcceptedConnection connection {};
    /// The two were connected before.
    bool alreadyConnected = false;

    friend bool operator==(const QuorvaneAcceptControlChallengeData &, const QuorvaneAcceptControlChallengeData &)
        = default;
};

template <class Preset>
void encodeJson(Json &json, const QuorvaneAcceptControlChallengeData<Preset> &data, DateEncoding coding)
{
    json = Json::object();
    encode(json, "challenge", data.challenge, coding);
    encode(json, "connection", data.connection, coding);
    encode(json, "alreadyConnected", data.alreadyConnected);
}

template <class Preset>
void decodeJson(const Json &json, QuorvaneAcceptControlChallengeData<Preset> &data, DateEncoding coding)
{
    requireObject(json);
    QuorvaneAcceptControlChallengeData<Preset> decoded;
    decoded.challenge = decode<QuorvaneControlChallengePreview<Preset>>(json, "challenge", coding);
    decoded.connection = decode<QuorvaneSocialAcceptedConnection>(json, "connection", coding);
    decoded.alreadyConnected = decode<bool>(json, "alreadyConnected");
    data = std::move(decoded);
}

} // namespace quorvane
