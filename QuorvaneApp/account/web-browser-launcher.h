#pragma once

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>

namespace quorvane {

/// Opens a web page in the user's browser.
class WebBrowserLauncher {
public:
    virtual ~WebBrowserLauncher();

    /// False when no browser could be asked to open it, or the desktop said it couldn't open it.
    [[nodiscard]] virtual QCoro::Task<bool> open(QUrl url) = 0;
};

/// The desktop's default browser, through `xdg-open`, whose exit status says whether the desktop found a browser
/// for the page and started it. Where `xdg-open` is missing, Qt's desktop services are asked, which can only say
/// whether they asked.
class DesktopWebBrowserLauncher final : public WebBrowserLauncher {
public:
    /// `xdg-open` runs a browser that isn't open yet in the foreground, so a handler still running after `verdictWait`
    /// has found its browser: the page is on its way.
    explicit DesktopWebBrowserLauncher(
        QString program = QStringLiteral("xdg-open"), std::chrono::milliseconds verdictWait = std::chrono::seconds(5));

    [[nodiscard]] QCoro::Task<bool> open(QUrl url) override;

private:
    QString m_program;
    std::chrono::milliseconds m_verdictWait;
};

} // namespace quorvane
