/*
 * Gathers the user's profile, invite link, partner, connections, nudges and boards into one value
 * that is encoded, decoded and compared as a whole.
 */
#pragma once

#include "browser-monitoring/interruption/quorvane-social-profile.h"
#include "social/leaderboards/quorvane-social-leaderboards.h"
#include "social/records/quorvane-partner-code.h"
#include "social/records/quorvane-social-connection.h"
#include "social/records/quorvane-social-link.h"
#include "social/records/quorvane-social-nudge-candidate.h"

#include <QList>

#include <optional>

namespace quorvane {

/// The social state of the signed-in user.
struct QuorvaneSocialDashboard {
    /// The user's own profile.
    QuorvaneSocialProfile currentUser {};
    // Required when decoding, unlike the two optional fields below.
    QuorvaneSocialLink socialLink {};
    // Empty when the answer carries no code; its countdown needs the local time of receipt, which
    // is not stored here.
    std::optional<QuorvanePartnerCode> partnerCode {};
    // Empty when the answer names no partner.
    std::optional<QuorvaneSocialProfile> accountabilityPartner {};
    /// Required, may be empty.
    QList<QuorvaneSocialConnection> connections {};
    /// Required, may be empty.
    QList<QuorvaneSocialNudgeCandidate> nudgeCandidates {};
    QuorvaneSocialLeaderboards leaderboards {};

    friend bool operator==(const QuorvaneSocialDashboard &, const QuorvaneSocialDashboard &) = default;
};

void encodeJson(Json &json, const QuorvaneSocialDashboard &dashboard, DateEncoding coding);
void decodeJson(const Json &json, QuorvaneSocialDashboard &dashboard, DateEncoding coding);

} // namespace quorvane
