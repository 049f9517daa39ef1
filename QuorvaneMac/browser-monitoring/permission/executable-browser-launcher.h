#pragma once

#include "browser-launcher.h"

namespace quorvane {

/// Starts the first of the browser's program names found on the search path, with no arguments.
class ExecutableBrowserLauncher final : public BrowserLauncher {
public:
    [[nodiscard]] std::optional<qint32> launch(SupportedBrowser browser) override;
};

} // namespace quorvane
