#pragma once

#include "foundation/cancellation-token.h"
#include "web-api/models/quorvane-account-id-token.h"
#include "web-api/models/quorvane-account-provider.h"

#include <qcoro/qcorotask.h>

namespace quorvane {

/// Produces a provider's identity token for sign-in, linking and account deletion. An implementation may show the
/// provider's own sign-in and wait for as long as the user takes; the user closing it throws `CancelledError`.
class QuorvaneAccountProviderTokenService {
public:
    virtual ~QuorvaneAccountProviderTokenService() = default;

    [[nodiscard]] virtual QCoro::Task<QuorvaneAccountIDToken> identityToken(
        QuorvaneAccountProvider provider, CancellationToken token)
        = 0;
};

/// The token service of an app without a native provider binding: every request fails with the API error
/// "provider_binding_missing", so nothing is ever sent for a provider the app cannot sign in with natively.
class QuorvaneUnconfiguredAccountProviderTokenService final : public QuorvaneAccountProviderTokenService {
public:
    [[nodiscard]] QCoro::Task<QuorvaneAccountIDToken> identityToken(
        QuorvaneAccountProvider provider, CancellationToken token) override;
};

} // namespace quorvane
