#pragma once

#include "web-api/hosts/quorvane-origin.h"

#include <QString>

namespace quorvane {

/// Names the keychain item of each API origin, so sessions against different servers never mix.
namespace QuorvaneAccountSessionNamespace {

/// "default" for the production API origin; else "origin:" followed by the origin's absolute text.
[[nodiscard]] QString keychainAccount(const QuorvaneOrigin &apiOrigin);

} // namespace QuorvaneAccountSessionNamespace

} // namespace quorvane
