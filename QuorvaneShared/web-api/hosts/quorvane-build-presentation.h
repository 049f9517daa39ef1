#pragma once

#include "web-api/hosts/quorvane-bundle.h"
#include "web-api/hosts/quorvane-runtime-environment.h"

#include <QString>

namespace quorvane {

/// The app's version line as the settings page shows it.
struct QuorvaneBuildPresentation {
    /// The marketing version.
    QString version {};
    /// The build number shown to the user: the release build number where there is one.
    QString build {};
    QuorvaneRuntimeEnvironment environment = QuorvaneRuntimeEnvironment::Production;

    /// A missing or empty key reads as "0"; the release build number falls back to the bundle version.
    [[nodiscard]] static QuorvaneBuildPresentation fromBundle(
        const QuorvaneBundle &bundle, QuorvaneRuntimeEnvironment environment);

    /// "v1.4.2 (317)", with the environment's title prefix in front outside production: "[STAGING] · v1.4.2 (317)".
    [[nodiscard]] QString displayText() const;

    friend bool operator==(const QuorvaneBuildPresentation &, const QuorvaneBuildPresentation &) = default;
};

} // namespace quorvane
