#pragma once

#include "foundation/date.h"
#include "foundation/scheduler.h"

#include <QList>

#include <functional>

namespace quorvane {

/// Plays a timed reveal on the scheduler: each stage waits its delay after the one before and then applies its
/// change. Playing again or stopping drops the stages not yet applied, so a replaced or cancelled reveal changes
/// nothing more. Stages without a delay at the head of the list apply at once, inside `play`. Main thread only.
class MenuBarDailyRecapStagedMotion final {
public:
    struct Stage {
        /// Seconds after the previous stage (or after `play`).
        TimeInterval delay = 0.0;
        std::function<void()> apply;
    };

    explicit MenuBarDailyRecapStagedMotion(Scheduler &scheduler);
    MenuBarDailyRecapStagedMotion(const MenuBarDailyRecapStagedMotion &) = delete;
    MenuBarDailyRecapStagedMotion &operator=(const MenuBarDailyRecapStagedMotion &) = delete;

    void play(QList<Stage> stages);
    void stop();
    [[nodiscard]] bool isPlaying() const { return m_next < m_stages.size(); }
    /// Stages applied since the last `play`.
    [[nodiscard]] qsizetype appliedCount() const { return m_next; }

private:
    void scheduleNext(quint64 generation);
    void applyNext(quint64 generation);

    Scheduler &m_scheduler;
    QList<Stage> m_stages {};
    qsizetype m_next = 0;
    /// Raised by every play and stop, so a stage that plays or stops this reveal leaves the rest alone.
    quint64 m_generation = 0;
    ScheduledCall m_wait;
};

} // namespace quorvane
