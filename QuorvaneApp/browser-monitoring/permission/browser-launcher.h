#pragma once

#include "browser-monitoring/browsers/supported-browser.h"

#include <QtGlobal>

#include <optional>

namespace quorvane {

/// Starts a browser so that the app can ask it for automation access.
class BrowserLauncher {
public:
    virtual ~BrowserLauncher() = default;

    /// Starts the browser in the background, detached from the app, without bringing it forward. The started
    /// process's id, or none when the browser could not be started.
    [[nodiscard]] virtual std::optional<qint32> launch(SupportedBrowser browser) = 0;
};

} // namespace quorvane
