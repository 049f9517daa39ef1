/*
 * Writes and reads one push device as a JSON object. The same object is nested in a sign-out body,
 * so a key renamed here changes that body as well as the registration.
 */
#include "quorvane-register-push-notification-device-request.h"

#include "foundation/json-coding.h"

namespace quorvane {

void to_json(Json &json, const QuorvaneRegisterPushNotificationDeviceRequest &request)
{
    json = Json::object();
    encode(json, "platform", request.platform);
    encode(json, "environment", request.environment);
    encode(json, "token", request.token);
}

void from_json(const Json &json, QuorvaneRegisterPushNotificationDeviceRequest &request)
{
    requireObject(json);
    request.platform = decode<QuorvaneAccountAPIPlatform>(json, "platform");
    request.environment = decode<QuorvanePushNotificationEnvironment>(json, "environment");
    request.token = decode<QString>(json, "token");
}

} // namespace quorvane
