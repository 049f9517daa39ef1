#pragma once

#include <QStringList>

namespace quorvane {

/// True when the launch arguments ask for the signed-in preview ("--preview-menu-bar-signed-in") together with
/// "--preview-menu-bar-toasts": the popup then cycles its sample toasts.
[[nodiscard]] bool isToastPreviewLaunch(const QStringList &arguments);

} // namespace quorvane
