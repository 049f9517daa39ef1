#include "desktop-browser.h"

#include <QDesktopServices>

using namespace Qt::StringLiterals;

namespace quorvane::testing {

DesktopBrowser::DesktopBrowser(std::function<QString(const QUrl &)> openTab)
    : m_openTab(std::move(openTab))
{
    QDesktopServices::setUrlHandler(u"http"_s, this, "openUrl");
    QDesktopServices::setUrlHandler(u"https"_s, this, "openUrl");
}

DesktopBrowser::~DesktopBrowser()
{
    QDesktopServices::unsetUrlHandler(u"http"_s);
    QDesktopServices::unsetUrlHandler(u"https"_s);
}

void DesktopBrowser::openUrl(const QUrl &url)
{
    m_openedTargets.append(m_openTab(url));
}

} // namespace quorvane::testing
