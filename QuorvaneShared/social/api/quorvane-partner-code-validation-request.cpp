/*
 * Converts the partner code check's body to and from a JSON object, carrying the code string under
 * "code" without trimming or normalising it here.
 */
#include "quorvane-partner-code-validation-request.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvanePartnerCodeValidationRequest &request)
{
    json = Json::object();
    encode(json, "code", request.code);
}

void from_json(const Json &json, QuorvanePartnerCodeValidationRequest &request)
{
    requireObject(json);
    request.code = decode<QString>(json, "code");
}

} // namespace quorvane
