/*
 * Defines the composer's logging category; its debug messages are off by default.
 */
#include "composer-logging.h"

namespace quorvane {

Q_LOGGING_CATEGORY(lcComposer, "quorvane.composer", QtInfoMsg)

} // namespace quorvane
