#pragma once

#include "defaults/user-defaults.h"

namespace quorvane {

/// The defaults that hold account data such as the pending control challenge. A scripted scenario would keep them
/// in a suite of its own; since every launch that gets this far runs without one, they are the given defaults.
[[nodiscard]] UserDefaults &resolveE2EAccountDefaults(UserDefaults &defaults);

} // namespace quorvane
