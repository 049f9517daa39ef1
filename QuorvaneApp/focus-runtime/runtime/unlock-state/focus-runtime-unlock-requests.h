#pragma once

#include "focus-runtime/runtime/host/focus-runtime-browser-handoff.h"
#include "focus-runtime/runtime/host/focus-runtime-host.h"
#include "focus-runtime/runtime/unlock-state/focus-runtime-interruption-jobs.h"

#include "browser-monitoring/browsers/supported-browser.h"
#include "browser-monitoring/interruption/quorvane-interruption-action-request.h"
#include "browser-monitoring/interruption/quorvane-interruption-action-response.h"
#include "browser-monitoring/tabs/browser-tab-row.h"
#include "browser-monitoring/unlock/focus-allowed-session-request.h"
#include "focus-runtime/block-rules/browser-block-match.h"
#include "focus-runtime/plan/runtime-plan.h"
#include "focus-runtime/unlock/pending-unlock-resolution.h"

#include "foundation/calendar.h"
#include "foundation/cancellation-token.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace quorvane {

class FocusRuntimeControlList;
class FocusRuntimeDayActivity;
class FocusRuntimeUnlockState;
class FocusRuntimeUsage;

/// The runtime's unlock requests: the pending request of a blocked tab with the friction or override its plan
/// offers, the timed waits, the blocked page's actions and the allowed sessions they grant, and the telemetry of that
/// flow. The session and the requests themselves are held by `FocusRuntimeUnlockState`; this part is the one that
/// changes them after launch. Created by the runtime, which it must not outlive; confined to the main thread.
class FocusRuntimeUnlockRequests final : public QObject {
    Q_OBJECT

public:
    FocusRuntimeUnlockRequests(FocusRuntimeHost &host, FocusRuntimeControlList &controlList,
        FocusRuntimeUnlockState &unlockState, FocusRuntimeDayActivity &dayActivity, FocusRuntimeUsage &usage,
        FocusRuntimeBrowserHandoff &browserHandoff, QObject *parent = nullptr);
    ~FocusRuntimeUnlockRequests() override;

    /// Hands the blocked page's actions to this owner and follows the endpoint's startup failures.
    void connectBlockedPageServer();

    // Blocked tabs and their pending unlock requests.

    /// The request of a blocked tab: the same tab's pending request while it still fits the plan, else a new one,
    /// recorded and announced. None, with the message shown, when no request can be made.
    std::optional<PendingUnlockResolution> resolvePendingUnlockRequest(const BrowserBlockMatch &match,
        const RuntimePlan &plan, const QString &browserBundleIdentifier,
        const std::optional<BrowserTabAddress> &tabAddress);
    /// Whether a pending request still fits the plan of the blocked visit: same strictest control, same source
    /// controls, same flow, and the unlock the plan would offer now.
    [[nodiscard]] bool canReusePendingUnlockRequest(
        const FocusAllowedSessionRequest &request, const RuntimePlan &plan) const;
    /// Starts the wait of an over-limit long-wait request, or joins the running one of its site; beginning twice
    /// keeps the first end. Refused with "request_replaced" when the request is gone or no longer fits.
    QuorvaneInterruptionActionResponse beginTimedWait(const FocusAllowedSessionRequest &request, Date now);
    /// The blocked page of a pending request as it stands now.
    [[nodiscard]] std::optional<QUrl> interruptionPageURL(const FocusAllowedSessionRequest &request);
    /// Removes the request, and every request sharing its timed wait.
    void cancelPendingUnlock(const FocusAllowedSessionRequest &request);
    void removePendingUnlockRequest(const QUuid &id);

    // Actions of the blocked page.

    /// An app URL the application received; anything but an interruption action is ignored. A refusal shows its
    /// message, since the page cannot be told.
    void handleInterruptionActionURL(const QUrl &url);
    /// The loopback endpoint's entry; never throws.
    [[nodiscard]] QCoro::Task<QuorvaneInterruptionActionResponse> handleInterruptionAction(
        QuorvaneInterruptionActionRequest request);
    /// Checks and performs one action for its pending request; a refusal is an answer, never an error. From the
    /// app URL the runtime moves the tab itself where the action calls for it.
    [[nodiscard]] QCoro::Task<QuorvaneInterruptionActionResponse> performInterruptionAction(
        QuorvaneInterruptionActionRequest request, bool fromAppURL, CancellationToken token);
    /// Turns a pending request whose wait is over into the running session and sends the tab back to its page.
    QuorvaneInterruptionActionResponse startAllowedSession(const FocusAllowedSessionRequest &request, Date now);

