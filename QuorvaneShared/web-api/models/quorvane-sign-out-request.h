#pragma once

#include "web-api/models/quorvane-register-push-notification-device-request.h"

#include <optional>

namespace quorvane {

/// Body of the sign-out call; without a device it is the empty object.
struct QuorvaneSignOutRequest {
    std::optional<QuorvaneRegisterPushNotificationDeviceRequest> pushNotificationDevice {};

    friend bool operator==(const QuorvaneSignOutRequest &, const QuorvaneSignOutRequest &) = default;
};

void to_json(Json &json, const QuorvaneSignOutRequest &request);
void from_json(const Json &json, QuorvaneSignOutRequest &request);

} // namespace quorvane
