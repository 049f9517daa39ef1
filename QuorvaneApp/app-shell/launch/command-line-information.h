#pragma once

#include <QString>
#include <QStringList>

namespace quorvane {

/// What a launch prints instead of starting the app: the arguments it understands, or its version. Answered before
/// anything else, so neither needs a display nor reaches a running instance.
namespace CommandLineInformation {

enum class Request {
    /// Start the app.
    None,
    /// "--help" or "-h".
    Help,
    /// "--version".
    Version,
};

/// The first of "--help", "-h" and "--version" among the arguments (the program first, then its arguments).
[[nodiscard]] Request request(const QStringList &arguments);
/// The usage line, what a launch does, and every argument with what it does; ends in a line feed.
[[nodiscard]] QString helpText();
/// "Quorvane <version> (build <build>)", ending in a line feed.
[[nodiscard]] QString versionText();

} // namespace CommandLineInformation

} // namespace quorvane
