/*
 * Takes a browser permission request from the moment it is made to its outcome, and maintains the
 * included browsers and their desktop entries. One request is active at a time under a fresh UUID;
 * its result and its time-out both compare that id, so the first to arrive settles it and the
 * other is dropped. The work is a chain of coroutines that launches the browser, or quits and
 * relaunches it, and then asks for access. They may outlive this object, so they keep
 * collaborators in locals and check a QPointer after waiting. Settling updates the surface, then
 * includes the browser, offers a restart or shows a message, and schedules a surface refresh.
 */
#include "focus-runtime-browser-enforcement.h"

#include "browser-monitoring/browser-monitoring-logging.h"
#include "browser-monitoring/browsers/browser-executable-names.h"
#include "browser-monitoring/browsers/browser-setup-issue.h"
#include "focus-runtime/runtime/browsers/focus-runtime-browsers.h"
#include "focus-runtime/runtime/store/focus-runtime-persistence-error.h"
#include "foundation/json-coding.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// A consent prompt waits for the user; past this the app stops waiting and says how to go on.
constexpr TimeInterval permissionRequestTimeout = 60.0;
// The browser's own answer may take a moment to settle before a fresh probe sees it.
constexpr TimeInterval permissionRefreshDelay = 0.5;
// Twelve checks, each unsuccessful one followed by a 0.25 second pause, let the launch wait last
// about 3 seconds, a small part of the 60 seconds a request may take.
constexpr int launchChecks = 12;
// Shared by three polls. The launch wait is counted in checks, so changing this changes its total
// length; the quit wait and the restored-window watch are bounded in seconds and would only poll
// more or less often.
constexpr TimeInterval launchCheckInterval = 0.25;
// A browser closing its windows saves its session first; one that still runs after this asks the user something.
constexpr TimeInterval quitWaitLimit = 20.0;
// A restarted browser maps its windows a moment after its endpoint answers, and the desktop may hand them the
// keyboard then; past this a browser window with the keyboard is the user's own choice.
constexpr TimeInterval restoredWindowWatchLimit = 5.0;

// Folds the automation statuses into four telemetry outcomes. The switch has no default, so a
// compiler that warns about unhandled enumerators points here when a status is added; the last
// return only serves a value outside the enumerators.
QString permissionOutcome(BrowserAutomationStatus status)
{
    switch (status) {
    case BrowserAutomationStatus::Authorized:
        return u"granted"_s;
    case BrowserAutomationStatus::Denied:
        return u"denied"_s;
    case BrowserAutomationStatus::BrowserNotInstalled:
    case BrowserAutomationStatus::Failed:
        return u"unavailable"_s;
    case BrowserAutomationStatus::Unknown:
    case BrowserAutomationStatus::BrowserNotRunning:
    case BrowserAutomationStatus::NeedsConsent:
        return u"not_determined"_s;
    }
    return u"not_determined"_s;
}

} // namespace

// Leaves a running browser open; one that turns out to run without access ends in a restart offer
// instead of being quit.
void FocusRuntimeBrowserEnforcement::requestBrowserPermission(SupportedBrowser browser, std::optional<QString> source)
{
    startBrowserPermissionRequest(browser, std::move(source), false);
}

void FocusRuntimeBrowserEnforcement::restartBrowserWithAccess(SupportedBrowser browser, std::optional<QString> source)
{
    startBrowserPermissionRequest(browser, std::move(source), true);
}

