#pragma once

#include "focus-runtime/model/day-record.h"
#include "focus-runtime/streak/focus-streak-history.h"

#include "ledger/evidence/quorvane-allowed-session-evidence.h"
#include "ledger/evidence/quorvane-journey-event.h"
#include "ledger/records/quorvane-daily-score-record.h"

#include "foundation/json-forward.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvane {

/// What the user did, day by day, as it is stored: usage per control and day, the streak history, and the daily
/// score's results and the inputs it still needs. The runtime snapshot and an account's record hold it whole; the
/// older per-account activity holds it without the streak history.
struct FocusRuntimeDayActivityData {
    QList<DayRecord> dayRecords {};
    FocusStreakHistory streakHistory = FocusStreakHistory::empty();
    /// Sorted by day key.
    QList<QuorvaneDailyScoreRecord> dailyScoreRecords {};
    QList<QuorvaneJourneyEvent> journeyEvents {};
    QList<QuorvaneAllowedSessionEvidence> allowedSessionEvidence {};
    /// The first day the daily score considers.
    std::optional<QString> dailyScoreObservationStartedDayKey {};
    /// Days resolved as having had no control in force, sorted.
    QList<QString> dailyScoreIneligibleDayKeys {};

    /// The stored forms that hold these members, each under the members' own names as keys.
    enum class Form {
        /// The runtime snapshot: only "dayRecords" is required; a missing or null score, journey, evidence or
        /// ineligible-day list reads as empty.
        Snapshot,
        /// An account's record: every list is required.
        AccountData,
        /// The older per-account activity: every list is required, and the streak history is neither written nor
        /// read, so it stays empty.
        LegacyActivity,
    };

    /// Adds the members of `form` to `json` in member order: every list, "streakHistory" as a nested object, the
    /// observation day only when set. Dates follow `coding`.
    void encodeInto(Json &json, Form form, DateEncoding coding) const;
    /// Reads the members of `form` from the object `json` in member order, the streak history by its migration rule
    /// (`FocusStreakHistory::fromEnclosingObject`). Throws `DecodingError` at the first problem.
    [[nodiscard]] static FocusRuntimeDayActivityData decodeFrom(const Json &json, Form form, DateEncoding coding);

    friend bool operator==(const FocusRuntimeDayActivityData &, const FocusRuntimeDayActivityData &) = default;
};

} // namespace quorvane
