#pragma once

#include "desktop-notification-center.h"

#include "browser-monitoring/browsers/supported-browser.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

namespace quorvane {

class FocusRuntime;

/// Tells the user, once for each browser process, that an included browser is open without access, in a desktop
/// notification whose action restarts it with access. The notification is not repeated while the same process
/// runs; a browser that starts again without access is told again.
class BrowserAccessNotifier final : public QObject {
    Q_OBJECT
public:
    /// The value of the notification's "kind" user-info key.
    static constexpr QLatin1StringView kind {"browserAccess"};
    /// The key of the action that restarts the browser.
    static constexpr QLatin1StringView restartAction {"restart"};

    /// `post` shows a notification; `openPopup` brings the popup forward.
    BrowserAccessNotifier(FocusRuntime &runtime, std::function<void(const DesktopNotification &)> post,
        std::function<void()> openPopup, QObject *parent = nullptr);

    /// While held (the onboarding window is open, whose browser page says the same and offers the same restart), no
    /// notification is posted; once released, what is still true is told.
    void setHeld(bool isHeld);

    /// A response to one of the app's notifications; those of other kinds are left alone.
    void respond(const QVariantMap &userInfo, const QString &actionKey);

private:
    void update();

    QPointer<FocusRuntime> m_runtime;
    std::function<void(const DesktopNotification &)> m_post;
    std::function<void()> m_openPopup;
    /// The process each browser was last reported for.
    std::map<SupportedBrowser, qint32> m_reported;
    bool m_isHeld = false;
};

} // namespace quorvane
