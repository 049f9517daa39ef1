#pragma once

#include "web-api/models/quorvane-account-id-token.h"

#include <optional>

namespace quorvane {

/// Body of the account deletion call; an Apple account sends a fresh authorization so the server can revoke it.
struct QuorvaneDeleteAccountRequest {
    std::optional<QuorvaneAccountIDToken> appleAuthorization {};

    friend bool operator==(const QuorvaneDeleteAccountRequest &, const QuorvaneDeleteAccountRequest &) = default;
};

void to_json(Json &json, const QuorvaneDeleteAccountRequest &request);
void from_json(const Json &json, QuorvaneDeleteAccountRequest &request);

} // namespace quorvane
