#pragma once

#include "defaults/user-defaults.h"
#include "foundation/process-environment.h"

#include <QProcessEnvironment>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorvane {

/// What one origin resolution reads from the launch.
struct QuorvaneHostOverrideContext {
    /// The launch arguments, in order.
    QStringList arguments {};
    QProcessEnvironment environment {};
    std::optional<QString> bundleIdentifier {};
    /// The standard suite; written only in development bundles.
    std::reference_wrapper<UserDefaults> defaults;

    /// The launch's `arguments` and `environment`, as the app shell read them, and the main bundle's identifier, with
    /// the given defaults.
    [[nodiscard]] static QuorvaneHostOverrideContext ofLaunch(
        const QStringList &arguments, const ProcessEnvironment &environment, UserDefaults &defaults);
};

} // namespace quorvane
