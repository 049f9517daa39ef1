/*
 * Converts one account's share of the runtime state to and from JSON, and joins it with a device's
 * settings and owner into a full snapshot. Writing and reading both hand the day-by-day members to
 * `FocusRuntimeDayActivityData` with the `AccountData` form, which decides how strictly missing
 * lists are treated.
 */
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
    // This data carries no owner of its own, so `base` must already name the account it belongs
    // to. A session running in `base` is dropped, not carried over.
    return FocusRuntimeSnapshot {.controls = controls,
        .activeControlID = activeControlID,
        .settings = base.settings,
        .dayActivity = dayActivity,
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
    dayActivity.encodeInto(json, FocusRuntimeDayActivityData::Form::AccountData, coding);
    encodeOptional(json, "frictionPreference", frictionPreference);
    return json;
}

FocusRuntimeAccountData FocusRuntimeAccountData::fromJson(const Json &json, DateEncoding coding)
{
    requireObject(json);
    FocusRuntimeAccountData data;
    data.controls = decodeDatedList<Control>(json, "pacts", coding);
    data.activeControlID = decodeOptional<QUuid>(json, "activePactID");
    data.dayActivity
        = FocusRuntimeDayActivityData::decodeFrom(json, FocusRuntimeDayActivityData::Form::AccountData, coding);
    data.frictionPreference = decodeOptional<QuorvaneFrictionPreference>(json, "frictionPreference");
    return data;
}

void to_json(Json &json, const FocusRuntimeAccountData &data)
{
    json = data.toJson();
}

void from_json(const Json &json, FocusRuntimeAccountData &data)
{
    // The right side is decoded in full before the assignment, so a throw leaves `data` as it was.
    data = FocusRuntimeAccountData::fromJson(json);
}

} // namespace quorvane
