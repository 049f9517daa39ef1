/*
 * Converts the whole runtime state to and from JSON, and derives the reduced copies made from it:
 * one without unlock state and one holding only the account's share. Reading fills a fresh
 * snapshot key by key and returns it only when every step succeeded. Pending requests need the
 * moment of decoding as well as the date coding, so they go through the local helpers here instead
 * of the general list decoders.
 */
#include "focus-runtime-snapshot.h"

#include "foundation/json-coding.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Every request in the list gets the same `decodedAt`, so those that lack a creation moment all
// end up with an equal one.
QList<FocusAllowedSessionRequest> decodeRequests(const Json &value, Date decodedAt, DateEncoding coding)
{
    return detail::decodeList<FocusAllowedSessionRequest>(value, [decodedAt, coding](const Json &element) {
        return FocusAllowedSessionRequest::fromJson(element, decodedAt, coding);
    });
}

std::optional<FocusAllowedSessionRequest> decodeOptionalRequest(
    const Json &json, std::string_view key, Date decodedAt, DateEncoding coding)
{
    // A key that is not present gives no request, but a present value that cannot be read still
    // throws and is not taken for a missing one.
    if (presence(json, key) != KeyPresence::Present)
        return std::nullopt;
    return decodeRequired(json, key, [decodedAt, coding](const Json &value) {
        return FocusAllowedSessionRequest::fromJson(value, decodedAt, coding);
    });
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
    // Works on a copy, so the live snapshot keeps its session and requests.
    FocusRuntimeSnapshot copy = *this;
    copy.activeSession.reset();
    copy.pendingUnlockRequests.clear();
    return copy;
}

FocusRuntimeAccountData FocusRuntimeSnapshot::accountData() const
{
    // Counterpart of `FocusRuntimeAccountData::snapshot`: passing this same snapshot as the base
    // there gives back what `withoutUnlockState` returns. A member added to the account's share
    // has to be added in both places.
    return FocusRuntimeAccountData {.controls = controls,
        .activeControlID = activeControlID,
        .dayActivity = dayActivity,
        .frictionPreference = frictionPreference};
}

Json FocusRuntimeSnapshot::toJson(DateEncoding coding) const
{
    Json json = Json::object();
    json["pacts"] = encodeDatedList(controls, coding);
    encodeOptional(json, "activePactID", activeControlID);
    encode(json, "settings", settings);
    dayActivity.encodeInto(json, FocusRuntimeDayActivityData::Form::Snapshot, coding);
    encodeOptional(json, "ownerUserID", ownerUserID);
    encodeOptionalDated(json, "activeSession", activeSession, coding);
    Json requests = Json::array();
    // Encoded one by one with the request's own `toJson`, in list order, which is what makes the
    // last element the newest one below.
    for (const FocusAllowedSessionRequest &request : pendingUnlockRequests)
        requests.push_back(request.toJson(coding));
    json["pendingUnlockRequests"] = std::move(requests);
    // Readers of the older single-request form see the newest request.
    if (!pendingUnlockRequests.isEmpty())
        json["pendingUnlockRequest"] = pendingUnlockRequests.last().toJson(coding);
    encodeOptional(json, "frictionPreference", frictionPreference);
    return json;
}

FocusRuntimeSnapshot FocusRuntimeSnapshot::fromJson(const Json &json, DateEncoding coding, Date decodedAt)
{
    requireObject(json);
    FocusRuntimeSnapshot snapshot;
    snapshot.controls = decodeDatedList<Control>(json, "pacts", coding);
    snapshot.activeControlID = decodeOptional<QUuid>(json, "activePactID");
    snapshot.settings = decode<RuntimeSettings>(json, "settings");
    snapshot.dayActivity
        = FocusRuntimeDayActivityData::decodeFrom(json, FocusRuntimeDayActivityData::Form::Snapshot, coding);
    snapshot.ownerUserID = decodeOptional<QString>(json, "ownerUserID");
    snapshot.activeSession = decodeOptionalDated<FocusAllowedSession>(json, "activeSession", coding);
    // Decoded before the list is looked at, so a malformed single request throws even when the
    // list is present and would be used instead.
    const std::optional<FocusAllowedSessionRequest> single
        = decodeOptionalRequest(json, "pendingUnlockRequest", decodedAt, coding);
    // The list wins over the single request, even when it is empty. With requests A and B the
    // writer stores the list [A, B] and the single request B; reading gives [A, B], not B twice.
    if (presence(json, "pendingUnlockRequests") == KeyPresence::Present) {
        snapshot.pendingUnlockRequests = decodeRequired(json, "pendingUnlockRequests",
            [decodedAt, coding](const Json &value) { return decodeRequests(value, decodedAt, coding); });
    } else if (single) {
        snapshot.pendingUnlockRequests = {*single};
    }
    snapshot.frictionPreference = decodeOptional<QuorvaneFrictionPreference>(json, "frictionPreference");
    return snapshot;
}

FocusRuntimeSnapshot FocusRuntimeSnapshot::fromJson(const Json &json, DateEncoding coding)
{
    // The clock is read once per call, so all requests in one snapshot share the same fallback
    // moment.
    return fromJson(json, coding, Date::fromDateTime(QDateTime::currentDateTimeUtc()));
}

void to_json(Json &json, const FocusRuntimeSnapshot &snapshot)
{
    json = snapshot.toJson();
}

void from_json(const Json &json, FocusRuntimeSnapshot &snapshot)
{
    // Reads with the default date coding; JSON written with another one must go through
    // `fromJson`. A throw leaves `snapshot` unchanged.
    snapshot = FocusRuntimeSnapshot::fromJson(json);
}

} // namespace quorvane
