/*
 * Converts the redeem request to and from a JSON object with the single text member "state", using
 * the same key both ways.
 */
#include "quorvane-desktop-auth-redeem-request.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneDesktopAuthRedeemRequest &request)
{
    json = Json::object();
    encode(json, "state", request.state);
}

void from_json(const Json &json, QuorvaneDesktopAuthRedeemRequest &request)
{
    requireObject(json);
    request.state = decode<QString>(json, "state");
}

} // namespace quorvane
