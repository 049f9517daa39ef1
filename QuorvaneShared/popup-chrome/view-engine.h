#pragma once

#include "popup-chrome/view-clock.h"
#include "popup-chrome/view-theme.h"

#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class QQuickItem;

namespace quorvane {

class SiteFaviconSource;
struct SiteFaviconLink;

/// The app's one QML engine with what every view needs: the symbol and QR image providers, Breeze as the
/// fallback icon theme, the theme and the view clock. Window roots come from here.
class ViewEngine final : public QObject {
    Q_OBJECT
public:
    ViewEngine(ViewTheme &theme, ViewClock &clock, QObject *parent = nullptr);

    [[nodiscard]] QQmlEngine &engine() { return m_engine; }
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

private:
    static void installLinkedProviders(QQmlEngine &engine, std::shared_ptr<SiteFaviconLink> faviconLink);

    ViewTheme &m_theme;
    ViewClock &m_clock;
    std::shared_ptr<SiteFaviconLink> m_faviconLink;
    QQmlEngine m_engine;
};

} // namespace quorvane
