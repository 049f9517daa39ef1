#pragma once

#include "web-api/client/quorvane-api-error.h"
#include "web-api/session/quorvane-account-session-snapshot.h"

#include <QByteArray>

#include <optional>

namespace quorvane {

/// The result of one web API exchange, bound to the session that carried it.
struct QuorvaneOwnedAccountResponse {
    /// The raw body, of success and error answers alike.
    QByteArray data {};
    /// The session after the answer's cookies were merged; already saved when it differs from the stored one.
    QuorvaneAccountSessionSnapshot session {};
    /// Absent for a 2xx answer.
    std::optional<QuorvaneAPIError> error {};

    friend bool operator==(const QuorvaneOwnedAccountResponse &, const QuorvaneOwnedAccountResponse &) = default;
};

} // namespace quorvane
