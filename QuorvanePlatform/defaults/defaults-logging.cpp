/*
 * Defines the logging category `lcDefaults`, which filter rules address as `quorvane.defaults`.
 */
#include "defaults-logging.h"

namespace quorvane {

Q_LOGGING_CATEGORY(lcDefaults, "quorvane.defaults")

} // namespace quorvane
