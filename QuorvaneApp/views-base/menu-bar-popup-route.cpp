/*
 * Builds the routes that carry a payload: each factory sets the kind first and then fills the one
 * optional belonging to it, leaving the other empty for equality and hashing.
 */
#include "menu-bar-popup-route.h"

namespace quorvane {

MenuBarPopupRoute MenuBarPopupRoute::controlDetails(const QUuid &controlId)
{
    MenuBarPopupRoute route(Kind::ControlDetails);
    route.m_controlId = controlId;
    return route;
}

MenuBarPopupRoute MenuBarPopupRoute::editControl(const QUuid &controlId)
{
    MenuBarPopupRoute route(Kind::EditControl);
    route.m_controlId = controlId;
    return route;
}

MenuBarPopupRoute MenuBarPopupRoute::addControlTargets(const QUuid &controlId)
{
    MenuBarPopupRoute route(Kind::AddControlTargets);
    route.m_controlId = controlId;
    return route;
}

MenuBarPopupRoute MenuBarPopupRoute::dailyRecap(MenuBarDailyRecapStep step)
{
    MenuBarPopupRoute route(Kind::DailyRecap);
    route.m_recapStep = step;
    return route;
}

bool MenuBarPopupRoute::isEditingRoute() const
{
    // A kind added to the enum counts as not editing until it is listed here.
    return m_kind == Kind::CreateControl || m_kind == Kind::EditControl || m_kind == Kind::AddControlTargets;
}

} // namespace quorvane
