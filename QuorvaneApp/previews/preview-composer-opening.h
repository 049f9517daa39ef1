#pragma once

#include "composer/menu-bar-control-composer-view-model.h"

#include <QStringList>

#include <optional>

namespace quorvane {

/// The composer opening that a launch's preview arguments ask for ("--preview-menu-bar-pact-composer-review" and
/// its kin): the step shown first and the sample choices on the starting draft. None for a launch without them.
[[nodiscard]] std::optional<MenuBarControlComposerPreview> previewComposerOpening(const QStringList &arguments);

} // namespace quorvane
