/*
 * Condenses one platform's score records into a projection of totals and recent days. `build`
 * gathers the week's sum, the latest day key and the recent entries in one pass, and leaves the
 * all-time sum to `allTimeXP`, which applies the same platform test. Both add in 128 bits and
 * narrow through `saturated` at the end.
 */
#include "quorvane-xp-projection-builder.h"

#include "ledger/calendar/quorvane-day-key.h"

#include <algorithm>
#include <limits>

namespace quorvane {

namespace {

// Stored scores are kept as they were read, so a sum of them must not overflow however large they are.
std::int64_t saturated(__int128 sum)
{
    // Clamped while still 128 bits wide; narrowing first would lose the high bits.
    return static_cast<std::int64_t>(
        std::clamp<__int128>(sum, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()));
}

} // namespace

QuorvaneXPProjection QuorvaneXPProjectionBuilder::build(const QList<QuorvaneDailyScoreRecord> &records,
    QuorvanePlatform platform, const QString &weekKey, Date now, const Calendar &calendar)
{
    const QString today = QuorvaneDayKey::string(now, calendar);
    const auto sixDaysBefore = detail::localDayAfter(now, -6, calendar);
    // If the calendar cannot form the earlier day, the recent range shrinks to today alone.
    const QString first = sixDaysBefore ? detail::dayKeyOf(*sixDaysBefore) : today;

    __int128 currentWeekXP = 0;
    std::optional<QString> lastFinalizedDayKey;
    QList<QuorvaneXPProjection::DailyXP> recentDailyXP;
    for (const auto &record : records) {
        if (quorvane::platform(record.input.formulaVersion) != platform)
            continue;
        const std::int64_t score = record.result.score;
        if (record.weekKey == weekKey)
            currentWeekXP += score;
        // Keys are compared as text, so the records may come in any order, but the keys must sort
        // by date.
        if (!lastFinalizedDayKey || *lastFinalizedDayKey < record.dayKey)
            lastFinalizedDayKey = record.dayKey;
        // Both ends are included: on the 10th, the 4th to the 10th are kept. A later key is left
        // out here but still counts in the sums.
        if (first <= record.dayKey && record.dayKey <= today)
            recentDailyXP.append({.dayKey = record.dayKey, .xp = score});
    }
    std::stable_sort(
        recentDailyXP.begin(), recentDailyXP.end(), [](const auto &a, const auto &b) { return a.dayKey < b.dayKey; });

    return QuorvaneXPProjection {.platform = platform,
        .weekKey = weekKey,
        .currentWeekXP = saturated(currentWeekXP),
        .allTimeXP = allTimeXP(records, platform),
        .lastFinalizedDayKey = lastFinalizedDayKey,
        .recentDailyXP = recentDailyXP,
        .clientUpdatedAt = now};
}

std::int64_t QuorvaneXPProjectionBuilder::allTimeXP(
    const QList<QuorvaneDailyScoreRecord> &records, QuorvanePlatform platform)
{
    __int128 total = 0;
    for (const auto &record : records) {
        if (quorvane::platform(record.input.formulaVersion) == platform)
            total += record.result.score;
    }
    return saturated(total);
}

} // namespace quorvane
