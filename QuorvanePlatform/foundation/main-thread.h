#pragma once

namespace quorvane {

[[nodiscard]] bool isMainThread();

/// Entry check for objects confined to the main thread. Aborts debug builds when called from another thread.
void assertMainThread(const char *where = __builtin_FUNCTION());

} // namespace quorvane
