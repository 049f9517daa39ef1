#pragma once

#include "social/records/quorvane-social-accepted-connection.h"
#include "social/records/quorvane-social-connection.h"
#include "web-api/web-service-database.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvane {

/// The connections between accounts and each account's accountability partner. A connection joins two accounts
/// once; hiding it keeps the record and ends it for good, so a hidden person cannot connect again by accepting
/// another link. Every function runs inside one of the database's transactions.
namespace WebConnections {

/// The connection between the two accounts, made when new; true when it was already active. Accepting one's own
/// link is refused with `ownerReason` ("social_link_owner", "control_challenge_owner"), and a hidden connection
/// with "social_connection_hidden".
[[nodiscard]] std::pair<QuorvaneSocialAcceptedConnection, bool> connect(
    WebServiceDatabase &database, const QString &inviterID, const QString &acceptedByID, const QString &ownerReason);
/// Accepts the invite of `inviterID`: the connection as `connect` makes it (refused as "social_link_owner" for the
/// inviter themself), and, for an inviter who has no accountability partner yet, the person who accepted becomes
/// theirs: the app's partner invite hands out this link and waits for exactly that.
[[nodiscard]] std::pair<QuorvaneSocialAcceptedConnection, bool> acceptInvite(
    WebServiceDatabase &database, const QString &inviterID, const QString &acceptedByID);
/// Hides a connection of `memberID`; anyone else's, or an unknown one, is not found. A partner chosen over it
/// stays chosen, so that a partner code check can tell the user the connection is no longer active.
[[nodiscard]] QuorvaneSocialAcceptedConnection hide(
    WebServiceDatabase &database, const QString &connectionID, const QString &memberID, Date now);
[[nodiscard]] bool isActive(WebServiceDatabase &database, const QString &accountID, const QString &otherID);
/// Whether the two accounts have a connection, active or hidden.
[[nodiscard]] bool isKnownPair(WebServiceDatabase &database, const QString &accountID, const QString &otherID);
/// The account's active connections, with the other person's profile, oldest first.
[[nodiscard]] QList<QuorvaneSocialConnection> active(WebServiceDatabase &database, const QString &accountID);

[[nodiscard]] std::optional<QString> partner(WebServiceDatabase &database, const QString &accountID);
/// Sets or clears the partner. A partner must be an active connection ("partner_requires_active_connection").
void setPartner(WebServiceDatabase &database, const QString &accountID, const std::optional<QString> &partnerID);

} // namespace WebConnections

} // namespace quorvane
