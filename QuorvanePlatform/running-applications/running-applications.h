#pragma once

#include "running-application.h"
#include "running-applications-snapshot-hold.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace quorvane {

/// The processes of this machine, the way the app's browser handling needs them. Safe to call from any thread.
class RunningApplications {
public:
    virtual ~RunningApplications() = default;

    /// Live processes whose executable name is one of `executableNames` (compared on the kernel's 15 bytes), in
    /// ascending process id order.
    [[nodiscard]] virtual QList<RunningApplication> applications(const QStringList &executableNames) const = 0;
    /// The live process with that id, or none.
    [[nodiscard]] virtual std::optional<RunningApplication> application(qint32 processIdentifier) const = 0;
    /// The owner of the window that has the focus, or none (no window server, no active window).
    [[nodiscard]] virtual std::optional<RunningApplication> frontmostApplication() const = 0;
    /// True once the process has exited or its id belongs to another process.
    [[nodiscard]] virtual bool isTerminated(const RunningApplication &application) const = 0;
    /// The process's launch arguments in order, the first being the program it was started as; none when they
    /// cannot be read. Reads them from the kernel every time.
    [[nodiscard]] virtual std::optional<QStringList> readLaunchArguments(qint32 processIdentifier) const = 0;
    /// The environment the process was started with, as "NAME=value" entries in the kernel's order; none when it
    /// cannot be read or the process is another user's, whose environment is never read even where the kernel
    /// would allow it (to root). Reads it from the kernel every time.
    [[nodiscard]] virtual std::optional<QStringList> readLaunchEnvironment(qint32 processIdentifier) const = 0;
    /// Until the hold goes, `applications`, `application`, `frontmostApplication` and `isTerminated` answer from
    /// one reading of the process table (renewed when it grows older than a fraction of a second), so that a pass
    /// asking many times reads it once. By default every call reads afresh.
    [[nodiscard]] virtual RunningApplicationsSnapshotHold holdSnapshot() const { return {}; }
};

} // namespace quorvane
