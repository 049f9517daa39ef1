/*
 * Describes which provider a browser sign-in uses and what it is for. Both fields begin as real
 * enumerators, not as an unset state, so a forgotten assignment looks like a deliberate choice.
 */
#pragma once

#include "web-api/models/quorvane-account-provider.h"
#include "web-api/models/quorvane-desktop-auth-operation.h"

namespace quorvane {

/// Body of the call that starts a browser sign-in.
struct QuorvaneDesktopAuthStartRequest {
    QuorvaneAccountProvider provider = QuorvaneAccountProvider::Apple;
    QuorvaneDesktopAuthOperation operation = QuorvaneDesktopAuthOperation::SignIn;

    friend bool operator==(const QuorvaneDesktopAuthStartRequest &, const QuorvaneDesktopAuthStartRequest &) = default;
};

void to_json(Json &json, const QuorvaneDesktopAuthStartRequest &request);
void from_json(const Json &json, QuorvaneDesktopAuthStartRequest &request);

} // namespace quorvane
