#pragma once

#include "focus-runtime/snapshot/focus-runtime-snapshot.h"

namespace quorvane {

/// The snapshot with no account's data left in it: the device's settings only, no owner, no allowed session and no
/// pending requests.
[[nodiscard]] FocusRuntimeSnapshot clearedOfAccountData(const FocusRuntimeSnapshot &snapshot);

} // namespace quorvane
