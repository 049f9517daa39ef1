#pragma once

#include "foundation/json-forward.h"

#include <QString>

#include <optional>

namespace quorvane {

/// Profile details a provider handed over at sign-in.
struct QuorvaneAccountProviderProfile {
    std::optional<QString> name {};
    std::optional<QString> email {};
    std::optional<QString> image {};

    friend bool operator==(const QuorvaneAccountProviderProfile &, const QuorvaneAccountProviderProfile &) = default;
};

void to_json(Json &json, const QuorvaneAccountProviderProfile &profile);
void from_json(const Json &json, QuorvaneAccountProviderProfile &profile);

/// The proof of a provider sign-in sent to the server. Every member is opaque text from the provider.
struct QuorvaneAccountIDToken {
    QString token {};
    std::optional<QString> authorizationCode {};
    std::optional<QString> nonce {};
    std::optional<QString> accessToken {};
    std::optional<QString> refreshToken {};
    std::optional<QuorvaneAccountProviderProfile> profile {};

    friend bool operator==(const QuorvaneAccountIDToken &, const QuorvaneAccountIDToken &) = default;
};

void to_json(Json &json, const QuorvaneAccountIDToken &token);
void from_json(const Json &json, QuorvaneAccountIDToken &token);

} // namespace quorvane
