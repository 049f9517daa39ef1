#pragma once

#include "web-api/models/quorvane-account-api-platform.h"
#include "web-api/models/quorvane-push-notification-environment.h"

#include <QString>

namespace quorvane {

/// A device that may receive push notifications: the body of registering and of unregistering it, and the device
/// named in a sign-out.
struct QuorvaneRegisterPushNotificationDeviceRequest {
    QuorvaneAccountAPIPlatform platform = QuorvaneAccountAPIPlatform::Desktop;
    QuorvanePushNotificationEnvironment environment = QuorvanePushNotificationEnvironment::Production;
    /// The device token the system gave for push delivery, as text.
    QString token {};

    friend bool operator==(
        const QuorvaneRegisterPushNotificationDeviceRequest &, const QuorvaneRegisterPushNotificationDeviceRequest &)
        = default;
};

void to_json(Json &json, const QuorvaneRegisterPushNotificationDeviceRequest &request);
void from_json(const Json &json, QuorvaneRegisterPushNotificationDeviceRequest &request);

} // namespace quorvane
