/*
 * Converts an action request to and from a JSON object; both directions must use the same keys.
 */
#include "quorvane-interruption-action-request.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneInterruptionActionRequest &request)
{
    json = Json::object();
    encode(json, "kind", request.kind);
    encode(json, "requestID", request.requestID);
    encodeOptional(json, "partnerCode", request.partnerCode);
}

void from_json(const Json &json, QuorvaneInterruptionActionRequest &request)
{
    requireObject(json);
    // The fields are decoded in the order written, so a bad "kind" is met before a bad
    // "requestID". If a decode throws, the caller's `request` keeps its old value.
    request = QuorvaneInterruptionActionRequest {.kind = decode<QuorvaneInterruptionActionKind>(json, "kind"),
        .requestID = decode<QUuid>(json, "requestID"),
        .partnerCode = decodeOptional<QString>(json, "partnerCode")};
}

} // namespace quorvane
