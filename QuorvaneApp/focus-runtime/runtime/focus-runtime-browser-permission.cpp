/*
 * Carries out one browser automation request at a time, from starting the browser to recording the
 * answer. `requestBrowserPermission` stores a fresh id and the browser, then starts a coroutine
 * and a timeout side by side. The coroutine launches the browser if needed, asks for access and
 * passes the result to `completeBrowserPermissionRequest`. Whichever of the two finishes first
 * clears the id, and the other finds no match and does nothing. A granted request adds the browser
 * to the included set, while other results appear as the runtime's error message.
 */
#include "focus-runtime-browser-enforcement.h"

#include "focus-runtime.h"

#include "browser-monitoring/browser-monitoring-logging.h"
#include "focus-runtime-persistence-error.h"
#include "foundation/json-coding.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// A consent prompt waits for the user; past this the app stops waiting and says how to go on.
constexpr TimeInterval permissionRequestTimeout = 60.0;
// The browser's own answer may take a moment to settle before a fresh probe sees it.
constexpr TimeInterval permissionRefreshDelay = 0.5;
// Twelve checks with a quarter of a second after each: a browser that does not come up holds the
// request for about 3 seconds before consent is asked for anyway.
constexpr int launchChecks = 12;
constexpr TimeInterval launchCheckInterval = 0.25;

// Reduces the status to the outcome sent to telemetry. A browser that is not running counts as
// undecided, because the user has not answered yet. The switch has no default, so compilers can
// warn about a status added later; the last return covers values outside the enumeration.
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

// Refuses a second request while one is active, and the first goes on undisturbed. `source` names
// the flow that asked; without it, neither the request nor its outcome is sent to telemetry.
void FocusRuntimeBrowserEnforcement::requestBrowserPermission(SupportedBrowser browser, std::optional<QString> source)
{
    assertMainThread();
    if (m_runtime.m_lastErrorMessage)
        m_runtime.setLastErrorMessage(std::nullopt);
    if (m_activePermissionRequestBrowserID) {
        m_runtime.setLastErrorMessage(u"Another browser permission check is already in progress."_s);
        return;
    }
    // The id ties a late result or timeout to its own request. The browser alone would not do, as
    // the same one can be asked for again.
    const QUuid id = QUuid::createUuid();
    m_activePermissionRequestID = id;
    m_activePermissionRequestBrowserID = bundleIdentifier(browser);
    Q_EMIT permissionRequestChanged();
    if (source) {
        m_runtime.m_telemetry.capture(QuorvaneTelemetryEventName::OnboardingPermissionRequested,
            QuorvaneTelemetrySurface::Onboarding,
            {{QuorvaneTelemetryPropertyKey::Flow, QuorvaneTelemetryPropertyValue::token(*source)},
                {QuorvaneTelemetryPropertyKey::Permission,
                    QuorvaneTelemetryPropertyValue::token(u"browser_automation"_s)}});
    }
    logInfo(lcBrowserMonitoring(), "permission_request_queued",
        {{"id", uuidString(id)}, {"browser", bundleIdentifier(browser)}});
    if (m_browserCheckAnswers) {
        // Where the answers stand in for the browsers, they answer the request too: no browser is asked or started.
        completeBrowserPermissionRequest(id, browser, answeredPermission(browser), source);
        return;
    }
    m_browserJobs.permissionRequestTimeout.reset();
    // A QCoro task starts running inside this call, so the request may be complete before the
    // timer below is set. The timer then finds its id gone and does nothing.
    m_browserJobs.permissionRequest.task
        = runBrowserPermissionRequest(browser, id, source, m_browserJobs.permissionRequest.restart());
    // The scheduled callback may run after this object is destroyed; the guarded pointer is null
    // by then.
    QPointer<FocusRuntimeBrowserEnforcement> self(this);
    m_browserJobs.permissionRequestTimeout
        = m_scheduler.runAfter(permissionRequestTimeout, [self, id, browser, source] {
              if (self)
                  self->handleBrowserPermissionTimeout(id, browser, source);
          });
}

// The first answer for the browser counts. A browser missing from the answers is reported as not
// installed.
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
    // With no request active the stored browser is empty and equals no identifier.
    return m_activePermissionRequestBrowserID == bundleIdentifier(browser);
}

// The arguments are taken by value because the coroutine outlives the call that started it, and
// references could dangle after the first suspension. A cancelled request ends without completing,
// so it changes no surface, message or telemetry.
QCoro::Task<> FocusRuntimeBrowserEnforcement::runBrowserPermissionRequest(
    SupportedBrowser browser, QUuid id, std::optional<QString> source, CancellationToken token)
{
    QPointer<FocusRuntimeBrowserEnforcement> self(this);
    BrowserPermissionProbeResult result;
    try {
        result = co_await performBrowserPermissionRequest(browser, token);
    } catch (const CancelledError &) {
        co_return;
    }
    if (self)
        self->completeBrowserPermissionRequest(id, browser, result, source);
}

