#pragma once

#include "popup-chrome/view-clock.h"
#include "popup-chrome/view-theme.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <utility>

class QQuickItem;
class QQuickWindow;

namespace quorvane {

class SiteFaviconSource;
struct SiteFaviconLink;

/// Deletes `content`, the scene a window shows, and draws the window once without it: the software renderer frees
/// the textures of deleted items at the end of its next frame, and when the window or the process goes next no frame
/// would follow. Other renderers draw only an exposed window, where a frame follows anyway.
void deleteWindowContent(QQuickWindow &window, QQuickItem *content);

/// Whether `window`'s renderer draws it while it is hidden: the software renderer does; others would build a whole
/// offscreen device for it. The window's own renderer is asked, since the application-wide setting reports OpenGL
/// under the software renderer on this Qt.
[[nodiscard]] bool drawsWhileHidden(const QQuickWindow &window);

/// The app's one QML engine with what every view needs: the symbol and QR image providers, Breeze as the
/// fallback icon theme, the theme and the view clock. Window roots come from here.
///
/// A tray app spends most of its life with no window: the engine is made for the first root and let go, with all
/// it compiled and cached, once the last root it made is gone; the next root makes a new one.
class ViewEngine final : public QObject {
    Q_OBJECT
public:
    ViewEngine(ViewTheme &theme, ViewClock &clock, QObject *parent = nullptr);
    ~ViewEngine() override;

    /// Made on first use.
    [[nodiscard]] QQmlEngine &engine();
    [[nodiscard]] bool hasEngine() const { return m_engine != nullptr; }
    /// Installs a provider that `makeProvider` makes, in the engine there is and in every later one. A factory that
    /// answers none adds nothing.
    void addImageProvider(const QString &providerId, std::function<QQmlImageProviderBase *()> makeProvider);
    [[nodiscard]] ViewTheme &theme() const { return m_theme; }
    [[nodiscard]] ViewClock &clock() const { return m_clock; }

    /// Prepares an engine that a test or a tool made itself: the modules' import path and the image providers.
    /// Favicon tiles show their sites' icons from `favicons`, and only their letters without one.
    static void installProviders(QQmlEngine &engine, SiteFaviconSource *favicons = nullptr);

    /// The app's favicon source, once the app has made it; until then the tiles show their letters.
    void setSiteFavicons(SiteFaviconSource *favicons);

    /// Creates the root item of `url` ("qrc:/Quorvane/<Module>/qml/<Type>.qml") with `theme` and `clock` and the
    /// given owners as initial properties; none, with the errors logged, when it cannot be created.
    [[nodiscard]] QQuickItem *createRoot(const QUrl &url, QVariantMap initialProperties);
    /// How many roots made here are alive.
    [[nodiscard]] int liveRootCount() const { return m_liveRootCount; }
    /// After a window closed or hid: on the next turn of the event loop, drops an engine no root uses, or else what
    /// the engine keeps that no live object needs (unused components, collectable objects), and hands the freed
    /// memory back to the system.
    void scheduleMemoryRelease();

private:
    static void installLinkedProviders(QQmlEngine &engine, std::shared_ptr<SiteFaviconLink> faviconLink);
    void rootDestroyed();
    /// After a root went: drops an engine no root uses and hands the freed memory back to the system.
    void releaseUnusedMemory();

    ViewTheme &m_theme;
    ViewClock &m_clock;
    std::shared_ptr<SiteFaviconLink> m_faviconLink;
    QList<std::pair<QString, std::function<QQmlImageProviderBase *()>>> m_extraProviders;
    int m_liveRootCount = 0;
    bool m_isReleaseScheduled = false;
    std::unique_ptr<QQmlEngine> m_engine;
};

} // namespace quorvane
