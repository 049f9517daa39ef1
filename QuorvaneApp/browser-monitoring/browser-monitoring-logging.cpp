/*
 * Defines the browser monitoring log category, with debug messages off by default.
 */
#include "browser-monitoring-logging.h"

namespace quorvane {

Q_LOGGING_CATEGORY(lcBrowserMonitoring, "quorvane.browser-monitoring", QtInfoMsg)

} // namespace quorvane
