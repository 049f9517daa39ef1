/*
 * Keeps connections between accounts and each account's choice of partner. A pair has at most one
 * row, stored in sorted order and found through between, whichever member asks. Hiding changes the
 * status and leaves the row, and that row is what stops the pair from connecting again.
 * acceptInvite builds on connect and setPartner, in that order, since a partner must already be an
 * active connection. The functions open no transaction themselves, so callers wrap those that
 * belong together.
 */
#include "web-connections.h"

#include "account/web-accounts.h"
#include "web-api/web-service-refusal.h"

#include <QUuid>

using namespace Qt::StringLiterals;

namespace quorvane::WebConnections {

namespace {

// record reads these columns by position, so the two must change together. The closing space lets
// callers append their condition directly.
constexpr std::string_view connectionColumns
    = "SELECT id, user_a_id, user_b_id, inviter_user_id, accepted_by_user_id, status, hidden_at FROM connections ";

QuorvaneSocialAcceptedConnection record(const WebServiceDatabase::Statement &row)
{
    // A status this code doesn't know is read as Hidden, so an unexpected value gives no access
    // that an active connection would.
    return QuorvaneSocialAcceptedConnection {.id = row.text(0),
        .userAId = row.text(1),
        .userBId = row.text(2),
        .inviterUserId = row.text(3),
        .acceptedByUserId = row.text(4),
        .status
        = fromRawValue<QuorvaneSocialConnectionStatus>(row.text(5)).value_or(QuorvaneSocialConnectionStatus::Hidden),
        .hiddenAt = row.optionalDate(6)};
}

/// The two members in the order the table keeps them, so that a pair has one row.
std::pair<QString, QString> ordered(const QString &a, const QString &b)
{
    return a < b ? std::pair {a, b} : std::pair {b, a};
}

// Finds hidden connections too; callers that need an active one test the status.
std::optional<QuorvaneSocialAcceptedConnection> between(
    WebServiceDatabase &database, const QString &accountID, const QString &otherID)
{
    const auto [first, second] = ordered(accountID, otherID);
    auto row
        = database.query(std::string(connectionColumns) + "WHERE user_a_id = ?1 AND user_b_id = ?2", first, second);
    return row.step() ? std::optional(record(row)) : std::nullopt;
}

} // namespace

// The flag in the result tells whether the connection existed before. ownerReason lets the caller
// name the reason given when someone accepts their own link.
std::pair<QuorvaneSocialAcceptedConnection, bool> connect(
    WebServiceDatabase &database, const QString &inviterID, const QString &acceptedByID, const QString &ownerReason)
{
    if (inviterID == acceptedByID)
        throw WebServiceRefusal(403, u"forbidden"_s, u"a link cannot be accepted by its owner"_s, ownerReason);
    if (const auto existing = between(database, inviterID, acceptedByID)) {
        // A hidden connection can't be revived by a new invite, from either side.
        if (existing->status != QuorvaneSocialConnectionStatus::Active)
            throw WebServiceRefusal(403, u"forbidden"_s, u"this connection is hidden"_s, u"social_connection_hidden"_s);
        return {*existing, true};
    }
    const auto [first, second] = ordered(inviterID, acceptedByID);
    // Sorting loses who invited whom, so the inviter and the accepter are stored in columns of
    // their own. If "b7" invites "a3", the pair is kept as a3, b7 with b7 as inviter.
    database
        .query("INSERT INTO connections (id, user_a_id, user_b_id, inviter_user_id, accepted_by_user_id, status) "
               "VALUES (?1, ?2, ?3, ?4, ?5, 'active')",
            QUuid::createUuid().toString(QUuid::WithoutBraces), first, second, inviterID, acceptedByID)
        .run();
    // Read back so the caller gets the row as stored. The insert has just run, so there is a value
    // to dereference.
    return {*between(database, inviterID, acceptedByID), false};
}

std::pair<QuorvaneSocialAcceptedConnection, bool> acceptInvite(
    WebServiceDatabase &database, const QString &inviterID, const QString &acceptedByID)
{
    auto accepted = connect(database, inviterID, acceptedByID, u"social_link_owner"_s);
    // An inviter who has no partner gets the accepter, even if the two were already connected; an
    // existing choice is left alone. This must follow connect, as setPartner refuses anyone who
    // isn't an active connection.
    if (!partner(database, inviterID))
        setPartner(database, inviterID, acceptedByID);
    return accepted;
}

QuorvaneSocialAcceptedConnection hide(
    WebServiceDatabase &database, const QString &connectionID, const QString &memberID, Date now)
{
    // Membership is part of the condition, so a stranger's connection looks the same as one that
    // doesn't exist.
    auto row = database.query(std::string(connectionColumns) + "WHERE id = ?1 AND (user_a_id = ?2 OR user_b_id = ?2)",
        connectionID, memberID);
    if (!row.step())
        throw WebServiceRefusal::notFound(u"no such connection"_s);
    const QuorvaneSocialAcceptedConnection found = record(row);
    const QString other = found.userAId == memberID ? found.userBId : found.userAId;
    // Hiding twice succeeds, but the second time changes nothing and the first hiding time stays.
    if (found.status == QuorvaneSocialConnectionStatus::Active)
        database.query("UPDATE connections SET status = 'hidden', hidden_at = ?2 WHERE id = ?1", found.id, now).run();
    // Read again because the record above still holds the status from before the update.
    return *between(database, memberID, other);
}

bool isActive(WebServiceDatabase &database, const QString &accountID, const QString &otherID)
{
    const auto found = between(database, accountID, otherID);
    return found && found->status == QuorvaneSocialConnectionStatus::Active;
}

// True for hidden pairs as well, which is how the invite page tells a hidden connection from none.
bool isKnownPair(WebServiceDatabase &database, const QString &accountID, const QString &otherID)
{
    return between(database, accountID, otherID).has_value();
}

QList<QuorvaneSocialConnection> active(WebServiceDatabase &database, const QString &accountID)
{
    // The account may be in either column, so the CASE picks the other member. Connections with
    // deleted accounts are left out of the list, though their rows remain.
    auto rows = database.query("SELECT connections.id, accounts.id, accounts.name FROM connections JOIN accounts ON "
                               "accounts.id = CASE WHEN connections.user_a_id = ?1 THEN connections.user_b_id "
                               "ELSE connections.user_a_id END WHERE (connections.user_a_id = ?1 OR "
                               "connections.user_b_id = ?1) AND connections.status = 'active' AND "
                               "accounts.deleted_at IS NULL ORDER BY connections.rowid",
        accountID);
    QList<QuorvaneSocialConnection> connections;
    while (rows.step()) {
        connections.append(QuorvaneSocialConnection {.id = rows.text(0),
            .status = QuorvaneSocialConnectionStatus::Active,
            .profile = QuorvaneSocialProfile {.id = rows.text(1), .name = rows.text(2), .image = std::nullopt}});
    }
    return connections;
}

std::optional<QString> partner(WebServiceDatabase &database, const QString &accountID)
{
    auto row = database.query("SELECT accountability_partner_id FROM accounts WHERE id = ?1", accountID);
    // None means either that no partner is chosen or that the account doesn't exist.
    return row.step() ? row.optionalText(0) : std::nullopt;
}

// The choice goes one way: only this account's row changes, and the partner's own choice stays as
// it is. None skips the connection test and clears the partner.
void setPartner(WebServiceDatabase &database, const QString &accountID, const std::optional<QString> &partnerID)
{
    if (partnerID && !isActive(database, accountID, *partnerID))
        throw WebServiceRefusal(422, u"partner_not_connected"_s, u"the partner must be an active connection"_s,
            u"partner_requires_active_connection"_s);
    database.query("UPDATE accounts SET accountability_partner_id = ?2 WHERE id = ?1", accountID, partnerID).run();
}

} // namespace quorvane::WebConnections
