/*
 * Defines the logging category for recap messages, under the name quorvane.recap.
 */
#include "recap-logging.h"

namespace quorvane {

Q_LOGGING_CATEGORY(lcRecap, "quorvane.recap")

} // namespace quorvane