// Common entry of both kinds of request. It claims the single request slot, announces it, then
// either answers at once from the browser check or starts the coroutine and arms its time-out.
void FocusRuntimeBrowserEnforcement::startBrowserPermissionRequest(
    SupportedBrowser browser, std::optional<QString> source, bool restartsBrowser)
{
    assertMainThread();
    if (m_host.lastErrorMessage())
        m_host.setLastErrorMessage(std::nullopt);
    // The slot is shared by all browsers, so a second request for the same browser is refused as
    // well. The refusal comes before any state, telemetry or timer changes, which leaves the
    // running request untouched.
    if (m_activePermissionRequestBrowserID) {
        m_host.setLastErrorMessage(u"Another browser permission check is already in progress."_s);
        return;
    }
    // A late result or timer of an earlier request carries another id and is ignored, even when it
    // concerns the same browser.
    const QUuid id = QUuid::createUuid();
    m_activePermissionRequestID = id;
    m_activePermissionRequestBrowserID = bundleIdentifier(browser);
    setRestartOffer(std::nullopt);
    // A new request is the user going on: an earlier restart's window no longer calls the app's window back.
    m_browserJobs.restoredWindowWatch.cancel();
    // Emitted after both the id and the browser are set, so a listener that calls
    // isPermissionRequestActive already sees the new request.
    Q_EMIT permissionRequestChanged();
    // Opens the telemetry pair that recordBrowserPermissionResolved closes, either on completion
    // or on time-out. Requests without a source send neither half.
    if (source) {
        m_host.telemetry().capture(QuorvaneTelemetryEventName::OnboardingPermissionRequested,
            QuorvaneTelemetrySurface::Onboarding,
            {{QuorvaneTelemetryPropertyKey::Flow, QuorvaneTelemetryPropertyValue::token(*source)},
                {QuorvaneTelemetryPropertyKey::Permission,
                    QuorvaneTelemetryPropertyValue::token(u"browser_automation"_s)}});
    }
    logInfo(lcBrowserMonitoring(), "permission_request_queued",
        {{"id", uuidString(id)}, {"browser", bundleIdentifier(browser)}, {"restart", restartsBrowser}});
    // This path settles the request before returning, so it needs neither a coroutine nor a timer,
    // and restartsBrowser has no effect on it.
    if (m_browserCheckAnswers) {
        // Where the answers stand in for the browsers, they answer the request too: no browser is asked or started.
        completeBrowserPermissionRequest(id, browser, answeredPermission(browser), source);
        return;
    }
    m_browserJobs.permissionRequestTimeout.reset();
    // restart() cancels the token of the previous run before handing out a new one. That matters
    // after a time-out, which frees the slot but leaves the old coroutine running: the next
    // request is what stops it.
    m_browserJobs.permissionRequest.task
        = runBrowserPermissionRequest(browser, id, source, restartsBrowser, m_browserJobs.permissionRequest.restart());
    // The limit is 60 seconds for an ordinary request and 60 + 20 = 80 for a restart. If the
    // browser uses its full 20 seconds to quit and the launch wait takes 3, about 57 remain for
    // the consent prompt.
    QPointer<FocusRuntimeBrowserEnforcement> self(this);
    // A restart waits for the browser to close its windows first, which can take a while on its own.
    m_browserJobs.permissionRequestTimeout = m_scheduler.runAfter(
        permissionRequestTimeout + (restartsBrowser ? quitWaitLimit : 0.0), [self, id, browser, source] {
            if (self)
                self->handleBrowserPermissionTimeout(id, browser, source);
        });
}

// Takes the first answer for the browser. Callers must have checked that m_browserCheckAnswers is
// set, because calling an empty std::function throws.
BrowserPermissionProbeResult FocusRuntimeBrowserEnforcement::answeredPermission(SupportedBrowser browser) const
{
    for (const BrowserInstrumentSurface &surface : m_browserCheckAnswers()) {
        if (surface.browser == browser)
            return BrowserPermissionProbeResult {.status = surface.status,
                .message = surface.message,
                .targetBrowser = browser,
                .isInstalled = surface.isInstalled,
                .isRunning = surface.isRunning,
                .isFrontmost = surface.isFrontmost};
    }
    return BrowserPermissionProbeResult {.status = BrowserAutomationStatus::BrowserNotInstalled,
        .message = shortName(browser) + u" is not installed."_s,
        .targetBrowser = browser};
}

bool FocusRuntimeBrowserEnforcement::isPermissionRequestActive(SupportedBrowser browser) const
{
    // An empty optional never equals a value, so this is false for every browser while no request
    // is active.
    return m_activePermissionRequestBrowserID == bundleIdentifier(browser);
}

std::optional<SupportedBrowser> FocusRuntimeBrowserEnforcement::restartOfferBrowser() const
{
    return m_restartOffer ? std::optional(m_restartOffer->browser) : std::nullopt;
}

