#include "views-base/account-provider-choice.h"

#include "onboarding/mac-onboarding-welcome-model.h"

namespace quorvane {

QList<AccountProviderChoice> AccountProviderChoice::make(
    const UserSessionStatus &status, std::optional<QuorvaneAccountProvider> lastUsedProvider, bool isDisabled)
{
    // The onboarding window offers the same providers by the same rule.
    const QList<MacOnboardingProviderButtonState> buttons = MacOnboardingProviderButtonState::make(status, lastUsedProvider);
    QList<AccountProviderChoice> choices;
    choices.reserve(buttons.size());
    for (qsizetype index = 0; index < buttons.size(); ++index) {
        const MacOnboardingProviderButtonState &button = buttons.at(index);
        choices.append({.title = button.title,
            .provider = button.provider,
            .symbol = button.symbol,
            .isPrimary = button.isPrimary,
            .isLoading = button.isLoading,
            .isDisabled = button.isDisabled || isDisabled,
            .showsLastUsedBadge = button.showsLastUsedBadge,
            .showsDivider = index + 1 < buttons.size()});
    }
    return choices;
}

} // namespace quorvane
