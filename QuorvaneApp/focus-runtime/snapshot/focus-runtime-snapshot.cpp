#include "focus-runtime-snapshot.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

/// A list that older snapshots may lack; missing or null reads as empty.
template <LedgerDatedValue T>
QList<T> decodeLedgerListOrEmpty(const Json &json, std::string_view key, LedgerDateCoding coding)
{
    if (presence(json, key) != KeyPresence::Present)
        return {};
    return decodeLedgerList<T>(json, key, coding);
}

QList<FocusAllowedSessionRequest> decodeRequests(const Json &value, Date decodedAt)
{
    if (!value.is_array())
        detail::throwWrongType(value, "array");
    QList<FocusAllowedSessionRequest> requests;
    for (std::size_t index = 0; index < value.size(); ++index) {
        try {
            requests.append(FocusAllowedSessionRequest::fromJson(value.at(index), decodedAt));
        } catch (const DecodingError &error) {
            throw error.nestedIn(index);
        }
    }
    return requests;
}

std::optional<FocusAllowedSessionRequest> decodeOptionalRequest(const Json &json, std::string_view key, Date decodedAt)
{
    if (presence(json, key) != KeyPresence::Present)
        return std::nullopt;
    try {
        return FocusAllowedSessionRequest::fromJson(json.find(key).value(), decodedAt);
    } catch (const DecodingError &error) {
        throw error.nestedIn(key);
    }
}

} // namespace

const FocusRuntimeSnapshot &FocusRuntimeSnapshot::empty()
{
    static const FocusRuntimeSnapshot snapshot {
        .settings = RuntimeSettings {.isMonitoringEnabled = true,
            .includedBrowserIDs = {u"com.google.Chrome"_s, u"com.apple.Safari"_s}},
    };
    return snapshot;
}

FocusRuntimeSnapshot FocusRuntimeSnapshot::withoutUnlockState() const
{
    FocusRuntimeSnapshot copy = *this;
    copy.activeSession.reset();
    copy.pendingUnlockRequests.clear();
    return copy;
}

FocusRuntimeAccountData FocusRuntimeSnapshot::accountData() const
{
    return FocusRuntimeAccountData {.controls = controls,
        .activeControlID = activeControlID,
        .dayRecords = dayRecords,
        .streakHistory = streakHistory,
        .dailyScoreRecords = dailyScoreRecords,
        .journeyEvents = journeyEvents,
        .allowedSessionEvidence = allowedSessionEvidence,
        .dailyScoreObservationStartedDayKey = dailyScoreObservationStartedDayKey,
        .dailyScoreIneligibleDayKeys = dailyScoreIneligibleDayKeys,
        .frictionPreference = frictionPreference};
}

Json FocusRuntimeSnapshot::toJson(LedgerDateCoding coding) const
{
    const DateEncodingScope scope(dateEncoding(coding));
    Json json = Json::object();
    encode(json, "pacts", controls);
    encodeOptional(json, "activePactID", activeControlID);
    encode(json, "settings", settings);
    encode(json, "dayRecords", dayRecords);
    encode(json, "streakHistory", streakHistory);
    json["dailyScoreRecords"] = encodeLedgerList(dailyScoreRecords, coding);
    json["journeyEvents"] = encodeLedgerList(journeyEvents, coding);
    json["allowedSessionEvidence"] = encodeLedgerList(allowedSessionEvidence, coding);
    encodeOptional(json, "dailyScoreObservationStartedDayKey", dailyScoreObservationStartedDayKey);
    encode(json, "dailyScoreIneligibleDayKeys", dailyScoreIneligibleDayKeys);
    encodeOptional(json, "ownerUserID", ownerUserID);
    encodeOptional(json, "activeSession", activeSession);
    encode(json, "pendingUnlockRequests", pendingUnlockRequests);
    // Readers of the older single-request form see the newest request.
    if (!pendingUnlockRequests.isEmpty())
        encode(json, "pendingUnlockRequest", pendingUnlockRequests.last());
    encodeOptional(json, "frictionPreference", frictionPreference);
    return json;
}

FocusRuntimeSnapshot FocusRuntimeSnapshot::fromJson(const Json &json, LedgerDateCoding coding, Date decodedAt)
{
    const DateEncodingScope scope(dateEncoding(coding));
    requireObject(json);
    FocusRuntimeSnapshot snapshot;
    snapshot.controls = decode<QList<Control>>(json, "pacts");
    snapshot.activeControlID = decodeOptional<QUuid>(json, "activePactID");
    snapshot.settings = decode<RuntimeSettings>(json, "settings");
    snapshot.dayRecords = decode<QList<DayRecord>>(json, "dayRecords");
    snapshot.streakHistory = FocusStreakHistory::fromEnclosingObject(json);
    snapshot.dailyScoreRecords = decodeLedgerListOrEmpty<QuorvaneDailyScoreRecord>(json, "dailyScoreRecords", coding);
    snapshot.journeyEvents = decodeLedgerListOrEmpty<QuorvaneJourneyEvent>(json, "journeyEvents", coding);
    snapshot.allowedSessionEvidence
        = decodeLedgerListOrEmpty<QuorvaneAllowedSessionEvidence>(json, "allowedSessionEvidence", coding);
    snapshot.dailyScoreObservationStartedDayKey = decodeOptional<QString>(json, "dailyScoreObservationStartedDayKey");
    snapshot.dailyScoreIneligibleDayKeys
        = decodeOptional<QList<QString>>(json, "dailyScoreIneligibleDayKeys").value_or(QList<QString> {});
    snapshot.ownerUserID = decodeOptional<QString>(json, "ownerUserID");
    snapshot.activeSession = decodeOptional<FocusAllowedSession>(json, "activeSession");
    const std::optional<FocusAllowedSessionRequest> single
        = decodeOptionalRequest(json, "pendingUnlockRequest", decodedAt);
    if (presence(json, "pendingUnlockRequests") == KeyPresence::Present) {
        try {
            snapshot.pendingUnlockRequests = decodeRequests(json.find("pendingUnlockRequests").value(), decodedAt);
        } catch (const DecodingError &error) {
            throw error.nestedIn("pendingUnlockRequests");
        }
    } else if (single) {
        snapshot.pendingUnlockRequests = {*single};
    }
    snapshot.frictionPreference = decodeOptional<QuorvaneFrictionPreference>(json, "frictionPreference");
    return snapshot;
}

FocusRuntimeSnapshot FocusRuntimeSnapshot::fromJson(const Json &json, LedgerDateCoding coding)
{
    return fromJson(json, coding, Date::fromDateTime(QDateTime::currentDateTimeUtc()));
}

void to_json(Json &json, const FocusRuntimeSnapshot &snapshot)
{
    json = snapshot.toJson();
}

void from_json(const Json &json, FocusRuntimeSnapshot &snapshot)
{
    snapshot = FocusRuntimeSnapshot::fromJson(json);
}

} // namespace quorvane
