#include "focus-runtime-legacy-account-activity.h"

#include "focus-runtime/snapshot/focus-runtime-account-data.h"
#include "focus-runtime/snapshot/focus-runtime-snapshot.h"
#include "foundation/json-coding.h"

namespace quorvane {

FocusRuntimeLegacyAccountActivity FocusRuntimeLegacyAccountActivity::of(const FocusRuntimeSnapshot &snapshot)
{
    return FocusRuntimeLegacyAccountActivity {.dayRecords = snapshot.dayRecords,
        .dailyScoreRecords = snapshot.dailyScoreRecords,
        .journeyEvents = snapshot.journeyEvents,
        .allowedSessionEvidence = snapshot.allowedSessionEvidence,
        .dailyScoreObservationStartedDayKey = snapshot.dailyScoreObservationStartedDayKey,
        .dailyScoreIneligibleDayKeys = snapshot.dailyScoreIneligibleDayKeys};
}

FocusRuntimeAccountData FocusRuntimeLegacyAccountActivity::accountData() const
{
    return FocusRuntimeAccountData {.controls = {},
        .activeControlID = std::nullopt,
        .dayRecords = dayRecords,
        .streakHistory = FocusStreakHistory::empty(),
        .dailyScoreRecords = dailyScoreRecords,
        .journeyEvents = journeyEvents,
        .allowedSessionEvidence = allowedSessionEvidence,
        .dailyScoreObservationStartedDayKey = dailyScoreObservationStartedDayKey,
        .dailyScoreIneligibleDayKeys = dailyScoreIneligibleDayKeys,
        .frictionPreference = std::nullopt};
}

Json FocusRuntimeLegacyAccountActivity::toJson(DateEncoding coding) const
{
    Json json = Json::object();
    encode(json, "dayRecords", dayRecords);
    json["dailyScoreRecords"] = encodeDatedList(dailyScoreRecords, coding);
    json["journeyEvents"] = encodeDatedList(journeyEvents, coding);
    json["allowedSessionEvidence"] = encodeDatedList(allowedSessionEvidence, coding);
    encodeOptional(json, "dailyScoreObservationStartedDayKey", dailyScoreObservationStartedDayKey);
    encode(json, "dailyScoreIneligibleDayKeys", dailyScoreIneligibleDayKeys);
    return json;
}

FocusRuntimeLegacyAccountActivity FocusRuntimeLegacyAccountActivity::fromJson(const Json &json, DateEncoding coding)
{
    requireObject(json);
    FocusRuntimeLegacyAccountActivity activity;
    activity.dayRecords = decode<QList<DayRecord>>(json, "dayRecords");
    activity.dailyScoreRecords = decodeDatedList<QuorvaneDailyScoreRecord>(json, "dailyScoreRecords", coding);
    activity.journeyEvents = decodeDatedList<QuorvaneJourneyEvent>(json, "journeyEvents", coding);
    activity.allowedSessionEvidence
        = decodeDatedList<QuorvaneAllowedSessionEvidence>(json, "allowedSessionEvidence", coding);
    activity.dailyScoreObservationStartedDayKey = decodeOptional<QString>(json, "dailyScoreObservationStartedDayKey");
    activity.dailyScoreIneligibleDayKeys = decode<QList<QString>>(json, "dailyScoreIneligibleDayKeys");
    return activity;
}

void to_json(Json &json, const FocusRuntimeLegacyAccountActivity &activity)
{
    json = activity.toJson();
}

void from_json(const Json &json, FocusRuntimeLegacyAccountActivity &activity)
{
    activity = FocusRuntimeLegacyAccountActivity::fromJson(json);
}

} // namespace quorvane
