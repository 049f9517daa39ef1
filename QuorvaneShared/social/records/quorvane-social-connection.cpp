/*
 * Maps one listed connection to and from JSON, with no date coding because it passes none on.
 */
#include "quorvane-social-connection.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneSocialConnection &connection)
{
    json = Json::object();
    encode(json, "id", connection.id);
    encode(json, "status", connection.status);
    encode(json, "profile", connection.profile);
}

void from_json(const Json &json, QuorvaneSocialConnection &connection)
{
    requireObject(json);
    // Unknown status text fails here, so the dashboard filters such elements out before reading
    // them.
    connection = QuorvaneSocialConnection {.id = decode<QString>(json, "id"),
        .status = decode<QuorvaneSocialConnectionStatus>(json, "status"),
        .profile = decode<QuorvaneSocialProfile>(json, "profile")};
}

} // namespace quorvane
