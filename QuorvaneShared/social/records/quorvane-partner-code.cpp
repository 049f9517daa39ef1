#include "quorvane-partner-code.h"

namespace quorvane {

void encodeJson(Json &json, const QuorvanePartnerCode &partnerCode, DateEncoding coding)
{
    json = Json::object();
    encode(json, "code", partnerCode.code);
    encode(json, "generatedAt", partnerCode.generatedAt, coding);
    encode(json, "expiresAt", partnerCode.expiresAt, coding);
    encode(json, "serverNow", partnerCode.serverNow, coding);
}

void decodeJson(const Json &json, QuorvanePartnerCode &partnerCode, DateEncoding coding)
{
    requireObject(json);
    partnerCode = QuorvanePartnerCode {.code = decode<QString>(json, "code"),
        .generatedAt = decode<Date>(json, "generatedAt", coding),
        .expiresAt = decode<Date>(json, "expiresAt", coding),
        .serverNow = decode<Date>(json, "serverNow", coding)};
}

} // namespace quorvane
