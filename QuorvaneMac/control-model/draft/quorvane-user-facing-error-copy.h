#pragma once

#include <QString>

#include <exception>

namespace quorvane {

/// The operations whose failures are shown to the user with a sentence of their own.
enum class QuorvaneErrorOperation { AcceptChallenge };

/// The one sentence shown for a failed operation. It never shows the server's own message.
namespace QuorvaneUserFacingErrorCopy {

/// Codes that concern the whole account win for every operation; then the operation decides from the web API
/// error's code and reason.
[[nodiscard]] QString message(const std::exception &error, QuorvaneErrorOperation operation);

} // namespace QuorvaneUserFacingErrorCopy

} // namespace quorvane
