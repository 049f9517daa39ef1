#pragma once

#include "focus-runtime/streak/focus-streak-tracking.h"

#include "ledger/runtime/quorvane-runtime-day-record.h"

#include <QList>

namespace quorvane {

/// One streak day record per finalized day, and the streak as it stood before the first of them.
struct FocusStreakHistory {
    QList<QuorvaneRuntimeDayRecord> records {};
    FocusStreakTracking tracking {};

    /// No records, the initial tracking: the history of a new runtime.
    [[nodiscard]] static FocusStreakHistory empty();

    /// The history kept in a stored runtime object (a snapshot or one account's data): the value under
    /// "streakHistory" when present; otherwise the older layout, records under "streakDayRecords" (empty when
    /// missing) with the tracking under "streakTracking" (the legacy tracking when missing). A malformed value under
    /// any of the three keys throws `DecodingError`. Writers only ever write "streakHistory".
    [[nodiscard]] static FocusStreakHistory fromEnclosingObject(const Json &object);

    friend bool operator==(const FocusStreakHistory &, const FocusStreakHistory &) = default;
};

/// {"records", "tracking"}, both written always and required when reading.
void to_json(Json &json, const FocusStreakHistory &history);
void from_json(const Json &json, FocusStreakHistory &history);

} // namespace quorvane
