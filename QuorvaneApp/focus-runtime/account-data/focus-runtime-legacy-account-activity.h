#pragma once

#include "focus-runtime/snapshot/focus-runtime-day-activity-data.h"

namespace quorvane {

struct FocusRuntimeAccountData;
struct FocusRuntimeSnapshot;

/// One account's activity as an earlier version kept it, apart from the controls: the usage, score and unlock
/// history members of `FocusRuntimeAccountData`, with the same meanings.
struct FocusRuntimeLegacyAccountActivity {
    /// This form kept no streak history: its streak history stays empty.
    FocusRuntimeDayActivityData dayActivity {};

    /// The activity members of `snapshot`, without its streak history.
    [[nodiscard]] static FocusRuntimeLegacyAccountActivity of(const FocusRuntimeSnapshot &snapshot);
    /// A record holding only this activity: no controls, no active control, the empty streak history and no friction
    /// preference.
    [[nodiscard]] FocusRuntimeAccountData accountData() const;

    /// The six keys in member order, the observation day only when set. Dates follow `coding`.
    [[nodiscard]] Json toJson(DateEncoding coding = DateEncoding::SecondsSinceReference) const;
    /// Every list is required; the observation day may be missing or null. Throws `DecodingError` naming the key
    /// path of the first problem.
    [[nodiscard]] static FocusRuntimeLegacyAccountActivity fromJson(
        const Json &json, DateEncoding coding = DateEncoding::SecondsSinceReference);

    friend bool operator==(const FocusRuntimeLegacyAccountActivity &, const FocusRuntimeLegacyAccountActivity &)
        = default;
};

void to_json(Json &json, const FocusRuntimeLegacyAccountActivity &activity);
void from_json(const Json &json, FocusRuntimeLegacyAccountActivity &activity);

} // namespace quorvane
