#pragma once

#include "browser-monitoring/browsers/browser-instrument-surface.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace quorvane {

/// What flipping a browser's switch asks of the runtime.
enum class MacOnboardingBrowserToggleAction {
    /// Ask the browser for automation access; it is included once access is granted.
    RequestPermission,
    /// Restart the browser, open without access, with access, its profile and tabs back.
    RestartBrowser,
    Include,
    Exclude,
};

/// One browser row of the onboarding window's browser access page.
struct MacOnboardingBrowserRow {
    SupportedBrowser browser = SupportedBrowser::GoogleChrome;
    /// The browser's name as the user knows it.
    QString title;
    /// "On", "Checking" while its permission check runs, else "Off".
    QString detail;
    BrowserRowToggleState toggle;
    bool isChecking = false;
    /// Open without access: turning the switch on restarts it with access.
    bool restartsBrowser = false;
    bool showsDivider = false;
    /// The switch's name for assistive technologies: "Chrome browser access".
    QString accessibleName;

    /// One row per surface of a browser that can run here, in the surfaces' order; every row but the last shows
    /// its divider. `browserName` names the browsers, by their short names without it; `isRestartable` tells a
    /// browser whose open instance a restart can bring back as it was (none without it).
    [[nodiscard]] static QList<MacOnboardingBrowserRow> make(const QList<BrowserInstrumentSurface> &surfaces,
        const QSet<QString> &includedBrowserIds, const std::function<bool(SupportedBrowser)> &isPermissionRequestActive,
        const std::function<QString(SupportedBrowser)> &browserName = {},
        const std::function<bool(SupportedBrowser)> &isRestartable = {});
    /// What flipping the switch to `turnOn` does; none while the switch is disabled.
    [[nodiscard]] std::optional<MacOnboardingBrowserToggleAction> actionFor(bool turnOn) const;

    friend bool operator==(const MacOnboardingBrowserRow &, const MacOnboardingBrowserRow &) = default;
};

} // namespace quorvane
