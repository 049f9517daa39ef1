#pragma once

#include "foundation/json-forward.h"

#include <QString>

namespace quorvane {

/// Body of the call that redeems a finished browser sign-in; `state` is the start answer's.
struct QuorvaneDesktopAuthRedeemRequest {
    QString state {};

    friend bool operator==(const QuorvaneDesktopAuthRedeemRequest &, const QuorvaneDesktopAuthRedeemRequest &)
        = default;
};

void to_json(Json &json, const QuorvaneDesktopAuthRedeemRequest &request);
void from_json(const Json &json, QuorvaneDesktopAuthRedeemRequest &request);

} // namespace quorvane
