/*
 * Refuses each token request, though a cancelled token gets to throw first.
 */
#include "quorvane-account-provider-token-service.h"

#include "account/presentation/quorvane-user-facing-error-copy.h"
#include "web-api/client/quorvane-api-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QCoro::Task<QuorvaneAccountIDToken> QuorvaneUnconfiguredAccountProviderTokenService::identityToken(
    QuorvaneAccountProvider provider, CancellationToken token)
{
    token.throwIfCancelled();
    throw QuorvaneAPIError(u"provider_binding_missing"_s,
        QuorvaneUserFacingErrorCopy::providerDisplayName(provider) + u" sign-in needs its native provider binding"_s);
    // Never reached, but it makes the function a coroutine, so the error arrives when the task is
    // awaited.
    co_return QuorvaneAccountIDToken {};
}

} // namespace quorvane
