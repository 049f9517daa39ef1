/*
 * Keeps the browser surfaces held by m_browsers current: status, tabs, and whether a browser is
 * installed, running, frontmost and covered by blocking. A refresh probes permissions, scans the
 * tabs of authorized browsers, turns the results into surfaces and stores them if
 * m_surfaceRefreshID still names that refresh. Between refreshes, a frontmost switch, a process
 * change or repeated monitor failures copy the list, edit it and hand it back whole through
 * setSurfaces. The processes listed as a refresh starts are the baseline that later process
 * listings are compared with.
 */
#include "focus-runtime-browser-enforcement.h"

#include "browser-monitoring/browser-monitoring-logging.h"
#include "browser-monitoring/browsers/browser-executable-names.h"
#include "focus-runtime/runtime/browsers/focus-runtime-browsers.h"
#include "foundation/json-coding.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

void FocusRuntimeBrowserEnforcement::refreshBrowserSurfaces()
{
    assertMainThread();
    // When m_browserCheckAnswers is set, its surfaces replace the probe: no task starts, and the
    // refreshing flag and m_probedProcesses stay as they were.
    if (m_browserCheckAnswers) {
        publishBrowserCheckAnswers();
        return;
    }
    keepDesktopEntriesInStep();
    const CancellationToken token = m_browserJobs.surfaceRefresh.restart();
    const QSet<QString> included = m_browsers.includedBrowserIds();
    // Listed before the probe, so a browser that starts or quits while the probe runs still
    // differs from this baseline at the next noteBrowserProcessChanges.
    m_probedProcesses = browserMainProcesses();
    const QUuid id = QUuid::createUuid();
    logInfo(lcBrowserMonitoring(), "surface_refresh_start",
        {{"id", uuidString(id)}, {"includedBrowsers", sortedIncludedBrowserIdsText()}});
    // Must be set before the task is created: a QCoro task runs at once up to its first
    // suspension, and runSurfaceRefresh compares its own id with this one.
    m_surfaceRefreshID = id;
    // A refresh that supersedes a running one finds the flag already set, so listeners see one
    // change to true and one back to false, not a flicker for each restart.
    if (!m_isRefreshingBrowserSurfaces) {
        m_isRefreshingBrowserSurfaces = true;
        Q_EMIT isRefreshingBrowserSurfacesChanged();
    }
    m_browserJobs.surfaceRefresh.task = runSurfaceRefresh(included, id, token);
}

// The arguments are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first suspension.
QCoro::Task<> FocusRuntimeBrowserEnforcement::runSurfaceRefresh(
    QSet<QString> includedBrowserIds, QUuid id, CancellationToken token)
{
    // This object may be destroyed while the coroutine is suspended, so after the await members
    // are reached only through this pointer, once it has been checked.
    QPointer<FocusRuntimeBrowserEnforcement> self(this);
    SurfaceRefreshResults results;
    try {
        results = co_await collectSurfaceRefreshResults(includedBrowserIds, token);
    } catch (const CancelledError &) {
        // Superseded, or the runtime is going: the newer refresh owns the flag and the id.
        logDebug(lcBrowserMonitoring(), "surface_refresh_ignored_stale", {{"id", uuidString(id)}});
        co_return;
    }
    if (!self)
        co_return;
    if (self->m_surfaceRefreshID != id) {
        logDebug(lcBrowserMonitoring(), "surface_refresh_ignored_stale", {{"id", uuidString(id)}});
    } else {
        logInfo(lcBrowserMonitoring(), "surface_refresh_apply",
            {{"id", uuidString(id)}, {"results", surfaceRefreshResultsLogText(results)}});
        self->m_browsers.setSurfaces(self->surfacesFromRefreshResults(results));
    }
    // Also called for a stale id, which finishSurfaceRefresh ignores. Its own check matters after
    // setSurfaces too: should that lead to a new refresh, the flag belongs to the newer id.
    self->finishSurfaceRefresh(id);
}

