/*
 * Writes and reads the answer as one JSON object. Only `expiresAt` depends on the date encoding,
 * so a value reads back equal only when both directions are given the same one.
 */
#include "quorvane-desktop-auth-start-data.h"

namespace quorvane {

void encodeJson(Json &json, const QuorvaneDesktopAuthStartData &data, DateEncoding coding)
{
    json = Json::object();
    encode(json, "state", data.state);
    encode(json, "authorizationURL", data.authorizationURL);
    encode(json, "expiresAt", data.expiresAt, coding);
}

void decodeJson(const Json &json, QuorvaneDesktopAuthStartData &data, DateEncoding coding)
{
    requireObject(json);
    data.state = decode<QString>(json, "state");
    data.authorizationURL = decode<QString>(json, "authorizationURL");
    data.expiresAt = decode<Date>(json, "expiresAt", coding);
}

} // namespace quorvane
