/*
 * Defines the category that the header declares, once for the program.
 */
#include "keychain-logging.h"

namespace quorvane {

Q_LOGGING_CATEGORY(lcKeychain, "quorvane.keychain")

} // namespace quorvane
