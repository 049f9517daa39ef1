/*
 * Condenses controls, day records and the streak history into the runtime summary for one moment.
 * `make` folds the streak days over the tracking baseline, adds up today's usage and unlock
 * counts, and passes them on together with the number of active controls.
 */
#include "home-dashboard-snapshot.h"

#include "focus-runtime/model/usage-snapshot.h"
#include "focus-runtime/streak/focus-streak-days.h"

#include "ledger/calendar/quorvane-day-key.h"

#include <algorithm>
#include <limits>

namespace quorvane {

namespace {

constexpr qint64 usageDays = 7;

qint64 saturatingAdd(qint64 total, qint64 value)
{
    qint64 sum = 0;
    // On overflow the sum stops at the limit on the side of `value`: the maximum plus 1 stays the
    // maximum instead of wrapping to a negative count.
    if (__builtin_add_overflow(total, value, &sum))
        return value > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

} // namespace

HomeDashboardSnapshot HomeDashboardSnapshot::make(const QList<Control> &controls, const QList<DayRecord> &dayRecords,
    const FocusStreakHistory &streakHistory, Date date, const Calendar &calendar)
{
    const QList<QuorvaneRuntimeDayRecord> streakDays = computeStreakDays(streakHistory.records, controls, dayRecords,
        streakHistory.tracking.baseline.lastFinalizedDayKey, date, calendar);
    const QuorvaneRuntimeStreakState streak = summarizeStreak(streakDays, streakHistory.tracking.baseline);

    const QList<UsageSnapshot> usage = UsageSnapshot::lastDays(controls, dayRecords, date, usageDays, calendar);
    // The last entry is taken as today, so the order of `lastDays` matters. An empty list gives no
    // value rather than 0.
    const std::optional<qint64> todayTrackedSeconds
        = usage.isEmpty() ? std::nullopt : std::optional<qint64>(usage.last().totalTrackedSeconds);

    const QString todayKey = QuorvaneDayKey::string(date, calendar);
    qint64 grantedSessions = 0;
    qint64 overLimitUnlocks = 0;
    for (const DayRecord &record : dayRecords) {
        // Matched by day key in the given calendar; several records for today are summed.
        if (record.dayKey != todayKey)
            continue;
        grantedSessions = saturatingAdd(grantedSessions, record.grantedSessionCount);
        overLimitUnlocks = saturatingAdd(overLimitUnlocks, record.overLimitUnlockCount);
    }
    const auto activeControls = std::count_if(
        controls.begin(), controls.end(), [&](const Control &control) { return control.isActive(date, calendar); });

    HomeDashboardSnapshot snapshot;
    // The last streak day is passed only if there is one, since `last()` must not be called on an
    // empty list.
    snapshot.runtimeSummary = QuorvaneRuntimeSummary::summarising(streak,
        streakDays.isEmpty() ? std::nullopt : std::optional<QuorvaneRuntimeDayRecord>(streakDays.last()),
        static_cast<qint64>(activeControls), todayTrackedSeconds, grantedSessions, overLimitUnlocks);
    snapshot.currentStreak = streak.currentStreak;
    return snapshot;
}

} // namespace quorvane
