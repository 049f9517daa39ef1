#pragma once

#include "clock.h"
#include "scheduler.h"

#include <map>
#include <memory>
#include <optional>

namespace quorvane {

/// Virtual time for tests: a clock and a scheduler that move only when told to.
class ManualScheduler final : public Clock, public Scheduler {
public:
    explicit ManualScheduler(Date start = Date{});
    ~ManualScheduler() override;

    [[nodiscard]] Date now() const override;
    [[nodiscard]] TimeInterval monotonicNow() const override;
    [[nodiscard]] ScheduledCall runAfter(TimeInterval delay, std::function<void()> action) override;

    /// Moves time forward by `seconds`, running every action that falls due on the way, in order of due time
    /// and then of scheduling, each at its own moment.
    void advance(TimeInterval seconds);
    /// Moves the wall clock alone, as when the user changes the system time.
    void setWallClock(Date date);
    [[nodiscard]] std::size_t pendingCount() const;
    /// Seconds until the earliest pending action, if any.
    [[nodiscard]] std::optional<TimeInterval> nextDueIn() const;

private:
    using Key = std::pair<TimeInterval, quint64>;
    std::shared_ptr<std::map<Key, std::function<void()>>> m_entries;
    TimeInterval m_monotonic = 0.0;
    double m_wallOffset = 0.0;
    quint64 m_nextSequence = 0;
};

} // namespace quorvane
