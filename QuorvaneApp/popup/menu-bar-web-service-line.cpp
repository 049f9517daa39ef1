/*
 * Relays a given service's problem changes and its destruction as a text change; for a null
 * service nothing is connected.
 */
#include "popup/menu-bar-web-service-line.h"

namespace quorvane {

MenuBarWebServiceLine::MenuBarWebServiceLine(LocalWebService *service, QObject *parent)
    : QObject(parent)
    , m_service(service)
{
    if (service) {
        connect(service, &LocalWebService::problemChanged, this, &MenuBarWebServiceLine::textChanged);
        connect(service, &QObject::destroyed, this, &MenuBarWebServiceLine::textChanged);
    }
}

} // namespace quorvane