QCoro::Task<FocusRuntimeBrowserEnforcement::SurfaceRefreshResults>
FocusRuntimeBrowserEnforcement::collectSurfaceRefreshResults(QSet<QString> includedBrowserIds, CancellationToken token)
{
    // A local share of the automation keeps it alive across the awaits, and the loop below then
    // needs no member of this object.
    const std::shared_ptr<BrowserAutomation> automation = m_browserAutomation;
    SurfaceRefreshResults results;
    results.probes = co_await automation->permissionProbe().probeBrowserPermissions(includedBrowserIds, token);
    token.throwIfCancelled();
    for (const BrowserPermissionProbeResult &result : std::as_const(results.probes)) {
        // A probe without a target browser has no tabs to scan, but it stays in results.probes
        // because surfacesFromRefreshResults matches probes by position.
        if (!result.targetBrowser)
            continue;
        const SupportedBrowser browser = *result.targetBrowser;
        if (result.status != BrowserAutomationStatus::Authorized) {
            logInfo(lcBrowserMonitoring(), "surface_refresh_skip_tabs",
                {{"browser", bundleIdentifier(browser)}, {"status", rawValue(result.status)}});
            continue;
        }
        const BrowserTabScan scan = co_await automation->scanTabs(browser, token);
        token.throwIfCancelled();
        if (!scan.failures.isEmpty()) {
            logWarning(lcBrowserMonitoring(), "surface_refresh_tab_list_failed",
                {{"browser", bundleIdentifier(browser)}, {"error", scan.failures.first().error.message()}});
            // Part of a browser's tabs would read as all of them: none is the honest answer.
            results.tabRows[browser] = {};
        } else {
            results.tabRows[browser] = scan.tabs;
        }
    }
    co_return results;
}

// Pairs the probe at index i with the browser at index i of allCases, so the probes must come in
// that order. The shorter list sets the length: three probes for five browsers give three
// surfaces.
QList<BrowserInstrumentSurface> FocusRuntimeBrowserEnforcement::surfacesFromRefreshResults(
    const SurfaceRefreshResults &results) const
{
    QList<BrowserInstrumentSurface> surfaces;
    const QList<SupportedBrowser> browsers = allCases<SupportedBrowser>();
    for (qsizetype i = 0; i < browsers.size() && i < results.probes.size(); ++i)
        surfaces.append(makeProbedBrowserSurface(browsers.at(i), results.probes.at(i), results.tabRows));
    return surfaces;
}

// A browser with no entry in tabRows, such as one that is not authorized, gets an empty tab list.
// Inclusion is read when the results are applied, so a choice the user changed during the refresh
// is respected.
BrowserInstrumentSurface FocusRuntimeBrowserEnforcement::makeProbedBrowserSurface(SupportedBrowser browser,
    const BrowserPermissionProbeResult &result, const std::map<SupportedBrowser, QList<BrowserTabRow>> &tabRows) const
{
    const auto rows = tabRows.find(browser);
    return BrowserInstrumentSurface {.browser = browser,
        .status = result.status,
        .message = result.message,
        .isInstalled = result.isInstalled,
        .isRunning = result.isRunning,
        .isFrontmost = result.isFrontmost,
        .isIncludedInBlocking = m_browsers.includedBrowserIds().contains(bundleIdentifier(browser)),
        .tabs = rows != tabRows.end() ? rows->second : QList<BrowserTabRow> {}};
}

void FocusRuntimeBrowserEnforcement::finishSurfaceRefresh(const QUuid &id)
{
    if (m_surfaceRefreshID != id)
        return;
    m_browserJobs.surfaceRefresh.task.reset();
    if (m_isRefreshingBrowserSurfaces) {
        m_isRefreshingBrowserSurfaces = false;
        Q_EMIT isRefreshingBrowserSurfacesChanged();
    }
}

