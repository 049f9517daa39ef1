#pragma once

#include "foundation/quorvane-json-date-coding.h"

#include <QString>

namespace quorvane {

/// The answer to starting a browser sign-in: the state to expect back and the page to open.
struct QuorvaneDesktopAuthStartData {
    QString state {};
    /// The address of the page to open, as text.
    QString authorizationURL {};
    Date expiresAt {};

    friend bool operator==(const QuorvaneDesktopAuthStartData &, const QuorvaneDesktopAuthStartData &) = default;
};

void encodeJson(Json &json, const QuorvaneDesktopAuthStartData &data, DateEncoding coding);
void decodeJson(const Json &json, QuorvaneDesktopAuthStartData &data, DateEncoding coding);

} // namespace quorvane
