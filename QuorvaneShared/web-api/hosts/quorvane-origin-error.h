#pragma once

#include "foundation/error.h"

#include <QString>

#include <optional>

namespace quorvane {

/// Why a text is not an origin. Exactly one case describes each rejected text.
class QuorvaneOriginError final : public Error {
public:
    enum class Case {
        /// Payload: the input exactly as passed in.
        Invalid,
        /// Payload: the scheme as written, or none when there is no scheme.
        UnsupportedScheme,
        /// Payload: the path.
        PathNotAllowed,
        Empty,
        MissingHost,
        CredentialsNotAllowed,
        QueryNotAllowed,
        FragmentNotAllowed,
        /// Plain http to a host that is not a loopback address, which would carry a session cookie unencrypted.
        /// Payload: the lower-cased host.
        InsecureScheme,
    };

    explicit QuorvaneOriginError(Case errorCase, std::optional<QString> payload = std::nullopt);

    [[nodiscard]] Case errorCase() const { return m_case; }
    [[nodiscard]] const std::optional<QString> &payload() const { return m_payload; }
    [[nodiscard]] QString code() const override;
    /// "origin must use http or https, not a missing scheme", "origin must not include a path: /app", …
    [[nodiscard]] QString message() const override;

    friend bool operator==(const QuorvaneOriginError &a, const QuorvaneOriginError &b)
    {
        return a.m_case == b.m_case && a.m_payload == b.m_payload;
    }

private:
    Case m_case;
    std::optional<QString> m_payload;
};

} // namespace quorvane
