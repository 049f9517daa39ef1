#pragma once

#include <QUrl>

namespace quorvane {

/// Opens a web page in the user's browser.
class WebBrowserLauncher {
public:
    virtual ~WebBrowserLauncher();

    /// False when no browser could be asked to open it.
    [[nodiscard]] virtual bool open(const QUrl &url) = 0;
};

/// The desktop's default browser, through the desktop's URL handler. Needs the GUI application.
class DesktopServicesWebBrowserLauncher final : public WebBrowserLauncher {
public:
    [[nodiscard]] bool open(const QUrl &url) override;
};

} // namespace quorvane
