#pragma once

#include "focus-runtime/model/day-record.h"
#include "focus-runtime/streak/focus-streak-history.h"

#include "ledger/evidence/quorvane-allowed-session-evidence.h"
#include "ledger/evidence/quorvane-journey-event.h"
#include "ledger/records/quorvane-daily-score-record.h"

#include <QHash>
#include <QList>
#include <QString>

namespace quorvane {

class FocusRuntime;

/// What the daily home reads of the focus runtime, taken at one moment, with the day records and the shown daily
/// score records indexed by day key once so that building a month does not scan the whole history per day.
class MenuBarDailyHomeRuntimeState {
public:
    MenuBarDailyHomeRuntimeState() = default;
    MenuBarDailyHomeRuntimeState(QList<Control> controls, QList<DayRecord> dayRecords, FocusStreakHistory streakHistory,
        QList<QuorvaneDailyScoreRecord> dailyScoreRecords, QList<QuorvaneJourneyEvent> journeyEvents,
        QList<QuorvaneAllowedSessionEvidence> allowedSessionEvidence);
    [[nodiscard]] static MenuBarDailyHomeRuntimeState of(const FocusRuntime &runtime);

    [[nodiscard]] const QList<Control> &controls() const { return m_controls; }
    [[nodiscard]] const QList<DayRecord> &dayRecords() const { return m_dayRecords; }
    [[nodiscard]] const FocusStreakHistory &streakHistory() const { return m_streakHistory; }
    [[nodiscard]] const QList<QuorvaneDailyScoreRecord> &dailyScoreRecords() const { return m_dailyScoreRecords; }
    [[nodiscard]] const QList<QuorvaneJourneyEvent> &journeyEvents() const { return m_journeyEvents; }
    [[nodiscard]] const QList<QuorvaneAllowedSessionEvidence> &allowedSessionEvidence() const
    {
        return m_allowedSessionEvidence;
    }

    /// The day's records in stored order, whichever control they belong to (deleted ones included).
    [[nodiscard]] QList<DayRecord> dayRecordsOn(const QString &dayKey) const;
    /// The records of the days from `startKey` (included) to `endKey` (excluded), in stored order.
    [[nodiscard]] QList<DayRecord> dayRecordsBetween(const QString &startKey, const QString &endKey) const;
    /// The day's first daily score record, in stored order, of a formula the daily home shows (the macOS ones).
    [[nodiscard]] const QuorvaneDailyScoreRecord *shownScoreRecord(const QString &dayKey) const;

private:
    QList<Control> m_controls;
    QList<DayRecord> m_dayRecords;
    FocusStreakHistory m_streakHistory;
    QList<QuorvaneDailyScoreRecord> m_dailyScoreRecords;
    QList<QuorvaneJourneyEvent> m_journeyEvents;
    QList<QuorvaneAllowedSessionEvidence> m_allowedSessionEvidence;
    QHash<QString, QList<qsizetype>> m_dayRecordPositions;
    QHash<QString, qsizetype> m_shownScoreRecordPositions;
};

/// Whether the daily home shows scores of this formula: the macOS versions only.
[[nodiscard]] bool isShownFormulaVersion(QuorvaneDailyScoreFormulaVersion version);

} // namespace quorvane
