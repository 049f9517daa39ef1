/*
 * Defines the lcHome logging category with info as its default threshold, so debug messages stay
 * off until logging rules enable them.
 */
#include "home-logging.h"

namespace quorvane {

Q_LOGGING_CATEGORY(lcHome, "quorvane.home", QtInfoMsg)

} // namespace quorvane