QString FocusRuntimeBrowserEnforcement::restartOfferBrowserName() const
{
    // The name was worked out when the offer was made, so it stays readable after that browser
    // instance has closed.
    return m_restartOffer ? m_restartOffer->browserName : QString();
}

// Emits restartOfferChanged only when the offer really differs, so the repeated clearing during a
// request stays silent when there was nothing to clear.
void FocusRuntimeBrowserEnforcement::setRestartOffer(std::optional<BrowserRestartOffer> offer)
{
    // The first comparison guards the second: the stored offer is dereferenced only when the new
    // one has a value and both agree on having one.
    const bool isSame = offer.has_value() == m_restartOffer.has_value()
        && (!offer || (offer->browser == m_restartOffer->browser && offer->browserName == m_restartOffer->browserName));
    if (isSame)
        return;
    m_restartOffer = std::move(offer);
    Q_EMIT restartOfferChanged();
}

// Decides whether a request that did not get access should lead to a restart offer rather than to
// its plain message.
std::optional<FocusRuntimeBrowserEnforcement::BrowserRestartOffer> FocusRuntimeBrowserEnforcement::restartOfferFor(
    SupportedBrowser browser, const BrowserPermissionProbeResult &result) const
{
    // A restart that ends in Failed, for example because the browser was still open after 20
    // seconds, gets no offer here, so its own instruction to close the browser reaches the user.
    if (result.status != BrowserAutomationStatus::NeedsConsent
        && result.status != BrowserAutomationStatus::BrowserNotRunning)
        return std::nullopt;
    // BrowserNotRunning alone is no ground for an offer; without an instance on the user's desktop
    // there is nothing to quit and bring back.
    const std::optional<RunningApplication> instance = restartableInstance(browser);
    if (!instance)
        return std::nullopt;
    return BrowserRestartOffer {
        .browser = browser, .browserName = browserDisplayName(browser, instance->executableName)};
}

// Asked afresh on every call, so the instance an offer was based on may be gone when the user
// accepts it; performBrowserRestart handles that case.
std::optional<RunningApplication> FocusRuntimeBrowserEnforcement::restartableInstance(SupportedBrowser browser) const
{
    // Only an instance of the user's desktop, which a restart can bring back as it was; never a headless or
    // automated one.
    return m_browserAutomation->instances().interactiveBrowserInstance(browser);
}

// Outer coroutine of a request: runs one of the two flows and hands its result to
// completeBrowserPermissionRequest. Parameters are taken by value because the caller returns while
// the coroutine is still suspended.
QCoro::Task<> FocusRuntimeBrowserEnforcement::runBrowserPermissionRequest(
    SupportedBrowser browser, QUuid id, std::optional<QString> source, bool restartsBrowser, CancellationToken token)
{
    // Made before the first suspension, while this object certainly exists; afterwards members are
    // reached only through it.
    QPointer<FocusRuntimeBrowserEnforcement> self(this);
    BrowserPermissionProbeResult result;
    try {
        if (restartsBrowser)
            result = co_await performBrowserRestart(browser, token);
        else
            result = co_await performBrowserPermissionRequest(browser, token);
    } catch (const CancelledError &) {
        // Cancellation comes from a newer request or from the destruction of the job holder. In
        // neither case is there anything left to settle, so nothing is shown or recorded.
        co_return;
    }
    // After a time-out the stored id is empty or belongs to a newer request, and neither equals
    // this one, so the late result is discarded.
    if (!self || self->m_activePermissionRequestID != id)
        co_return;
    self->completeBrowserPermissionRequest(id, browser, result, source);
    // The watch follows only a restart that gained access, since only then do the user's own
    // windows come back and compete with a still open onboarding window for the keyboard.
    if (restartsBrowser && result.status == BrowserAutomationStatus::Authorized
        && self->m_host.isOnboardingWindowShown())
        self->m_browserJobs.restoredWindowWatch.task
            = self->watchRestoredBrowserWindow(browser, self->m_browserJobs.restoredWindowWatch.restart());
}

