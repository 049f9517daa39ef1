/*
 * Builds a new pending unlock request from a block match and the plan behind it. An over-limit
 * request takes its wait from the plan's unlock delay and has a set session length; a normal one
 * starts from the plan's values, and its first friction step may replace the wait. The allowance
 * text and the identifying fields are then filled in for both. The request is returned, not
 * stored, but the call can raise the day's attempt count, so calling it twice is not the same as
 * calling it once.
 */
#include "focus-runtime-unlock-requests.h"

#include "focus-runtime/model/visit-address.h"
#include "focus-runtime/runtime/control-list/focus-runtime-control-list.h"
#include "focus-runtime/runtime/day-activity/focus-runtime-activity.h"
#include "focus-runtime/runtime/day-activity/focus-runtime-day-activity.h"

#include "control-model/friction/quorvane-random-friction-resolver.h"
#include "ledger/calendar/quorvane-day-key.h"

#include "foundation/main-thread.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Must equal the length canReusePendingUnlockRequest expects. If this became 45 while that stayed
// 60, no over-limit request would ever be reused or begin its wait.
constexpr qint64 overLimitSessionMinutes = 60;

/// Friction that the day's earlier attempts change: random friction, or a stacked wait that grows with each
/// attempt. Its draws are keyed by the day and the attempt count rather than by the request.
bool dependsOnAttemptCount(const QuorvaneControlTimeLimitedAllowance &allowance)
{
    if (allowance.friction == QuorvaneControlFrictionPreset::Random)
        return true;
    // With nothing stacked no wait can grow, so the configurations need no look.
    if (allowance.frictionStackCount == 0)
        return false;
    const QList<QuorvaneControlFrictionConfiguration> configurations = allowance.effectiveFrictionConfigurations();
    return std::any_of(configurations.cbegin(), configurations.cend(), [](const auto &configuration) {
        const auto *wait = configuration.settings.waitSettings();
        return wait && wait->increasesOverTime;
    });
}

/// The seconds the page holds the user at the first step.
qint64 pendingStepSeconds(const QuorvaneInterruptionFrictionStep &step)
{
    switch (step.kind()) {
    case QuorvaneInterruptionFrictionStep::Kind::Wait:
    case QuorvaneInterruptionFrictionStep::Kind::Reflection:
        // A step without a duration holds the user for 0 seconds.
        return step.durationSeconds().value_or(0);
    case QuorvaneInterruptionFrictionStep::Kind::Breath:
        return step.breathExercise()->totalSeconds();
    case QuorvaneInterruptionFrictionStep::Kind::Minigame:
        return 0;
    }
    Q_UNREACHABLE();
}

} // namespace

