#include "focus-runtime-browser-enforcement.h"

#include "browser-monitoring/blocked-page/blocked-page-urls.h"
#include "browser-monitoring/browser-monitoring-logging.h"
#include "focus-runtime/block-rules/browser-block-matching.h"
#include "focus-runtime/runtime/browsers/focus-runtime-browsers.h"
#include "focus-runtime/runtime/control-list/focus-runtime-control-list.h"
#include "focus-runtime/runtime/day-activity/focus-runtime-day-activity.h"
#include "focus-runtime/runtime/unlock-state/focus-runtime-unlock-requests.h"
#include "focus-runtime/runtime/unlock-state/focus-runtime-unlock-state.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"
#include "ledger/calendar/quorvane-day-key.h"

#include <QPointer>

namespace quorvane {

namespace {

constexpr qsizetype rememberedEnforcementRelevance = 4096;

} // namespace

QCoro::Task<> FocusRuntimeBrowserEnforcement::enforceIncludedBrowsers(
    std::optional<std::map<SupportedBrowser, qint32>> mainProcesses)
{
    assertMainThread();
    QPointer<FocusRuntimeBrowserEnforcement> self(this);
    const std::shared_ptr<BrowserAutomation> automation = m_browserAutomation;
    const CancellationToken token = m_browserJobs.lifetime();
    // The pass walks the surfaces as they were when it began, even if a refresh replaces them meanwhile.
    const QList<BrowserInstrumentSurface> surfaces = m_browsers.surfaces();
    // Every browser is listed at once: a listing takes a few round trips, each a wake of the event loop, and
    // browsers listed one after another would add up their round trips where together they share them.
    std::map<SupportedBrowser, QCoro::Task<BrowserTabScan>> listings;
    for (const BrowserInstrumentSurface &surface : surfaces) {
        if (surface.status == BrowserAutomationStatus::Authorized
            && m_browsers.includedBrowserIds().contains(bundleIdentifier(surface.browser)))
            listings.emplace(surface.browser, automation->scanTabs(surface.browser, token));
    }
    for (const BrowserInstrumentSurface &surface : surfaces) {
        if (!self)
            break;
        if (!self->m_browsers.includedBrowserIds().contains(bundleIdentifier(surface.browser)))
            continue;
        if (!self->m_isRefreshingBrowserSurfaces
            && (surface.status == BrowserAutomationStatus::Unknown
                || surface.status == BrowserAutomationStatus::BrowserNotRunning)) {
            // A browser with a main process has a tab host: the one, or the first of them.
            const bool isRunning = mainProcesses
                ? mainProcesses->contains(surface.browser)
                : !automation->instances().tabHostBrowserInstances(surface.browser).isEmpty();
            if (isRunning)
                self->refreshBrowserSurfaces();
            continue;
        }
        if (surface.status != BrowserAutomationStatus::Authorized)
            continue;
        // A browser included since the pass began is listed now.
        auto started = listings.extract(surface.browser);
        QCoro::Task<BrowserTabScan> listing
            = started ? std::move(started.mapped()) : automation->scanTabs(surface.browser, token);
        std::optional<QString> failure;
        try {
            BrowserTabScan scan = co_await std::move(listing);
            if (!self)
                break;
            co_await self->enforceBrowserTabs(surface.browser, std::move(scan));
        } catch (const BrowserAutomationError &error) {
            failure = error.message();
        } catch (const CancelledError &) {
            break;
        }
        if (!self)
            break;
        if (failure) {
            logWarning(lcBrowserMonitoring(), "enforcement_failed",
                {{"browser", bundleIdentifier(surface.browser)}, {"error", *failure}});
            self->showBrowserFailure(surface.browser, BrowserFailureSource::Enforcement, *failure);
        } else {
            self->clearBrowserFailure(surface.browser, BrowserFailureSource::Enforcement);
        }
    }
    // Listings of browsers left alone since (excluded meanwhile, or the pass ended early) still use the transport:
    // the pass ends after them. Their tabs no longer matter.
    for (auto &[browser, listing] : listings) {
        try {
            (void)co_await std::move(listing);
        } catch (const CancelledError &) {
        }
    }
}

QCoro::Task<> FocusRuntimeBrowserEnforcement::enforceBrowserTabs(SupportedBrowser browser, BrowserTabScan scan)
{
    assertMainThread();
    QPointer<FocusRuntimeBrowserEnforcement> self(this);
    std::optional<BrowserAutomationError> pending;
    if (!scan.failures.isEmpty())
        pending = scan.failures.first().error;
    // Asked once for the whole list, and again only after a tab's enforcement, which may wait while the controls
    // change.
    refreshSiteDomainIndex();
    // When none of a browser's tabs needed enforcement in the last pass and they have not changed since, none does
    // now. A browser whose tabs have not changed mostly lists them as the very same list, which compares at once.
    if (const auto known = m_tabsNeedingNoEnforcement.find(browser);
        known != m_tabsNeedingNoEnforcement.end() && known->second == scan.tabs) {
        if (pending)
            throw *pending;
        co_return;
    }
    m_tabsNeedingNoEnforcement.erase(browser);
    bool isAnyEnforced = false;
    for (const BrowserTabRow &tab : std::as_const(scan.tabs)) {
        // Most tabs are neither a blocked page nor on a site any control names, and nothing happens to them: telling
        // so here spares each of them a coroutine of its own.
        const EnforcementRelevance &relevance = self->enforcementRelevance(tab.url);
        if (!relevance.mayNeed)
            continue;
        isAnyEnforced = true;
        try {
            co_await self->enforceTab(tab, relevance.visit, browser);
        } catch (const BrowserAutomationError &error) {
            if (!pending)
                pending = error;
        }
        if (!self)
            co_return;
        self->refreshSiteDomainIndex();
    }
    // Without a tab enforced the walk never waited, so the index it went by is still the current one.
    if (!isAnyEnforced)
        m_tabsNeedingNoEnforcement.insert_or_assign(browser, std::move(scan.tabs));
    if (pending)
        throw *pending;
}

const FocusRuntimeBrowserEnforcement::EnforcementRelevance &FocusRuntimeBrowserEnforcement::enforcementRelevance(
    const QUrl &url)
{
    // The same tabs come back every second: their answers stand until the controls change, the blocked page's
    // address being fixed for the life of the runtime.
    if (const auto known = m_enforcementRelevance.constFind(url); known != m_enforcementRelevance.cend())
        return *known;
    VisitAddress visit(url);
    const bool mayNeed = (visit.matchableHost && isUnderAnySiteDomain(*visit.matchableHost))
        || BlockedPageURLs::decodePayload(m_host.blockedPageURLSources(), url).has_value();
    // Well above the tabs anyone keeps open; starting over bounds what a long day of browsing leaves behind.
    if (m_enforcementRelevance.size() >= rememberedEnforcementRelevance)
        m_enforcementRelevance.clear();
    return *m_enforcementRelevance.insert(url, EnforcementRelevance {std::move(visit), mayNeed});
}

void FocusRuntimeBrowserEnforcement::refreshSiteDomainIndex()
{
    if (m_siteDomainIndexRevision == m_controlList.revision())
        return;
    m_siteDomainIndexRevision = m_controlList.revision();
    m_siteDomainIndex.clear();
    m_enforcementRelevance.clear();
    m_tabsNeedingNoEnforcement.clear();
    for (const Control &control : std::as_const(m_controlList.controls())) {
        for (const WebsiteTarget &site : control.sites)
            m_siteDomainIndex.insert(site.domain);
    }
}

bool FocusRuntimeBrowserEnforcement::isUnderAnySiteDomain(const QString &host)
{
    refreshSiteDomainIndex();
    // A host lies under a domain when it is the domain or ends with "." and the domain.
    for (qsizetype start = 0; start >= 0 && start < host.size();) {
        if (m_siteDomainIndex.contains(host.sliced(start)))
            return true;
        const qsizetype dot = host.indexOf(u'.', start);
        start = dot < 0 ? -1 : dot + 1;
    }
    return false;
}

QCoro::Task<> FocusRuntimeBrowserEnforcement::enforceTab(
    BrowserTabRow tab, VisitAddress visit, SupportedBrowser browser)
{
    assertMainThread();
    QPointer<FocusRuntimeBrowserEnforcement> self(this);
    const std::shared_ptr<BrowserAutomation> automation = m_browserAutomation;
    const CancellationToken token = m_browserJobs.lifetime();
    const std::optional<QuorvaneInterruptionPayload> payload
        = BlockedPageURLs::decodePayload(m_host.blockedPageURLSources(), tab.url);
    if (payload && payload->browserBundleIdentifier != bundleIdentifier(browser))
        co_return;
    // A blocked page is judged by the page it stands for.
    if (payload)
        visit = VisitAddress(payload->returnURL);
    const QUrl url = visit.url;
    // Most tabs are on sites no control names. The plan would find nothing for them either, only after judging
    // every control's schedule and lifetime in the calendar, which a pass over many tabs cannot afford.
    const bool isOnASite = visit.matchableHost && isUnderAnySiteDomain(*visit.matchableHost);
    const Date moment = now();
    const std::optional<RuntimePlan> plan = isOnASite
        ? RuntimePlan::evaluate(m_controlList.controls(),
            m_dayActivity.dayRecordsOfDay(QuorvaneDayKey::string(moment, m_host.calendar())),
            m_unlockState.activeSession(), visit, moment, m_host.calendar())
        : std::nullopt;

    if (!plan) {
        if (payload)
            (void)co_await automation->redirect(tab, url, browser, false, token);
        co_return;
    }
    if (plan->enforcementState == EnforcementState::SessionActive) {
        if (!payload)
            co_return;
        (void)co_await automation->redirect(tab, url, browser, false, token);
        if (self)
            self->m_unlockRequests.removePendingUnlockRequest(payload->requestID);
        co_return;
    }
    if (payload) {
        const auto request
            = std::find_if(m_unlockState.pendingUnlockRequests().cbegin(), m_unlockState.pendingUnlockRequests().cend(),
                [&](const FocusAllowedSessionRequest &candidate) { return candidate.id == payload->requestID; });
        if (request != m_unlockState.pendingUnlockRequests().cend()) {
            if (m_unlockRequests.canReusePendingUnlockRequest(*request, *plan))
                co_return;
            m_unlockRequests.removePendingUnlockRequest(payload->requestID);
        }
    }
    const std::optional<BrowserBlockMatch> match = blockMatch(visit, *plan);
    if (!match)
        co_return;
    co_await redirectToInterruption(browser, *match, *plan, url, tab);
}

std::optional<BrowserBlockMatch> FocusRuntimeBrowserEnforcement::blockMatch(
    const QUrl &url, const RuntimePlan &plan) const
{
    return blockMatch(VisitAddress(url), plan);
}

std::optional<BrowserBlockMatch> FocusRuntimeBrowserEnforcement::blockMatch(
    const VisitAddress &visit, const RuntimePlan &plan) const
{
    assertMainThread();
    return quorvane::blockMatch(m_controlList.controls(), plan, visit);
}

} // namespace quorvane
