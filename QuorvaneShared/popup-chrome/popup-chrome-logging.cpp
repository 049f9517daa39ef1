/*
 * Defines the popup chrome's logging category, with debug messages off by default.
 */
#include "popup-chrome-logging.h"

namespace quorvane {

Q_LOGGING_CATEGORY(lcPopupChrome, "quorvane.popup-chrome", QtInfoMsg)

} // namespace quorvane
