#pragma once

#include "social/menu-bar-social-model.h"

#include <QStringList>

#include <optional>

namespace quorvane {

/// The sample dashboard that a launch's preview arguments seed the Social tab with ("--preview-menu-bar-social" on
/// the global board, "--preview-menu-bar-social-invite", and the composer's "--preview-menu-bar-pact-composer"
/// before anyone joined). None for a launch without them.
[[nodiscard]] std::optional<MenuBarSocialPreviewSeed> previewSocialSeed(const QStringList &arguments);

} // namespace quorvane
