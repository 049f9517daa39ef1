/*
 * Runs the repeating check that finds which browser the user is on, books the time spent on its
 * front tab and then has blocking enforced for the included browsers. startMonitoring opens a
 * cycle; a cycle runs one tick and sets a one-second timer that opens the next, until its token is
 * cancelled. A tick goes from the frontmost application, or failing that a focused or visible
 * browser, to that browser's surface and on to its tab. Tab reads suspend, so `self` is tested
 * afterwards, before members are touched. refreshUsageFromFrontmostBrowser takes a single reading
 * outside the cycle, without enforcement.
 */
#include "focus-runtime-browser-enforcement.h"

#include "focus-runtime/runtime/browsers/focus-runtime-browsers.h"
#include "focus-runtime/runtime/day-activity/focus-runtime-day-activity.h"
#include "focus-runtime/runtime/day-activity/focus-runtime-usage.h"
#include "focus-runtime/runtime/unlock-state/focus-runtime-unlock-requests.h"
#include "focus-runtime/runtime/unlock-state/focus-runtime-unlock-state.h"

#include "focus-runtime/runtime/host/focus-runtime-logging.h"

#include "browser-monitoring/browser-monitoring-logging.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Measured from the end of one tick to the start of the next, so a slow tick delays the next instead of piling up.
constexpr TimeInterval monitorInterval = 1.0;

/// What the front-tab read returned.
enum class BrowserFrontmostTabObservation { Web, NonWeb, Missing };

// Separates a read that gave no address from one that gave a page outside http and https, such as
// a browser's settings. Neither counts as time on a site.
BrowserFrontmostTabObservation observation(const std::optional<QUrl> &url)
{
    if (!url)
        return BrowserFrontmostTabObservation::Missing;
    const QString scheme = url->scheme().toLower();
    return scheme == u"http"_s || scheme == u"https"_s ? BrowserFrontmostTabObservation::Web
                                                       : BrowserFrontmostTabObservation::NonWeb;
}

QString joined(const QList<SupportedBrowser> &browsers)
{
    QStringList identifiers;
    for (const SupportedBrowser browser : browsers)
        identifiers.append(bundleIdentifier(browser));
    return identifiers.join(u',');
}

} // namespace

