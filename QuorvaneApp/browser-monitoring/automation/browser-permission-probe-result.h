#pragma once

#include "browser-monitoring/browsers/browser-automation-status.h"
#include "browser-monitoring/browsers/supported-browser.h"

#include <QString>

#include <optional>

namespace quorvane {

/// What probing or asking one browser found out about the app's permission to automate it.
struct BrowserPermissionProbeResult {
    BrowserAutomationStatus status = BrowserAutomationStatus::Unknown;
    /// One sentence for the user about the status.
    QString message {};
    /// Always the probed browser.
    std::optional<SupportedBrowser> targetBrowser {};
    bool isInstalled = false;
    /// An instance the app can automate is running.
    bool isRunning = false;
    /// That instance is the frontmost application.
    bool isFrontmost = false;

    friend bool operator==(const BrowserPermissionProbeResult &, const BrowserPermissionProbeResult &) = default;
};

} // namespace quorvane
