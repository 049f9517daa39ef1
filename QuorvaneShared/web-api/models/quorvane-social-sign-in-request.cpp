/*
 * Converts the sign-in request to and from JSON. Its optional platform is a `QuorvanePlatform`,
 * not the desktop or mobile value that the publications send, so the two must not be interchanged.
 */
#include "quorvane-social-sign-in-request.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneSocialSignInRequest &request)
{
    json = Json::object();
    encode(json, "provider", request.provider);
    encode(json, "idToken", request.idToken);
    encodeOptional(json, "platform", request.platform);
}

void from_json(const Json &json, QuorvaneSocialSignInRequest &request)
{
    requireObject(json);
    request.provider = decode<QuorvaneAccountProvider>(json, "provider");
    request.idToken = decode<QuorvaneAccountIDToken>(json, "idToken");
    request.platform = decodeOptional<QuorvanePlatform>(json, "platform");
}

} // namespace quorvane
