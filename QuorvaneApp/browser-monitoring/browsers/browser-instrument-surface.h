#pragma once

#include "browser-monitoring/browsers/browser-automation-status.h"
#include "browser-monitoring/browsers/browser-row-toggle-state.h"
#include "browser-monitoring/browsers/supported-browser.h"
#include "browser-monitoring/tabs/browser-tab-row.h"

#include <QList>
#include <QString>

namespace quorvane {

/// What the app knows about one supported browser: its automation state and the tabs of the last scan. The focus
/// runtime publishes one per browser, in `SupportedBrowser` order.
struct BrowserInstrumentSurface {
    SupportedBrowser browser = SupportedBrowser::GoogleChrome;
    BrowserAutomationStatus status = BrowserAutomationStatus::Unknown;
    /// The line shown with the status.
    QString message {};
    bool isInstalled = false;
    /// An instance the app can automate is running.
    bool isRunning = false;
    /// That instance is the frontmost application.
    bool isFrontmost = false;
    /// The browser's bundle identifier is among the runtime's included browsers.
    bool isIncludedInBlocking = false;
    /// The tabs found by the last scan; empty when none were read.
    QList<BrowserTabRow> tabs {};

    /// The surface's identity in lists: the browser's bundle identifier.
    [[nodiscard]] QString id() const { return bundleIdentifier(browser); }

    /// The flags of the browser's switch row. `isIncluded` is the caller's inclusion of this browser;
    /// `isRequestingPermission` whether a permission request for it is running.
    [[nodiscard]] BrowserRowToggleState rowToggleState(bool isIncluded, bool isRequestingPermission) const;

    friend bool operator==(const BrowserInstrumentSurface &, const BrowserInstrumentSurface &) = default;
};

} // namespace quorvane
