/*
 * Carries older activity data between a snapshot, a full account record and JSON. Both conversions
 * copy the day activity whole and then empty its streak history, while reading and writing JSON is
 * left to the day activity under its LegacyActivity form.
 */
#include "focus-runtime-legacy-account-activity.h"

#include "focus-runtime/snapshot/focus-runtime-account-data.h"
#include "focus-runtime/snapshot/focus-runtime-snapshot.h"
#include "foundation/json-coding.h"

namespace quorvane {

FocusRuntimeLegacyAccountActivity FocusRuntimeLegacyAccountActivity::of(const FocusRuntimeSnapshot &snapshot)
{
    FocusRuntimeLegacyAccountActivity activity {.dayActivity = snapshot.dayActivity};
    activity.dayActivity.streakHistory = FocusStreakHistory::empty();
    return activity;
}

FocusRuntimeAccountData FocusRuntimeLegacyAccountActivity::accountData() const
{
    FocusRuntimeAccountData data {.controls = {},
        .activeControlID = std::nullopt,
        .dayActivity = dayActivity,
        .frictionPreference = std::nullopt};
    // dayActivity is a public member that a caller can fill, so the streak history is emptied here
    // too and not only in of().
    data.dayActivity.streakHistory = FocusStreakHistory::empty();
    return data;
}

Json FocusRuntimeLegacyAccountActivity::toJson(DateEncoding coding) const
{
    Json json = Json::object();
    // fromJson must name the same form and date coding, or the two sides no longer agree.
    dayActivity.encodeInto(json, FocusRuntimeDayActivityData::Form::LegacyActivity, coding);
    return json;
}

FocusRuntimeLegacyAccountActivity FocusRuntimeLegacyAccountActivity::fromJson(const Json &json, DateEncoding coding)
{
    requireObject(json);
    return FocusRuntimeLegacyAccountActivity {.dayActivity
        = FocusRuntimeDayActivityData::decodeFrom(json, FocusRuntimeDayActivityData::Form::LegacyActivity, coding)};
}

// This takes the default date coding; call toJson directly for another one.
void to_json(Json &json, const FocusRuntimeLegacyAccountActivity &activity)
{
    json = activity.toJson();
}

void from_json(const Json &json, FocusRuntimeLegacyAccountActivity &activity)
{
    activity = FocusRuntimeLegacyAccountActivity::fromJson(json);
}

} // namespace quorvane
