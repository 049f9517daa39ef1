/*
 * Defines the challenge log category, with debug messages off by default.
 */
#include "challenges/challenges-logging.h"

namespace quorvane {

Q_LOGGING_CATEGORY(lcChallenges, "quorvane.challenges", QtInfoMsg)

} // namespace quorvane