void FocusRuntimeBrowserEnforcement::publishBrowserCheckAnswers()
{
    // The answers stand for the browsers only: which of them blocking includes stays the user's choice.
    QList<BrowserInstrumentSurface> surfaces = m_browserCheckAnswers();
    for (BrowserInstrumentSurface &surface : surfaces)
        surface.isIncludedInBlocking = m_browsers.includedBrowserIds().contains(bundleIdentifier(surface.browser));
    logInfo(lcBrowserMonitoring(), "surface_refresh_answered", {{"count", surfaces.size()}});
    m_browsers.setSurfaces(std::move(surfaces));
}

QString FocusRuntimeBrowserEnforcement::surfaceRefreshResultsLogText(const SurfaceRefreshResults &results)
{
    QStringList parts;
    for (const BrowserPermissionProbeResult &result : results.probes) {
        const auto rows = result.targetBrowser ? results.tabRows.find(*result.targetBrowser) : results.tabRows.end();
        // Gives one entry per probe, joined by a bar, such as
        // "nil:status:running=false:frontmost=false:tabs=0". A count of 0 covers skipped and
        // failed scans as well as a browser without tabs.
        parts.append(
            u"%1:%2:running=%3:frontmost=%4:tabs=%5"_s
                .arg(result.targetBrowser ? bundleIdentifier(*result.targetBrowser) : u"nil"_s, rawValue(result.status),
                    result.isRunning ? u"true"_s : u"false"_s, result.isFrontmost ? u"true"_s : u"false"_s)
                .arg(rows != results.tabRows.end() ? rows->second.size() : 0));
    }
    return parts.join(u'|');
}

// At most the matching browser stays frontmost; no identifier, or one of another application,
// clears the mark everywhere. Losing the front does not mean quitting, so isRunning is left alone
// on the others.
void FocusRuntimeBrowserEnforcement::markFrontmostBrowserSurface(const std::optional<QString> &bundleIdentifierText)
{
    assertMainThread();
    QList<BrowserInstrumentSurface> surfaces = m_browsers.surfaces();
    for (BrowserInstrumentSurface &surface : surfaces) {
        if (bundleIdentifierText && *bundleIdentifierText == bundleIdentifier(surface.browser)) {
            surface.isFrontmost = true;
            surface.isRunning = true;
        } else {
            surface.isFrontmost = false;
        }
    }
    m_browsers.setSurfaces(std::move(surfaces));
}

std::map<SupportedBrowser, qint32> FocusRuntimeBrowserEnforcement::browserMainProcesses() const
{
    // Only the browsers that blocking covers and that the latest look found installed are looked for, all in one
    // listing of the processes: with none left, the tick reads no process at all.
    QList<SupportedBrowser> included;
    for (const SupportedBrowser browser : allCases<SupportedBrowser>()) {
        if (canRunHere(browser) && isLookedForRunning(browser))
            included.append(browser);
    }
    std::map<SupportedBrowser, qint32> processes;
    for (const auto &[browser, instance] : m_browserAutomation->instances().mainBrowserInstances(included))
        processes.emplace(browser, instance.processIdentifier);
    return processes;
}

// A browser without a surface yet counts as looked for, so the first listing covers all included
// browsers that can run here. One marked as not installed is left out until its surface gets
// another status.
bool FocusRuntimeBrowserEnforcement::isLookedForRunning(SupportedBrowser browser) const
{
    if (!m_browsers.includedBrowserIds().contains(bundleIdentifier(browser)))
        return false;
    const QList<BrowserInstrumentSurface> &surfaces = m_browsers.surfaces();
    return std::none_of(surfaces.cbegin(), surfaces.cend(), [browser](const BrowserInstrumentSurface &surface) {
        return surface.browser == browser && surface.status == BrowserAutomationStatus::BrowserNotInstalled;
    });
}

