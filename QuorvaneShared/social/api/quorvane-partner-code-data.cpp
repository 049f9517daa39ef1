/*
 * Converts the partner code answer to and from a JSON object with one key, passing the caller's
 * date coding on to the nested record.
 */
#include "quorvane-partner-code-data.h"

namespace quorvane {

void encodeJson(Json &json, const QuorvanePartnerCodeData &data, DateEncoding coding)
{
    json = Json::object();
    encode(json, "partnerCode", data.partnerCode, coding);
}

void decodeJson(const Json &json, QuorvanePartnerCodeData &data, DateEncoding coding)
{
    requireObject(json);
    data.partnerCode = decode<QuorvanePartnerCode>(json, "partnerCode", coding);
}

} // namespace quorvane
