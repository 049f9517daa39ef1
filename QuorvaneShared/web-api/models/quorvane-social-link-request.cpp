/*
 * Converts the link request to and from a JSON object; the token's own type decides what stands
 * under the `idToken` key.
 */
#include "quorvane-social-link-request.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneSocialLinkRequest &request)
{
    json = Json::object();
    encode(json, "provider", request.provider);
    encode(json, "idToken", request.idToken);
}

void from_json(const Json &json, QuorvaneSocialLinkRequest &request)
{
    requireObject(json);
    request.provider = decode<QuorvaneAccountProvider>(json, "provider");
    request.idToken = decode<QuorvaneAccountIDToken>(json, "idToken");
}

} // namespace quorvane
