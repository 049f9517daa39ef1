#pragma once

#include "running-applications/running-applications.h"

#include <QStringList>

#include <map>
#include <mutex>
#include <optional>

namespace quorvane {

/// The launch arguments of browser processes, read from the kernel once per process. The launch time tells a
/// reused process id from the process that was cached. One instance serves the whole app; it may be called from
/// any thread.
class BrowserProcessEligibilityCache {
public:
    explicit BrowserProcessEligibilityCache(const RunningApplications &applications);

    /// The process's arguments, the first being the program it was started as; none when they cannot be read
    /// (nothing is cached then, so the next call asks again).
    [[nodiscard]] std::optional<QStringList> launchArguments(const RunningApplication &application);

private:
    struct Entry {
        std::optional<quint64> launchedAt;
        QStringList arguments;
    };

    const RunningApplications &m_applications;
    // Held for a whole lookup, kernel read included.
    std::mutex m_lock;
    std::map<qint32, Entry> m_entries;
};

} // namespace quorvane
