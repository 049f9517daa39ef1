#pragma once

#include <QString>

#include <optional>

namespace quorvane {

enum class ActivationPolicy {
    /// An application of the user's graphical session: it owns a window, is a browser's main process, or was started
    /// with a display.
    Regular,
    /// No window and started without a display: a service, a job, a container, a browser's subprocess.
    Background,
};

/// One running process as it looked when it was listed.
struct RunningApplication {
    qint32 processIdentifier = 0;
    /// The kernel's short name of the program (at most 15 bytes), which stays put when a process rewrites its
    /// command line.
    QString executableName;
    /// When the process started, in clock ticks since boot. Tells a reused process id from the process it replaced;
    /// absent when it could not be read.
    std::optional<quint64> launchTime;
    ActivationPolicy activationPolicy = ActivationPolicy::Background;

    friend bool operator==(const RunningApplication &, const RunningApplication &) = default;
};

} // namespace quorvane
