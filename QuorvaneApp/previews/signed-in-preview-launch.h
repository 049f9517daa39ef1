#pragma once

#include <QStringList>

namespace quorvane {

/// True when the launch arguments contain "--preview-menu-bar-signed-in": the popup then shows its content
/// without a signed-in user and syncs nothing over the network.
[[nodiscard]] bool isSignedInPreviewLaunch(const QStringList &arguments);

} // namespace quorvane
