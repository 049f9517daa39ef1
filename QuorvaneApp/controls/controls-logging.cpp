/*
 * Defines the controls' logging category; debug messages are off by default.
 */
#include "controls/controls-logging.h"

namespace quorvane {

Q_LOGGING_CATEGORY(lcControls, "quorvane.controls", QtInfoMsg)

} // namespace quorvane
