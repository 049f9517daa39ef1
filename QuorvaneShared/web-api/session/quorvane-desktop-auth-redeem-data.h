#pragma once

#include "web-api/models/quorvane-account-me-data.h"
#include "web-api/session/quorvane-account-session-snapshot.h"

namespace quorvane {

/// The answer to redeeming a browser sign-in: the account and the session that signs it in.
struct QuorvaneDesktopAuthRedeemData {
    QuorvaneAccountMeData account {};
    QuorvaneAccountSessionSnapshot session {};

    friend bool operator==(const QuorvaneDesktopAuthRedeemData &, const QuorvaneDesktopAuthRedeemData &) = default;
};

void encodeJson(Json &json, const QuorvaneDesktopAuthRedeemData &data, DateEncoding coding);
void decodeJson(const Json &json, QuorvaneDesktopAuthRedeemData &data, DateEncoding coding);

} // namespace quorvane
