#pragma once

#include "browser-monitoring/automation/desktop-browser-automation.h"

namespace quorvane {

/// Runs the application on its command line, from the first look at its arguments to the end of its event loop, and
/// answers the process's exit status. `scope` narrows the processes its browser handling sees; the installed program
/// passes none, so that every browser its user runs is enforced.
[[nodiscard]] int runApplication(int argc, char *argv[], const RunningApplicationsScope &scope = {});

} // namespace quorvane
