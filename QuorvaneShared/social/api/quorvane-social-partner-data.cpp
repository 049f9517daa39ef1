/*
 * Converts the accountability partner answer to and from a JSON object whose single field is
 * optional, so an empty partner is a valid value.
 */
#include "quorvane-social-partner-data.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneSocialPartnerData &data)
{
    json = Json::object();
    encodeOptional(json, "accountabilityPartner", data.accountabilityPartner);
}

void from_json(const Json &json, QuorvaneSocialPartnerData &data)
{
    requireObject(json);
    data.accountabilityPartner = decodeOptional<QuorvaneSocialProfile>(json, "accountabilityPartner");
}

} // namespace quorvane
