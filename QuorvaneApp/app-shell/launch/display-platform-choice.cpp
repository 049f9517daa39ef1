/*
 * Asks for X11 before Wayland only when the session is Wayland, an X display is also present and
 * the user has not named a platform.
 */
#include "display-platform-choice.h"

using namespace Qt::StringLiterals;

namespace quorvane::DisplayPlatformChoice {

std::optional<QByteArray> preferredPlatforms(const ProcessEnvironment &environment)
{
    if (!environment.value(u"QT_QPA_PLATFORM"_s).isEmpty())
        return std::nullopt;
    const bool isWayland = !environment.value(u"WAYLAND_DISPLAY"_s).isEmpty()
        || environment.value(u"XDG_SESSION_TYPE"_s) == u"wayland"_s;
    // A non-empty DISPLAY is taken as the sign of Xwayland.
    if (!isWayland || environment.value(u"DISPLAY"_s).isEmpty())
        return std::nullopt;
    return QByteArray("xcb;wayland");
}

} // namespace quorvane::DisplayPlatformChoice
