#pragma once

#include "browser-monitoring/browsers/browser-instrument-surface.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace quorvane {

/// Why blocking cannot work with the current browsers; no value means nothing stands in the way.
enum class BrowserSetupIssue { ChooseBrowser, InstallBrowser, SetupNeeded, PermissionNeeded, OpenBrowser };

/// The issue of the included browsers: none included, none of them installed, then by the installed ones' states
/// (one authorised is enough; consent or denial comes before unknown or failed; all not running asks to open one).
[[nodiscard]] std::optional<BrowserSetupIssue> browserSetupIssue(
    const QList<BrowserInstrumentSurface> &surfaces, const QSet<QString> &includedBrowserIds);

/// Whether the surface is of an included browser that is open without access: it runs, but cannot be monitored
/// until it restarts with access.
[[nodiscard]] bool isRunningWithoutAccess(
    const BrowserInstrumentSurface &surface, const QSet<QString> &includedBrowserIds);

/// The menu-bar status line for the issue, such as "Browser permission needed".
[[nodiscard]] QString statusText(BrowserSetupIssue issue);

} // namespace quorvane
