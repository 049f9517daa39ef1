/*
 * Turns a runtime summary into the body of a streak publication. `fromRuntimeSummary` accepts any
 * type that meets the concept, so it isn't tied to one summary class. It yields either a complete
 * request or no value, and the JSON functions then carry the request.
 */
#pragma once

#include "foundation/quorvane-json-date-coding.h"
#include "web-api/models/quorvane-account-api-platform.h"
#include "web-api/models/quorvane-streak-phase.h"

#include <QString>

#include <concepts>
#include <optional>

namespace quorvane {

/// The streak figures of the runtime summary that a publication reads.
template <class Summary>
concept QuorvaneRuntimeSummaryLike = requires(const Summary &summary)
{
    {
        summary.currentStreak
        } -> std::convertible_to<qint64>;
    {
        summary.bestStreak
        } -> std::convertible_to<qint64>;
    {
        // Both a plain day key and an optional one qualify; a plain one counts as present.
        summary.lastFinalizedDayKey
        } -> std::convertible_to<std::optional<QString>>;
    {
        // Holds only for an enum with the five runtime phases, because the mapping function is
        // constrained to those.
        streakPhaseFromRuntimePhase(summary.streakPhase)
        } -> std::same_as<QuorvaneStreakPhase>;
    {
        summary.activeControlCount
        } -> std::convertible_to<qint64>;
};

/// Body of the streak publication.
struct QuorvanePublishStreakRequest {
    QuorvaneAccountAPIPlatform platform = QuorvaneAccountAPIPlatform::Desktop;
    qint64 currentStreak = 0;
    qint64 bestStreak = 0;
    /// A day key ("2026-07-19").
    QString lastFinalizedDayKey {};
    QuorvaneStreakPhase streakPhase = QuorvaneStreakPhase::Building;
    /// Sent as "activePactCount".
    qint64 activeControlCount = 0;
    Date clientUpdatedAt {};

    /// None while no day has been finalized: a streak is not published before its first finished day.
    template <QuorvaneRuntimeSummaryLike Summary>
    [[nodiscard]] static std::optional<QuorvanePublishStreakRequest> fromRuntimeSummary(
        const Summary &summary, QuorvaneAccountAPIPlatform platform, Date clientUpdatedAt)
    {
        const std::optional<QString> lastFinalizedDayKey = summary.lastFinalizedDayKey;
        if (!lastFinalizedDayKey)
            return std::nullopt;
        // Values must follow the member order above: swapping `currentStreak` and `bestStreak`
        // would still compile. A summary with 3, 8 and the grace phase gives 3, 8 and Protected.
        // The braces also refuse a narrowing count, such as a double, that the concept lets
        // through.
        return QuorvanePublishStreakRequest {platform, summary.currentStreak, summary.bestStreak, *lastFinalizedDayKey,
            streakPhaseFromRuntimePhase(summary.streakPhase), summary.activeControlCount, clientUpdatedAt};
    }

    friend bool operator==(const QuorvanePublishStreakRequest &, const QuorvanePublishStreakRequest &) = default;
};

void encodeJson(Json &json, const QuorvanePublishStreakRequest &request, DateEncoding coding);
void decodeJson(const Json &json, QuorvanePublishStreakRequest &request, DateEncoding coding);

} // namespace quorvane
