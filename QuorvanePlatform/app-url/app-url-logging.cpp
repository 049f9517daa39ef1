/*
 * Defines the logging category "quorvane.app-url", the name its messages are filtered by.
 */
#include "app-url-logging.h"

namespace quorvane {

Q_LOGGING_CATEGORY(lcAppUrl, "quorvane.app-url")

} // namespace quorvane
