#include "telemetry-logging.h"

namespace quorvane {

// Per-batch debug lines stay off unless asked for.
Q_LOGGING_CATEGORY(lcTelemetry, "quorvane.telemetry", QtInfoMsg)

} // namespace quorvane
