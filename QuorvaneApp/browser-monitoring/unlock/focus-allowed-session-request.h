#pragma once

#include "browser-monitoring/interruption/quorvane-interruption-flow-kind.h"
#include "browser-monitoring/interruption/quorvane-interruption-friction-step.h"
#include "browser-monitoring/interruption/quorvane-social-profile.h"
#include "browser-monitoring/tabs/browser-tab-address.h"

#include "control-model/prompts/quorvane-breath-exercise.h"
#include "control-model/prompts/quorvane-reflection-prompt.h"
#include "control-model/quorvane-override-method.h"

#include "foundation/json-forward.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace quorvane {

/// One blocked visit that the user may still turn into an allowed session: which controls blocked which domain in
/// which tab, what the blocked page offered, and from when the request may be granted. Identified by `id`; only
/// `readyAt` and `timedWaitID` change after it is made.
struct FocusAllowedSessionRequest {
    /// The allowed session granted from it, its evidence and its journey events reuse this id.
    QUuid id {};
    Date createdAt {};
    /// The control the blocked page speaks for; stored under "pactID".
    QUuid controlID {};
    /// Every control whose block the request covers; stored under "sourcePactIDs".
    QList<QUuid> sourceControlIDs {};
    QuorvaneInterruptionFlowKind kind = QuorvaneInterruptionFlowKind::Normal;
    QuorvaneOverrideMethod unlockMethod = QuorvaneOverrideMethod::LongWait;
    QString matchedDomain {};
    /// The page the tab showed when it was blocked.
    QUrl returnURL {};
    QString browserBundleIdentifier {};
    std::optional<BrowserTabAddress> browserTabAddress {};
    /// Asked before a session; never clamped, so a stored negative wait stays as it is.
    qint64 waitDurationSeconds = 0;
    qint64 sessionMinutes = 1;
    /// In the order the page runs them.
    QList<QuorvaneInterruptionFrictionStep> frictionSteps {};
    std::optional<QuorvaneReflectionPrompt> reflectionPrompt {};
    std::optional<QuorvaneBreathExercise> breathExercise {};
    std::optional<QString> allowanceStatusText {};
    std::optional<QString> allowanceStatusEmphasizedText {};
    QList<QString> commitmentWitnessNames {};
    QList<QuorvaneSocialProfile> commitmentWitnesses {};
    /// From this moment on the request may be granted.
    Date readyAt {};
    /// The timed wait the user began on the blocked page.
    std::optional<QUuid> timedWaitID {};

    /// Whether `date` is at or after `readyAt`: no whole second of the wait is left.
    [[nodiscard]] bool isReady(Date date) const;
    /// An over-limit request whose control has no way out; it is never granted.
    [[nodiscard]] bool isNoWayOut() const;

    /// Reads a stored request, filling what older data lacks: a missing "createdAt" is `decodedAt`, "sourcePactIDs"
    /// the control alone, "kind" normal, "waitDurationSeconds" 0, "unlockMethod" the long wait (a partner's code for
    /// an over-limit request without a wait), "sessionMinutes" 1, "frictionSteps" the one step the older single
    /// friction fields describe, the witness lists empty and "readyAt" the creation advanced by the wait. Throws
    /// `DecodingError` for a missing or null required key or any present value of the wrong form.
    [[nodiscard]] static FocusAllowedSessionRequest fromJson(
        const Json &json, Date decodedAt, DateEncoding encoding = DateEncoding::SecondsSinceReference);
    /// Every key always, except the six optionals, which are left out when absent.
    [[nodiscard]] Json toJson(DateEncoding encoding) const;

    friend bool operator==(const FocusAllowedSessionRequest &, const FocusAllowedSessionRequest &) = default;
};

void to_json(Json &json, const FocusAllowedSessionRequest &request);

} // namespace quorvane
