#pragma once

#include "focus-runtime/runtime/browsers/focus-runtime-browser-jobs.h"
#include "focus-runtime/runtime/host/focus-runtime-browser-handoff.h"
#include "focus-runtime/runtime/host/focus-runtime-host.h"

#include "browser-monitoring/automation/browser-automation.h"
#include "browser-monitoring/browsers/browser-instrument-surface.h"
#include "browser-monitoring/unlock/focus-allowed-session-request.h"
#include "control-model/record/control.h"
#include "focus-runtime/block-rules/browser-block-match.h"
#include "focus-runtime/model/visit-address.h"
#include "focus-runtime/plan/runtime-plan.h"

#include "foundation/scheduler.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace quorvane {

class FocusRuntimeBrowsers;
class FocusRuntimeControlList;
class FocusRuntimeDayActivity;
class FocusRuntimeUnlockRequests;
class FocusRuntimeUnlockState;
class FocusRuntimeUsage;

/// The runtime's browser work: the one-second monitoring loop and its enforcement pass over every tab of the
/// included, authorised browsers, the redirects to the blocked page, the hand-off of a blocked tab back to its
/// page, the surface refresh and the browser permission request. It reads the controls, the session and the
/// requests, and publishes through the browsers' owner and the runtime's error text. Created by the runtime, which
/// it must not outlive; confined to the main thread.
class FocusRuntimeBrowserEnforcement final : public QObject, public FocusRuntimeBrowserHandoff {
    Q_OBJECT

public:
    /// `browserCheckAnswers`, when given, answers every surface refresh instead of the browsers.
    FocusRuntimeBrowserEnforcement(FocusRuntimeHost &host, const FocusRuntimeControlList &controlList,
        FocusRuntimeUnlockState &unlockState, FocusRuntimeDayActivity &dayActivity, FocusRuntimeBrowsers &browsers,
        FocusRuntimeUsage &usage, FocusRuntimeUnlockRequests &unlockRequests,
        std::shared_ptr<BrowserAutomation> browserAutomation, Scheduler &scheduler,
        std::function<QList<BrowserInstrumentSurface>()> browserCheckAnswers = {}, QObject *parent = nullptr);
    ~FocusRuntimeBrowserEnforcement() override;

    [[nodiscard]] const std::shared_ptr<BrowserAutomation> &browserAutomation() const { return m_browserAutomation; }

    // Surfaces and permission.

    /// Probes every browser and lists the tabs of the included, authorised ones, then publishes the surfaces
    /// unless a newer refresh has started meanwhile. Returns at once.
    void refreshBrowserSurfaces();
    /// From the start of a refresh until that same refresh has finished; announced by
    /// `isRefreshingBrowserSurfacesChanged`.
    [[nodiscard]] bool isRefreshingBrowserSurfaces() const { return m_isRefreshingBrowserSurfaces; }
    /// The frontmost browser's surface becomes frontmost and running, every other one not frontmost.
    void markFrontmostBrowserSurface(const std::optional<QString> &bundleIdentifier);
    /// Asks the browser for automation access, launching it first when it does not run. Returns at once.
    /// `source` names the page that asked; only a request with one is reported to telemetry.
    void requestBrowserPermission(SupportedBrowser browser, std::optional<QString> source);
    /// Announced by `permissionRequestChanged`.
    [[nodiscard]] bool isPermissionRequestActive(SupportedBrowser browser) const;
    /// The name the user knows the browser by on this system ("Chromium" for Debian's Chromium).
    [[nodiscard]] QString browserName(SupportedBrowser browser) const
    {
        return m_browserAutomation->displayName(browser);
    }
    /// The browser that the last permission request found open without access: it must restart once with access
    /// before it can be monitored. Announced by `restartOfferChanged`.
    [[nodiscard]] std::optional<SupportedBrowser> restartOfferBrowser() const;
    /// That browser's name as the user knows it ("Chromium" for Debian's); empty without an offer.
    [[nodiscard]] QString restartOfferBrowserName() const;
    /// With the user's agreement: quits the browser that runs without access, letting it save its windows, starts
    /// it again with the same program, profile and switches plus DevTools and its last session, and asks it for
    /// access as `requestBrowserPermission` does. Returns at once.
    void restartBrowserWithAccess(SupportedBrowser browser, std::optional<QString> source);
    /// Whether an instance of the user's desktop runs that `restartBrowserWithAccess` would bring back as it was.
    [[nodiscard]] bool canRestartWithAccess(SupportedBrowser browser) const
    {
        return restartableInstance(browser).has_value();
    }
    /// The process id of that instance; none when no instance of the user's desktop runs.
    [[nodiscard]] std::optional<qint32> interactiveProcess(SupportedBrowser browser) const
    {
        const std::optional<RunningApplication> instance = restartableInstance(browser);
        return instance ? std::optional(instance->processIdentifier) : std::nullopt;
    }
    /// Includes the browser in blocking, or excludes it unless hardened quitting refuses; either refusal, and one
    /// while stored data needs recovery, shows in the runtime's error text.
    void setBrowserIncluded(SupportedBrowser browser, bool included, Date date);
    /// Whether hardened quitting has a step pending that guards browser blocking at a date.
    void setHardenedQuittingGuard(std::function<bool(Date)> isChecklistPending);
    /// Keeps the per-user desktop entries that start each browser with access in step with the system's, and
    /// deletes those of browsers no longer included. Entries are added only when the user grants access. A failure
    /// shows in the runtime's error text.
    void keepDesktopEntriesInStep();
    /// The included browsers that run without access, in browser order: open, but never monitored until they
    /// restart with access.
    [[nodiscard]] QList<SupportedBrowser> browsersRunningWithoutAccess() const;

