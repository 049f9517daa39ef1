#include "settings/settings-browser-row.h"

#include "browser-monitoring/automation/browser-executable-names.h"

namespace quorvane {

QList<SettingsBrowserRow> SettingsBrowserRow::make(const QList<BrowserInstrumentSurface> &surfaces,
    const QSet<QString> &includedBrowserIds, const std::function<bool(SupportedBrowser)> &isRequestingPermission,
    const std::function<QString(SupportedBrowser)> &browserName)
{
    QList<BrowserInstrumentSurface> offered;
    std::copy_if(surfaces.cbegin(), surfaces.cend(), std::back_inserter(offered),
        [](const BrowserInstrumentSurface &surface) { return canRunHere(surface.browser); });
    QList<SettingsBrowserRow> rows;
    rows.reserve(offered.size());
    for (qsizetype index = 0; index < offered.size(); ++index) {
        const BrowserInstrumentSurface &surface = offered.at(index);
        const BrowserRowToggleState state = surface.rowToggleState(includedBrowserIds.contains(surface.id()),
            isRequestingPermission && isRequestingPermission(surface.browser));
        rows.append({.browserId = surface.id(),
            .title = browserName ? browserName(surface.browser) : shortName(surface.browser),
            .isOn = state.isOn,
            .isEnabled = state.isEnabled,
            .needsAccess = state.needsAccess,
            .showsDivider = index + 1 < offered.size()});
    }
    return rows;
}

} // namespace quorvane