// Polls after a restart until the browser holds the keyboard, five seconds have passed, or the
// onboarding window is gone. It runs as a job of its own, so the request is already settled and a
// new one can cancel the watch.
QCoro::Task<> FocusRuntimeBrowserEnforcement::watchRestoredBrowserWindow(
    SupportedBrowser browser, CancellationToken token)
{
    QPointer<FocusRuntimeBrowserEnforcement> self(this);
    const std::shared_ptr<BrowserAutomation> automation = m_browserAutomation;
    // The scheduler and the clock are bound to locals so that the loop does not go through this
    // object after a suspension.
    Scheduler &scheduler = m_scheduler;
    const Clock &clock = m_host.clock();
    const TimeInterval started = clock.monotonicNow();
    const QList<SupportedBrowser> asked(1, browser);
    try {
        // Measured on the monotonic clock, so a change of the system time cannot stretch or cut
        // the watch. Time spent in focusedBrowser counts too, so there may be fewer than the 5 /
        // 0.25 = 20 rounds.
        while (clock.monotonicNow() - started < restoredWindowWatchLimit) {
            co_await scheduler.sleep(launchCheckInterval, token);
            // Closed or finished meanwhile: the user has gone on, and nothing is brought forward any more.
            if (!self || !self->m_host.isOnboardingWindowShown())
                co_return;
            bool hasKeyboard = false;
            // The frontmost identifier needs no waiting and is tried first; the asynchronous focus
            // question is asked only when there is none.
            if (const std::optional<QString> frontmost = automation->frontmostBundleIdentifier()) {
                hasKeyboard = *frontmost == bundleIdentifier(browser);
            } else {
                const std::optional<SupportedBrowser> focused = co_await automation->focusedBrowser(asked, token);
                hasKeyboard = focused == browser;
            }
            // The focus answer may arrive after a new request has cancelled the watch or after the
            // window was closed, so both are checked again before anything is raised.
            token.throwIfCancelled();
            if (!self || !self->m_host.isOnboardingWindowShown())
                co_return;
            if (hasKeyboard) {
                logInfo(lcBrowserMonitoring(), "permission_restart_window_restored",
                    {{"browser", bundleIdentifier(browser)}, {"after", clock.monotonicNow() - started}});
                // Done once and then the watch ends; if the user returns to the browser
                // afterwards, its window keeps the keyboard.
                self->m_host.bringOnboardingWindowForward();
                co_return;
            }
        }
    } catch (const CancelledError &) {
    }
}

// The ordinary flow: get the browser running, then ask it for access. performBrowserRestart also
// uses it when the browser has closed before the restart begins.
QCoro::Task<BrowserPermissionProbeResult> FocusRuntimeBrowserEnforcement::performBrowserPermissionRequest(
    SupportedBrowser browser, CancellationToken token)
{
    QPointer<FocusRuntimeBrowserEnforcement> self(this);
    const std::shared_ptr<BrowserAutomation> automation = m_browserAutomation;
    logInfo(lcBrowserMonitoring(), "permission_request_start", {{"browser", bundleIdentifier(browser)}});
    co_await launchBrowserForPermission(browser, token);
    // launchBrowserForPermission returns quietly when this object has gone. The job holder's
    // destructor has cancelled the token by then, so this check ends the request before access is
    // asked for.
    token.throwIfCancelled();
    BrowserPermissionProbeResult result = co_await automation->requestAutomationAccess(browser, token);
    token.throwIfCancelled();
    logInfo(lcBrowserMonitoring(), "permission_request_consent",
        {{"browser", bundleIdentifier(browser)}, {"status", rawValue(result.status)}, {"message", result.message}});
    co_return result;
}

