/*
 * Defines the logging category that the backup file store writes its messages under.
 */
#include "ledger-logging.h"

namespace quorvane {

Q_LOGGING_CATEGORY(lcLedger, "quorvane.ledger")

} // namespace quorvane
