#include "onboarding/mac-onboarding-browser-row.h"

#include "browser-monitoring/browsers/browser-executable-names.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QList<MacOnboardingBrowserRow> MacOnboardingBrowserRow::make(const QList<BrowserInstrumentSurface> &surfaces,
    const QSet<QString> &includedBrowserIds, const std::function<bool(SupportedBrowser)> &isPermissionRequestActive,
    const std::function<QString(SupportedBrowser)> &browserName)
{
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
        row.detail = row.toggle.isOn ? u"On"_s : isChecking ? u"Checking"_s : u"Off"_s;
        row.showsDivider = index + 1 != offered.size();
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