// Returns true when a browser with a surface that blocking covers has started, quit or restarted.
// In that case the baseline is kept, so the same change is reported again until
// refreshBrowserSurfaces takes a new listing.
bool FocusRuntimeBrowserEnforcement::noteBrowserProcessChanges(const std::map<SupportedBrowser, qint32> &current)
{
    // Before the first probing refresh there is no baseline, so nothing can count as a change.
    if (!m_probedProcesses)
        return false;
    if (current == *m_probedProcesses)
        return false;
    bool hasIncludedChange = false;
    QList<BrowserInstrumentSurface> surfaces = m_browsers.surfaces();
    for (BrowserInstrumentSurface &surface : surfaces) {
        const auto before = m_probedProcesses->find(surface.browser);
        const auto now = current.find(surface.browser);
        const bool wasRunning = before != m_probedProcesses->end();
        const bool isRunning = now != current.end();
        const qint32 was = wasRunning ? before->second : 0;
        const qint32 is = isRunning ? now->second : 0;
        // A restart shows only in the process number: 410 before and 522 now is a change although
        // the browser runs both times. A browser just taken out of blocking vanishes from the
        // listing too, and the second test keeps that from counting as a quit.
        if ((wasRunning == isRunning && was == is) || !isLookedForRunning(surface.browser))
            continue;
        hasIncludedChange = true;
        logInfo(lcBrowserMonitoring(), "browser_process_changed",
            {{"browser", bundleIdentifier(surface.browser)}, {"was", was}, {"is", is}});
        // Failures counted against the old process say nothing about the new one, so the count
        // starts over.
        m_consecutiveMonitorFailures.erase(surface.browser);
        // Access belongs to the process it was found on: a new one is unknown until it is asked.
        if (surface.status == BrowserAutomationStatus::Authorized) {
            surface.status = BrowserAutomationStatus::Unknown;
            surface.message = BrowserPermissionProbe::checkingMessage(browserName(surface.browser));
            surface.isRunning = isRunning;
            surface.tabs.clear();
        }
    }
    // A browser outside blocking may come and go without a fresh look at every browser.
    if (!hasIncludedChange) {
        *m_probedProcesses = current;
        return false;
    }
    m_browsers.setSurfaces(std::move(surfaces));
    return true;
}

void FocusRuntimeBrowserEnforcement::noteMonitorFailure(SupportedBrowser browser, const QString &message)
{
    constexpr int failuresShown = 3;
    // A missing entry starts at 0, so the first failure gives 1. Only the third acts: the first
    // two are tolerated, and the fourth and later neither log nor touch the surfaces again.
    const int failures = ++m_consecutiveMonitorFailures[browser];
    if (failures != failuresShown)
        return;
    logWarning(
        lcBrowserMonitoring(), "monitor_failing", {{"browser", bundleIdentifier(browser)}, {"failures", failures}});
    QList<BrowserInstrumentSurface> surfaces = m_browsers.surfaces();
    for (BrowserInstrumentSurface &surface : surfaces) {
        // Only an authorized surface is turned to failed; another status already explains why
        // there is no access and must not be overwritten.
        if (surface.browser != browser || surface.status != BrowserAutomationStatus::Authorized)
            continue;
        surface.status = BrowserAutomationStatus::Failed;
        surface.message = message;
        surface.tabs.clear();
    }
    m_browsers.setSurfaces(std::move(surfaces));
}

// The refreshing flag keeps a running refresh from being restarted over and over. A surface can be
// running yet still have the status BrowserNotRunning, because markFrontmostBrowserSurface sets
// isRunning without touching the status; that mismatch calls for a fresh probe.
bool FocusRuntimeBrowserEnforcement::shouldRefreshSurfaceForFrontmostBrowser(
    const BrowserInstrumentSurface &surface) const
{
    return m_browsers.includedBrowserIds().contains(bundleIdentifier(surface.browser)) && surface.isRunning
        && surface.isFrontmost && !m_isRefreshingBrowserSurfaces
        && (surface.status == BrowserAutomationStatus::Unknown
            || surface.status == BrowserAutomationStatus::BrowserNotRunning
            || surface.status == BrowserAutomationStatus::Failed);
}

} // namespace quorvane
