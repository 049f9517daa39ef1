#pragma once

#include "foundation/quorvane-json-date-coding.h"
#include "web-api/models/quorvane-account-me-data.h"

#include <QString>

#include <optional>

namespace quorvane {

/// The stored sign-in with the product's web API: the session cookies, this installation's id and the account.
struct QuorvaneAccountSessionSnapshot {
    /// The whole value of the Cookie request header ("a=1; b=2"); absent when there is no cookie.
    std::optional<QString> cookieHeader {};
    std::optional<QString> installationID {};
    std::optional<QString> accountID {};
    std::optional<QuorvaneAccountMeData> cachedAccount {};

    /// No cookie and no installation id; the account fields are not considered.
    [[nodiscard]] bool isEmpty() const;

    /// Texts compare exactly up to canonical Unicode equivalence.
    friend bool operator==(const QuorvaneAccountSessionSnapshot &a, const QuorvaneAccountSessionSnapshot &b);
};

void encodeJson(Json &json, const QuorvaneAccountSessionSnapshot &snapshot, DateEncoding coding);
void decodeJson(const Json &json, QuorvaneAccountSessionSnapshot &snapshot, DateEncoding coding);

} // namespace quorvane
