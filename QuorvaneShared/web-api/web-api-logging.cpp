#include "web-api-logging.h"

namespace quorvane {

// Per-request lines are debug output, off unless asked for.
Q_LOGGING_CATEGORY(lcWebApi, "quorvane.web-api", QtInfoMsg)

} // namespace quorvane
