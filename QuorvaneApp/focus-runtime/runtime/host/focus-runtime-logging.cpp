/*
 * Defines the category that the backup queue's warnings are logged under.
 */
#include "focus-runtime-logging.h"

namespace quorvane {

Q_LOGGING_CATEGORY(lcFocusRuntime, "quorvane.focus-runtime")

} // namespace quorvane
