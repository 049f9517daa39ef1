/*
 * Reduces the states of the included browsers to one setup issue or none, and turns an issue into
 * its text. Surfaces are filtered by bundle identifier, then by installation, and the statuses of
 * those left are tested in a fixed order in which the first match decides. Nothing is kept between
 * calls, so the result depends on the arguments alone.
 */
#include "browser-setup-issue.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

std::optional<BrowserSetupIssue> browserSetupIssue(
    const QList<BrowserInstrumentSurface> &surfaces, const QSet<QString> &includedBrowserIds)
{
    QList<BrowserInstrumentSurface> installed;
    bool isAnyIncluded = false;
    for (const BrowserInstrumentSurface &surface : surfaces) {
        if (!includedBrowserIds.contains(bundleIdentifier(surface.browser)))
            continue;
        // Set before the installation check, so an included browser that is missing gives
        // InstallBrowser, not ChooseBrowser. An included identifier that no surface carries does
        // not count.
        isAnyIncluded = true;
        if (surface.isInstalled)
            installed.append(surface);
    }
    if (!isAnyIncluded)
        return BrowserSetupIssue::ChooseBrowser;
    if (installed.isEmpty())
        return BrowserSetupIssue::InstallBrowser;

    const auto hasStatus = [&installed](std::initializer_list<BrowserAutomationStatus> statuses) {
        return std::ranges::any_of(installed, [statuses](const BrowserInstrumentSurface &surface) {
            return std::ranges::find(statuses, surface.status) != statuses.end();
        });
    };
    // Must stay the first test: with one browser Authorized and another Denied, the result is no
    // issue.
    if (hasStatus({BrowserAutomationStatus::Authorized}))
        return std::nullopt;
    if (hasStatus({BrowserAutomationStatus::NeedsConsent, BrowserAutomationStatus::Denied}))
        return BrowserSetupIssue::PermissionNeeded;
    if (hasStatus({BrowserAutomationStatus::Unknown, BrowserAutomationStatus::Failed}))
        return BrowserSetupIssue::SetupNeeded;
    // The early return above keeps this list from being empty, for which all_of would be true.
    if (std::ranges::all_of(installed, [](const BrowserInstrumentSurface &surface) {
            return surface.status == BrowserAutomationStatus::BrowserNotRunning;
        }))
        return BrowserSetupIssue::OpenBrowser;
    return std::nullopt;
}

bool isRunningWithoutAccess(const BrowserInstrumentSurface &surface, const QSet<QString> &includedBrowserIds)
{
    return surface.isInstalled && surface.isRunning && includedBrowserIds.contains(bundleIdentifier(surface.browser))
        && (surface.status == BrowserAutomationStatus::NeedsConsent
            || surface.status == BrowserAutomationStatus::Denied);
}

QString statusText(BrowserSetupIssue issue)
{
    switch (issue) {
    case BrowserSetupIssue::ChooseBrowser:
        return u"Choose a browser for blocking"_s;
    case BrowserSetupIssue::InstallBrowser:
        return u"Install a supported browser"_s;
    case BrowserSetupIssue::SetupNeeded:
        return u"Browser setup needed"_s;
    case BrowserSetupIssue::PermissionNeeded:
        return u"Browser permission needed"_s;
    case BrowserSetupIssue::OpenBrowser:
        return u"Open a browser to monitor"_s;
    }
    // A new issue needs its own case, since reaching this point is undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace quorvane
