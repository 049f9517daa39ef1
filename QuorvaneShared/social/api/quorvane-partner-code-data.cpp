#include "quorvane-partner-code-data.h"

namespace quorvane {

void encodeJson(Json &json, const QuorvanePartnerCodeData &data, QuorvaneJSONDateCoding coding)
{
    json = Json::object();
    encode(json, "partnerCode", data.partnerCode, coding);
}

void decodeJson(const Json &json, QuorvanePartnerCodeData &data, QuorvaneJSONDateCoding coding)
{
    requireObject(json);
    data.partnerCode = decode<QuorvanePartnerCode>(json, "partnerCode", coding);
}

} // namespace quorvane
