/*
 * Decides whether a request that is already pending still fits a freshly evaluated plan. The rest
 * of the class relies on the answer before it reuses a tab's request, lets a request join a
 * running wait, or begins a wait.
 */
#include "focus-runtime-unlock-requests.h"

#include "focus-runtime/runtime/control-list/focus-runtime-control-list.h"
#include "focus-runtime/runtime/host/focus-runtime-logging.h"

#include "focus-runtime/block-rules/browser-block-matching.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr qint64 overLimitSessionLengthMinutes = 60;

} // namespace

bool FocusRuntimeUnlockRequests::canReusePendingUnlockRequest(
    const FocusAllowedSessionRequest &request, const RuntimePlan &plan) const
{
    if (plan.enforcementState == EnforcementState::SessionActive || !plan.strictestControlID
        || *plan.strictestControlID != request.controlID)
        return false;
    // Compared as sets, so order and repeats do not count: [A, B] matches [B, A, A], but one
    // source added or dropped rules the request out.
    const QSet<QUuid> requestSources(request.sourceControlIDs.cbegin(), request.sourceControlIDs.cend());
    const QSet<QUuid> planSources(plan.sourceControlIDs.cbegin(), plan.sourceControlIDs.cend());
    if (requestSources != planSources)
        return false;
    const bool isOverLimit = request.kind == QuorvaneInterruptionFlowKind::OverLimit;
    if (isOverLimit != plan.requiresControlDetailsUnlock)
        return false;
    const auto control = std::find_if(m_controlList.controls().cbegin(), m_controlList.controls().cend(),
        [&](const Control &candidate) { return candidate.id == *plan.strictestControlID; });
    if (control == m_controlList.controls().cend())
        return false;
    if (isOverLimit) {
        // A request made with a 300-second wait no longer fits once the plan's delay is 600; for
        // other unlock methods only 0 fits.
        const qint64 expectedWait
            = request.unlockMethod == QuorvaneOverrideMethod::LongWait ? plan.overLimitUnlockDelaySeconds : 0;
        return request.unlockMethod == control->unlockMethod && request.waitDurationSeconds == expectedWait
            && request.sessionMinutes == overLimitSessionLengthMinutes;
    }
    // The wait is not compared here, because a normal request may take it from its first friction
    // step instead of from the plan.
    return request.unlockMethod == QuorvaneOverrideMethod::LongWait && request.sessionMinutes == plan.sessionMinutes;
}

} // namespace quorvane