std::optional<FocusAllowedSessionRequest> FocusRuntimeUnlockRequests::makePendingUnlockRequest(
    const BrowserBlockMatch &match, const RuntimePlan &plan, const QString &browserBundleIdentifier,
    const QUuid &requestID, Date now, const Calendar &calendar, const std::optional<BrowserTabAddress> &tabAddress)
{
    assertMainThread();
    const auto found = std::find_if(m_controlList.controls().cbegin(), m_controlList.controls().cend(),
        [&](const Control &control) { return control.id == match.controlID; });
    if (found == m_controlList.controls().cend())
        return std::nullopt;
    // A copy, so the rest of the method does not depend on the control list staying as it is.
    const Control control = *found;
    const QString dayKey = QuorvaneDayKey::string(now, calendar);
    const bool isOverLimit = plan.requiresControlDetailsUnlock;

    FocusAllowedSessionRequest request;
    bool countsAttempt = false;
    if (isOverLimit) {
        // Only a long wait has a delay; with the other methods the wait is 0 and readyAt equals
        // createdAt.
        request.waitDurationSeconds
            = control.unlockMethod == QuorvaneOverrideMethod::LongWait ? plan.overLimitUnlockDelaySeconds : 0;
        request.sessionMinutes = overLimitSessionMinutes;
    } else {
        request.waitDurationSeconds = plan.fixedFrictionSeconds;
        request.sessionMinutes = plan.sessionMinutes;
        const VisitAddress visit(match.originalURL);
        QList<QuorvaneResolvedFriction> frictions;
        if (const QuorvaneControlTimeLimitedAllowance *allowance = control.openingRule.allowance()) {
            // Ties the draw to one control, host and day, so another site or the next day gets its
            // own.
            const QString visitKey = uuidString(control.id) + u'|' + visit.host + u'|' + dayKey;
            if (dependsOnAttemptCount(*allowance)) {
                // Only noted here and counted at the end, since the draw below needs the number of
                // earlier attempts.
                countsAttempt = true;
                // No record yet for the day means no earlier attempts, so the count passed on is
                // 0.
                const DayRecord *record = DayRecord::find(m_dayActivity.dayRecords(), control.id, dayKey);
                frictions = QuorvaneRandomFrictionResolver::resolve(allowance->effectiveFrictionConfigurations(),
                    allowance->frictionStackCount, visitKey, record ? record->randomFrictionAttemptCount : 0);
            } else {
                // Without attempt-dependent friction each request draws its own frictions, never escalated.
                frictions = QuorvaneRandomFrictionResolver::resolve(allowance->effectiveFrictionConfigurations(),
                    allowance->frictionStackCount, visitKey + u"|attempt:"_s + uuidString(requestID), 0);
            }
        }
        request.frictionSteps = RuntimePlan::frictionStepsFor(
            frictions, control, m_dayActivity.dayRecords(), visit, now, calendar, requestID);
        // The first step sets the wait, even when it is shorter: with 30 seconds of fixed friction
        // and a minigame first, the wait becomes 0. Later steps add nothing to it.
        if (!request.frictionSteps.isEmpty())
            request.waitDurationSeconds = pendingStepSeconds(request.frictionSteps.first());
    }
    // Keeps a session at one minute or more, so a plan with 0 minutes gives 1.
    request.sessionMinutes = std::max<qint64>(request.sessionMinutes, 1);

    // Only the first step's prompt or exercise is copied to the request's own fields; the later
    // ones are found in frictionSteps.
    if (!request.frictionSteps.isEmpty()) {
        const QuorvaneInterruptionFrictionStep &first = request.frictionSteps.first();
        if (const QuorvaneReflectionPrompt *prompt = first.reflectionPrompt())
            request.reflectionPrompt = *prompt;
        if (const QuorvaneBreathExercise *exercise = first.breathExercise())
            request.breathExercise = *exercise;
    }

    std::optional<QuorvaneAllowanceStatusCopy> allowanceLine;
    const bool hasSite = std::any_of(control.sites.cbegin(), control.sites.cend(),
        [&](const WebsiteTarget &site) { return site.domain == match.domain; });
    const DayRecord *today = DayRecord::find(m_dayActivity.dayRecords(), control.id, dayKey);
    // Needs both a site of the control whose domain equals the match and a record for today; if
    // either is missing, the plan's own status line is used.
    const std::optional<qint64> trackedSeconds
        = hasSite && today ? today->trackedSecondsForSite(match.domain, control) : std::nullopt;
    if (trackedSeconds) {
        // A control that blocks until unlocked gets no allowance line here, although time was
        // tracked for the site.
        if (!plan.isBlockedUnlessUnlocked)
            allowanceLine = QuorvaneAllowanceStatusText::statusCopy(
                match.displayName, trackedSeconds, plan.remainingSecondsToday, plan.dayLimitMinutes);
    } else {
        allowanceLine = plan.allowanceStatusCopy(match.displayName);
    }
    if (allowanceLine) {
        request.allowanceStatusText = allowanceLine->text;
        request.allowanceStatusEmphasizedText = allowanceLine->emphasizedText;
    }

    request.id = requestID;
    request.createdAt = now;
    request.controlID = match.controlID;
    request.sourceControlIDs = plan.sourceControlIDs;
    request.kind = isOverLimit ? QuorvaneInterruptionFlowKind::OverLimit : QuorvaneInterruptionFlowKind::Normal;
    request.unlockMethod = isOverLimit ? control.unlockMethod : QuorvaneOverrideMethod::LongWait;
    request.matchedDomain = match.domain;
    request.returnURL = match.originalURL;
    request.browserBundleIdentifier = browserBundleIdentifier;
    request.browserTabAddress = tabAddress;
    request.commitmentWitnessNames = m_host.commitmentWitnessNames();
    request.commitmentWitnesses = m_host.socialCircle().witnesses;
    // For an over-limit long wait this is provisional: beginTimedWait sets it anew when the user
    // starts the wait, or it is taken from a wait already running.
    request.readyAt = now.addingSeconds(static_cast<TimeInterval>(request.waitDurationSeconds));
    request.timedWaitID = std::nullopt;

    // Done last, so that the draw saw the count before this attempt: the day's first request draws
    // with 0 and leaves 1 for the next. A return further up, for an unknown control, counts
    // nothing.
    if (countsAttempt)
        m_dayActivity.setDayRecords(
            DayRecord::incrementRandomFrictionAttempts({control.id}, m_dayActivity.dayRecords(), now, calendar));
    return request;
}

} // namespace quorvane
