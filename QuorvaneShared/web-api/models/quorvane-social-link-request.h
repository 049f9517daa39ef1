#pragma once

#include "web-api/models/quorvane-account-id-token.h"
#include "web-api/models/quorvane-account-provider.h"

namespace quorvane {

/// Body of the call that links a further provider to the signed-in account.
struct QuorvaneSocialLinkRequest {
    QuorvaneAccountProvider provider = QuorvaneAccountProvider::Apple;
    QuorvaneAccountIDToken idToken {};

    friend bool operator==(const QuorvaneSocialLinkRequest &, const QuorvaneSocialLinkRequest &) = default;
};

void to_json(Json &json, const QuorvaneSocialLinkRequest &request);
void from_json(const Json &json, QuorvaneSocialLinkRequest &request);

} // namespace quorvane