// Starts the browser only if no live process of it exists, and brings the onboarding window
// forward afterwards. It reports no failure: the access request that follows gives the status the
// user sees.
QCoro::Task<> FocusRuntimeBrowserEnforcement::launchBrowserForPermission(
    SupportedBrowser browser, CancellationToken token)
{
    QPointer<FocusRuntimeBrowserEnforcement> self(this);
    const std::shared_ptr<BrowserAutomation> automation = m_browserAutomation;
    const QList<RunningApplication> running = automation->runningApplications(browser);
    for (const RunningApplication &application : running) {
        // The list may still name processes that have ended; counting one of them as running would
        // skip the launch and leave no browser to ask.
        if (!automation->applications().isTerminated(application)) {
            logInfo(lcBrowserMonitoring(), "permission_launch_skipped",
                {{"browser", bundleIdentifier(browser)}, {"reason", "alreadyRunning"}});
            m_host.bringOnboardingWindowForward();
            co_return;
        }
    }
    // Nothing can be launched, but the request goes on, so its outcome still comes from
    // requestAutomationAccess.
    if (!m_host.isApplicationInstalled(bundleIdentifier(browser)))
        co_return;
    const std::optional<qint32> launched = automation->launcher().launch(browser);
    const std::optional<RunningApplication> ready = co_await waitForLaunchedBrowser(browser, launched, token);
    if (!self)
        co_return;
    // Without a ready process there is no window owner to hide; the access request is made all the
    // same.
    if (ready)
        automation->windowServer().hideApplication(ready->processIdentifier);
    self->m_host.bringOnboardingWindowForward();
}

// Quits the running browser, waits for it to end, starts it again with what it was started with,
// and asks for access. Each way it can fail returns a result with its own instruction instead of
// throwing, so the caller settles it like any other.
QCoro::Task<BrowserPermissionProbeResult> FocusRuntimeBrowserEnforcement::performBrowserRestart(
    SupportedBrowser browser, CancellationToken token)
{
    QPointer<FocusRuntimeBrowserEnforcement> self(this);
    const std::shared_ptr<BrowserAutomation> automation = m_browserAutomation;
    // Looked up once and kept, so the arguments, the quit request and the quit wait all concern
    // the same process.
    const std::optional<RunningApplication> instance = restartableInstance(browser);
    if (!instance) {
        // Closed meanwhile: an ordinary request starts it with access.
        BrowserPermissionProbeResult result = co_await performBrowserPermissionRequest(browser, token);
        co_return result;
    }
    const QString name = browserDisplayName(browser, instance->executableName);
    const auto failed = [&](BrowserAutomationStatus status, QString message) {
        return automation->permissionProbe().probeResult(browser, status, std::move(message));
    };
    // Read before it quits: afterwards the kernel no longer has them.
    const std::optional<QStringList> arguments
        = automation->applications().readLaunchArguments(instance->processIdentifier);
    // Without it the browser still comes back, only not named as its menu entry; its contents are never logged.
    const QStringList environment
        = automation->applications().readLaunchEnvironment(instance->processIdentifier).value_or(QStringList {});
    logInfo(lcBrowserMonitoring(), "permission_restart_start",
        {{"browser", bundleIdentifier(browser)}, {"pid", instance->processIdentifier},
            {"arguments", arguments ? arguments->size() : -1}, {"environment", environment.size()}});
    // The arguments are tested first: if they could not be read, the browser is not asked to quit,
    // because it could not be started again as it was.
    if (!arguments || !automation->launcher().requestQuit(*instance))
        co_return failed(BrowserAutomationStatus::Failed,
            name + u" could not be restarted. Quit it yourself, then turn it on again here."_s);
    const bool hasQuit = co_await waitForQuitBrowser(*instance, token);
    // The empty result is never applied: runBrowserPermissionRequest finds its own QPointer null
    // and drops it. The same holds for the check after the relaunch.
    if (!self)
        co_return BrowserPermissionProbeResult {};
    if (!hasQuit) {
        logInfo(lcBrowserMonitoring(), "permission_restart_still_running", {{"browser", bundleIdentifier(browser)}});
        co_return failed(BrowserAutomationStatus::Failed,
            name
                + u" is still open: it may be asking whether to close its windows. Close it, then turn it on again "
                  u"here."_s);
    }
    const std::optional<qint32> launched = automation->launcher().relaunch(browser, *arguments, environment);
    // The old process has ended and no new one started. BrowserNotRunning leads to a restart offer
    // only if an instance has appeared meanwhile; otherwise this message is shown.
    if (!launched)
        co_return failed(BrowserAutomationStatus::BrowserNotRunning,
            name + u" could not be started again. Start it yourself, then turn it on again here."_s);
    logInfo(lcBrowserMonitoring(), "permission_restart_launched",
        {{"browser", bundleIdentifier(browser)}, {"pid", *launched}});
    // Not hidden: these are the user's own windows coming back.
    (void)co_await waitForLaunchedBrowser(browser, launched, token);
    if (!self)
        co_return BrowserPermissionProbeResult {};
    self->m_host.bringOnboardingWindowForward();
    BrowserPermissionProbeResult result = co_await automation->requestAutomationAccess(browser, token);
    token.throwIfCancelled();
    logInfo(lcBrowserMonitoring(), "permission_request_consent",
        {{"browser", bundleIdentifier(browser)}, {"status", rawValue(result.status)}, {"message", result.message}});
    co_return result;
}