    // The monitoring loop.

    /// Starts the one-second loop; nothing while persistence needs recovery or the loop runs.
    void startMonitoring();
    /// Stops the loop and switches monitoring off, unless hardened quitting refuses.
    void stopMonitoring(Date date);
    /// Stops the monitoring and drops the session and the requests for a signed-out user.
    void suspendMonitoringSignedOut();
    /// Whether the monitoring loop has been started and not stopped since.
    [[nodiscard]] bool isMonitoringRunning() const { return m_isMonitoringRunning; }
    /// One pass of the loop: the front tab's second of usage, then the enforcement pass. Never fails.
    [[nodiscard]] QCoro::Task<> runMonitorTick(std::optional<QString> frontmostBundleIdentifier);
    /// The browser the user is looking at: the frontmost one, else the first included (else any) browser whose
    /// window middle is uncovered. Records the window lists it asked for.
    [[nodiscard]] std::optional<SupportedBrowser> activityBrowser(
        const std::optional<QString> &frontmostBundleIdentifier);
    [[nodiscard]] const QList<SupportedBrowser> &visibleBrowserWindowBrowsers() const
    {
        return m_visibleBrowserWindowBrowsers;
    }
    /// Counts the frontmost browser's current page once, as the popup opens.
    [[nodiscard]] QCoro::Task<> refreshUsageFromFrontmostBrowser(Date date);

    // Enforcement and redirects.

    /// Redirects or restores the tabs of every included, authorised browser. Never fails; a browser's failure
    /// shows in the runtime's error text. `mainProcesses`, the included browsers' main processes as a tick just
    /// found them, spares the pass a listing of its own.
    [[nodiscard]] QCoro::Task<> enforceIncludedBrowsers(
        std::optional<std::map<SupportedBrowser, qint32>> mainProcesses = std::nullopt);
    /// The catch of the URL by one site of the plan's strictest control; none when it is not caught.
    [[nodiscard]] std::optional<BrowserBlockMatch> blockMatch(const QUrl &url, const RuntimePlan &plan) const;

    // Hand-off.

    void scheduleBrowserHandoff(const FocusAllowedSessionRequest &request, const QUrl &destination) override;
    /// Up to four attempts at pointing the request's tabs at `destination`; throws the last attempt's error.
    [[nodiscard]] QCoro::Task<> performBrowserHandoff(
        SupportedBrowser browser, FocusAllowedSessionRequest request, QUrl destination);
    /// The tabs as the hand-off log line describes them.
    [[nodiscard]] QString handoffCandidatesDescription(
        const QList<BrowserTabRow> &tabs, const FocusAllowedSessionRequest &request) const;
    [[nodiscard]] QString handoffCandidateDescription(
        const BrowserTabRow &tab, const FocusAllowedSessionRequest &request) const;

Q_SIGNALS:
    void isRefreshingBrowserSurfacesChanged();
    /// A browser permission check started or ended.
    void permissionRequestChanged();
    void restartOfferChanged();

private:
    /// Which check of a browser failed; each clears only its own text when it next succeeds.
    enum class BrowserFailureSource { FrontTabRead, Enforcement };
    struct SurfaceRefreshResults {
        QList<BrowserPermissionProbeResult> probes;
        std::map<SupportedBrowser, QList<BrowserTabRow>> tabRows;
    };

