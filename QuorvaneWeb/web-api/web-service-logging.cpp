#include "web-service-logging.h"

namespace quorvane {

// Per-request lines are debug output, off unless asked for.
Q_LOGGING_CATEGORY(lcWebService, "quorvane.web-service", QtInfoMsg)

} // namespace quorvane
