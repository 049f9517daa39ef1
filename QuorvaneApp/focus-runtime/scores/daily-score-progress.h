#pragma once

#include "focus-runtime/model/day-record.h"

#include "ledger/evidence/quorvane-allowed-session-evidence.h"
#include "ledger/evidence/quorvane-journey-event.h"
#include "ledger/records/quorvane-daily-score-record.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvane {

/// The runtime's daily-score members: the resolved days and the evidence still needed to resolve the others.
struct DailyScoreProgress {
    /// Sorted by day key.
    QList<QuorvaneDailyScoreRecord> records {};
    QList<QuorvaneJourneyEvent> journeyEvents {};
    QList<QuorvaneAllowedSessionEvidence> allowedSessionEvidence {};
    /// The first day considered; set to the current day the first time the days are resolved.
    std::optional<QString> observationStartedDayKey {};
    /// Days resolved as having had no control in force, sorted.
    QList<QString> ineligibleDayKeys {};

    /// Resolves every past day from the observation start that has neither a macOS record nor an ineligible key,
    /// then drops the journey events and session evidence from before today.
    ///
    /// A day that waits for its end or for a session still running stops the walk and keeps all evidence, so that
    /// it and the days after it are resolved together later. A day whose evidence the calculator refuses cannot
    /// become valid by waiting; it stays unresolved and keeps its own evidence, but the later days are resolved and
    /// the rest of the old evidence is dropped.
    [[nodiscard]] DailyScoreProgress resolvingPendingDays(
        const QList<Control> &controls, const QList<DayRecord> &dayRecords, Date now, const Calendar &calendar) const;

    friend bool operator==(const DailyScoreProgress &, const DailyScoreProgress &) = default;
};

} // namespace quorvane
