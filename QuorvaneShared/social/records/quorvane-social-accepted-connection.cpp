/*
 * Maps an accepted connection to and from JSON under matching keys, so a field added to one
 * function has to be added to the other.
 */
#include "quorvane-social-accepted-connection.h"

namespace quorvane {

void encodeJson(Json &json, const QuorvaneSocialAcceptedConnection &connection, DateEncoding coding)
{
    json = Json::object();
    encode(json, "id", connection.id);
    encode(json, "userAId", connection.userAId);
    encode(json, "userBId", connection.userBId);
    encode(json, "inviterUserId", connection.inviterUserId);
    encode(json, "acceptedByUserId", connection.acceptedByUserId);
    encode(json, "status", connection.status);
    // The one field that may be empty, and the one date, which is why the coding is passed on here
    // alone.
    encodeOptional(json, "hiddenAt", connection.hiddenAt, coding);
}

void decodeJson(const Json &json, QuorvaneSocialAcceptedConnection &connection, DateEncoding coding)
{
    requireObject(json);
    // Built as a temporary first, so a field that throws leaves the caller's connection unchanged.
    connection = QuorvaneSocialAcceptedConnection {.id = decode<QString>(json, "id"),
        .userAId = decode<QString>(json, "userAId"),
        .userBId = decode<QString>(json, "userBId"),
        .inviterUserId = decode<QString>(json, "inviterUserId"),
        .acceptedByUserId = decode<QString>(json, "acceptedByUserId"),
        .status = decode<QuorvaneSocialConnectionStatus>(json, "status"),
        .hiddenAt = decodeOptional<Date>(json, "hiddenAt", coding)};
}

} // namespace quorvane
