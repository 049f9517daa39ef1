#include "view-engine.h"

#include "popup-chrome/favicons/site-favicon-provider.h"
#include "popup-chrome/menu-bar-qr-code.h"
#include "popup-chrome/popup-chrome-logging.h"
#include "popup-chrome/view-icons.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QQmlComponent>
#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace quorvane {

ViewEngine::ViewEngine(ViewTheme &theme, ViewClock &clock, QObject *parent)
    : QObject(parent)
    , m_theme(theme)
    , m_clock(clock)
    , m_faviconLink(std::make_shared<SiteFaviconLink>())
{
    installLinkedProviders(m_engine, m_faviconLink);
}

void ViewEngine::installProviders(QQmlEngine &engine, SiteFaviconSource *favicons)
{
    auto link = std::make_shared<SiteFaviconLink>();
    link->source = favicons;
    installLinkedProviders(engine, std::move(link));
}

void ViewEngine::setSiteFavicons(SiteFaviconSource *favicons)
{
    assertMainThread();
    m_faviconLink->source = favicons;
}

void ViewEngine::installLinkedProviders(QQmlEngine &engine, std::shared_ptr<SiteFaviconLink> faviconLink)
{
    // The view modules keep their qmldir at qrc:/Quorvane/<Module>/.
    engine.addImportPath(u"qrc:/"_s);
    ViewIcons::installFallbackTheme();
    engine.addImageProvider(QString::fromLatin1(ViewIcons::providerId), new ViewIconProvider);
    engine.addImageProvider(QString::fromLatin1(MenuBarQRCode::providerId), new MenuBarQRCodeProvider);
    engine.addImageProvider(
        QString::fromLatin1(SiteFaviconProvider::providerId), new SiteFaviconProvider(std::move(faviconLink)));
}

QQuickItem *ViewEngine::createRoot(const QUrl &url, QVariantMap initialProperties)
{
    initialProperties.insert(u"theme"_s, QVariant::fromValue(&m_theme));
    initialProperties.insert(u"clock"_s, QVariant::fromValue(&m_clock));
    QQmlComponent component(&m_engine, url, QQmlComponent::PreferSynchronous);
    QObject *object = component.isReady() ? component.createWithInitialProperties(initialProperties) : nullptr;
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        delete object;
        logWarning(lcPopupChrome(), "view_root_failed", {{"url", url.toString()}, {"error", component.errorString()}});
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    return item;
}

} // namespace quorvane
