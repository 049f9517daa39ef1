#include "display-session.h"

#include <QByteArray>
#include <QtGlobal>

namespace quorvane::DisplaySession {

bool isWayland()
{
    return qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

} // namespace quorvane::DisplaySession