FocusRuntimeBrowserEnforcement::FocusRuntimeBrowserEnforcement(FocusRuntimeHost &host,
    const FocusRuntimeControlList &controlList, FocusRuntimeUnlockState &unlockState,
    FocusRuntimeDayActivity &dayActivity, FocusRuntimeBrowsers &browsers, FocusRuntimeUsage &usage,
    FocusRuntimeUnlockRequests &unlockRequests, std::shared_ptr<BrowserAutomation> browserAutomation,
    Scheduler &scheduler, std::function<QList<BrowserInstrumentSurface>()> browserCheckAnswers, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_controlList(controlList)
    , m_unlockState(unlockState)
    , m_dayActivity(dayActivity)
    , m_browsers(browsers)
    , m_usage(usage)
    , m_unlockRequests(unlockRequests)
    , m_browserAutomation(std::move(browserAutomation))
    , m_scheduler(scheduler)
    , m_browserCheckAnswers(std::move(browserCheckAnswers))
{
    Q_ASSERT(m_browserAutomation);
    // At this signal the included set is already new, but the surfaces still carry their old
    // marks: setIncludedBrowserIds updates them after emitting. A slot that needs the choice
    // should read the set. The cast picks the overload without parameters.
    connect(&m_browsers, &FocusRuntimeBrowsers::includedBrowserIdsChanged, this,
        qOverload<>(&FocusRuntimeBrowserEnforcement::keepDesktopEntriesInStep));
}

FocusRuntimeBrowserEnforcement::~FocusRuntimeBrowserEnforcement() = default;

Date FocusRuntimeBrowserEnforcement::now() const
{
    return m_host.now();
}

// A QSet has no fixed order; sorting gives the same text for the same set, so log lines can be
// compared.
QString FocusRuntimeBrowserEnforcement::sortedIncludedBrowserIdsText() const
{
    QStringList identifiers(m_browsers.includedBrowserIds().cbegin(), m_browsers.includedBrowserIds().cend());
    identifiers.sort();
    return identifiers.join(u',');
}

// Does nothing before the saved state is ready or while a cycle runs, so a second call cannot
// start a parallel chain of ticks. It also turns the monitoring setting back on, which signals a
// change to the saved state.
void FocusRuntimeBrowserEnforcement::startMonitoring()
{
    assertMainThread();
    if (!m_host.isPersistenceReady() || m_isMonitoringRunning)
        return;
    logInfo(lcBrowserMonitoring(), "monitor_start", {{"includedBrowsers", sortedIncludedBrowserIdsText()}});
    if (!m_browsers.isMonitoringEnabled())
        m_browsers.setMonitoringEnabled(true);
    // Set before the cycle opens, because a QCoro task runs up to its first suspension inside this
    // very call.
    m_isMonitoringRunning = true;
    // Restarting hands out the token for the new chain. A tick left over from an earlier chain
    // holds its own token and stops by that.
    runMonitorCycle(m_browserJobs.monitor.restart());
}

// `date` serves the hardened quitting check, which may refuse the stop and leave its reason as the
// last error message. The usage flush goes by the current time instead.
void FocusRuntimeBrowserEnforcement::stopMonitoring(Date date)
{
    assertMainThread();
    if (!m_host.isPersistenceReady() || !hardenedQuittingAllowsBrowserChange(date))
        return;
    logInfo(lcBrowserMonitoring(), "monitor_stop");
    if (m_browsers.isMonitoringEnabled())
        m_browsers.setMonitoringEnabled(false);
    // The token covers a stop during a tick, and dropping the timer covers a stop during the pause
    // between two ticks. Leaving out either would let one more tick through.
    m_browserJobs.monitor.cancel();
    m_browserJobs.monitorWait.reset();
    m_isMonitoringRunning = false;
    // Usage not yet saved is written now, since no further tick will come to do it.
    m_usage.flushPendingUsagePersistence(now());
}

// Unlike stopMonitoring, this asks neither for ready persistence nor for the hardened quitting
// check, and it leaves the monitoring setting as it was. The active session and the pending
// requests are dropped, so they do not carry over past the sign-out.
void FocusRuntimeBrowserEnforcement::suspendMonitoringSignedOut()
{
    assertMainThread();
    m_browserJobs.monitor.cancel();
    m_browserJobs.monitorWait.reset();
    m_isMonitoringRunning = false;
    m_usage.flushPendingUsagePersistence(now());
    m_unlockState.setActiveSession(std::nullopt);
    m_unlockState.setPendingUnlockRequests({});
    const QString idle = u"Monitoring is idle. Sign in to resume blocking."_s;
    // Compared first, so a repeated call does not set the same status line again.
    if (m_dayActivity.activity().monitorStatusLine != idle)
        m_dayActivity.setMonitorStatusLine(idle);
}

void FocusRuntimeBrowserEnforcement::runMonitorCycle(CancellationToken token)
{
    m_browserJobs.monitor.task = runMonitorTickThenWait(token);
}

// One link of the chain: a tick, then a timer for the next link. The frontmost application is read
// here once and handed to the tick, which may replace it with the focused browser.
QCoro::Task<> FocusRuntimeBrowserEnforcement::runMonitorTickThenWait(CancellationToken token)
{
    QPointer<FocusRuntimeBrowserEnforcement> self(this);
    const std::shared_ptr<BrowserAutomation> automation = m_browserAutomation;
    // The tick asks for the same processes many times over; one reading of the process table serves it all.
    RunningApplicationsSnapshotHold processes = automation->applications().holdSnapshot();
    const std::optional<QString> frontmost = automation->frontmostBundleIdentifier();
    co_await runMonitorTick(frontmost);
    // Released before the pause, so the next tick takes a new reading of the processes.
    processes.reset();
    // The tick's browser reads listen to the lifetime token, not to this one. A stop during a tick
    // is therefore noticed here, where it keeps the next timer from being set.
    if (!self || token.isCancelled())
        co_return;
    // A timer rather than a suspended sleep: stopping, or the runtime going, simply drops it.
    self->m_browserJobs.monitorWait = self->m_scheduler.runAfter(monitorInterval, [self, token] {
        if (self && !token.isCancelled())
            self->runMonitorCycle(token);
    });
}

// One pass in a fixed order: settle which browser the user is on, book usage for this moment,
// expire the session, enforce blocking, then refresh surfaces and show a failure. A branch that
// sees no web page books std::nullopt, so the time goes to no site. A cancelled read returns at
// once and books nothing.
QCoro::Task<> FocusRuntimeBrowserEnforcement::runMonitorTick(std::optional<QString> frontmostBundleIdentifier)
{
    assertMainThread();
    QPointer<FocusRuntimeBrowserEnforcement> self(this);
    const std::shared_ptr<BrowserAutomation> automation = m_browserAutomation;
    RunningApplicationsSnapshotHold processes = automation->applications().holdSnapshot();
    const CancellationToken token = m_browserJobs.lifetime();
    // Taken before the first wait, so usage is dated to the start of the tick however long the
    // browser takes to answer.
    const Date moment = now();

    // While the menu bar popup is open the tick books no site and enforces nothing. The active
    // session can still run out.
    if (m_host.isMenuBarPopupPresented()) {
        m_usage.accountUsage(std::nullopt, moment);
        m_unlockRequests.expireActiveSessionIfNeeded();
        co_return;
    }
    if (!frontmostBundleIdentifier && m_browsers.isMonitoringEnabled()) {
        // The display server may know no window in front (Wayland): the browsers then say which has the keyboard.
        QList<SupportedBrowser> included;
        for (const QString &identifier : m_browsers.includedBrowserIds()) {
            if (const auto browser = supportedBrowserFromBundleIdentifier(identifier))
                included.append(*browser);
        }
        // The set gives its entries in no fixed order. Sorting has the browsers asked in the same
        // order on each tick.
        std::sort(included.begin(), included.end());
        try {
            if (const auto focused = co_await automation->focusedBrowser(included, token))
                frontmostBundleIdentifier = bundleIdentifier(*focused);
        } catch (const CancelledError &) {
            co_return;
        }
        if (!self)
            co_return;
    }
    m_unlockRequests.expireStalePendingRequests();
    // Comes after the focus question above, so the surface is marked by the browser finally
    // settled on and not by the missing first answer.
    markFrontmostBrowserSurface(frontmostBundleIdentifier);
    // With monitoring off the tick still expires requests and sessions and marks the surface, but
    // it reads no tab and enforces nothing.
    if (!m_browsers.isMonitoringEnabled()) {
        m_usage.accountUsage(std::nullopt, moment);
        m_unlockRequests.expireActiveSessionIfNeeded();
        co_return;
    }

    // The one listing of the browsers' processes this tick makes; the enforcement below goes by it too.
    const std::map<SupportedBrowser, qint32> mainProcesses = browserMainProcesses();
    // A change among the browser processes already asks for a surface refresh, whichever branch is
    // taken below. The refresh itself waits until enforcement is done.
    bool refreshesSurfaces = noteBrowserProcessChanges(mainProcesses);
    const std::optional<SupportedBrowser> browser = activityBrowser(frontmostBundleIdentifier);
    std::optional<BrowserInstrumentSurface> surface;
    if (browser) {
        const auto found = std::find_if(m_browsers.surfaces().cbegin(), m_browsers.surfaces().cend(),
            [&](const BrowserInstrumentSurface &candidate) { return candidate.browser == *browser; });
        if (found != m_browsers.surfaces().cend())
            surface = *found;
    }

    // Kept until the end of the tick, so the message is written after enforcement. It is set in
    // the tab-read branch alone, where `browser` has a value.
    std::optional<QString> failure;
    // The order of these cases matters. A browser that is not included is passed over before its
    // surface is looked at, and a surface due for a refresh is caught before its status is judged,
    // so an outdated status is not reported as missing authorization. The tab is read just when
    // the cases above it have been ruled out.
    if (!browser) {
        logDebug(lcBrowserMonitoring(), "monitor_skipped",
            {{"reason", "noActivityBrowser"}, {"visible", joined(m_visibleBrowserWindowBrowsers)},
                {"centerVisible", joined(m_centerVisibleBrowserWindowBrowsers)},
                {"frontmost", automation->frontmostBundleIdentifier().value_or(u"nil"_s)}});
        m_usage.accountUsage(std::nullopt, moment);
    } else if (!m_browsers.includedBrowserIds().contains(bundleIdentifier(*browser))) {
        logInfo(lcBrowserMonitoring(), "monitor_skipped",
            {{"reason", "browserNotIncluded"}, {"browser", bundleIdentifier(*browser)},
                {"includedBrowsers", sortedIncludedBrowserIdsText()}});
        m_usage.accountUsage(std::nullopt, moment);
    } else if (surface && shouldRefreshSurfaceForFrontmostBrowser(*surface)) {
        logInfo(lcBrowserMonitoring(), "monitor_refresh",
            {{"browser", bundleIdentifier(*browser)}, {"status", rawValue(surface->status)},
                {"running", surface->isRunning}, {"frontmost", surface->isFrontmost}});
        m_usage.accountUsage(std::nullopt, moment);
        // This tick gives up the tab read, and a later one can go by the refreshed surface.
        refreshesSurfaces = true;
    } else if (!surface || surface->status != BrowserAutomationStatus::Authorized) {
        logInfo(lcBrowserMonitoring(), "monitor_skipped",
            {{"reason", "browserNotAuthorized"}, {"browser", bundleIdentifier(*browser)},
                {"status", surface ? rawValue(surface->status) : u"missing"_s}});
        m_usage.accountUsage(std::nullopt, moment);
    } else {
        std::optional<QUrl> url;
        // An empty `url` can also come from a read that worked but found no address, so success
        // needs a flag of its own.
        bool isRead = false;
        try {
            url = co_await automation->frontTabURL(*browser, token);
            isRead = true;
        } catch (const BrowserAutomationError &error) {
            failure = error.message();
        } catch (const CancelledError &) {
            co_return;
        }
        if (!self)
            co_return;
        if (!isRead) {
            // The user may have switched during the read. The log names the browser they are on
            // now, while the failure is counted against the one that was read.
            const std::optional<SupportedBrowser> current
                = self->activityBrowser(automation->frontmostBundleIdentifier());
            logWarning(lcBrowserMonitoring(), "monitor_failed",
                {{"browser", current ? bundleIdentifier(*current) : u"nil"_s}, {"error", *failure}});
            self->m_usage.accountUsage(std::nullopt, moment);
            self->noteMonitorFailure(*browser, *failure);
        } else {
            // A working read takes back the message of an earlier failed one and starts the count
            // of consecutive failures again.
            self->clearBrowserFailure(*browser, BrowserFailureSource::FrontTabRead);
            self->m_consecutiveMonitorFailures.erase(*browser);
            switch (observation(url)) {
            case BrowserFrontmostTabObservation::Web:
                // Without an active session the time is recorded as an observed second of this
                // address; during a session it goes through accountUsage.
                if (!self->m_unlockState.activeSession())
                    self->m_usage.recordObservedSecond(*url, moment);
                else
                    self->m_usage.accountUsage(url, moment);
                break;
            case BrowserFrontmostTabObservation::NonWeb:
            case BrowserFrontmostTabObservation::Missing:
                self->m_usage.accountUsage(std::nullopt, moment);
                break;
            }
        }
    }

    self->m_unlockRequests.expireActiveSessionIfNeeded();
    // Reached from each of the cases above, even when no browser is in front or the tab read
    // failed. By now usage is booked and an expired session is gone, so enforcement works from the
    // state this tick has just produced.
    co_await self->enforceIncludedBrowsers(mainProcesses);
    if (!self)
        co_return;
    // The refresh outlives the tick and must see processes as they are now.
    processes.reset();
    if (refreshesSurfaces)
        self->refreshBrowserSurfaces();
    if (failure)
        self->showBrowserFailure(*browser, BrowserFailureSource::FrontTabRead, *failure);
}

// A supported browser in front is the answer even if it is not included, so the caller can log
// that reason. Otherwise the browsers with a window at the centre are tried. With A and B there
// and just B included the result is B; with neither included it is A, the first.
std::optional<SupportedBrowser> FocusRuntimeBrowserEnforcement::activityBrowser(
    const std::optional<QString> &frontmostBundleIdentifier)
{
    assertMainThread();
    if (const auto frontmost = matchingSupportedBrowser(frontmostBundleIdentifier))
        return frontmost;
    const VisibleBrowserWindows windows = m_browserAutomation->visibleBrowserWindows();
    // These two lists are updated just when no supported browser is in front, so at other times
    // they hold the windows of an earlier look. The tick uses them for its log line.
    if (m_visibleBrowserWindowBrowsers != windows.browsers)
        m_visibleBrowserWindowBrowsers = windows.browsers;
    if (m_centerVisibleBrowserWindowBrowsers != windows.centerBrowsers)
        m_centerVisibleBrowserWindowBrowsers = windows.centerBrowsers;
    for (const SupportedBrowser browser : windows.centerBrowsers) {
        if (m_browsers.includedBrowserIds().contains(bundleIdentifier(browser)))
            return browser;
    }
    if (!windows.centerBrowsers.isEmpty())
        return windows.centerBrowsers.first();
    return std::nullopt;
}

// The text is remembered under browser and source as well as shown, so that clearBrowserFailure
// can later tell whether the visible message is this one.
void FocusRuntimeBrowserEnforcement::showBrowserFailure(
    SupportedBrowser browser, BrowserFailureSource source, const QString &message)
{
    m_browserFailureMessages[{browser, source}] = message;
    m_host.setLastErrorMessage(message);
}

// Does nothing when no failure is noted for this browser and source, so it can follow each
// successful read.
void FocusRuntimeBrowserEnforcement::clearBrowserFailure(SupportedBrowser browser, BrowserFailureSource source)
{
    const auto failure = m_browserFailureMessages.find({browser, source});
    if (failure == m_browserFailureMessages.end())
        return;
    // Only the browser's own text goes: a newer failure of something else stays visible.
    if (m_host.lastErrorMessage() == failure->second)
        m_host.setLastErrorMessage(std::nullopt);
    m_browserFailureMessages.erase(failure);
}

// True means the change may go ahead: either no guard is set, or the guard reports nothing pending
// for this date. A refusal writes the reason as the last error message, so the caller need only
// return.
bool FocusRuntimeBrowserEnforcement::hardenedQuittingAllowsBrowserChange(Date date)
{
    assertMainThread();
    if (!m_hardenedQuittingGuard || !m_hardenedQuittingGuard(date))
        return true;
    m_host.setLastErrorMessage(
        u"Harden quitting requires authorization before turning off browser blocking or pausing monitoring."_s);
    return false;
}

// An empty function takes the guard away, after which changes are allowed.
void FocusRuntimeBrowserEnforcement::setHardenedQuittingGuard(std::function<bool(Date)> isChecklistPending)
{
    m_hardenedQuittingGuard = std::move(isChecklistPending);
}

// A stricter reading than the tick's: just the browser truly in front counts, with no fallback to
// focus or visible windows, and it must be included and authorized. The snapshot is refreshed and
// usage saved at the end even if the tab read fails, but not if it is cancelled.
QCoro::Task<> FocusRuntimeBrowserEnforcement::refreshUsageFromFrontmostBrowser(Date date)
{
    assertMainThread();
    QPointer<FocusRuntimeBrowserEnforcement> self(this);
    const std::shared_ptr<BrowserAutomation> automation = m_browserAutomation;
    m_unlockRequests.expireStalePendingRequests();
    markFrontmostBrowserSurface(automation->frontmostBundleIdentifier());

    std::optional<SupportedBrowser> browser;
    if (m_browsers.isMonitoringEnabled()) {
        const std::optional<SupportedBrowser> frontmost
            = matchingSupportedBrowser(automation->frontmostBundleIdentifier());
        if (frontmost && m_browsers.includedBrowserIds().contains(bundleIdentifier(*frontmost))) {
            const auto surface = std::find_if(m_browsers.surfaces().cbegin(), m_browsers.surfaces().cend(),
                [&](const BrowserInstrumentSurface &candidate) { return candidate.browser == *frontmost; });
            if (surface != m_browsers.surfaces().cend() && surface->status == BrowserAutomationStatus::Authorized)
                browser = frontmost;
        }
    }

    if (!browser) {
        m_usage.accountUsage(std::nullopt, date);
    } else {
        std::optional<QUrl> url;
        std::optional<QString> failure;
        try {
            url = co_await automation->frontTabURL(*browser, m_browserJobs.lifetime());
        } catch (const BrowserAutomationError &error) {
            failure = error.message();
        } catch (const CancelledError &) {
            co_return;
        }
        if (!self)
            co_return;
        // There is no enforcement step to wait for here, so the failure is shown right away.
        if (failure) {
            self->m_usage.accountUsage(std::nullopt, date);
            self->showBrowserFailure(*browser, BrowserFailureSource::FrontTabRead, *failure);
        } else {
            self->clearBrowserFailure(*browser, BrowserFailureSource::FrontTabRead);
            // A missing address gives an empty scheme and ends in the branch that books no site.
            const QString scheme = url ? url->scheme().toLower() : QString();
            if (url && (scheme == u"http"_s || scheme == u"https"_s)) {
                if (!self->m_unlockState.activeSession())
                    self->m_usage.recordObservedSecond(*url, date);
                else
                    self->m_usage.accountUsage(url, date);
            } else {
                self->m_usage.accountUsage(std::nullopt, date);
            }
        }
    }
    self->m_unlockRequests.expireActiveSessionIfNeeded();
    // Follows the booking and the session expiry above, so both the snapshot and the saved usage
    // include this reading.
    self->m_usage.refreshUsageSnapshot();
    self->m_usage.flushPendingUsagePersistence(date);
}

} // namespace quorvane
