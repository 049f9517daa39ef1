/*
 * Declares the logging category that account sources pass to the logging helpers.
 */
#pragma once

#include <QLoggingCategory>

namespace quorvane {

Q_DECLARE_LOGGING_CATEGORY(lcAccount)

} // namespace quorvane