    [[nodiscard]] Date now() const;
    [[nodiscard]] QString sortedIncludedBrowserIdsText() const;
    void runMonitorCycle(CancellationToken token);
    [[nodiscard]] QCoro::Task<> runMonitorTickThenWait(CancellationToken token);
    void showBrowserFailure(SupportedBrowser browser, BrowserFailureSource source, const QString &message);
    void clearBrowserFailure(SupportedBrowser browser, BrowserFailureSource source);
    /// False, with the refusal shown, while hardened quitting has a step pending that guards browser blocking.
    bool hardenedQuittingAllowsBrowserChange(Date date);
    /// The surface of the frontmost, included browser still shows a state that a refresh could improve.
    [[nodiscard]] bool shouldRefreshSurfaceForFrontmostBrowser(const BrowserInstrumentSurface &surface) const;
    /// Whether the browser's main process is looked for: blocking covers it, and the latest look did not find it
    /// missing from the machine.
    [[nodiscard]] bool isLookedForRunning(SupportedBrowser browser) const;
    /// The main process of each browser that is looked for: its interactive instance, else its first tab host.
    [[nodiscard]] std::map<SupportedBrowser, qint32> browserMainProcesses() const;
    /// Whether an included browser's main process has changed (started, gone, replaced) since the last refresh
    /// began, `current` being the main processes now. An authorised surface found on the old process stops
    /// counting as authorised at once.
    [[nodiscard]] bool noteBrowserProcessChanges(const std::map<SupportedBrowser, qint32> &current);
    void keepDesktopEntriesInStep(SupportedBrowser browser, BrowserDesktopEntryAccess access);
    /// Counts a failed front-tab read; the third in a row turns into the browser's status and message.
    void noteMonitorFailure(SupportedBrowser browser, const QString &message);

    [[nodiscard]] QCoro::Task<> runSurfaceRefresh(QSet<QString> includedBrowserIds, QUuid id, CancellationToken token);
    [[nodiscard]] QCoro::Task<SurfaceRefreshResults> collectSurfaceRefreshResults(
        QSet<QString> includedBrowserIds, CancellationToken token);
    [[nodiscard]] QList<BrowserInstrumentSurface> surfacesFromRefreshResults(
        const SurfaceRefreshResults &results) const;
    [[nodiscard]] BrowserInstrumentSurface makeProbedBrowserSurface(SupportedBrowser browser,
        const BrowserPermissionProbeResult &result,
        const std::map<SupportedBrowser, QList<BrowserTabRow>> &tabRows) const;
    void finishSurfaceRefresh(const QUuid &id);
    void publishBrowserCheckAnswers();
    /// The permission of `browser` as the browser check's answers give it; not installed when they leave it out.
    [[nodiscard]] BrowserPermissionProbeResult answeredPermission(SupportedBrowser browser) const;
    [[nodiscard]] static QString surfaceRefreshResultsLogText(const SurfaceRefreshResults &results);

    struct BrowserRestartOffer {
        SupportedBrowser browser;
        QString browserName;
    };

    /// Starts a permission request, one that first restarts the browser when `restartsBrowser`; refused, with the
    /// refusal shown, while another runs.
    void startBrowserPermissionRequest(SupportedBrowser browser, std::optional<QString> source, bool restartsBrowser);
    [[nodiscard]] QCoro::Task<> runBrowserPermissionRequest(SupportedBrowser browser, QUuid id,
        std::optional<QString> source, bool restartsBrowser, CancellationToken token);
    [[nodiscard]] QCoro::Task<BrowserPermissionProbeResult> performBrowserRestart(
        SupportedBrowser browser, CancellationToken token);
    /// Waits until the application has quit; false when it still runs after the wait.
    [[nodiscard]] QCoro::Task<bool> waitForQuitBrowser(RunningApplication application, CancellationToken token);
    /// After a restart with access, brings the onboarding window forward once when the browser's restored window
    /// takes the keyboard within a few seconds; ends early once the onboarding window is no longer shown.
    [[nodiscard]] QCoro::Task<> watchRestoredBrowserWindow(SupportedBrowser browser, CancellationToken token);
    void setRestartOffer(std::optional<BrowserRestartOffer> offer);
    /// The browser's main process that a restart with access would quit and start again; none when no instance of
    /// the user's desktop runs.
    [[nodiscard]] std::optional<RunningApplication> restartableInstance(SupportedBrowser browser) const;
    /// The offer for a result that found the browser open without access; none for every other result.
    [[nodiscard]] std::optional<BrowserRestartOffer> restartOfferFor(
        SupportedBrowser browser, const BrowserPermissionProbeResult &result) const;
    [[nodiscard]] QCoro::Task<BrowserPermissionProbeResult> performBrowserPermissionRequest(
        SupportedBrowser browser, CancellationToken token);
    [[nodiscard]] QCoro::Task<> launchBrowserForPermission(SupportedBrowser browser, CancellationToken token);
    [[nodiscard]] QCoro::Task<std::optional<RunningApplication>> waitForLaunchedBrowser(
        SupportedBrowser browser, std::optional<qint32> launched, CancellationToken token);
    void completeBrowserPermissionRequest(const QUuid &id, SupportedBrowser browser,
        const BrowserPermissionProbeResult &result, const std::optional<QString> &source);
    void handleBrowserPermissionTimeout(
        const QUuid &id, SupportedBrowser browser, const std::optional<QString> &source);
    void clearBrowserPermissionRequest();
    void applyBrowserPermissionResult(SupportedBrowser browser, const BrowserPermissionProbeResult &result);
    void recordBrowserPermissionResolved(const QString &source, const QString &outcome);

