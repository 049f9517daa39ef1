/*
 * Defines the previews' logging category, with debug messages off by default.
 */
#include "previews/previews-logging.h"

namespace quorvane {

Q_LOGGING_CATEGORY(lcPreviews, "quorvane.previews", QtInfoMsg)

} // namespace quorvane
