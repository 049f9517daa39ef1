#pragma once

#include "focus-runtime/account-data/focus-runtime-legacy-account-activity.h"
#include "focus-runtime/snapshot/focus-runtime-account-data.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvane {

// Two records of one account are combined here rather than letting one overwrite the other. Every merge has a
// primary side, the data already stored in the newer form (or the earlier entry of an older form), which wins
// wherever a rule gives no other answer. All functions are pure.
//
// The keyed list merges keep the primary list in its order, append elements whose key is new in the secondary
// order, and fold a secondary element whose key is already present into the first element with that key, replacing
// it whole when the list's rule says so. Lists the runtime writes hold each key once; should a primary list hold a
// key twice anyway, the first of them is the one the secondary folds into and the later ones stay as they are, so
// nothing stored is lost.

/// Every tracked second and counter of the record added up; saturates at the 64-bit limits.
[[nodiscard]] qint64 dayRecordActivityWeight(const DayRecord &record);

/// Keyed by control and day; a secondary record replaces the one in place when its activity weight is strictly
/// greater.
[[nodiscard]] QList<DayRecord> mergeDayRecords(const QList<DayRecord> &primary, const QList<DayRecord> &secondary);
/// Keyed by formula version and day; a secondary record replaces the one in place when its source was updated
/// strictly later.
[[nodiscard]] QList<QuorvaneDailyScoreRecord> mergeDailyScoreRecords(
    const QList<QuorvaneDailyScoreRecord> &primary, const QList<QuorvaneDailyScoreRecord> &secondary);
/// Keyed by the event's id; the primary event always stays.
[[nodiscard]] QList<QuorvaneJourneyEvent> mergeJourneyEvents(
    const QList<QuorvaneJourneyEvent> &primary, const QList<QuorvaneJourneyEvent> &secondary);
/// Keyed by day; a secondary day that holds a miss or an over-limit unlock replaces a day in place that holds
/// neither.
[[nodiscard]] QList<QuorvaneRuntimeDayRecord> mergeStreakDayRecords(
    const QList<QuorvaneRuntimeDayRecord> &primary, const QList<QuorvaneRuntimeDayRecord> &secondary);

/// Which tracking's baseline has the later value of the given day key (a present key beats an absent one); none
/// when both are equal or both absent.
[[nodiscard]] std::optional<FocusStreakTracking> laterStreakTrackingByDayKey(const FocusStreakTracking &first,
    const FocusStreakTracking &second, std::optional<QString> QuorvaneRuntimeStreakState::*dayKey);
/// The tracking that has seen more of the streak: later finalized day, then higher version, later reset, later
/// grace miss, higher best and current streak; `first` when nothing tells them apart.
[[nodiscard]] FocusStreakTracking preferredStreakTracking(
    const FocusStreakTracking &first, const FocusStreakTracking &second);
/// The preferred tracking, with the records of both sides that lie after its last finalized day merged; a record
/// of that day itself is already part of the tracking's baseline and is dropped.
[[nodiscard]] FocusStreakHistory mergedStreakHistory(
    const FocusStreakHistory &primary, const FocusStreakHistory &secondary);

/// The earlier of two observation days; the one present when only one is.
[[nodiscard]] std::optional<QString> earlierObservationDayKey(
    const std::optional<QString> &primary, const std::optional<QString> &secondary);
/// Both lists together, each day once, sorted ascending.
[[nodiscard]] QList<QString> mergedIneligibleDayKeys(const QList<QString> &primary, const QList<QString> &secondary);

/// Member by member: the lists, the streak history and the days merged by the rules above.
[[nodiscard]] FocusRuntimeDayActivityData mergedDayActivity(
    const FocusRuntimeDayActivityData &primary, const FocusRuntimeDayActivityData &secondary);
/// Member by member: the primary's controls unless it has none (never a union), the primary's active control and
/// friction preference unless absent, and the day activity merged as in `mergedDayActivity`.
[[nodiscard]] FocusRuntimeAccountData mergedAccountData(
    const FocusRuntimeAccountData &primary, const FocusRuntimeAccountData &secondary);
/// The six activity members merged as in `mergedDayActivity`.
[[nodiscard]] FocusRuntimeLegacyAccountActivity mergedLegacyActivity(
    const FocusRuntimeLegacyAccountActivity &primary, const FocusRuntimeLegacyAccountActivity &secondary);

} // namespace quorvane
