#pragma once

#include "foundation/process-environment.h"

namespace quorvane {

// True when the process is a test host rather than the app a person launched ("QUORVANE_UNIT_TEST_HOST" is "1"):
// such a launch keeps its hands off the keychain and the status bar.
[[nodiscard]] bool isUnitTestHost(const ProcessEnvironment &environment);

// The process environment as a plain map.
[[nodiscard]] ProcessEnvironment currentProcessEnvironment();

} // namespace quorvane
