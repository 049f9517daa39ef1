/*
 * Writes an error answer as an object with "ok" and "error", and reads both back after requiring
 * an object.
 */
#include "quorvane-api-envelopes.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneAPIErrorResponse &response)
{
    json = Json::object();
    encode(json, "ok", response.ok);
    encode(json, "error", response.error);
}

void from_json(const Json &json, QuorvaneAPIErrorResponse &response)
{
    requireObject(json);
    response.ok = decode<bool>(json, "ok");
    response.error = decode<QuorvaneAPIError>(json, "error");
}

} // namespace quorvane
