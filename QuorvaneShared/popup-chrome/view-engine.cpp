/*
 * Creates a QML engine on first use, builds window roots in it and drops it again once a queued
 * check finds no live root. createRoot() raises the root count and the root's destroyed signal
 * lowers it and queues that check. Provider factories and the favicon link are kept outside the
 * engine, so that each later engine gets the same set-up. A reference from engine() must not be
 * kept across turns of the event loop, since a release may delete the engine.
 */
#include "view-engine.h"

#include "popup-chrome/favicons/site-favicon-provider.h"
#include "popup-chrome/menu-bar-qr-code.h"
#include "popup-chrome/popup-chrome-logging.h"
#include "popup-chrome/view-icons.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <malloc.h>

using namespace Qt::StringLiterals;

namespace quorvane {

ViewEngine::ViewEngine(ViewTheme &theme, ViewClock &clock, QObject *parent)
    : QObject(parent)
    , m_theme(theme)
    , m_clock(clock)
    , m_faviconLink(std::make_shared<SiteFaviconLink>())
{
}

ViewEngine::~ViewEngine() = default;

QQmlEngine &ViewEngine::engine()
{
    assertMainThread();
    if (!m_engine) {
        m_engine = std::make_unique<QQmlEngine>();
        installLinkedProviders(*m_engine, m_faviconLink);
        // An engine owns its providers and deletes them with itself, so the factories are kept and
        // run anew for each engine.
        for (const auto &[providerId, makeProvider] : std::as_const(m_extraProviders)) {
            if (QQmlImageProviderBase *provider = makeProvider())
                m_engine->addImageProvider(providerId, provider);
        }
        logInfo(lcPopupChrome(), "view_engine_created");
    }
    return *m_engine;
}

void ViewEngine::addImageProvider(const QString &providerId, std::function<QQmlImageProviderBase *()> makeProvider)
{
    assertMainThread();
    if (m_engine) {
        if (QQmlImageProviderBase *provider = makeProvider())
            m_engine->addImageProvider(providerId, provider);
    }
    // Recorded even when an engine exists, so that the one made after a release gets this provider
    // too.
    m_extraProviders.append({providerId, std::move(makeProvider)});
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
    // The favicon provider was given this same shared link, so the new source applies without
    // installing the provider again.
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
    // insert() replaces a value the caller passed under the same name, so the engine's own theme
    // and clock win.
    initialProperties.insert(u"theme"_s, QVariant::fromValue(&m_theme));
    initialProperties.insert(u"clock"_s, QVariant::fromValue(&m_clock));
    QQmlComponent component(&engine(), url, QQmlComponent::PreferSynchronous);
    // Readiness is checked once, straight after loading, so a URL that is still loading counts as
    // a failure.
    QObject *object = component.isReady() ? component.createWithInitialProperties(initialProperties) : nullptr;
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        // The object may exist without being a QQuickItem; nobody else would delete it then. For
        // null, delete does nothing.
        delete object;
        logWarning(lcPopupChrome(), "view_root_failed", {{"url", url.toString()}, {"error", component.errorString()}});
        return nullptr;
    }
    // Keeps the JavaScript garbage collector from deleting the root; whoever receives it must
    // delete it, or the count never returns to 0 and the engine stays.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    ++m_liveRootCount;
    connect(item, &QObject::destroyed, this, &ViewEngine::rootDestroyed);
    return item;
}

void ViewEngine::rootDestroyed()
{
    --m_liveRootCount;
    // The root's window and view go in the same turn of the event loop, and the engine must outlive the root's
    // own destruction: look again once they are gone.
    scheduleMemoryRelease();
}

void ViewEngine::scheduleMemoryRelease()
{
    assertMainThread();
    if (m_isReleaseScheduled)
        return;
    // Merges requests: three roots destroyed in one turn queue a single release.
    m_isReleaseScheduled = true;
    QMetaObject::invokeMethod(this, &ViewEngine::releaseUnusedMemory, Qt::QueuedConnection);
}

void ViewEngine::releaseUnusedMemory()
{
    // Cleared first, so that a request raised while the engine is being torn down or collected
    // queues another pass instead of being lost.
    m_isReleaseScheduled = false;
    // The count is read here and not when the release was queued, so a root created in between
    // keeps its engine.
    if (m_engine && m_liveRootCount == 0) {
        m_engine.reset();
        logInfo(lcPopupChrome(), "view_engine_released");
    } else if (m_engine) {
        m_engine->collectGarbage();
        m_engine->trimComponentCache();
    }
    // A closed window leaves its scene's memory free but still held by the allocator, in the middle of the heap
    // where it would never shrink by itself.
    malloc_trim(0);
}

void deleteWindowContent(QQuickWindow &window, QQuickItem *content)
{
    // The scene must be gone before the frame below is drawn, or that frame would still use its
    // textures. Null content skips the deletion but still draws.
    if (content) {
        content->setParentItem(nullptr);
        delete content;
    }
    if (window.isExposed() || drawsWhileHidden(window))
        (void)window.grabWindow();
}

bool drawsWhileHidden(const QQuickWindow &window)
{
    return window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}

} // namespace quorvane
