#pragma once

#include "focus-runtime/snapshot/focus-runtime-day-activity-data.h"

#include "control-model/quorvane-friction-preference.h"
#include "control-model/record/control.h"

#include <QList>
#include <QUuid>

#include <optional>

namespace quorvane {

struct FocusRuntimeSnapshot;

/// The part of the runtime's stored state that belongs to one signed-in account: the snapshot without the device's
/// settings, its owner, the running allowed session and the pending unlock requests.
struct FocusRuntimeAccountData {
    /// In the user's order; stored under "pacts".
    QList<Control> controls {};
    /// Stored under "activePactID".
    std::optional<QUuid> activeControlID {};
    FocusRuntimeDayActivityData dayActivity {};
    std::optional<QuorvaneFrictionPreference> frictionPreference {};

    /// No controls, every list empty and the empty streak history; built once.
    [[nodiscard]] static const FocusRuntimeAccountData &empty();

    /// The runtime snapshot of this data on `base`'s device: `base`'s settings and owner, this data, and no allowed
    /// session or pending requests.
    [[nodiscard]] FocusRuntimeSnapshot snapshot(const FocusRuntimeSnapshot &base) const;

    /// Every list written always, the three optionals only when set. Dates follow `coding`.
    [[nodiscard]] Json toJson(DateEncoding coding = DateEncoding::SecondsSinceReference) const;
    /// Requires "pacts", "dayRecords", "dailyScoreRecords", "journeyEvents", "allowedSessionEvidence" and
    /// "dailyScoreIneligibleDayKeys"; reads the streak history by its migration rule. Throws `DecodingError` at the
    /// first problem.
    [[nodiscard]] static FocusRuntimeAccountData fromJson(
        const Json &json, DateEncoding coding = DateEncoding::SecondsSinceReference);

    friend bool operator==(const FocusRuntimeAccountData &, const FocusRuntimeAccountData &) = default;
};

void to_json(Json &json, const FocusRuntimeAccountData &data);
void from_json(const Json &json, FocusRuntimeAccountData &data);

} // namespace quorvane
