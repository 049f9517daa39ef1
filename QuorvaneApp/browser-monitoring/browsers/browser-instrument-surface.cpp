#include "browser-instrument-surface.h"

namespace quorvane {

BrowserRowToggleState BrowserInstrumentSurface::rowToggleState(bool isIncluded, bool isRequestingPermission) const
{
    // While the system prompt is up the row must not be toggled again, whatever the last known state.
    if (isRequestingPermission)
        return {};
    const bool isAuthorized = status == BrowserAutomationStatus::Authorized;
    return BrowserRowToggleState {
        .isOn = isAuthorized && isIncluded, .isEnabled = isInstalled, .needsAccess = isInstalled && !isAuthorized};
}

} // namespace quorvane
