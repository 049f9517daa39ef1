#pragma once

#include "defaults/user-defaults.h"

#include <QProcessEnvironment>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorvane {

/// What one origin resolution reads from the process.
struct QuorvaneHostOverrideContext {
    /// The launch arguments, in order.
    QStringList arguments {};
    QProcessEnvironment environment {};
    std::optional<QString> bundleIdentifier {};
    /// The standard suite; written only in development bundles.
    std::reference_wrapper<UserDefaults> defaults;

    /// This process's arguments and environment and the main bundle's identifier, with the given defaults.
    [[nodiscard]] static QuorvaneHostOverrideContext current(UserDefaults &defaults);
};

} // namespace quorvane
