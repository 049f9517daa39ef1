/*
 * Declares the lcKeychain() accessor, so that keychain sources share one logging category.
 */
#pragma once

#include <QLoggingCategory>

namespace quorvane {

Q_DECLARE_LOGGING_CATEGORY(lcKeychain)

} // namespace quorvane
