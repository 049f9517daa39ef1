#pragma once

#include "browser-monitoring/interruption/quorvane-interruption-failure-reason.h"

#include <QString>

#include <optional>

namespace quorvane {

/// The refusal reason the blocked page gets for the web API's reason of a refused partner code; an unknown reason,
/// or none, counts as a code that could not be verified.
[[nodiscard]] QuorvaneInterruptionFailureReason partnerCodeFailureReason(const std::optional<QString> &apiReason);

} // namespace quorvane
