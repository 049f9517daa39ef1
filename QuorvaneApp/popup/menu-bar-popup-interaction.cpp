/*
 * Stores the latest route request and three replaceable callbacks; each query runs its callback or
 * gives a fixed answer while none is set.
 */
#include "menu-bar-popup-interaction.h"

#include "foundation/main-thread.h"

namespace quorvane {

MenuBarPopupInteraction::MenuBarPopupInteraction(QObject *parent)
    : PopupExternalInteractions(parent)
{
}

void MenuBarPopupInteraction::setRouteRequest(MenuBarPopupRouteRequest request)
{
    assertMainThread();
    m_routeRequest = std::move(request);
    // Emitted after the assignment, so a slot that calls routeRequest() already reads the new
    // request.
    Q_EMIT routeRequestChanged();
}

void MenuBarPopupInteraction::setRequestClose(std::function<bool()> requestClose)
{
    m_requestClose = std::move(requestClose);
}

void MenuBarPopupInteraction::setHandleEscape(std::function<bool()> handleEscape)
{
    m_handleEscape = std::move(handleEscape);
}

void MenuBarPopupInteraction::setResetRoute(std::function<void()> resetRoute)
{
    m_resetRoute = std::move(resetRoute);
}

bool MenuBarPopupInteraction::allowsClose() const
{
    // The emptiness test has to come first: calling an empty std::function throws
    // std::bad_function_call.
    return !m_requestClose || m_requestClose();
}

bool MenuBarPopupInteraction::handlesEscape() const
{
    return m_handleEscape && m_handleEscape();
}

void MenuBarPopupInteraction::resetRoute() const
{
    if (m_resetRoute)
        m_resetRoute();
}

} // namespace quorvane
