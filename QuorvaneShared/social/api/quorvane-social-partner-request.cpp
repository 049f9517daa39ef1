/*
 * Converts the partner update body to and from a JSON object, reading through an optional so that
 * no partner stays distinct from an empty id.
 */
#include "quorvane-social-partner-request.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneSocialPartnerRequest &request)
{
    json = Json::object();
    encode(json, "partnerUserId", request.partnerUserId);
}

void from_json(const Json &json, QuorvaneSocialPartnerRequest &request)
{
    requireObject(json);
    request.partnerUserId = decodeOptional<QString>(json, "partnerUserId");
}

} // namespace quorvane
