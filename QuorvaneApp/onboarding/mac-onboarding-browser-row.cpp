/*
 * Turns the runtime's browser surfaces into the rows of the access page, and a flipped switch into
 * the action it calls for. `make` settles each row's state once, including whether access needs a
 * restart, and `actionFor` later decides from that stored state alone without asking the runtime.
 */
#include "onboarding/mac-onboarding-browser-row.h"

#include "browser-monitoring/browsers/browser-executable-names.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QList<MacOnboardingBrowserRow> MacOnboardingBrowserRow::make(const QList<BrowserInstrumentSurface> &surfaces,
    const QSet<QString> &includedBrowserIds, const std::function<bool(SupportedBrowser)> &isPermissionRequestActive,
    const std::function<QString(SupportedBrowser)> &browserName,
    const std::function<bool(SupportedBrowser)> &isRestartable)
{
    // Filtered before the rows are built, so that the divider test counts only offered browsers:
    // with three of them, index 2 is the last and gets no divider.
    QList<BrowserInstrumentSurface> offered;
    std::copy_if(surfaces.cbegin(), surfaces.cend(), std::back_inserter(offered),
        [](const BrowserInstrumentSurface &surface) { return canRunHere(surface.browser); });
    QList<MacOnboardingBrowserRow> rows;
    rows.reserve(offered.size());
    for (qsizetype index = 0; index < offered.size(); ++index) {
        const BrowserInstrumentSurface &surface = offered.at(index);
        const bool isChecking = isPermissionRequestActive && isPermissionRequestActive(surface.browser);
        MacOnboardingBrowserRow row;
        row.browser = surface.browser;
        row.title = browserName ? browserName(surface.browser) : shortName(surface.browser);
        row.toggle = surface.rowToggleState(includedBrowserIds.contains(surface.id()), isChecking);
        row.isChecking = isChecking;
        // Open without access: asking the running process can only be refused, a restart with access is the way.
        row.restartsBrowser = row.toggle.needsAccess && surface.isRunning && isRestartable
            && isRestartable(surface.browser)
            && (surface.status == BrowserAutomationStatus::NeedsConsent
                || surface.status == BrowserAutomationStatus::Denied);
        // On wins over a running check, so "Checking" appears only while the switch is off.
        row.detail = row.toggle.isOn ? u"On"_s : isChecking ? u"Checking"_s : u"Off"_s;
        row.showsDivider = index + 1 != offered.size();
        row.accessibleName = row.title + u" browser access"_s;
        rows.append(row);
    }
    return rows;
}

std::optional<MacOnboardingBrowserToggleAction> MacOnboardingBrowserRow::actionFor(bool turnOn) const
{
    // The order matters: a disabled switch does nothing either way, and turning off never asks for
    // access. Turning on a running, restartable browser whose status is `Denied` and which needs
    // access gives `RestartBrowser`; the same browser when closed gives `RequestPermission`.
    if (!toggle.isEnabled)
        return std::nullopt;
    if (!turnOn)
        return MacOnboardingBrowserToggleAction::Exclude;
    if (!toggle.needsAccess)
        return MacOnboardingBrowserToggleAction::Include;
    return restartsBrowser ? MacOnboardingBrowserToggleAction::RestartBrowser
                           : MacOnboardingBrowserToggleAction::RequestPermission;
}

} // namespace quorvane
