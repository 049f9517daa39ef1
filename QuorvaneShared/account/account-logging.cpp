/*
 * Defines the Qt logging category for account code, named quorvane.account.
 */
#include "account-logging.h"

namespace quorvane {

Q_LOGGING_CATEGORY(lcAccount, "quorvane.account")

} // namespace quorvane
