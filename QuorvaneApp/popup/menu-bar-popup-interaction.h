#pragma once

#include "views-base/menu-bar-popup-route-request.h"

#include "popup-chrome/popup-external-interactions.h"

#include <functional>
#include <optional>

namespace quorvane {

/// The one object through which the outside and the popup talk: route requests go in; the popup's answers to
/// whether the panel may close and what Escape does, and its page reset, come back out; and a counter holds the
/// panel open while popup interface is shown outside it (a menu, a picker, a sheet).
class MenuBarPopupInteraction final : public PopupExternalInteractions {
    Q_OBJECT
public:
    explicit MenuBarPopupInteraction(QObject *parent = nullptr);

    /// The latest request; kept after it has been applied.
    [[nodiscard]] const std::optional<MenuBarPopupRouteRequest> &routeRequest() const { return m_routeRequest; }
    /// Announces every assignment, also of an equal request.
    void setRouteRequest(MenuBarPopupRouteRequest request);

    /// Asked by a close that is not forced: false keeps the panel open. Unset lets every close through.
    void setRequestClose(std::function<bool()> requestClose);
    /// Asked when Escape is pressed in the popup: true means the popup handled it. Unset makes Escape close.
    void setHandleEscape(std::function<bool()> handleEscape);
    /// Called on every close, so the popup opens at its starting page next time.
    void setResetRoute(std::function<void()> resetRoute);

    /// True when no answer is installed.
    [[nodiscard]] bool allowsClose() const;
    /// False when no answer is installed.
    [[nodiscard]] bool handlesEscape() const;
    void resetRoute() const;

Q_SIGNALS:
    void routeRequestChanged();

private:
    std::optional<MenuBarPopupRouteRequest> m_routeRequest;
    std::function<bool()> m_requestClose;
    std::function<bool()> m_handleEscape;
    std::function<void()> m_resetRoute;
};

} // namespace quorvane
