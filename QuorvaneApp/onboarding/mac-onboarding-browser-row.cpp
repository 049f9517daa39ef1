#include "onboarding/mac-onboarding-browser-row.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QList<MacOnboardingBrowserRow> MacOnboardingBrowserRow::make(const QList<BrowserInstrumentSurface> &surfaces,
    const QSet<QString> &includedBrowserIds, const std::function<bool(SupportedBrowser)> &isPermissionRequestActive)
{
    QList<MacOnboardingBrowserRow> rows;
    rows.reserve(surfaces.size());
    for (qsizetype index = 0; index < surfaces.size(); ++index) {
        const BrowserInstrumentSurface &surface = surfaces.at(index);
        const bool isChecking = isPermissionRequestActive && isPermissionRequestActive(surface.browser);
        MacOnboardingBrowserRow row;
        row.browser = surface.browser;
        row.title = shortName(surface.browser);
        row.toggle = surface.rowToggleState(includedBrowserIds.contains(surface.id()), isChecking);
        row.isChecking = isChecking;
        row.detail = row.toggle.isOn ? u"On"_s : isChecking ? u"Checking"_s : u"Off"_s;
        row.showsDivider = index + 1 != surfaces.size();
        row.accessibleName = row.title + u" browser access"_s;
        rows.append(row);
    }
    return rows;
}

std::optional<MacOnboardingBrowserToggleAction> MacOnboardingBrowserRow::actionFor(bool turnOn) const
{
    if (!toggle.isEnabled)
        return std::nullopt;
    if (!turnOn)
        return MacOnboardingBrowserToggleAction::Exclude;
    return toggle.needsAccess ? MacOnboardingBrowserToggleAction::RequestPermission
                              : MacOnboardingBrowserToggleAction::Include;
}

} // namespace quorvane
