/*
 * Converts the result of a partner code check to and from a JSON object holding one boolean, with
 * no date coding involved.
 */
#include "quorvane-partner-code-validation-data.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvanePartnerCodeValidationData &data)
{
    json = Json::object();
    encode(json, "validated", data.validated);
}

void from_json(const Json &json, QuorvanePartnerCodeValidationData &data)
{
    requireObject(json);
    data.validated = decode<bool>(json, "validated");
}

} // namespace quorvane
