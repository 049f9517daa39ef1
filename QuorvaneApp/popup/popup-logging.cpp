/*
 * Defines the popup's log category, with debug messages off by default.
 */
#include "popup/popup-logging.h"

namespace quorvane {

Q_LOGGING_CATEGORY(lcPopup, "quorvane.popup", QtInfoMsg)

} // namespace quorvane
