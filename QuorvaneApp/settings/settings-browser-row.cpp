/*
 * Builds the browser switch rows from the current surfaces. Surfaces that cannot run here are
 * dropped first, then each row is derived from its surface's toggle state, the included ids and
 * the optional callbacks. The rows are plain snapshots, so a change in any input needs a new call.
 */
#include "settings/settings-browser-row.h"

#include "browser-monitoring/browsers/browser-executable-names.h"
#include "browser-monitoring/browsers/browser-setup-issue.h"

using namespace Qt::StringLiterals;

namespace quorvane {

QList<SettingsBrowserRow> SettingsBrowserRow::make(const QList<BrowserInstrumentSurface> &surfaces,
    const QSet<QString> &includedBrowserIds, const std::function<bool(SupportedBrowser)> &isRequestingPermission,
    const std::function<QString(SupportedBrowser)> &browserName,
    const std::function<bool(SupportedBrowser)> &isRestartable)
{
    // Filtered before the rows are built so the divider test sees the real last row: if the third
    // of three surfaces is dropped, index 1 gives 1 + 1 < 2, false, and has no line under it.
    QList<BrowserInstrumentSurface> offered;
    std::copy_if(surfaces.cbegin(), surfaces.cend(), std::back_inserter(offered),
        [](const BrowserInstrumentSurface &surface) { return canRunHere(surface.browser); });
    QList<SettingsBrowserRow> rows;
    rows.reserve(offered.size());
    for (qsizetype index = 0; index < offered.size(); ++index) {
        const BrowserInstrumentSurface &surface = offered.at(index);
        // An empty callback counts as no request pending; calling it untested would throw
        // std::bad_function_call.
        const BrowserRowToggleState state = surface.rowToggleState(includedBrowserIds.contains(surface.id()),
            isRequestingPermission && isRequestingPermission(surface.browser));
        const QString title = browserName ? browserName(surface.browser) : shortName(surface.browser);
        const bool isIncluded = includedBrowserIds.contains(surface.id());
        // Open without access: turning the switch on can only mean restarting it with access.
        const bool restarts = state.needsAccess && surface.isRunning && isRestartable && isRestartable(surface.browser)
            && (surface.status == BrowserAutomationStatus::NeedsConsent
                || surface.status == BrowserAutomationStatus::Denied);
        // The open-without-access text takes precedence over a failure message. A failure is
        // reported only for an included, installed browser, so one the user left off shows no
        // error.
        QString detail;
        if (isRunningWithoutAccess(surface, includedBrowserIds))
            detail = title + u" is open without browser access, so it isn\u2019t monitored. Turn it on to restart "_s
                + title + u" with access; it reopens with your profile and tabs."_s;
        else if (isIncluded && surface.isInstalled && surface.status == BrowserAutomationStatus::Failed)
            detail = surface.message;
        rows.append({.browserId = surface.id(),
            .title = title,
            .isOn = state.isOn,
            .isEnabled = state.isEnabled,
            .needsAccess = state.needsAccess,
            .showsDivider = index + 1 < offered.size(),
            .detail = detail,
            .restartsBrowser = restarts});
    }
    return rows;
}

} // namespace quorvane
