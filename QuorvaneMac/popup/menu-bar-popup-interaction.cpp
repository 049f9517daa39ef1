/*
 * Holds the popup's route request and its count of open external interactions, and passes close,
 * escape and route-reset questions to callbacks set from outside. Changes to the request and the
 * count are signalled, while replacing a callback is silent. Each callback may be empty, and its
 * caller then falls back to a default.
 */
#include "menu-bar-popup-interaction.h"

#include "foundation/main-thread.h"

namespace quorvane {

MenuBarPopupInteraction::MenuBarPopupInteraction(QObject *parent)
    : QObject(parent)
{
}

void MenuBarPopupInteraction::setRouteRequest(MenuBarPopupRouteRequest request)
{
    assertMainThread();
    m_routeRequest = std::move(request);
    // Sent even when an equal request is set again, since nothing is compared.
    Q_EMIT routeRequestChanged();
}

void MenuBarPopupInteraction::beginExternalInteraction()
{
    assertMainThread();
    setExternalInteractionCount(m_externalInteractionCount + 1);
}

void MenuBarPopupInteraction::endExternalInteraction()
{
    assertMainThread();
    // An end without a begin, such as one arriving after a reset, leaves the count at 0 instead of
    // -1.
    setExternalInteractionCount(m_externalInteractionCount > 0 ? m_externalInteractionCount - 1 : 0);
}

void MenuBarPopupInteraction::resetExternalInteractions()
{
    assertMainThread();
    setExternalInteractionCount(0);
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

void MenuBarPopupInteraction::setExternalInteractionCount(int count)
{
    if (m_externalInteractionCount == count)
        return;
    // Stored before the signal, so a slot that reads the count sees the new value.
    m_externalInteractionCount = count;
    Q_EMIT externalInteractionCountChanged();
}

} // namespace quorvane
