#pragma once

#include "foundation/process-environment.h"

#include <QString>

#include <optional>

class QWindow;

namespace quorvane::DesktopActivation {

/// The activation token the desktop gave this launch (a start from the app grid, a link): XDG_ACTIVATION_TOKEN
/// under Wayland, else DESKTOP_STARTUP_ID; empty without one.
[[nodiscard]] QString launchToken(const ProcessEnvironment &environment);
/// The X server time an X11 startup id carries ("…_TIME<number>"), none when it carries none.
[[nodiscard]] std::optional<quint32> startupTime(const QString &token);
/// Brings the window forward and gives it the keyboard with another launch's token, which desktops that refuse
/// windows taking the focus unasked accept: under Wayland the token goes with the activation request; under X11 the
/// request carries the token's time, and the launch's startup notification is ended. Without a token the request
/// carries the X server's time of now under X11, and under Wayland the platform's own token.
void activate(QWindow &window, const QString &token);

} // namespace quorvane::DesktopActivation
