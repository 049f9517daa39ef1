#include "settings/settings-browser-row.h"

namespace quorvane {

QList<SettingsBrowserRow> SettingsBrowserRow::make(const QList<BrowserInstrumentSurface> &surfaces,
    const QSet<QString> &includedBrowserIds, const std::function<bool(SupportedBrowser)> &isRequestingPermission)
{
    QList<SettingsBrowserRow> rows;
    rows.reserve(surfaces.size());
    for (qsizetype index = 0; index < surfaces.size(); ++index) {
        const BrowserInstrumentSurface &surface = surfaces.at(index);
        const BrowserRowToggleState state = surface.rowToggleState(includedBrowserIds.contains(surface.id()),
            isRequestingPermission && isRequestingPermission(surface.browser));
        rows.append({.browserId = surface.id(),
            .title = shortName(surface.browser),
            .isOn = state.isOn,
            .isEnabled = state.isEnabled,
            .needsAccess = state.needsAccess,
            .showsDivider = index + 1 < surfaces.size()});
    }
    return rows;
}

} // namespace quorvane
