#include "web-browser-launcher.h"

#include <QDesktopServices>

namespace quorvane {

WebBrowserLauncher::~WebBrowserLauncher() = default;

bool DesktopServicesWebBrowserLauncher::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace quorvane
