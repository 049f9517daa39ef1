#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace quorvane {

/// The application's identity and information keys ("CFBundleShortVersionString", "CFBundleVersion",
/// "QVReleaseBuildNumber", …), fixed when the application is built.
struct QuorvaneBundle {
    std::optional<QString> bundleIdentifier {};
    QVariantMap infoDictionary {};

    /// This build's bundle. Keys configured empty are left out.
    [[nodiscard]] static QuorvaneBundle main();

    friend bool operator==(const QuorvaneBundle &, const QuorvaneBundle &) = default;
};

} // namespace quorvane
