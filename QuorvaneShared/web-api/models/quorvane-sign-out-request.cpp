/*
 * Converts the sign-out body by handing its one optional member to the device's own converters, so
 * the nested object has the keys of a device registration.
 */
#include "quorvane-sign-out-request.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneSignOutRequest &request)
{
    json = Json::object();
    encodeOptional(json, "pushNotificationDevice", request.pushNotificationDevice);
}

void from_json(const Json &json, QuorvaneSignOutRequest &request)
{
    requireObject(json);
    request.pushNotificationDevice
        = decodeOptional<QuorvaneRegisterPushNotificationDeviceRequest>(json, "pushNotificationDevice");
}

} // namespace quorvane
