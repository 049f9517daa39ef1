/*
 * Turns the session status and the last-used provider into the list of sign-in choices that the
 * views draw, in the order the preference store gives.
 */
#include "views-base/account-provider-choice.h"

#include "account/presentation/quorvane-account-provider-preference-store.h"

#include "foundation/raw-value-enum.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QList<AccountProviderChoice> AccountProviderChoice::make(
    const UserSessionStatus &status, std::optional<QuorvaneAccountProvider> lastUsedProvider, bool isDisabled)
{
    // While a sign-in runs the session is not idle, so all choices are disabled, including the one
    // that shows as loading.
    const bool isIdle
        = status.kind() == UserSessionStatus::Kind::SignedIn || status.kind() == UserSessionStatus::Kind::SignedOut;
    const QList<QuorvaneAccountProvider> providers
        = QuorvaneAccountProviderPreferenceStore::orderedProviders(lastUsedProvider);
    QList<AccountProviderChoice> choices;
    choices.reserve(providers.size());
    for (const QuorvaneAccountProvider provider : providers) {
        const bool isApple = provider == QuorvaneAccountProvider::Apple;
        // The values are computed before the append, so `choices` holds the earlier entries alone.
        // With two providers, the first sees size 0 and is primary with a divider (1 < 2); the
        // second sees size 1 and gets neither (2 < 2 fails).
        choices.append({
            .title = isApple ? u"Continue with Apple"_s : u"Continue with Google"_s,
            .provider = QString(rawValue(provider)),
            .symbol = isApple ? u"apple.logo"_s : u"google.logo"_s,
            .isPrimary = choices.isEmpty(),
            .isLoading = status.kind() == UserSessionStatus::Kind::SigningIn && status.provider() == provider,
            .isDisabled = !isIdle || isDisabled,
            .showsLastUsedBadge = lastUsedProvider == provider,
            .showsDivider = choices.size() + 1 < providers.size(),
        });
    }
    return choices;
}

} // namespace quorvane