// Checks before each pause, so a browser that has already ended costs no wait.
QCoro::Task<bool> FocusRuntimeBrowserEnforcement::waitForQuitBrowser(
    RunningApplication application, CancellationToken token)
{
    const std::shared_ptr<BrowserAutomation> automation = m_browserAutomation;
    Scheduler &scheduler = m_scheduler;
    // Counts the pauses, not elapsed time: 20 / 0.25 = 80 rounds, so the real wait can run
    // slightly longer. A cancelled pause leaves by exception rather than as false.
    for (TimeInterval waited = 0; waited < quitWaitLimit; waited += launchCheckInterval) {
        if (automation->applications().isTerminated(application))
            co_return true;
        co_await scheduler.sleep(launchCheckInterval, token);
    }
    // One more look, because the browser may have ended during the last pause.
    co_return automation->applications().isTerminated(application);
}

// Waits for a process that counts as launched, preferring the id the launcher gave. An empty
// result is possible and is no error for either caller.
QCoro::Task<std::optional<RunningApplication>> FocusRuntimeBrowserEnforcement::waitForLaunchedBrowser(
    SupportedBrowser browser, std::optional<qint32> launched, CancellationToken token)
{
    const std::shared_ptr<BrowserAutomation> automation = m_browserAutomation;
    Scheduler &scheduler = m_scheduler;
    // Copied into the coroutine so that it can still be read after this object is gone.
    const CancellationToken lifetime = m_browserJobs.lifetime();
    const auto launchedApplication = [&]() -> std::optional<RunningApplication> {
        return launched ? automation->applications().application(*launched) : std::nullopt;
    };
    for (int check = 1; check <= launchChecks; ++check) {
        std::optional<RunningApplication> candidate = launchedApplication();
        // The launcher may have returned no id, or its process may have ended after handing over
        // to another one; any running process of the browser then serves as the candidate.
        if (!candidate) {
            const QList<RunningApplication> running = automation->runningApplications(browser);
            if (!running.isEmpty())
                candidate = running.first();
        }
        // A process counts as launched once the kernel shows what it was started with.
        if (candidate && !automation->applications().isTerminated(*candidate)
            && automation->applications().readLaunchArguments(candidate->processIdentifier)) {
            logInfo(lcBrowserMonitoring(), "permission_launch_ready",
                {{"browser", bundleIdentifier(browser)}, {"attempt", check}});
            co_return candidate;
        }
        try {
            co_await scheduler.sleep(launchCheckInterval, token);
        } catch (const CancelledError &) {
            // A cut-short pause does not end the wait; only the runtime going away does.
            if (lifetime.isCancelled())
                throw;
        }
    }
    logInfo(lcBrowserMonitoring(), "permission_launch_wait_ended", {{"browser", bundleIdentifier(browser)}});
    // Running out of checks still returns the launcher's own process if it can be found, even with
    // unreadable arguments; a process found only through the browser's list is not returned.
    co_return launchedApplication();
}

