#pragma once

#include "ledger/calendar/date-interval.h"
#include "ledger/evidence/quorvane-journey-aggregate.h"
#include "ledger/scoring/quorvane-daily-score-input.h"
#include "ledger/scoring/quorvane-daily-score-result.h"

#include <QList>
#include <QString>

namespace quorvane {

/// The lasting score of one finished day. Records are never changed; a compatibility copy may be derived.
struct QuorvaneDailyScoreRecord {
    /// A day key in the user's calendar.
    QString dayKey;
    /// From the start of that day to the start of the next.
    DateInterval dayInterval;
    /// The calendar's time zone when the record was made.
    QString timeZoneIdentifier;
    /// The day key of the Monday starting the day's week.
    QString weekKey;
    QuorvaneDailyScoreInput input;
    /// As computed when the record was made; never recomputed on reading.
    QuorvaneDailyScoreResult result;
    /// One per journey path.
    QList<QuorvaneJourneyAggregate> journeyAggregates;
    Date sourceUpdatedAt;
    Date finalizedAt;

    /// The formula version and the day key, as "macos-v3-2026-07-19".
    [[nodiscard]] QString id() const;
    /// The platform and the day key, as "macos-2026-07-19": records with the same one describe the same day.
    [[nodiscard]] QString platformDayKey() const;
    [[nodiscard]] bool isGenerationThree() const;

    [[nodiscard]] Json toJson(DateEncoding coding = DateEncoding::SecondsSinceReference) const;
    /// Throws `DecodingError` on the first missing or mistyped key, or an unknown formula version or band.
    [[nodiscard]] static QuorvaneDailyScoreRecord fromJson(
        const Json &json, DateEncoding coding = DateEncoding::SecondsSinceReference);

    friend bool operator==(const QuorvaneDailyScoreRecord &, const QuorvaneDailyScoreRecord &) = default;
};

void to_json(Json &json, const QuorvaneDailyScoreRecord &record);
void from_json(const Json &json, QuorvaneDailyScoreRecord &record);

} // namespace quorvane
