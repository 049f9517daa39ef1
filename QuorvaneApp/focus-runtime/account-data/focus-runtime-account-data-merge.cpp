/*
 * Combines two copies of one account's data into a new value. The account and legacy merges both
 * hand their day activity to mergedDayActivity, which sends the keyed lists through keyedMerge,
 * each with its own key and replacement rule. The streak history needs a fixed order: a tracking
 * is chosen first, and its last finalized day then decides which day records of both sides are
 * merged at all. Swapping the arguments can change the result, since ties and list order follow
 * the primary.
 */
#include "focus-runtime-account-data-merge.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace quorvane {

namespace {

// Signed overflow is undefined in C++, so the builtin tests for it and the sum is clamped instead.
qint64 saturatingAdd(qint64 sum, qint64 value)
{
    qint64 result = 0;
    if (!__builtin_add_overflow(sum, value, &result))
        return result;
    // A sum can only overflow when both operands have the same sign, so the sign of value alone
    // picks the limit: the maximum plus 1 stays the maximum, the minimum plus -1 the minimum.
    return value > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

/// `keyOf` gives an element's key; `replaces(inPlace, incoming)` whether a secondary element takes the place of the
/// element already holding its key.
template <class T, class KeyOf, class Replaces>
QList<T> keyedMerge(const QList<T> &primary, const QList<T> &secondary, KeyOf keyOf, Replaces replaces)
{
    using Key = std::decay_t<decltype(keyOf(std::declval<const T &>()))>;
    // Elements are only replaced in place or appended from here on, so an index kept in positions
    // stays valid throughout.
    QList<T> result = primary;
    result.reserve(primary.size() + secondary.size());
    QHash<Key, qsizetype> positions;
    positions.reserve(primary.size() + secondary.size());
    for (qsizetype index = 0; index < result.size(); ++index) {
        const Key key = keyOf(result.at(index));
        // QHash::insert would overwrite the index already stored, so the check is what keeps the
        // first of several equal keys.
        if (!positions.contains(key))
            positions.insert(key, index);
    }
    for (const T &element : secondary) {
        const Key key = keyOf(element);
        const auto found = positions.constFind(key);
        if (found == positions.cend()) {
            // The size before the append is the index the new element gets. Entering it also folds
            // repeats within the secondary list: with primary [a] and secondary [b, b], the second
            // b is compared with the first at index 1.
            positions.insert(key, result.size());
            result.append(element);
        } else if (replaces(result.at(found.value()), element)) {
            // The key is the same as before, so positions needs no update.
            result[found.value()] = element;
        }
    }
    return result;
}

bool holdsMissOrOverLimitUnlock(const QuorvaneRuntimeDayRecord &record)
{
    // Any reason counts as a miss, whichever it is.
    return record.overLimitUnlockCount > 0 || record.missedReason.has_value();
}

QList<QuorvaneRuntimeDayRecord> recordsAfter(
    const QList<QuorvaneRuntimeDayRecord> &records, const std::optional<QString> &cutoff)
{
    // With no finalized day, no record is yet part of a baseline, so all are kept.
    if (!cutoff)
        return records;
    QList<QuorvaneRuntimeDayRecord> kept;
    kept.reserve(records.size());
    for (const QuorvaneRuntimeDayRecord &record : records) {
        // This compares text, so the cut is right only while day keys sort as text in date order.
        if (record.dayKey > *cutoff)
            kept.append(record);
    }
    return kept;
}

} // namespace

// The result only ranks two records and is no duration, as one second can count in the total,
// under a site and under an hour. For example, 600 tracked seconds, sites of 400 and 200, one hour
// of 600 and one granted session give 1801.
qint64 dayRecordActivityWeight(const DayRecord &record)
{
    qint64 weight = record.trackedSeconds;
    for (const qint64 seconds : record.siteTrackedSeconds)
        weight = saturatingAdd(weight, seconds);
    for (const qint64 seconds : record.hourlyTrackedSeconds)
        weight = saturatingAdd(weight, seconds);
    weight = saturatingAdd(weight, record.grantedSessionCount);
    weight = saturatingAdd(weight, record.overLimitUnlockCount);
    return saturatingAdd(weight, record.randomFrictionAttemptCount);
}

QList<DayRecord> mergeDayRecords(const QList<DayRecord> &primary, const QList<DayRecord> &secondary)
{
    return keyedMerge(
        primary, secondary, [](const DayRecord &record) { return record.identity(); },
        [](const DayRecord &inPlace, const DayRecord &incoming) {
            // The heavier record is taken whole and nothing is summed, so time present in both
            // copies is not counted twice. Weights of 1801 and 1801 keep the one in place.
            return dayRecordActivityWeight(incoming) > dayRecordActivityWeight(inPlace);
        });
}

QList<QuorvaneDailyScoreRecord> mergeDailyScoreRecords(
    const QList<QuorvaneDailyScoreRecord> &primary, const QList<QuorvaneDailyScoreRecord> &secondary)
{
    return keyedMerge(
        primary, secondary, [](const QuorvaneDailyScoreRecord &record) { return record.id(); },
        [](const QuorvaneDailyScoreRecord &inPlace, const QuorvaneDailyScoreRecord &incoming) {
            return incoming.sourceUpdatedAt > inPlace.sourceUpdatedAt;
        });
}

QList<QuorvaneJourneyEvent> mergeJourneyEvents(
    const QList<QuorvaneJourneyEvent> &primary, const QList<QuorvaneJourneyEvent> &secondary)
{
    // Since nothing is ever replaced, the secondary list only contributes events whose id is not
    // there yet.
    return keyedMerge(
        primary, secondary, [](const QuorvaneJourneyEvent &event) { return event.id; },
        [](const QuorvaneJourneyEvent &, const QuorvaneJourneyEvent &) { return false; });
}

QList<QuorvaneRuntimeDayRecord> mergeStreakDayRecords(
    const QList<QuorvaneRuntimeDayRecord> &primary, const QList<QuorvaneRuntimeDayRecord> &secondary)
{
    return keyedMerge(
        primary, secondary, [](const QuorvaneRuntimeDayRecord &record) { return record.dayKey; },
        [](const QuorvaneRuntimeDayRecord &inPlace, const QuorvaneRuntimeDayRecord &incoming) {
            // When both days hold a miss or an over-limit unlock, the one in place stays even if
            // the other counts more: 1 unlock in place against 3 incoming remains 1.
            return !holdsMissOrOverLimitUnlock(inPlace) && holdsMissOrOverLimitUnlock(incoming);
        });
}

// The member pointer selects which day key of the baseline is compared, so preferredStreakTracking
// can use one rule for three different keys.
std::optional<FocusStreakTracking> laterStreakTrackingByDayKey(const FocusStreakTracking &first,
    const FocusStreakTracking &second, std::optional<QString> QuorvaneRuntimeStreakState::*dayKey)
{
    const std::optional<QString> &firstKey = first.baseline.*dayKey;
    const std::optional<QString> &secondKey = second.baseline.*dayKey;
    // Two absent keys also compare equal, so below this line at least one is present and a missing
    // second key means the first is set.
    if (firstKey == secondKey)
        return std::nullopt;
    if (!secondKey || (firstKey && *firstKey > *secondKey))
        return first;
    return second;
}

// Each test is reached only when all earlier ones tie, so their order is the rule. With equal
// finalized days, version 3 beats version 2 even if its best streak is lower.
FocusStreakTracking preferredStreakTracking(const FocusStreakTracking &first, const FocusStreakTracking &second)
{
    if (auto later = laterStreakTrackingByDayKey(first, second, &QuorvaneRuntimeStreakState::lastFinalizedDayKey))
        return *later;
    if (first.version != second.version)
        return first.version > second.version ? first : second;
    if (auto later = laterStreakTrackingByDayKey(first, second, &QuorvaneRuntimeStreakState::lastResetDayKey))
        return *later;
    if (auto later
        = laterStreakTrackingByDayKey(first, second, &QuorvaneRuntimeStreakState::outstandingGraceMissDayKey))
        return *later;
    if (first.baseline.bestStreak != second.baseline.bestStreak)
        return first.baseline.bestStreak > second.baseline.bestStreak ? first : second;
    if (first.baseline.currentStreak != second.baseline.currentStreak)
        return first.baseline.currentStreak > second.baseline.currentStreak ? first : second;
    return first;
}

FocusStreakHistory mergedStreakHistory(const FocusStreakHistory &primary, const FocusStreakHistory &secondary)
{
    FocusStreakTracking tracking = preferredStreakTracking(primary.tracking, secondary.tracking);
    // This refers into tracking, which is moved from below. Designated initializers run in order,
    // so records is built from the cutoff before the move; tracking must stay the last member
    // initialized. The one cutoff applies to both sides: if the chosen tracking finalized day 5, a
    // side holding days 4, 5 and 6 keeps only day 6.
    const std::optional<QString> &cutoff = tracking.baseline.lastFinalizedDayKey;
    return FocusStreakHistory {.records
        = mergeStreakDayRecords(recordsAfter(primary.records, cutoff), recordsAfter(secondary.records, cutoff)),
        .tracking = std::move(tracking)};
}

std::optional<QString> earlierObservationDayKey(
    const std::optional<QString> &primary, const std::optional<QString> &secondary)
{
    if (primary && secondary)
        return *secondary < *primary ? secondary : primary;
    return primary ? primary : secondary;
}

QList<QString> mergedIneligibleDayKeys(const QList<QString> &primary, const QList<QString> &secondary)
{
    QList<QString> days = primary + secondary;
    // std::unique removes only neighbouring duplicates, so the sort has to come first: days 3, 1
    // and 3, 2 become 1, 2, 3, 3 and then 1, 2, 3.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

FocusRuntimeDayActivityData mergedDayActivity(
    const FocusRuntimeDayActivityData &primary, const FocusRuntimeDayActivityData &secondary)
{
    // Each member is merged on its own, so a day's score may come from one side and its day record
    // from the other.
    return FocusRuntimeDayActivityData {.dayRecords = mergeDayRecords(primary.dayRecords, secondary.dayRecords),
        .streakHistory = mergedStreakHistory(primary.streakHistory, secondary.streakHistory),
        .dailyScoreRecords = mergeDailyScoreRecords(primary.dailyScoreRecords, secondary.dailyScoreRecords),
        .journeyEvents = mergeJourneyEvents(primary.journeyEvents, secondary.journeyEvents),
        .allowedSessionEvidence = QuorvaneAllowedSessionEvidence::mergedHistory(
            primary.allowedSessionEvidence, secondary.allowedSessionEvidence),
        .dailyScoreObservationStartedDayKey = earlierObservationDayKey(
            primary.dailyScoreObservationStartedDayKey, secondary.dailyScoreObservationStartedDayKey),
        .dailyScoreIneligibleDayKeys
        = mergedIneligibleDayKeys(primary.dailyScoreIneligibleDayKeys, secondary.dailyScoreIneligibleDayKeys)};
}

FocusRuntimeAccountData mergedAccountData(
    const FocusRuntimeAccountData &primary, const FocusRuntimeAccountData &secondary)
{
    // One control in the primary is enough to leave out the secondary's whole list.
    return FocusRuntimeAccountData {.controls = primary.controls.isEmpty() ? secondary.controls : primary.controls,
        .activeControlID = primary.activeControlID ? primary.activeControlID : secondary.activeControlID,
        .dayActivity = mergedDayActivity(primary.dayActivity, secondary.dayActivity),
        .frictionPreference = primary.frictionPreference ? primary.frictionPreference : secondary.frictionPreference};
}

FocusRuntimeLegacyAccountActivity mergedLegacyActivity(
    const FocusRuntimeLegacyAccountActivity &primary, const FocusRuntimeLegacyAccountActivity &secondary)
{
    return FocusRuntimeLegacyAccountActivity {
        .dayActivity = mergedDayActivity(primary.dayActivity, secondary.dayActivity)};
}

} // namespace quorvane