// Settles the request. The slot is freed first, then the surface, the telemetry and the user's
// message follow from the result.
void FocusRuntimeBrowserEnforcement::completeBrowserPermissionRequest(const QUuid &id, SupportedBrowser browser,
    const BrowserPermissionProbeResult &result, const std::optional<QString> &source)
{
    assertMainThread();
    if (m_activePermissionRequestID != id)
        return;
    clearBrowserPermissionRequest();
    // Has to come before setBrowserIncluded, which looks for an Authorized surface to decide
    // whether to add the desktop entry.
    applyBrowserPermissionResult(browser, result);
    if (source)
        recordBrowserPermissionResolved(*source, permissionOutcome(result.status));
    if (result.status == BrowserAutomationStatus::Authorized) {
        // The user granted access: from now on the browser starts with it however they open it.
        setBrowserIncluded(browser, true, now());
        if (m_host.lastErrorMessage())
            m_host.setLastErrorMessage(std::nullopt);
        setRestartOffer(std::nullopt);
    } else if (std::optional<BrowserRestartOffer> offer = restartOfferFor(browser, result)) {
        // Open without remote debugging, it cannot grant access until it restarts: say so, and offer to do it.
        m_host.setLastErrorMessage(offer->browserName
            + u" is open without browser access, so it must restart "
              u"once with access. Quorvane can restart it for you; it reopens with your profile and windows."_s);
        setRestartOffer(std::move(offer));
    } else {
        m_host.setLastErrorMessage(result.message);
        setRestartOffer(std::nullopt);
    }
    // Half a second later a refresh replaces this provisional surface with freshly probed ones. It
    // is scheduled for failures too, as the browser's state may have changed during the request.
    QPointer<FocusRuntimeBrowserEnforcement> self(this);
    m_browserJobs.permissionRefresh = m_scheduler.runAfter(permissionRefreshDelay, [self] {
        if (self)
            self->refreshBrowserSurfaces();
    });
}

// Gives up waiting and frees the slot, so the user can try again without restarting the app.
void FocusRuntimeBrowserEnforcement::handleBrowserPermissionTimeout(
    const QUuid &id, SupportedBrowser browser, const std::optional<QString> &source)
{
    assertMainThread();
    // Also covers a request that finished before its timer was armed: a QCoro task starts running
    // as soon as it is called, so it can settle before startBrowserPermissionRequest reaches the
    // timer.
    if (m_activePermissionRequestID != id)
        return;
    logWarning(lcBrowserMonitoring(), "browser_permission_request_timed_out", {{"browser", bundleIdentifier(browser)}});
    // The request itself runs on; once it ends, its result finds another id and is dropped.
    m_browserJobs.permissionRequest.task.reset();
    clearBrowserPermissionRequest();
    // Reported like a failed or missing browser, since no status came back to derive an outcome
    // from.
    if (source)
        recordBrowserPermissionResolved(*source, u"unavailable"_s);
    m_host.setLastErrorMessage(u"The "_s + browserName(browser)
        + u" automation prompt is taking longer than expected. If the browser showed a question, respond there, then "
          u"press Refresh."_s);
}

// Shared by completion and time-out. Both ids are reset before the signal, so listeners see the
// slot as free, and the signal is skipped when no request was active.
void FocusRuntimeBrowserEnforcement::clearBrowserPermissionRequest()
{
    m_browserJobs.permissionRequestTimeout.reset();
    m_activePermissionRequestID.reset();
    if (m_activePermissionRequestBrowserID) {
        m_activePermissionRequestBrowserID.reset();
        Q_EMIT permissionRequestChanged();
    }
}

void FocusRuntimeBrowserEnforcement::applyBrowserPermissionResult(
    SupportedBrowser browser, const BrowserPermissionProbeResult &result)
{
    // Works on a copy and publishes it as a whole. A browser without a surface in the list is not
    // added here; that is left to the refresh.
    QList<BrowserInstrumentSurface> surfaces = m_browsers.surfaces();
    for (BrowserInstrumentSurface &surface : surfaces) {
        if (surface.browser != browser)
            continue;
        surface.status = result.status;
        surface.message = result.message;
        surface.isInstalled = result.isInstalled;
        surface.isRunning = result.isRunning;
        surface.isFrontmost = result.isFrontmost;
        // Tabs listed under earlier access must not remain beside a status without it. After a
        // grant the existing tabs stay until the refresh.
        if (result.status != BrowserAutomationStatus::Authorized)
            surface.tabs.clear();
    }
    m_browsers.setSurfaces(std::move(surfaces));
}

