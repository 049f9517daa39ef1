/*
 * Converts the start request to and from a JSON object. No member is a date, so these are the
 * plain to_json/from_json hooks that take no encoding argument.
 */
#include "quorvane-desktop-auth-start-request.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneDesktopAuthStartRequest &request)
{
    json = Json::object();
    encode(json, "provider", request.provider);
    encode(json, "operation", request.operation);
}

void from_json(const Json &json, QuorvaneDesktopAuthStartRequest &request)
{
    requireObject(json);
    request.provider = decode<QuorvaneAccountProvider>(json, "provider");
    request.operation = decode<QuorvaneDesktopAuthOperation>(json, "operation");
}

} // namespace quorvane