QCoro::Task<BrowserPermissionProbeResult> FocusRuntimeBrowserEnforcement::performBrowserPermissionRequest(
    SupportedBrowser browser, CancellationToken token)
{
    QPointer<FocusRuntimeBrowserEnforcement> self(this);
    // Held as a shared pointer of its own: after a suspension this object may be gone, but the
    // automation is still needed for the request.
    const std::shared_ptr<BrowserAutomation> automation = m_browserAutomation;
    logInfo(lcBrowserMonitoring(), "permission_request_start", {{"browser", bundleIdentifier(browser)}});
    co_await launchBrowserForPermission(browser, token);
    // Needed even though the launch took the same token: the wait for the browser swallows a
    // cancelled pause, so this is where a cancelled request stops before a prompt appears.
    token.throwIfCancelled();
    BrowserPermissionProbeResult result = co_await automation->requestAutomationAccess(browser, token);
    token.throwIfCancelled();
    logInfo(lcBrowserMonitoring(), "permission_request_consent",
        {{"browser", bundleIdentifier(browser)}, {"status", rawValue(result.status)}, {"message", result.message}});
    co_return result;
}

// Gets the browser running, since the consent request is addressed to a running application. The
// launch reports no failure: if nothing could be started, the request goes on and
// `requestAutomationAccess` decides the status.
QCoro::Task<> FocusRuntimeBrowserEnforcement::launchBrowserForPermission(
    SupportedBrowser browser, CancellationToken token)
{
    QPointer<FocusRuntimeBrowserEnforcement> self(this);
    const std::shared_ptr<BrowserAutomation> automation = m_browserAutomation;
    const QList<RunningApplication> running = automation->runningApplications(browser);
    for (const RunningApplication &application : running) {
        // A listed process may already have ended, so only one that is still alive spares the
        // launch.
        if (!automation->applications().isTerminated(application)) {
            logInfo(lcBrowserMonitoring(), "permission_launch_skipped",
                {{"browser", bundleIdentifier(browser)}, {"reason", "alreadyRunning"}});
            bringOnboardingWindowForward();
            co_return;
        }
    }
    // Without an installation check to ask, the browser is treated as not installed and is not
    // launched.
    if (!m_runtime.m_isApplicationInstalled || !m_runtime.m_isApplicationInstalled(bundleIdentifier(browser)))
        co_return;
    const std::optional<qint32> launched = automation->launcher().launch(browser);
    const std::optional<RunningApplication> ready = co_await waitForLaunchedBrowser(browser, launched, token);
    // The wait may have outlived this object, and the steps below use it again.
    if (!self)
        co_return;
    // The browser was started just for the prompt, so it is hidden before the app's own window
    // comes forward. One that was already running stays visible.
    if (ready)
        automation->windowServer().hideApplication(ready->processIdentifier);
    self->bringOnboardingWindowForward();
}

// Polls until the browser is up. Each check prefers the process that was launched and falls back
// to the first running one of that browser, which also covers a launch that gave no process id.
QCoro::Task<std::optional<RunningApplication>> FocusRuntimeBrowserEnforcement::waitForLaunchedBrowser(
    SupportedBrowser browser, std::optional<qint32> launched, CancellationToken token)
{
    const std::shared_ptr<BrowserAutomation> automation = m_browserAutomation;
    // Scheduler and lifetime token are read before the first suspension, so the loop does not go
    // through this object afterwards.
    Scheduler &scheduler = m_scheduler;
    const CancellationToken lifetime = m_browserJobs.lifetime();
    const auto launchedApplication = [&]() -> std::optional<RunningApplication> {
        return launched ? automation->applications().application(*launched) : std::nullopt;
    };
    for (int check = 1; check <= launchChecks; ++check) {
        std::optional<RunningApplication> candidate = launchedApplication();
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
    // After the last check the launched process is returned if it can still be found, even though
    // it did not pass the readiness test. Otherwise the result is empty and nothing is hidden.
    co_return launchedApplication();
}

void FocusRuntimeBrowserEnforcement::bringOnboardingWindowForward()
{
    // Without a GUI application, as under a plain `QCoreApplication`, there are no windows to
    // raise.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        // The window is found by its title, so this text has to change together with the title.
        if (window->isVisible() && window->title() == u"Quorvane"_s) {
            window->raise();
            window->requestActivate();
            return;
        }
    }
}

