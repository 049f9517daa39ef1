/*
 * Defines the app shell's logging category, which by default drops debug messages.
 */
#include "app-shell/app-shell-logging.h"

namespace quorvane {

Q_LOGGING_CATEGORY(lcAppShell, "quorvane.app-shell", QtInfoMsg)

} // namespace quorvane
