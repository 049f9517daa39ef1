#pragma once

#include "quorvane-runtime-control-day-record.h"
#include "quorvane-runtime-day-record.h"
#include "quorvane-runtime-streak-state.h"

#include "ledger/evidence/quorvane-allowed-session-evidence.h"
#include "ledger/evidence/quorvane-journey-event.h"
#include "ledger/records/quorvane-daily-score-record.h"
#include "ledger/records/quorvane-score-json-value.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <string_view>

namespace quorvane {

/// What the focus runtime observed for one account and what it made of it: day tallies, the streak, score records,
/// unlock journeys and session evidence.
///
/// Score records are kept in two forms. `dailyScoreRecords` holds the current record of each day; the compatibility
/// list holds every day in a generation-1 or -2 form for readers that know only "dailyScoreRecords". The ledger
/// maintains the second from the first, so it cannot be set from outside. Stored score records that cannot be read
/// never fail the ledger: they are kept as raw JSON and written back unchanged.
class QuorvaneRuntimeLedger {
public:
    /// Empty, as `empty()`.
    QuorvaneRuntimeLedger();
    /// Normalises the score records: generation-3 records replace the others of their platform day, and
    /// compatibility records are added for the days `dailyScoreCompatibilityRecords` does not cover yet.
    QuorvaneRuntimeLedger(QList<QuorvaneRuntimeDayRecord> dayRecords,
        QList<QuorvaneRuntimeControlDayRecord> controlDayRecords, QuorvaneRuntimeStreakState streak,
        QList<QuorvaneDailyScoreRecord> dailyScoreRecords,
        QList<QuorvaneDailyScoreRecord> dailyScoreCompatibilityRecords, QList<QByteArray> unreadableDailyScoreRecords,
        QList<QuorvaneJourneyEvent> journeyEvents, QList<QuorvaneAllowedSessionEvidence> allowedSessionEvidence,
        std::optional<QString> dailyScoreObservationStartedDayKey, QStringList dailyScoreIneligibleDayKeys,
        std::optional<QString> ownerUserID);

    [[nodiscard]] static const QuorvaneRuntimeLedger &empty();

    /// At most one per day key.
    QList<QuorvaneRuntimeDayRecord> dayRecords;
    /// At most one per control and day key.
    QList<QuorvaneRuntimeControlDayRecord> controlDayRecords;
    QuorvaneRuntimeStreakState streak;
    /// Each entry one JSON text, as it was stored.
    QList<QByteArray> unreadableDailyScoreRecords;
    /// At most one per event id.
    QList<QuorvaneJourneyEvent> journeyEvents;
    QList<QuorvaneAllowedSessionEvidence> allowedSessionEvidence;
    std::optional<QString> dailyScoreObservationStartedDayKey;
    QStringList dailyScoreIneligibleDayKeys;
    /// The account's user identifier.
    std::optional<QString> ownerUserID;

    /// At most one per record id.
    [[nodiscard]] const QList<QuorvaneDailyScoreRecord> &dailyScoreRecords() const { return m_dailyScoreRecords; }
    /// Stores the records as given and adds compatibility records for the days they bring.
    void setDailyScoreRecords(QList<QuorvaneDailyScoreRecord> records);
    /// At most one per record id; sorted by day key.
    [[nodiscard]] const QList<QuorvaneDailyScoreRecord> &dailyScoreCompatibilityRecords() const
    {
        return m_dailyScoreCompatibilityRecords;
    }

    [[nodiscard]] bool hasUnreadableDailyScoreRecords() const { return !unreadableDailyScoreRecords.isEmpty(); }
    /// The string "dayKey" members of the unreadable entries that are JSON objects.
    [[nodiscard]] QSet<QString> unreadableDailyScoreDayKeys() const;

    /// This ledger with `incoming`, another copy of the same account's ledger, folded in. Ties keep this ledger's
    /// values, so the merge is not symmetric.
    [[nodiscard]] QuorvaneRuntimeLedger merged(const QuorvaneRuntimeLedger &incoming) const;

    [[nodiscard]] Json toJson(DateEncoding coding = DateEncoding::SecondsSinceReference) const;
    /// Keeps the written digits of every number in unreadable score records. Throws `DecodingError` when a tally,
    /// the streak, a journey event, an evidence record or an optional key cannot be read; score records never fail.
    [[nodiscard]] static QuorvaneRuntimeLedger fromJson(
        const QuorvaneScoreJSONValue &value, DateEncoding coding = DateEncoding::SecondsSinceReference);
    /// From an already parsed document: unreadable score records keep their values but not the written digits of
    /// their fractional numbers.
    [[nodiscard]] static QuorvaneRuntimeLedger fromJson(
        const Json &json, DateEncoding coding = DateEncoding::SecondsSinceReference);
    [[nodiscard]] static QuorvaneRuntimeLedger fromJsonText(
        std::string_view text, DateEncoding coding = DateEncoding::SecondsSinceReference);

    friend bool operator==(const QuorvaneRuntimeLedger &, const QuorvaneRuntimeLedger &) = default;

private:
    QList<QuorvaneDailyScoreRecord> m_dailyScoreRecords;
    QList<QuorvaneDailyScoreRecord> m_dailyScoreCompatibilityRecords;
};

void to_json(Json &json, const QuorvaneRuntimeLedger &ledger);
void from_json(const Json &json, QuorvaneRuntimeLedger &ledger);

} // namespace quorvane
