#pragma once

#include "browser-monitoring/unlock/focus-allowed-session-request.h"
#include "focus-runtime/model/runtime-settings.h"
#include "focus-runtime/snapshot/focus-runtime-account-data.h"
#include "focus-runtime/unlock/focus-allowed-session.h"

namespace quorvane {

/// The persisted form of the focus runtime's state. Its JSON keeps the older names ("pacts", "activePactID") and
/// also writes the last pending request under "pendingUnlockRequest" for readers of the single-request form.
struct FocusRuntimeSnapshot {
    QList<Control> controls {};
    std::optional<QUuid> activeControlID {};
    RuntimeSettings settings {};
    FocusRuntimeDayActivityData dayActivity {};
    /// The account whose data this is.
    std::optional<QString> ownerUserID {};
    /// The running allowed session.
    std::optional<FocusAllowedSession> activeSession {};
    /// In the order they were added.
    QList<FocusAllowedSessionRequest> pendingUnlockRequests {};
    std::optional<QuorvaneFrictionPreference> frictionPreference {};

    /// What is used when nothing is stored: no controls, monitoring on with Chrome and Safari included, the empty
    /// streak history and nothing else; built once.
    [[nodiscard]] static const FocusRuntimeSnapshot &empty();

    /// The same snapshot without the running allowed session and the pending requests: the form of every copy that
    /// leaves the live state.
    [[nodiscard]] FocusRuntimeSnapshot withoutUnlockState() const;
    /// The account's share of this snapshot.
    [[nodiscard]] FocusRuntimeAccountData accountData() const;

    /// Dates follow `coding`; the user defaults keep seconds since the reference date, backup files ISO 8601.
    [[nodiscard]] Json toJson(DateEncoding coding = DateEncoding::SecondsSinceReference) const;
    /// Requires "pacts", "settings" and "dayRecords"; every other key may be missing or null, and older keys are
    /// migrated ("streakDayRecords" and "streakTracking", a lone "pendingUnlockRequest"). A pending request that
    /// lacks its creation moment is taken as created at `decodedAt`. Throws `DecodingError` at the first problem.
    [[nodiscard]] static FocusRuntimeSnapshot fromJson(const Json &json, DateEncoding coding, Date decodedAt);
    /// As above, decoded at the current moment.
    [[nodiscard]] static FocusRuntimeSnapshot fromJson(
        const Json &json, DateEncoding coding = DateEncoding::SecondsSinceReference);

    friend bool operator==(const FocusRuntimeSnapshot &, const FocusRuntimeSnapshot &) = default;
};

void to_json(Json &json, const FocusRuntimeSnapshot &snapshot);
void from_json(const Json &json, FocusRuntimeSnapshot &snapshot);

} // namespace quorvane
