#include "focus-runtime-account-data.h"

#include "focus-runtime/snapshot/focus-runtime-snapshot.h"
#include "foundation/json-coding.h"

namespace quorvane {

const FocusRuntimeAccountData &FocusRuntimeAccountData::empty()
{
    static const FocusRuntimeAccountData data;
    return data;
}

FocusRuntimeSnapshot FocusRuntimeAccountData::snapshot(const FocusRuntimeSnapshot &base) const
{
    return FocusRuntimeSnapshot {.controls = controls,
        .activeControlID = activeControlID,
        .settings = base.settings,
        .dayRecords = dayRecords,
        .streakHistory = streakHistory,
        .dailyScoreRecords = dailyScoreRecords,
        .journeyEvents = journeyEvents,
        .allowedSessionEvidence = allowedSessionEvidence,
        .dailyScoreObservationStartedDayKey = dailyScoreObservationStartedDayKey,
        .dailyScoreIneligibleDayKeys = dailyScoreIneligibleDayKeys,
        .ownerUserID = base.ownerUserID,
        .activeSession = std::nullopt,
        .pendingUnlockRequests = {},
        .frictionPreference = frictionPreference};
}

Json FocusRuntimeAccountData::toJson(DateEncoding coding) const
{
    Json json = Json::object();
    json["pacts"] = encodeDatedList(controls, coding);
    encodeOptional(json, "activePactID", activeControlID);
    encode(json, "dayRecords", dayRecords);
    encode(json, "streakHistory", streakHistory);
    json["dailyScoreRecords"] = encodeDatedList(dailyScoreRecords, coding);
    json["journeyEvents"] = encodeDatedList(journeyEvents, coding);
    json["allowedSessionEvidence"] = encodeDatedList(allowedSessionEvidence, coding);
    encodeOptional(json, "dailyScoreObservationStartedDayKey", dailyScoreObservationStartedDayKey);
    encode(json, "dailyScoreIneligibleDayKeys", dailyScoreIneligibleDayKeys);
    encodeOptional(json, "frictionPreference", frictionPreference);
    return json;
}

FocusRuntimeAccountData FocusRuntimeAccountData::fromJson(const Json &json, DateEncoding coding)
{
    requireObject(json);
    FocusRuntimeAccountData data;
    data.controls = decodeDatedList<Control>(json, "pacts", coding);
    data.activeControlID = decodeOptional<QUuid>(json, "activePactID");
    data.dayRecords = decode<QList<DayRecord>>(json, "dayRecords");
    data.streakHistory = FocusStreakHistory::fromEnclosingObject(json);
    data.dailyScoreRecords = decodeDatedList<QuorvaneDailyScoreRecord>(json, "dailyScoreRecords", coding);
    data.journeyEvents = decodeDatedList<QuorvaneJourneyEvent>(json, "journeyEvents", coding);
    data.allowedSessionEvidence
        = decodeDatedList<QuorvaneAllowedSessionEvidence>(json, "allowedSessionEvidence", coding);
    data.dailyScoreObservationStartedDayKey = decodeOptional<QString>(json, "dailyScoreObservationStartedDayKey");
    data.dailyScoreIneligibleDayKeys = decode<QList<QString>>(json, "dailyScoreIneligibleDayKeys");
    data.frictionPreference = decodeOptional<QuorvaneFrictionPreference>(json, "frictionPreference");
    return data;
}

void to_json(Json &json, const FocusRuntimeAccountData &data)
{
    json = data.toJson();
}

void from_json(const Json &json, FocusRuntimeAccountData &data)
{
    data = FocusRuntimeAccountData::fromJson(json);
}

} // namespace quorvane
