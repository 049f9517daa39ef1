/*
 * Defines the social logging category, with debug messages off by default.
 */
#include "social-logging.h"

namespace quorvane {

Q_LOGGING_CATEGORY(lcSocial, "quorvane.social", QtInfoMsg)

} // namespace quorvane
