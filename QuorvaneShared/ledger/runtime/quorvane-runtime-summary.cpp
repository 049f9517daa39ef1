/*
 * Builds the summary record from a streak state and today's figures, and gives it a hash and a
 * JSON form. The phase comes from runtimeStreakPhase and the minutes from the tracked seconds; the
 * other figures are passed through. The hash and both JSON functions list the fields by hand, so a
 * new field has to be added to each of them.
 */
#include "quorvane-runtime-summary.h"

#include "foundation/json-coding.h"

#include <QHash>

namespace quorvane {

namespace {

// Hashes a presence flag along with the value, so that an absent figure and a stored 0 feed the
// hash differently.
size_t hashOptional(const std::optional<std::int64_t> &value, size_t seed)
{
    return value ? qHashMulti(seed, true, *value) : QT_PREPEND_NAMESPACE(qHash)(false, seed);
}

} // namespace

const QuorvaneRuntimeSummary &QuorvaneRuntimeSummary::empty()
{
    static const QuorvaneRuntimeSummary summary;
    return summary;
}

QuorvaneRuntimeSummary QuorvaneRuntimeSummary::summarising(const QuorvaneRuntimeStreakState &streak,
    const std::optional<QuorvaneRuntimeDayRecord> &latestStreakDay, std::int64_t activeControlCount,
    std::optional<std::int64_t> todayTrackedSeconds, std::int64_t grantedSessionCount,
    std::int64_t overLimitUnlockCount)
{
    std::optional<std::int64_t> todayTrackedMinutes;
    // Integer division drops the remainder: 150 seconds give 2 minutes and 59 give 0. Absent
    // seconds leave the minutes absent instead of turning them into 0.
    if (todayTrackedSeconds)
        todayTrackedMinutes = *todayTrackedSeconds / 60;
    // The granted minutes stay absent because no argument supplies them, while the session count
    // is present even when it is 0.
    return QuorvaneRuntimeSummary {.currentStreak = streak.currentStreak,
        .bestStreak = streak.bestStreak,
        .lastFinalizedDayKey = streak.lastFinalizedDayKey,
        .streakPhase = runtimeStreakPhase(streak, latestStreakDay),
        .activeControlCount = activeControlCount,
        .todayTrackedSeconds = todayTrackedSeconds,
        .todayTrackedMinutes = todayTrackedMinutes,
        .grantedSessionCount = grantedSessionCount,
        .grantedSessionMinutes = std::nullopt,
        .overLimitUnlockCount = overLimitUnlockCount};
}

// Covers the fields that the defaulted equality compares, each step seeding the next, so equal
// summaries get equal hashes for the same seed.
size_t qHash(const QuorvaneRuntimeSummary &summary, size_t seed)
{
    // The has_value flag keeps an absent day key apart from a present but empty one, which
    // value_or alone would merge.
    seed = qHashMulti(seed, summary.currentStreak, summary.bestStreak, summary.lastFinalizedDayKey.has_value(),
        summary.lastFinalizedDayKey.value_or(QString()), static_cast<int>(summary.streakPhase),
        summary.activeControlCount, summary.overLimitUnlockCount);
    seed = hashOptional(summary.todayTrackedSeconds, seed);
    seed = hashOptional(summary.todayTrackedMinutes, seed);
    seed = hashOptional(summary.grantedSessionCount, seed);
    return hashOptional(summary.grantedSessionMinutes, seed);
}

void to_json(Json &json, const QuorvaneRuntimeSummary &summary)
{
    json = Json::object();
    encode(json, "currentStreak", summary.currentStreak);
    encode(json, "bestStreak", summary.bestStreak);
    encodeOptional(json, "lastFinalizedDayKey", summary.lastFinalizedDayKey);
    encode(json, "streakPhase", summary.streakPhase);
    // This key differs from the field name; from_json reads the same key, so the two must change
    // together.
    encode(json, "activePactCount", summary.activeControlCount);
    encodeOptional(json, "todayTrackedSeconds", summary.todayTrackedSeconds);
    encodeOptional(json, "todayTrackedMinutes", summary.todayTrackedMinutes);
    encodeOptional(json, "grantedSessionCount", summary.grantedSessionCount);
    encodeOptional(json, "grantedSessionMinutes", summary.grantedSessionMinutes);
    encode(json, "overLimitUnlockCount", summary.overLimitUnlockCount);
}

void from_json(const Json &json, QuorvaneRuntimeSummary &summary)
{
    requireObject(json);
    // Tracked minutes are read as stored, not derived again from the seconds. The assignment
    // happens only once the whole record is built, so an exception leaves `summary` unchanged.
    summary = QuorvaneRuntimeSummary {.currentStreak = decode<std::int64_t>(json, "currentStreak"),
        .bestStreak = decode<std::int64_t>(json, "bestStreak"),
        .lastFinalizedDayKey = decodeOptional<QString>(json, "lastFinalizedDayKey"),
        .streakPhase = decode<QuorvaneRuntimeStreakPhase>(json, "streakPhase"),
        .activeControlCount = decode<std::int64_t>(json, "activePactCount"),
        .todayTrackedSeconds = decodeOptional<std::int64_t>(json, "todayTrackedSeconds"),
        .todayTrackedMinutes = decodeOptional<std::int64_t>(json, "todayTrackedMinutes"),
        .grantedSessionCount = decodeOptional<std::int64_t>(json, "grantedSessionCount"),
        .grantedSessionMinutes = decodeOptional<std::int64_t>(json, "grantedSessionMinutes"),
        .overLimitUnlockCount = decode<std::int64_t>(json, "overLimitUnlockCount")};
}

} // namespace quorvane
