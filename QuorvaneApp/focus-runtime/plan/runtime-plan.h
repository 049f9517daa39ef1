#pragma once

#include "focus-runtime/model/day-record.h"
#include "focus-runtime/model/visit-address.h"
#include "focus-runtime/plan/enforcement-state.h"
#include "focus-runtime/unlock/focus-allowed-session.h"

#include "browser-monitoring/interruption/quorvane-interruption-friction-step.h"

#include "control-model/friction/quorvane-resolved-friction.h"
#include "control-model/prompts/quorvane-allowance-status-text.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace quorvane {

/// The enforcement decision for one URL at one moment: which controls apply, which of them is the strictest, whether
/// the visit is blocked, covered by the running allowed session or over the day's limit, how long a session may last
/// and what friction comes first. Computed on demand from the runtime's state; it keeps nothing of its own.
struct RuntimePlan {
    EnforcementState enforcementState = EnforcementState::Blocked;
    /// Every matching control in force, in the order of the control list.
    QList<QUuid> sourceControlIDs {};
    std::optional<QUuid> strictestControlID {};
    /// Seconds of the first friction step; 0 without friction.
    qint64 fixedFrictionSeconds = 0;
    /// The strictest control's session length, at least 1; 1 for a control that allows no time.
    qint64 configuredSessionMinutes = 1;
    /// The session that can be granted now, capped by what is left of the day.
    qint64 sessionMinutes = 1;
    /// Absent for a control that allows no time.
    std::optional<qint64> dayLimitMinutes {};
    /// Seconds of the day limit not used yet, never below 0; absent for a control that allows no time.
    std::optional<qint64> remainingSecondsToday {};
    /// The wait before an over-limit session; 0 unless the strictest control's override is the long wait.
    qint64 overLimitUnlockDelaySeconds = 0;
    /// Empty when only the override is on offer.
    QList<QuorvaneInterruptionFrictionStep> frictionSteps {};
    /// The first friction step's prompt, when that step is a reflection.
    std::optional<QuorvaneReflectionPrompt> reflectionPrompt {};
    /// The first friction step's exercise, when that step is a breath.
    std::optional<QuorvaneBreathExercise> breathExercise {};
    /// No normal session can be offered; only the control's own override is.
    bool requiresControlDetailsUnlock = false;
    /// The strictest control allows no time.
    bool isBlockedUnlessUnlocked = false;
    /// Every site domain of the matching controls, sorted and without repeats.
    QList<QString> matchedDomains {};

    /// One matching control with its use today.
    struct ControlUsage {
        Control control {};
        qint64 trackedToday = 0;
        bool isOverLimit = false;
    };

    /// None when no control in force has a site that the URL matches.
    [[nodiscard]] static std::optional<RuntimePlan> evaluate(const QList<Control> &controls,
        const QList<DayRecord> &dayRecords, const std::optional<FocusAllowedSession> &activeSession, const QUrl &url,
        Date now, const Calendar &calendar);
    /// The same for an address whose hosts are already worked out.
    [[nodiscard]] static std::optional<RuntimePlan> evaluate(const QList<Control> &controls,
        const QList<DayRecord> &dayRecords, const std::optional<FocusAllowedSession> &activeSession,
        const VisitAddress &visit, Date now, const Calendar &calendar);

    /// Whether `a` comes before `b` in strictness: over its limit, then allowing no time, then the smaller day limit,
    /// the longer friction wait, the shorter session (these three between controls that allow some time), then the
    /// earlier creation.
    [[nodiscard]] static bool isStricter(const ControlUsage &a, const ControlUsage &b);

    /// The blocked page's steps for frictions already resolved for `control`. With `attemptID`, the reflection
    /// prompts of random friction are drawn for that unlock request rather than for the day's session count.
    [[nodiscard]] static QList<QuorvaneInterruptionFrictionStep> frictionStepsFor(
        const QList<QuorvaneResolvedFriction> &resolvedFrictions, const Control &control,
        const QList<DayRecord> &dayRecords, const QUrl &url, Date now, const Calendar &calendar,
        const std::optional<QUuid> &attemptID = std::nullopt);
    [[nodiscard]] static QList<QuorvaneInterruptionFrictionStep> frictionStepsFor(
        const QList<QuorvaneResolvedFriction> &resolvedFrictions, const Control &control,
        const QList<DayRecord> &dayRecords, const VisitAddress &visit, Date now, const Calendar &calendar,
        const std::optional<QUuid> &attemptID = std::nullopt);

    /// The seed key of the frictions a visit draws: "<CONTROL-UUID>|<host>|<day key>|<sessions granted today>", the
    /// host as the URL gives it.
    [[nodiscard]] static QString frictionSeedKey(const Control &control, const QList<DayRecord> &dayRecords,
        const VisitAddress &visit, Date now, const Calendar &calendar);
    /// The key from which reflection prompts are drawn (each step appends "|step:" and its position).
    [[nodiscard]] static QString quoteSeed(const Control &control, const QList<DayRecord> &dayRecords,
        const VisitAddress &visit, Date now, const Calendar &calendar,
        const std::optional<QUuid> &attemptID = std::nullopt);

    /// The allowance line for the control's name; none for a control that allows no time.
    [[nodiscard]] std::optional<QuorvaneAllowanceStatusCopy> allowanceStatusCopy(const QString &controlName) const;

    friend bool operator==(const RuntimePlan &, const RuntimePlan &) = default;
};

} // namespace quorvane
