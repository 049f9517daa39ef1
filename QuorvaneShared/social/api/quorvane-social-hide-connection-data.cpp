/*
 * Converts the answer to hiding a connection to and from a JSON object, using the same connection
 * record and date coding in both directions.
 */
#include "quorvane-social-hide-connection-data.h"

namespace quorvane {

void encodeJson(Json &json, const QuorvaneSocialHideConnectionData &data, DateEncoding coding)
{
    json = Json::object();
    encode(json, "connection", data.connection, coding);
}

void decodeJson(const Json &json, QuorvaneSocialHideConnectionData &data, DateEncoding coding)
{
    requireObject(json);
    data.connection = decode<QuorvaneSocialAcceptedConnection>(json, "connection", coding);
}

} // namespace quorvane
