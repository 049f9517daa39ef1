#pragma once

#include "control-model/quorvane-platform-availability.h"
#include "web-api/models/quorvane-account-id-token.h"
#include "web-api/models/quorvane-account-provider.h"

#include <optional>

namespace quorvane {

/// Body of the social sign-in call. This app always names its platform, macos.
struct QuorvaneSocialSignInRequest {
    QuorvaneAccountProvider provider = QuorvaneAccountProvider::Apple;
    QuorvaneAccountIDToken idToken {};
    std::optional<QuorvanePlatform> platform {};

    friend bool operator==(const QuorvaneSocialSignInRequest &, const QuorvaneSocialSignInRequest &) = default;
};

void to_json(Json &json, const QuorvaneSocialSignInRequest &request);
void from_json(const Json &json, QuorvaneSocialSignInRequest &request);

} // namespace quorvane
