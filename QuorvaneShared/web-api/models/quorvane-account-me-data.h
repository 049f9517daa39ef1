#pragma once

#include "web-api/models/quorvane-account-provider.h"
#include "web-api/models/quorvane-account-user.h"

#include <QList>

#include <optional>

namespace quorvane {

/// The signed-in account as the me, sign-in and link calls report it. The session keeps a copy, so encoding and
/// decoding again gives an equal value.
struct QuorvaneAccountMeData {
    QuorvaneAccountUser user {};
    std::optional<Date> createdAt {};
    /// The account was created by this sign-in. Missing reads as false.
    bool isNewUser = false;
    /// In the server's order. Missing reads as empty.
    QList<QuorvaneAccountProvider> linkedProviders {};
    std::optional<QuorvaneAccountProvider> sessionProvider {};

    /// The session's provider, else the only linked provider, else none.
    [[nodiscard]] std::optional<QuorvaneAccountProvider> primaryProvider() const;

    friend bool operator==(const QuorvaneAccountMeData &, const QuorvaneAccountMeData &) = default;
};

void encodeJson(Json &json, const QuorvaneAccountMeData &data, DateEncoding coding);
void decodeJson(const Json &json, QuorvaneAccountMeData &data, DateEncoding coding);

} // namespace quorvane
