#pragma once

#include <QString>

#include <exception>
#include <string>

namespace quorvane {

/// Base of every typed error. Subclasses carry a `Case` enum and the payload their callers need.
class Error : public std::exception {
public:
    /// Stable snake_case identifier, used in logs, tests and anything sent to a peer.
    [[nodiscard]] virtual QString code() const = 0;
    /// A sentence that can be shown to the user.
    [[nodiscard]] virtual QString message() const = 0;
    [[nodiscard]] const char *what() const noexcept override;

private:
    mutable std::string m_what;
};

/// The `code()` of a typed error; "unknown" for any other exception.
[[nodiscard]] QString errorCode(const std::exception &error);
/// The `message()` of a typed error; the exception's own text for any other.
[[nodiscard]] QString errorMessage(const std::exception &error);

} // namespace quorvane
