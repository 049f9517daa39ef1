#pragma once

#include "control-model/quorvane-override-method.h"

#include <QString>

namespace quorvane {

/// The line shown under an override option in the composer.
[[nodiscard]] QString composerNotice(QuorvaneOverrideMethod method);

} // namespace quorvane
