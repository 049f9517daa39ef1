#pragma once

#include "browser-monitoring/interruption/quorvane-interruption-flow-kind.h"
#include "browser-monitoring/interruption/quorvane-interruption-friction-step.h"
#include "browser-monitoring/interruption/quorvane-interruption-override-reason.h"
#include "browser-monitoring/interruption/quorvane-interruption-timed-wait.h"
#include "browser-monitoring/interruption/quorvane-social-profile.h"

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

/// Everything the blocked page is told about one blocked visit. It travels inside the page's URL, so the page, not
/// this app, is its reader; once it comes back (a page URL read from a browser tab) it is outside input.
struct QuorvaneInterruptionPayload {
    /// The pending unlock request the page's actions name.
    QUuid requestID {};
    /// Written under the older key "pactID".
    QUuid controlID {};
    QString matchedDomain {};
    /// The page the tab showed before it was blocked.
    QUrl returnURL {};
    /// Where the page posts its actions: the loopback endpoint.
    QUrl interruptionActionURL {};
    QString browserBundleIdentifier {};
    QuorvaneInterruptionFlowKind kind = QuorvaneInterruptionFlowKind::Normal;
    QuorvaneOverrideMethod unlockMethod = QuorvaneOverrideMethod::LongWait;
    qint64 waitDurationSeconds = 0;
    qint64 sessionMinutes = 0;
    /// In the order the page runs them.
    QList<QuorvaneInterruptionFrictionStep> frictionSteps {};
    std::optional<QuorvaneReflectionPrompt> reflectionPrompt {};
    std::optional<QuorvaneBreathExercise> breathExercise {};
    std::optional<QString> allowanceStatusText {};
    std::optional<QString> allowanceStatusEmphasizedText {};
    std::optional<QString> accountabilityPartnerDisplayName {};
    QList<QString> commitmentWitnessNames {};
    QList<QuorvaneSocialProfile> commitmentWitnesses {};
    std::optional<qint64> currentStreakDays {};
    std::optional<QuorvaneInterruptionOverrideReason> overrideReason {};
    std::optional<QuorvaneInterruptionTimedWait> timedWait {};

    friend bool operator==(const QuorvaneInterruptionPayload &, const QuorvaneInterruptionPayload &) = default;
};

/// Every key is its field's name except "pactID". The step list and both witness lists are always written (empty
/// as []); the other optionals are left out when absent. URLs are their fully encoded text.
///
/// Reading takes the keys in a fixed order, so the first fault reported is stable: the required keys, "timedWait",
/// "sessionMinutes", the prompt and the exercise, then "frictionSteps" (missing or null derives the steps from the
/// older single-friction fields: a breath, else a reflection lasting the wait, else a wait above 0 seconds, else
/// none), the optional texts, the witness lists (missing or null: empty), the streak and the override reason.
/// Unknown keys are ignored; unknown enumeration values, malformed identifiers and URL texts that are empty or not
/// URLs fail.
void to_json(Json &json, const QuorvaneInterruptionPayload &payload);
void from_json(const Json &json, QuorvaneInterruptionPayload &payload);

/// A URL as the blocked-page contract writes it: its fully encoded text.
[[nodiscard]] std::string interruptionURLText(const QUrl &url);
/// The URL stored under `key`; empty text or text that is not a URL fails with an invalid value on that key.
[[nodiscard]] QUrl decodeInterruptionURL(const Json &object, std::string_view key);

} // namespace quorvane
