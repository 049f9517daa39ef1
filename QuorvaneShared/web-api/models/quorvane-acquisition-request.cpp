/*
 * Converts the acquisition report to and from a JSON object. The platform and the analytics flag
 * are plain members, while the first launch date is optional and follows the date encoding passed
 * in, which must match in both directions.
 */
#include "quorvane-acquisition-request.h"

namespace quorvane {

void encodeJson(Json &json, const QuorvaneAcquisitionRequest &request, DateEncoding coding)
{
    json = Json::object();
    encode(json, "platform", request.platform);
    encodeOptional(json, "firstObservedLaunchAt", request.firstObservedLaunchAt, coding);
    encode(json, "analyticsEnabled", request.analyticsEnabled);
}

void decodeJson(const Json &json, QuorvaneAcquisitionRequest &request, DateEncoding coding)
{
    requireObject(json);
    request.platform = decode<QuorvanePlatform>(json, "platform");
    request.firstObservedLaunchAt = decodeOptional<Date>(json, "firstObservedLaunchAt", coding);
    request.analyticsEnabled = decode<bool>(json, "analyticsEnabled");
}

} // namespace quorvane
