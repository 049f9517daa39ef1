/*
 * Maps the whole dashboard to and from JSON by handing each part to its own coding. The date
 * coding is passed only to the parts that take one. Connections with an unknown status are left
 * out, while other malformed parts fail the dashboard.
 */
#include "quorvane-social-dashboard.h"

#include "social/quorvane-social-unknown-records.h"
#include "social/records/quorvane-social-connection-status.h"

namespace quorvane {

namespace {

/// A connection whose "status" is text this version does not know.
bool isUnknownConnection(const Json &element)
{
    // A missing or non-text status gives false, so the element goes on to the strict reading
    // instead of being skipped.
    return QuorvaneSocialUnknownRecords::isUnknownText<QuorvaneSocialConnectionStatus>(element, "status");
}

} // namespace

void encodeJson(Json &json, const QuorvaneSocialDashboard &dashboard, DateEncoding coding)
{
    json = Json::object();
    encode(json, "currentUser", dashboard.currentUser);
    encode(json, "socialLink", dashboard.socialLink);
    encodeOptional(json, "partnerCode", dashboard.partnerCode, coding);
    encodeOptional(json, "accountabilityPartner", dashboard.accountabilityPartner);
    encode(json, "connections", dashboard.connections);
    encode(json, "nudgeCandidates", dashboard.nudgeCandidates, coding);
    encode(json, "leaderboards", dashboard.leaderboards, coding);
}

void decodeJson(const Json &json, QuorvaneSocialDashboard &dashboard, DateEncoding coding)
{
    requireObject(json);
    // The parts are read into a temporary, so a failure keeps the old dashboard. Of three
    // connections with the statuses "active", "paused" and "hidden", the first and last remain.
    dashboard = QuorvaneSocialDashboard {.currentUser = decode<QuorvaneSocialProfile>(json, "currentUser"),
        .socialLink = decode<QuorvaneSocialLink>(json, "socialLink"),
        .partnerCode = decodeOptional<QuorvanePartnerCode>(json, "partnerCode", coding),
        .accountabilityPartner = decodeOptional<QuorvaneSocialProfile>(json, "accountabilityPartner"),
        .connections = QuorvaneSocialUnknownRecords::decodeKnown<QuorvaneSocialConnection>(json, "connections",
            isUnknownConnection, [](const Json &element) { return decodeValue<QuorvaneSocialConnection>(element); }),
        .nudgeCandidates = decode<QList<QuorvaneSocialNudgeCandidate>>(json, "nudgeCandidates", coding),
        .leaderboards = decode<QuorvaneSocialLeaderboards>(json, "leaderboards", coding)};
}

} // namespace quorvane
