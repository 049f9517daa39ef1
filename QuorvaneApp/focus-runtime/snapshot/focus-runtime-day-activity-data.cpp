/*
 * Writes and reads the day-by-day members straight into the JSON object of whichever record
 * encloses them, without a nested object of their own. The `Form` passed in decides whether the
 * streak history takes part and whether a missing list is an error, so a record has to be read
 * with the form it was written in.
 */
#include "focus-runtime-day-activity-data.h"

#include "foundation/json-coding.h"

namespace quorvane {

void FocusRuntimeDayActivityData::encodeInto(Json &json, Form form, DateEncoding coding) const
{
    encode(json, "dayRecords", dayRecords);
    if (form != Form::LegacyActivity)
        encode(json, "streakHistory", streakHistory);
    // Only these three dated lists take `coding`; the day records, the streak history and the day
    // keys are encoded without it.
    json["dailyScoreRecords"] = encodeDatedList(dailyScoreRecords, coding);
    json["journeyEvents"] = encodeDatedList(journeyEvents, coding);
    json["allowedSessionEvidence"] = encodeDatedList(allowedSessionEvidence, coding);
    encodeOptional(json, "dailyScoreObservationStartedDayKey", dailyScoreObservationStartedDayKey);
    encode(json, "dailyScoreIneligibleDayKeys", dailyScoreIneligibleDayKeys);
}

FocusRuntimeDayActivityData FocusRuntimeDayActivityData::decodeFrom(const Json &json, Form form, DateEncoding coding)
{
    FocusRuntimeDayActivityData data;
    data.dayRecords = decode<QList<DayRecord>>(json, "dayRecords");
    if (form != Form::LegacyActivity)
        data.streakHistory = FocusStreakHistory::fromEnclosingObject(json);
    // Leniency is for the snapshot form alone. In the other two forms a missing list throws
    // instead of passing for a history with nothing in it.
    if (form == Form::Snapshot) {
        data.dailyScoreRecords = decodeDatedListOrEmpty<QuorvaneDailyScoreRecord>(json, "dailyScoreRecords", coding);
        data.journeyEvents = decodeDatedListOrEmpty<QuorvaneJourneyEvent>(json, "journeyEvents", coding);
        data.allowedSessionEvidence
            = decodeDatedListOrEmpty<QuorvaneAllowedSessionEvidence>(json, "allowedSessionEvidence", coding);
    } else {
        data.dailyScoreRecords = decodeDatedList<QuorvaneDailyScoreRecord>(json, "dailyScoreRecords", coding);
        data.journeyEvents = decodeDatedList<QuorvaneJourneyEvent>(json, "journeyEvents", coding);
        data.allowedSessionEvidence
            = decodeDatedList<QuorvaneAllowedSessionEvidence>(json, "allowedSessionEvidence", coding);
    }
    data.dailyScoreObservationStartedDayKey = decodeOptional<QString>(json, "dailyScoreObservationStartedDayKey");
    // The same rule as for the lists above, spelled out because these are plain strings and need
    // no date coding.
    data.dailyScoreIneligibleDayKeys = form == Form::Snapshot
        ? decodeOptional<QList<QString>>(json, "dailyScoreIneligibleDayKeys").value_or(QList<QString> {})
        : decode<QList<QString>>(json, "dailyScoreIneligibleDayKeys");
    return data;
}

} // namespace quorvane
