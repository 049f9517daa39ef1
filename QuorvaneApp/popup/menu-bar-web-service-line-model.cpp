/*
 * Passes on the service's problem changes and its destruction as one text change; by then the
 * pointer reads null, so the line hides.
 */
#include "popup/menu-bar-web-service-line-model.h"

namespace quorvane {

MenuBarWebServiceLineModel::MenuBarWebServiceLineModel(LocalWebService *service, QObject *parent)
    : QObject(parent)
    , m_service(service)
{
    if (service) {
        connect(service, &LocalWebService::problemChanged, this, &MenuBarWebServiceLineModel::textChanged);
        connect(service, &QObject::destroyed, this, &MenuBarWebServiceLineModel::textChanged);
    }
}

} // namespace quorvane