    /// Every tab of one browser's scan; throws the scan's first instance failure, else the first tab's failure.
    [[nodiscard]] QCoro::Task<> enforceBrowserTabs(SupportedBrowser browser, BrowserTabScan scan);
    /// `visit` is the tab's own address, worked out when the tab was first judged.
    [[nodiscard]] QCoro::Task<> enforceTab(BrowserTabRow tab, VisitAddress visit, SupportedBrowser browser);
    [[nodiscard]] std::optional<BrowserBlockMatch> blockMatch(const VisitAddress &visit, const RuntimePlan &plan) const;
    /// Sends a blocked tab to the blocked page of its pending request; throws the redirect's error.
    [[nodiscard]] QCoro::Task<> redirectToInterruption(
        SupportedBrowser browser, BrowserBlockMatch match, RuntimePlan plan, QUrl url, BrowserTabRow tab);
    /// Whether some control names the host's site, the necessary condition of any plan for it.
    [[nodiscard]] bool isUnderAnySiteDomain(const QString &host);
    struct EnforcementRelevance {
        VisitAddress visit;
        /// The URL is a blocked page or on a site some control names; false means enforcement leaves the tab alone.
        bool mayNeed = false;
    };
    /// What enforcement makes of a tab's URL, remembered by the URL. Answers for the site domain index as it stands:
    /// refresh it first.
    [[nodiscard]] const EnforcementRelevance &enforcementRelevance(const QUrl &url);
    void refreshSiteDomainIndex();
    [[nodiscard]] QCoro::Task<> runBrowserHandoff(
        SupportedBrowser browser, FocusAllowedSessionRequest request, QUrl destination);

    FocusRuntimeHost &m_host;
    const FocusRuntimeControlList &m_controlList;
    FocusRuntimeUnlockState &m_unlockState;
    FocusRuntimeDayActivity &m_dayActivity;
    FocusRuntimeBrowsers &m_browsers;
    FocusRuntimeUsage &m_usage;
    FocusRuntimeUnlockRequests &m_unlockRequests;
    std::shared_ptr<BrowserAutomation> m_browserAutomation;
    Scheduler &m_scheduler;
    std::function<QList<BrowserInstrumentSurface>()> m_browserCheckAnswers;

    bool m_isMonitoringRunning = false;
    QList<SupportedBrowser> m_visibleBrowserWindowBrowsers;
    QList<SupportedBrowser> m_centerVisibleBrowserWindowBrowsers;
    std::optional<QUuid> m_surfaceRefreshID;
    bool m_isRefreshingBrowserSurfaces = false;
    std::optional<QUuid> m_activePermissionRequestID;
    std::optional<QString> m_activePermissionRequestBrowserID;
    std::optional<BrowserRestartOffer> m_restartOffer;
    std::map<std::pair<SupportedBrowser, BrowserFailureSource>, QString> m_browserFailureMessages;
    /// The main processes as the last refresh found them when it began; none before the first refresh.
    std::optional<std::map<SupportedBrowser, qint32>> m_probedProcesses;
    /// Front-tab reads that failed in a row, by browser.
    std::map<SupportedBrowser, int> m_consecutiveMonitorFailures;
    std::function<bool(Date)> m_hardenedQuittingGuard;
    /// Every site domain of the control list at `m_siteDomainIndexRevision`; none before the first refresh.
    QSet<QString> m_siteDomainIndex;
    std::optional<quint64> m_siteDomainIndexRevision;
    /// `enforcementRelevance` for the controls of the site domain index, by the URL asked about.
    QHash<QUrl, EnforcementRelevance> m_enforcementRelevance;
    /// Each browser's last scanned tabs when none of them may need enforcement, for the same controls.
    std::map<SupportedBrowser, QList<BrowserTabRow>> m_tabsNeedingNoEnforcement;
    /// Last, so that it is destroyed first: its jobs stop before any state they read goes.
    FocusRuntimeBrowserJobs m_browserJobs;
};

} // namespace quorvane
