#pragma once

#include "browser-monitoring/interruption/quorvane-social-profile.h"
#include "social/records/quorvane-social-accepted-connection.h"

namespace quorvane {

/// The data of accepting an invite link.
struct QuorvaneSocialAcceptResult {
    QuorvaneSocialAcceptedConnection connection {};
    QuorvaneSocialProfile inviter {};
    /// The two were connected before.
    bool alreadyConnected = false;
    /// The server suggests offering the inviter as accountability partner.
    bool shouldPromptAccountabilityPartner = false;

    friend bool operator==(const QuorvaneSocialAcceptResult &, const QuorvaneSocialAcceptResult &) = default;
};

void encodeJson(Json &json, const QuorvaneSocialAcceptResult &result, DateEncoding coding);
void decodeJson(const Json &json, QuorvaneSocialAcceptResult &result, DateEncoding coding);

} // namespace quorvane
