/*
 * Turns a setup page into its telemetry name, and a plain integer back into a page.
 */
#include "onboarding/mac-onboarding-setup-page.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QString macOnboardingStepName(MacOnboardingSetupPage page)
{
    switch (page) {
    case MacOnboardingSetupPage::Welcome:
        return u"welcome"_s;
    case MacOnboardingSetupPage::BrowserAccess:
        return u"browser_access"_s;
    case MacOnboardingSetupPage::Finish:
        return u"finish"_s;
    }
    // Reached only by a value cast from outside the enum.
    return {};
}

std::optional<MacOnboardingSetupPage> macOnboardingSetupPage(int rawValue)
{
    // Comparing with the known pages keeps a bad number from becoming a page: 1 gives
    // BrowserAccess, 3 gives nothing.
    for (const MacOnboardingSetupPage page : allMacOnboardingSetupPages) {
        if (static_cast<int>(page) == rawValue)
            return page;
    }
    return std::nullopt;
}

} // namespace quorvane
