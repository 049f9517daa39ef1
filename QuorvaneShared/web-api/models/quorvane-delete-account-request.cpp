/*
 * Converts the deletion request to and from a JSON object whose one member, the Apple
 * authorization, is optional and nests the ID token's own format.
 */
#include "quorvane-delete-account-request.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneDeleteAccountRequest &request)
{
    json = Json::object();
    encodeOptional(json, "appleAuthorization", request.appleAuthorization);
}

void from_json(const Json &json, QuorvaneDeleteAccountRequest &request)
{
    requireObject(json);
    request.appleAuthorization = decodeOptional<QuorvaneAccountIDToken>(json, "appleAuthorization");
}

} // namespace quorvane
