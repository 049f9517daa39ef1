/*
 * Defines the onboarding log category, which by default drops debug messages.
 */
#include "onboarding/onboarding-logging.h"

namespace quorvane {

Q_LOGGING_CATEGORY(lcOnboarding, "quorvane.onboarding", QtInfoMsg)

} // namespace quorvane