    /// Turns a ready pending request into the running session; false when this request's session already runs.
    /// Throws recoveryRequired, `FocusAllowedSessionGrantError` or the store's error, leaving the state as it was.
    bool grantAllowedSession(const FocusAllowedSessionRequest &request, const QList<QString> &allowedDomains, Date now);
    /// `candidate` is the granted request or waits on the same timed wait.
    [[nodiscard]] static bool isGrantedRequestOrTimedWaitTwin(
        const FocusAllowedSessionRequest &candidate, const FocusAllowedSessionRequest &granted);

    // The running session.

    /// Ends the running session at once, once the store has saved its end.
    void stopAllowedSession();
    /// Ends the allowed session once its end has passed.
    void expireActiveSessionIfNeeded();
    /// Drops the requests whose ready moment lies a day or more in the past.
    void expireStalePendingRequests();

    /// A hand-off that gave up after `attempt` attempts; a closed tab is not reported. The hub drops what it does
    /// not accept.
    void recordHandoffFailureTelemetry(const std::exception &error, SupportedBrowser browser, int attempt);

Q_SIGNALS:
    /// A pending unlock request was made for a blocked tab, before the tab is redirected.
    void pendingUnlockRequested();
    /// A pending unlock request became the running allowed session.
    void allowedSessionStarted();

private:
    [[nodiscard]] Date now() const;
    /// The plan of `url` from the live controls, day records and session.
    [[nodiscard]] std::optional<RuntimePlan> runtimePlan(const QUrl &url, Date date) const;
    /// A new request for a blocked visit, with the friction or the override the plan offers; none when the match's
    /// control no longer exists. Counts an attempt of friction that grows with the day's attempts.
    std::optional<FocusAllowedSessionRequest> makePendingUnlockRequest(const BrowserBlockMatch &match,
        const RuntimePlan &plan, const QString &browserBundleIdentifier, const QUuid &requestID, Date now,
        const Calendar &calendar, const std::optional<BrowserTabAddress> &tabAddress);
    /// Whether `newRequest` may join the timed wait `candidate` already runs: same site and browser, under a plan
    /// both still fit.
    [[nodiscard]] bool canShareTimedWait(const FocusAllowedSessionRequest &candidate,
        const FocusAllowedSessionRequest &newRequest, const RuntimePlan &plan) const;
    /// The first pending request whose running wait an over-limit long-wait request may join.
    [[nodiscard]] std::optional<FocusAllowedSessionRequest> findSharedTimedWaitRequest(
        const FocusAllowedSessionRequest &newRequest, const RuntimePlan &plan) const;
    /// Removes the request when a running session already lets its site through; whether it did.
    bool discardPendingUnlockIfSessionActive(const FocusAllowedSessionRequest &request, Date now);

    /// Puts the loopback endpoint's startup failure into the error text, and takes it back once it listens.
    void showBlockedPageServerStartupError();
    [[nodiscard]] QCoro::Task<> runInterruptionActionFromAppURL(
        QuorvaneInterruptionActionRequest request, CancellationToken token);
    [[nodiscard]] QuorvaneInterruptionActionResponse beginTimedWaitAction(
        const FocusAllowedSessionRequest &request, bool fromAppURL);
    [[nodiscard]] QuorvaneInterruptionActionResponse cancelUnlockAction(
        const FocusAllowedSessionRequest &request, bool fromAppURL);
    [[nodiscard]] QuorvaneInterruptionActionResponse startSessionAction(const FocusAllowedSessionRequest &request);

    void recordUnlockRequestedTelemetry(const FocusAllowedSessionRequest &request);
    void recordUnlockActionReceivedTelemetry(
        QuorvaneInterruptionActionKind actionKind, const FocusAllowedSessionRequest &request);
    void recordAllowedSessionStartedTelemetry(const FocusAllowedSessionRequest &request);
    /// `outcome` is a token naming the failure.
    void recordUnlockFailedTelemetry(const FocusAllowedSessionRequest &request, const QString &outcome);

    FocusRuntimeHost &m_host;
    FocusRuntimeControlList &m_controlList;
    FocusRuntimeUnlockState &m_unlockState;
    FocusRuntimeDayActivity &m_dayActivity;
    FocusRuntimeUsage &m_usage;
    FocusRuntimeBrowserHandoff &m_browserHandoff;
    /// The endpoint's failure while it is the one shown.
    std::optional<QString> m_shownBlockedPageServerError;
    /// Last, so that it is destroyed first: its jobs stop before any state they read goes.
    FocusRuntimeInterruptionJobs m_interruptionJobs;
};

} // namespace quorvane
