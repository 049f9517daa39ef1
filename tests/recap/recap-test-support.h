#pragma once

// Snapshots and a recorder of timed changes that the recap's tests share.

#include "recap/menu-bar-daily-recap-snapshot.h"

#include "foundation/manual-scheduler.h"

#include <QList>
#include <QString>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>

using namespace Qt::StringLiterals;

namespace quorvane::testing_support {

/// A finished, scored Sunday: 95 points on top of 1,446 XP, the streak going from 16 to 17.
inline MenuBarDailyRecapSnapshot scoredSnapshot(qint64 score = 95)
{
    MenuBarDailyRecapSnapshot snapshot = MenuBarDailyRecapSnapshot::preview(MenuBarDailyRecapStreakOutcome::Continued);
    snapshot.score = score;
    snapshot.previousXP = 1541 - score;
    return snapshot;
}

inline MenuBarDailyRecapSnapshot unscoredSnapshot(MenuBarDailyRecapStreakOutcome outcome)
{
    MenuBarDailyRecapSnapshot snapshot = MenuBarDailyRecapSnapshot::preview(MenuBarDailyRecapStreakOutcome::Continued);
    snapshot.score = std::nullopt;
    snapshot.scoreIsFromFinalizedDay = false;
    snapshot.previousXP = snapshot.currentXP;
    snapshot.streakOutcome = outcome;
    return snapshot;
}

/// One change of a watched value: when it happened (rounded to the millisecond), what changed and to what.
struct TimedChange {
    double at;
    std::string what;
    std::string value;

    friend bool operator==(const TimedChange &, const TimedChange &) = default;
    friend std::ostream &operator<<(std::ostream &os, const TimedChange &change)
    {
        return os << change.at << " s  " << change.what << " = " << change.value;
    }
};

/// Samples named values after every change signal and keeps the changes with the scheduler's time.
class TimelineRecorder {
public:
    using Probe = std::function<std::string()>;

    explicit TimelineRecorder(ManualScheduler &scheduler)
        : m_scheduler(scheduler)
        , m_start(scheduler.monotonicNow())
    {
    }

    void watch(std::string name, Probe probe)
    {
        m_values[name] = probe();
        m_probes.emplace_back(std::move(name), std::move(probe));
    }
    /// Call from the watched objects' change signals.
    void sample()
    {
        for (const auto &[name, probe] : m_probes) {
            std::string value = probe();
            if (value == m_values[name])
                continue;
            m_values[name] = value;
            const double at = std::round((m_scheduler.monotonicNow() - m_start) * 1000.0) / 1000.0;
            m_changes.push_back({at, name, value});
        }
    }
    [[nodiscard]] const std::vector<TimedChange> &changes() const { return m_changes; }

private:
    ManualScheduler &m_scheduler;
    double m_start;
    std::vector<std::pair<std::string, Probe>> m_probes;
    std::map<std::string, std::string> m_values;
    std::vector<TimedChange> m_changes;
};

} // namespace quorvane::testing_support
