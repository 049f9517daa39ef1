/*
 * Declares the category so that sources including this share one definition.
 */
#pragma once

#include <QLoggingCategory>

namespace quorvane {

Q_DECLARE_LOGGING_CATEGORY(lcFocusRuntime)

} // namespace quorvane
