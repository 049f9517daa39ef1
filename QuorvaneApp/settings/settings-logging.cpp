/*
 * Defines the settings logging category, with debug messages off by default.
 */
#include "settings/settings-logging.h"

namespace quorvane {

Q_LOGGING_CATEGORY(lcSettings, "quorvane.settings", QtInfoMsg)

} // namespace quorvane
