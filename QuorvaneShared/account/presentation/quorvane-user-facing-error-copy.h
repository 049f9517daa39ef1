#pragma once

#include "account/presentation/quorvane-error-operation.h"

#include <QString>

#include <exception>

namespace quorvane {

/// The one sentence shown when an account, social, challenge, partner-code or progress operation fails. The
/// sentence never comes from the server: an API error contributes only its code and reason.
namespace QuorvaneUserFacingErrorCopy {

/// "Apple" or "Google".
[[nodiscard]] QString providerDisplayName(QuorvaneAccountProvider provider);

/// The sentence for `error` failing `operation`. Ask `isCancellationError` first: a cancellation shows nothing.
[[nodiscard]] QString message(const std::exception &error, const QuorvaneErrorOperation &operation);
[[nodiscard]] QString message(const std::exception_ptr &error, const QuorvaneErrorOperation &operation);

/// A cancelled task, or the user closing a sign-in, which the app answers with silence.
[[nodiscard]] bool isCancellationError(const std::exception &error);
[[nodiscard]] bool isCancellationError(const std::exception_ptr &error);

} // namespace QuorvaneUserFacingErrorCopy

} // namespace quorvane