void FocusRuntimeBrowserEnforcement::completeBrowserPermissionRequest(const QUuid &id, SupportedBrowser browser,
    const BrowserPermissionProbeResult &result, const std::optional<QString> &source)
{
    assertMainThread();
    // Drops the result of a request that timed out or was replaced by a newer one.
    if (m_activePermissionRequestID != id)
        return;
    // Cleared before the result is applied, so that whoever reacts to the changes below no longer
    // sees a request in progress.
    clearBrowserPermissionRequest();
    applyBrowserPermissionResult(browser, result);
    if (source)
        recordBrowserPermissionResolved(*source, permissionOutcome(result.status));
    if (result.status == BrowserAutomationStatus::Authorized) {
        setBrowserIncluded(browser, true, now());
        if (m_runtime.m_lastErrorMessage)
            m_runtime.setLastErrorMessage(std::nullopt);
    } else {
        m_runtime.setLastErrorMessage(result.message);
    }
    QPointer<FocusRuntimeBrowserEnforcement> self(this);
    // Runs for a refusal as well as a grant, so the surfaces end up showing what a fresh probe
    // finds rather than the request's answer.
    m_browserJobs.permissionRefresh = m_scheduler.runAfter(permissionRefreshDelay, [self] {
        if (self)
            self->refreshBrowserSurfaces();
    });
}

void FocusRuntimeBrowserEnforcement::handleBrowserPermissionTimeout(
    const QUuid &id, SupportedBrowser browser, const std::optional<QString> &source)
{
    assertMainThread();
    // The request was answered in time, or another one is active now.
    if (m_activePermissionRequestID != id)
        return;
    logWarning(lcBrowserMonitoring(), "browser_permission_request_timed_out", {{"browser", bundleIdentifier(browser)}});
    // The request itself runs on; once it ends, its result finds another id and is dropped.
    m_browserJobs.permissionRequest.task.reset();
    clearBrowserPermissionRequest();
    // The user may still answer the prompt, but for this flow the request ends here, and a later
    // answer adds no second outcome.
    if (source)
        recordBrowserPermissionResolved(*source, u"unavailable"_s);
    m_runtime.setLastErrorMessage(u"The "_s + shortName(browser)
        + u" automation prompt is taking longer than expected. If macOS showed a consent alert, respond there, then "
          u"press Refresh."_s);
}

void FocusRuntimeBrowserEnforcement::clearBrowserPermissionRequest()
{
    m_browserJobs.permissionRequestTimeout.reset();
    m_activePermissionRequestID.reset();
    // The signal is tied to the stored browser, so clearing twice announces the change once.
    if (m_activePermissionRequestBrowserID) {
        m_activePermissionRequestBrowserID.reset();
        Q_EMIT permissionRequestChanged();
    }
}

// Edits a copy of the surfaces and hands it back in one piece, so the runtime publishes the change
// once. A browser without a surface leaves the list as it was.
void FocusRuntimeBrowserEnforcement::applyBrowserPermissionResult(
    SupportedBrowser browser, const BrowserPermissionProbeResult &result)
{
    QList<BrowserInstrumentSurface> surfaces = m_runtime.m_browserSurfaces;
    for (BrowserInstrumentSurface &surface : surfaces) {
        if (surface.browser != browser)
            continue;
        surface.status = result.status;
        surface.message = result.message;
        surface.isInstalled = result.isInstalled;
        surface.isRunning = result.isRunning;
        surface.isFrontmost = result.isFrontmost;
        // Tabs read earlier must not stay listed for a browser whose access is not granted.
        if (result.status != BrowserAutomationStatus::Authorized)
            surface.tabs.clear();
    }
    m_runtime.setBrowserSurfaces(std::move(surfaces));
}

void FocusRuntimeBrowserEnforcement::recordBrowserPermissionResolved(const QString &source, const QString &outcome)
{
    m_runtime.m_telemetry.capture(QuorvaneTelemetryEventName::OnboardingPermissionResolved,
        QuorvaneTelemetrySurface::Onboarding,
        {{QuorvaneTelemetryPropertyKey::Flow, QuorvaneTelemetryPropertyValue::token(source)},
            {QuorvaneTelemetryPropertyKey::Permission, QuorvaneTelemetryPropertyValue::token(u"browser_automation"_s)},
            {QuorvaneTelemetryPropertyKey::Outcome, QuorvaneTelemetryPropertyValue::token(outcome)}});
}

void FocusRuntimeBrowserEnforcement::setBrowserIncluded(SupportedBrowser browser, bool included, Date date)
{
    assertMainThread();
    if (!m_runtime.m_persistenceState.isReady()) {
        // The switch would not move and nothing would say why.
        logWarning(lcBrowserMonitoring(), "browser_inclusion_refused",
            {{"browser", bundleIdentifier(browser)}, {"reason", u"recovery_required"_s}});
        m_runtime.setLastErrorMessage(
            FocusRuntimePersistenceError(FocusRuntimePersistenceError::Case::RecoveryRequired).message());
        return;
    }
    // The change is made on a copy and goes through the setter. Adding a browser that is already
    // included leaves the set as it was.
    QSet<QString> browsers = m_runtime.m_includedBrowserIds;
    if (included) {
        browsers.insert(bundleIdentifier(browser));
    } else {
        // Only removal can be refused, depending on `date`; adding a browser skips this check.
        if (!hardenedQuittingAllowsBrowserChange(date))
            return;
        browsers.remove(bundleIdentifier(browser));
    }
    m_runtime.setIncludedBrowserIds(std::move(browsers));
}

} // namespace quorvane
