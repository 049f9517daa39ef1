/*
 * Converts the acknowledgement to and from a JSON object with the single key "recorded", which is
 * read without a fallback to false here.
 */
#include "acquisition-acknowledgement.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const AcquisitionAcknowledgement &acknowledgement)
{
    json = Json::object();
    encode(json, "recorded", acknowledgement.recorded);
}

void from_json(const Json &json, AcquisitionAcknowledgement &acknowledgement)
{
    requireObject(json);
    acknowledgement.recorded = decode<bool>(json, "recorded");
}

} // namespace quorvane
