#pragma once

#include <functional>
#include <utility>

namespace quorvane {

/// Lets the listings and lookups of one running applications service share a single reading of the process table
/// while it lives. Processes that start or exit meanwhile may go unseen, so a pass holds it only for its own length.
/// An empty hold (the default) changes nothing.
class RunningApplicationsSnapshotHold {
public:
    RunningApplicationsSnapshotHold() = default;
    explicit RunningApplicationsSnapshotHold(std::function<void()> release)
        : m_release(std::move(release))
    {
    }
    RunningApplicationsSnapshotHold(RunningApplicationsSnapshotHold &&other) noexcept
        : m_release(std::exchange(other.m_release, {}))
    {
    }
    RunningApplicationsSnapshotHold &operator=(RunningApplicationsSnapshotHold &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_release = std::exchange(other.m_release, {});
        }
        return *this;
    }
    RunningApplicationsSnapshotHold(const RunningApplicationsSnapshotHold &) = delete;
    RunningApplicationsSnapshotHold &operator=(const RunningApplicationsSnapshotHold &) = delete;
    ~RunningApplicationsSnapshotHold() { reset(); }

    /// Lets go early; the next call reads the process table again unless another hold is alive.
    void reset()
    {
        if (auto release = std::exchange(m_release, {}))
            release();
    }

private:
    std::function<void()> m_release;
};

} // namespace quorvane
