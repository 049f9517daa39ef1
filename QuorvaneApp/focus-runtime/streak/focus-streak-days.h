#pragma once

#include "focus-runtime/model/day-record.h"
#include "focus-runtime/streak/focus-streak-history.h"

#include "ledger/streak/quorvane-control-streak-schedule.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvane {

// How the runtime extends its streak history from the controls' schedules and the day records. All of these are
// pure; the runtime stores what `refreshedStreakHistory` returns.

/// Today when a day record of today has an over-limit unlock (today can then only count as missed), else yesterday;
/// none when the calendar cannot name yesterday.
[[nodiscard]] std::optional<QString> lastFinalizedStreakDayKey(
    const QList<DayRecord> &dayRecords, Date now, const Calendar &calendar);

/// The streak day records up to the last finalized day: the given records after the baseline key and not after
/// that day (each raised to the day's over-limit unlocks), followed by a new record for every later day. New days
/// start after the last kept record, else after the baseline key, else on the earliest creation day of the
/// controls selected for enforcement.
[[nodiscard]] QList<QuorvaneRuntimeDayRecord> computeStreakDays(const QList<QuorvaneRuntimeDayRecord> &records,
    const QList<Control> &controls, const QList<DayRecord> &dayRecords,
    const std::optional<QString> &baselineLastFinalizedDayKey, Date now, const Calendar &calendar);

/// The streak record of one day: its over-limit unlocks over all controls and what the schedules say of it.
[[nodiscard]] QuorvaneRuntimeDayRecord streakDayRecord(const QString &dayKey,
    const QList<QuorvaneControlStreakSchedule> &schedules, const QList<DayRecord> &dayRecords,
    const Calendar &calendar);

/// The streak after folding the records, in day-key order, over the baseline.
[[nodiscard]] QuorvaneRuntimeStreakState summarizeStreak(
    const QList<QuorvaneRuntimeDayRecord> &records, const QuorvaneRuntimeStreakState &baseline);

/// The streak in days at `now`, as the home dashboard counts it.
[[nodiscard]] qint64 currentStreak(const FocusStreakHistory &history, const QList<Control> &controls,
    const QList<DayRecord> &dayRecords, Date now, const Calendar &calendar);

/// The baseline for data of the earlier format: every day from the first control's creation through the last
/// finalized day, controlled unless it had an over-limit unlock.
[[nodiscard]] QuorvaneRuntimeStreakState legacyStreakBaseline(
    const QList<Control> &controls, const QList<DayRecord> &dayRecords, Date now, const Calendar &calendar);

/// The history brought up to `now`: the baseline of earlier-format data worked out first, then the days computed.
[[nodiscard]] FocusStreakHistory refreshedStreakHistory(const FocusStreakHistory &history,
    const QList<Control> &controls, const QList<DayRecord> &dayRecords, Date now, const Calendar &calendar);

} // namespace quorvane
