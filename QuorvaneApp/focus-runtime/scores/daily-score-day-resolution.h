#pragma once

#include "focus-runtime/model/day-record.h"

#include "ledger/evidence/quorvane-allowed-session-evidence.h"
#include "ledger/evidence/quorvane-journey-event.h"
#include "ledger/records/quorvane-daily-score-record-resolution.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvane {

/// Resolves one day into its daily score under the "macos-v3" formula: finalized with a record, pending with a
/// reason to try again later, or ineligible because no control was within its lifetime at the day's last second.
/// A moment belongs to a day from its first instant up to, not including, the next day's first.
///
/// `now` is the moment of evaluation and becomes the record's `sourceUpdatedAt`. With `finalizing`, the day must be
/// over and no counted session may still be running. Pure.
[[nodiscard]] QuorvaneDailyScoreRecordResolution resolveDailyScoreDay(const QString &dayKey,
    const QList<Control> &controls, const QList<DayRecord> &dayRecords,
    const QList<QuorvaneJourneyEvent> &journeyEvents,
    const QList<QuorvaneAllowedSessionEvidence> &allowedSessionEvidence, Date now, Date finalizedAt,
    const Calendar &calendar, bool finalizing);

/// The score the day holding `date` would get now, without waiting for the day's end or running sessions; none
/// when the day does not resolve to a record.
[[nodiscard]] std::optional<QuorvaneDailyScoreResult> provisionalDailyScore(const QList<Control> &controls,
    const QList<DayRecord> &dayRecords, const QList<QuorvaneJourneyEvent> &journeyEvents,
    const QList<QuorvaneAllowedSessionEvidence> &allowedSessionEvidence, Date date, const Calendar &calendar);

} // namespace quorvane