void FocusRuntimeBrowserEnforcement::recordBrowserPermissionResolved(const QString &source, const QString &outcome)
{
    m_host.telemetry().capture(QuorvaneTelemetryEventName::OnboardingPermissionResolved,
        QuorvaneTelemetrySurface::Onboarding,
        {{QuorvaneTelemetryPropertyKey::Flow, QuorvaneTelemetryPropertyValue::token(source)},
            {QuorvaneTelemetryPropertyKey::Permission, QuorvaneTelemetryPropertyValue::token(u"browser_automation"_s)},
            {QuorvaneTelemetryPropertyKey::Outcome, QuorvaneTelemetryPropertyValue::token(outcome)}});
}

// Only exclusion has to pass the hardened quitting check; inclusion needs nothing but ready
// persistence. A refusal returns before the set is written back, so the stored choice does not
// change.
void FocusRuntimeBrowserEnforcement::setBrowserIncluded(SupportedBrowser browser, bool included, Date date)
{
    assertMainThread();
    if (!m_host.isPersistenceReady()) {
        // The switch would not move and nothing would say why.
        logWarning(lcBrowserMonitoring(), "browser_inclusion_refused",
            {{"browser", bundleIdentifier(browser)}, {"reason", u"recovery_required"_s}});
        m_host.setLastErrorMessage(
            FocusRuntimePersistenceError(FocusRuntimePersistenceError::Case::RecoveryRequired).message());
        return;
    }
    QSet<QString> browsers = m_browsers.includedBrowserIds();
    if (included) {
        browsers.insert(bundleIdentifier(browser));
        // Turning on a browser that already grants access is the user's grant too.
        const bool isAuthorized = std::ranges::any_of(m_browsers.surfaces(), [browser](const auto &surface) {
            return surface.browser == browser && surface.status == BrowserAutomationStatus::Authorized;
        });
        // Answers that stand in for the browsers must not write desktop entries, because no real
        // browser has granted anything.
        if (isAuthorized && !m_browserCheckAnswers)
            keepDesktopEntriesInStep(browser, BrowserDesktopEntryAccess::Granted);
    } else {
        if (!hardenedQuittingAllowsBrowserChange(date))
            return;
        browsers.remove(bundleIdentifier(browser));
    }
    m_browsers.setIncludedBrowserIds(std::move(browsers));
}

} // namespace quorvane

namespace quorvane {

// Passes only Kept or Ended, never Granted, so this sweep cannot act as the user's grant; Granted
// is passed by setBrowserIncluded.
void FocusRuntimeBrowserEnforcement::keepDesktopEntriesInStep()
{
    assertMainThread();
    const BrowserDesktopEntries *entries = m_browserAutomation->desktopEntries();
    if (!entries)
        return;
    for (const SupportedBrowser browser : allCases<SupportedBrowser>()) {
        if (!canRunHere(browser))
            continue;
        const bool isIncluded = m_browsers.includedBrowserIds().contains(bundleIdentifier(browser));
        keepDesktopEntriesInStep(
            browser, isIncluded ? BrowserDesktopEntryAccess::Kept : BrowserDesktopEntryAccess::Ended);
    }
}

void FocusRuntimeBrowserEnforcement::keepDesktopEntriesInStep(
    SupportedBrowser browser, BrowserDesktopEntryAccess access)
{
    const BrowserDesktopEntries *entries = m_browserAutomation->desktopEntries();
    if (!entries)
        return;
    // Every outcome is looked at, so one failed entry does not hide the next. With several
    // failures the message names the last path, as each replaces the one before.
    for (const BrowserDesktopEntryOutcome &outcome : entries->keepInStep(browser, access)) {
        if (outcome.change == BrowserDesktopEntryChange::Failed)
            m_host.setLastErrorMessage(u"Quorvane couldn\u2019t update "_s + outcome.path + u", which starts "_s
                + browserName(browser) + u" with browser access. Check that the folder can be written."_s);
    }
}

// Works from the published surfaces without probing, so the answer is as fresh as the last refresh
// or permission result.
QList<SupportedBrowser> FocusRuntimeBrowserEnforcement::browsersRunningWithoutAccess() const
{
    QList<SupportedBrowser> browsers;
    for (const BrowserInstrumentSurface &surface : m_browsers.surfaces()) {
        if (isRunningWithoutAccess(surface, m_browsers.includedBrowserIds()))
            browsers.append(surface.browser);
    }
    return browsers;
}

} // namespace quorvane
