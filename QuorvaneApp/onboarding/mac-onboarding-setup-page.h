#pragma once

#include <QMetaType>
#include <QString>
#include <QtQmlIntegration>

#include <array>
#include <optional>

namespace quorvane {

/// The three pages of the onboarding window, in the order the user walks through them.
namespace MacOnboardingSetupPages {
Q_NAMESPACE
QML_NAMED_ELEMENT(MacOnboardingSetupPage)
enum class Page {
    Welcome = 0,
    BrowserAccess = 1,
    Finish = 2,
};
Q_ENUM_NS(Page)
} // namespace MacOnboardingSetupPages

using MacOnboardingSetupPage = MacOnboardingSetupPages::Page;

inline constexpr std::array allMacOnboardingSetupPages {
    MacOnboardingSetupPage::Welcome, MacOnboardingSetupPage::BrowserAccess, MacOnboardingSetupPage::Finish};

/// The page's name in onboarding telemetry ("welcome", "browser_access", "finish").
[[nodiscard]] QString macOnboardingStepName(MacOnboardingSetupPage page);
/// None outside 0…2.
[[nodiscard]] std::optional<MacOnboardingSetupPage> macOnboardingSetupPage(int rawValue);

} // namespace quorvane
