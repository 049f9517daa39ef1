#pragma once

#include "focus-runtime/runtime/focus-runtime-persistence-state.h"
#include "focus-runtime/runtime/focus-runtime-store.h"
#include "focus-runtime/runtime/mac-control-deletion-undo.h"

#include "focus-runtime/model/day-record-index.h"
#include "focus-runtime/model/usage-snapshot.h"
#include "focus-runtime/plan/runtime-plan.h"
#include "focus-runtime/snapshot/focus-runtime-snapshot.h"

#include "browser-monitoring/automation/browser-automation.h"
#include "browser-monitoring/block-rules/browser-block-match.h"
#include "browser-monitoring/blocked-page/blocked-page-local-server.h"
#include "browser-monitoring/blocked-page/blocked-page-url-sources.h"
#include "browser-monitoring/browsers/browser-instrument-surface.h"
#include "browser-monitoring/interruption/quorvane-interruption-action-request.h"
#include "browser-monitoring/interruption/quorvane-interruption-action-response.h"
#include "browser-monitoring/interruption/quorvane-social-profile.h"
#include "focus-runtime/runtime/focus-runtime-browser-jobs.h"
#include "focus-runtime/runtime/focus-runtime-interruption-jobs.h"
#include "focus-runtime/unlock/pending-unlock-resolution.h"
#include "home/home-dashboard-snapshot.h"

#include "account/service/quorvane-account-service.h"
#include "control-model/draft/control-draft.h"
#include "control-model/mutation/quorvane-control-mutation-coordinator.h"
#include "ledger/evidence/quorvane-journey-stage.h"
#include "telemetry/control-report/quorvane-telemetry-control-snapshot.h"
#include "telemetry/person/quorvane-telemetry-platform-metrics.h"

#include "foundation/calendar.h"
#include "foundation/clock.h"
#include "foundation/scheduler.h"
#include "login-item/login-item-service.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace quorvane {

class QuorvaneTelemetry;

/// What the runtime takes from its surroundings besides its store and the account service. Every reference must
/// outlive the runtime.
struct FocusRuntimeEnvironment {
    std::reference_wrapper<const Clock> clock;
    std::reference_wrapper<Scheduler> scheduler;
    /// The user's calendar: days, day keys and lifetimes are judged in it.
    Calendar calendar;
    /// Formats the times of day the status item shows.
    QLocale locale;
    std::reference_wrapper<QuorvaneTelemetry> telemetry;
    /// Whether the user shares analytics; asked before any person property is built.
    std::function<bool()> isAnalyticsSharingEnabled;
    std::shared_ptr<LoginItemService> loginItem;
    /// Whether an application with the bundle identifier is installed.
    std::function<bool(const QString &bundleIdentifier)> isApplicationInstalled;
    /// The loopback endpoint the blocked page answers through; the runtime performs its actions and shows its
    /// startup failure. Without one no blocked page can be built.
    QPointer<BlockedPageLocalServer> blockedPageServer {};
    /// What the blocked page's addresses are built from.
    BlockedPageURLSources blockedPageURLSources {};
};

/// The single live owner of the focus state: the controls and the active control, the running allowed session, the
/// pending unlock requests, the day records, the streak history, the daily-score inputs, the browser settings and
/// surfaces and the login item. Confined to the main thread.
///
/// Every persisted property schedules one save of the whole snapshot 0.25 s after the last change (none while
/// `isApplyingAccountActivity` is raised or persistence needs recovery). Changes of the control list, allowed
/// session grants and stopping a session are saved first and published only once the save succeeded. A clock wakes
/// the runtime exactly when a session ends, a waiting request becomes ready or a request goes stale.
///
/// The operations are spread over several files by concern: this class and its state, the actions with the save
/// scheduling and the clock, the control mutations, the allowed session grant, the data actions and the status texts.
class FocusRuntime final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<quorvane::Control> controls READ controls NOTIFY controlsChanged FINAL)
    Q_PROPERTY(std::optional<QUuid> activeControlID READ activeControlID NOTIFY activeControlIDChanged FINAL)
    Q_PROPERTY(
        std::optional<quorvane::FocusAllowedSession> activeSession READ activeSession NOTIFY activeSessionChanged FINAL)
    Q_PROPERTY(QList<quorvane::FocusAllowedSessionRequest> pendingUnlockRequests READ pendingUnlockRequests NOTIFY
            pendingUnlockRequestsChanged FINAL)
    Q_PROPERTY(std::optional<quorvane::FocusAllowedSessionRequest> pendingUnlockRequest READ pendingUnlockRequest NOTIFY
            pendingUnlockRequestsChanged FINAL)
    Q_PROPERTY(bool isMonitoringEnabled READ isMonitoringEnabled NOTIFY isMonitoringEnabledChanged FINAL)
    Q_PROPERTY(QSet<QString> includedBrowserIds READ includedBrowserIds NOTIFY includedBrowserIdsChanged FINAL)
    Q_PROPERTY(bool launchesAtLogin READ launchesAtLogin NOTIFY launchesAtLoginChanged FINAL)
    Q_PROPERTY(QList<quorvane::BrowserInstrumentSurface> browserSurfaces READ browserSurfaces NOTIFY
            browserSurfacesChanged FINAL)
    Q_PROPERTY(QList<quorvane::QuorvaneDailyScoreRecord> dailyScoreRecords READ dailyScoreRecords NOTIFY
            dailyScoreRecordsChanged FINAL)
    Q_PROPERTY(QList<quorvane::QuorvaneJourneyEvent> journeyEvents READ journeyEvents NOTIFY journeyEventsChanged FINAL)
    Q_PROPERTY(QList<quorvane::QuorvaneAllowedSessionEvidence> allowedSessionEvidence READ allowedSessionEvidence NOTIFY
            allowedSessionEvidenceChanged FINAL)
    Q_PROPERTY(std::optional<QString> dailyScoreObservationStartedDayKey READ dailyScoreObservationStartedDayKey NOTIFY
            dailyScoreObservationStartedDayKeyChanged FINAL)
    Q_PROPERTY(QList<QString> dailyScoreIneligibleDayKeys READ dailyScoreIneligibleDayKeys NOTIFY
            dailyScoreIneligibleDayKeysChanged FINAL)
    Q_PROPERTY(std::optional<QString> lastErrorMessage READ lastErrorMessage NOTIFY lastErrorMessageChanged FINAL)
    Q_PROPERTY(quint64 clockTick READ clockTick NOTIFY clockTickChanged FINAL)
    Q_PROPERTY(quorvane::FocusRuntimePersistenceState persistenceState READ persistenceState NOTIFY
            persistenceStateChanged FINAL)
    Q_PROPERTY(bool controlReconciliationRequired READ controlReconciliationRequired NOTIFY
            controlReconciliationRequiredChanged FINAL)

public:
    /// Posted when an unlock request has become a running allowed session.
    static constexpr QStringView allowedSessionStartedNotification = u"quorvane.allowed-session-started";
    /// Posted when a blocked tab is about to be redirected to the blocked page.
    static constexpr QStringView pendingUnlockRequestedNotification = u"quorvane.pending-unlock-requested";

    /// The debounce of the snapshot save, the margin and shortest sleep of the clock, and a request's life after
    /// it became ready.
    static constexpr TimeInterval snapshotSaveDelay = 0.25;
    static constexpr TimeInterval clockMargin = 0.25;
    static constexpr TimeInterval staleRequestAge = 86400.0;

    /// Loads the stored snapshot; a damaged one leaves the runtime needing recovery, with its message shown. The
    /// controls, session and requests of an account arrive only when the account's data is activated.
    /// `browserAutomation` is the one way to the browsers; it must not be null.
    FocusRuntime(std::shared_ptr<FocusRuntimeStore> store, QuorvaneAccountService accountService,
        std::shared_ptr<BrowserAutomation> browserAutomation, FocusRuntimeEnvironment environment,
        QObject *parent = nullptr);
    ~FocusRuntime() override;

    // Published state.
    [[nodiscard]] QList<Control> controls() const { return m_controls; }
    [[nodiscard]] std::optional<QUuid> activeControlID() const { return m_activeControlID; }
    [[nodiscard]] std::optional<FocusAllowedSession> activeSession() const { return m_activeSession; }
    [[nodiscard]] QList<FocusAllowedSessionRequest> pendingUnlockRequests() const { return m_pendingUnlockRequests; }
    /// The most recent pending request.
    [[nodiscard]] std::optional<FocusAllowedSessionRequest> pendingUnlockRequest() const;
    [[nodiscard]] bool isMonitoringEnabled() const { return m_isMonitoringEnabled; }
    [[nodiscard]] QSet<QString> includedBrowserIds() const { return m_includedBrowserIds; }
    [[nodiscard]] bool launchesAtLogin() const { return m_launchesAtLogin; }
    [[nodiscard]] QList<BrowserInstrumentSurface> browserSurfaces() const { return m_browserSurfaces; }
    [[nodiscard]] QList<QuorvaneDailyScoreRecord> dailyScoreRecords() const { return m_dailyScoreRecords; }
    [[nodiscard]] QList<QuorvaneJourneyEvent> journeyEvents() const { return m_journeyEvents; }
    [[nodiscard]] QList<QuorvaneAllowedSessionEvidence> allowedSessionEvidence() const
    {
        return m_allowedSessionEvidence;
    }
    [[nodiscard]] std::optional<QString> dailyScoreObservationStartedDayKey() const
    {
        return m_dailyScoreObservationStartedDayKey;
    }
    [[nodiscard]] QList<QString> dailyScoreIneligibleDayKeys() const { return m_dailyScoreIneligibleDayKeys; }
    [[nodiscard]] std::optional<QString> lastErrorMessage() const { return m_lastErrorMessage; }
    [[nodiscard]] quint64 clockTick() const { return m_clockTick; }
    [[nodiscard]] FocusRuntimePersistenceState persistenceState() const { return m_persistenceState; }
    [[nodiscard]] bool controlReconciliationRequired() const { return m_controlReconciliationRequired; }

    // Unpublished state.
    [[nodiscard]] const QList<DayRecord> &dayRecords() const { return m_dayRecords; }
    [[nodiscard]] const FocusStreakHistory &streakHistory() const { return m_streakHistory; }
    [[nodiscard]] const UsageSnapshot &usageSnapshot() const { return m_usageSnapshot; }
    [[nodiscard]] const std::optional<QuorvaneFrictionPreference> &frictionPreference() const
    {
        return m_frictionPreference;
    }
    [[nodiscard]] const QString &monitorStatusLine() const { return m_monitorStatusLine; }
    /// The account whose data is live.
    [[nodiscard]] const std::optional<QString> &activeActivityUserID() const { return m_activeActivityUserID; }
    [[nodiscard]] bool isApplyingAccountActivity() const { return m_isApplyingAccountActivity; }
    [[nodiscard]] bool isDeferringUsagePersistence() const { return m_isDeferringUsagePersistence; }
    [[nodiscard]] bool hasResumedLaunchActivities() const { return m_hasResumedLaunchActivities; }
    /// Whether the monitoring loop has been started and not stopped since.
    [[nodiscard]] bool isMonitoringRunning() const { return m_isMonitoringRunning; }
    [[nodiscard]] bool isMenuBarPopupPresented() const { return m_isMenuBarPopupPresented; }
    [[nodiscard]] const std::optional<QUrl> &lastObservedBrowserURL() const { return m_lastObservedBrowserURL; }
    [[nodiscard]] const std::optional<RuntimePlan> &lastRuntimePlan() const { return m_lastRuntimePlan; }
    [[nodiscard]] const std::optional<Date> &lastActiveSessionUsageDate() const { return m_lastActiveSessionUsageDate; }
    [[nodiscard]] const std::optional<QUrl> &lastActiveSessionUsageURL() const { return m_lastActiveSessionUsageURL; }
    [[nodiscard]] bool pendingUsagePersistence() const { return m_pendingUsagePersistence; }
    [[nodiscard]] Date lastUsagePersistenceDate() const { return m_lastUsagePersistenceDate; }
    [[nodiscard]] Date lastUsageSnapshotRefreshDate() const { return m_lastUsageSnapshotRefreshDate; }
    [[nodiscard]] const std::optional<QString> &accountabilityPartnerDisplayName() const
    {
        return m_accountabilityPartnerDisplayName;
    }
    [[nodiscard]] const QList<QString> &commitmentWitnessNames() const { return m_commitmentWitnessNames; }
    [[nodiscard]] const QList<QuorvaneSocialProfile> &commitmentWitnesses() const { return m_commitmentWitnesses; }
    [[nodiscard]] const std::optional<QuorvaneTelemetryControlSnapshot> &publishedControlSnapshot() const
    {
        return m_publishedControlSnapshot;
    }
    [[nodiscard]] const std::optional<QuorvaneTelemetryPlatformMetrics> &publishedPlatformMetrics() const
    {
        return m_publishedPlatformMetrics;
    }
    [[nodiscard]] const FocusRuntimeStore &store() const { return *m_store; }
    [[nodiscard]] const QuorvaneAccountService &accountService() const { return m_accountService; }
    [[nodiscard]] const Calendar &calendar() const { return m_calendar; }

    /// A session is present and the current time is before its end.
    [[nodiscard]] bool isSessionLive() const;

    // Setters of the state, each with its reaction: a changed persisted value schedules the save; the session and
    // the requests also reschedule the clock.

    /// Also makes the first control active when none is.
    void setControls(QList<Control> controls);
    void setActiveControlID(std::optional<QUuid> id);
    /// A session of another id clears the session's usage cursor.
    void setActiveSession(std::optional<FocusAllowedSession> session);
    void setPendingUnlockRequests(QList<FocusAllowedSessionRequest> requests);
    void setMonitoringEnabled(bool isEnabled);
    /// Also marks each browser surface as included or not.
    void setIncludedBrowserIds(QSet<QString> browserIds);
    void setBrowserSurfaces(QList<BrowserInstrumentSurface> surfaces);
    /// Not saved while usage persistence is deferred.
    void setDayRecords(QList<DayRecord> dayRecords);
    void setStreakHistory(FocusStreakHistory history);
    void setDailyScoreRecords(QList<QuorvaneDailyScoreRecord> records);
    void setJourneyEvents(QList<QuorvaneJourneyEvent> events);
    void setAllowedSessionEvidence(QList<QuorvaneAllowedSessionEvidence> evidence);
    void setDailyScoreObservationStartedDayKey(std::optional<QString> dayKey);
    void setDailyScoreIneligibleDayKeys(QList<QString> dayKeys);
    void setFrictionPreference(std::optional<QuorvaneFrictionPreference> preference);
    void setLastErrorMessage(std::optional<QString> message);
    void setDeferringUsagePersistence(bool isDeferring);
    void setMenuBarPopupPresented(bool isPresented);
    void setAccountabilityPartnerDisplayName(std::optional<QString> name);
    void setCommitmentWitnesses(QList<QString> names, QList<QuorvaneSocialProfile> witnesses);

    // Lifecycle, login item and backup row.

    /// Starts the browser work of the launch once both launching has finished and an account is live.
    void resumeLaunchActivities();
    void refreshLaunchesAtLogin();
    /// Registers or unregisters the app as its own login item; a failure shows the service's message.
    void setLaunchesAtLogin(bool isEnabled);
    /// The settings page's backup line.
    [[nodiscard]] QString backupStatusText() const;
    /// The stored identifiers that name a supported browser, without repeats.
    [[nodiscard]] static QSet<QString> supportedIncludedBrowserIds(const QList<QString> &stored);
    /// The surface shown before any probe.
    [[nodiscard]] BrowserInstrumentSurface makeBrowserSurface(
        SupportedBrowser browser, const QSet<QString> &includedBrowserIds) const;
    /// Forgets the live account and the telemetry sent for it.
    void resetActivityIdentity();

    // Saving and the clock.

    /// Saves the snapshot of the state as it is now, 0.25 s after the last call.
    void scheduleSnapshotPersistence();
    /// Saves at once, cancelling a scheduled save; a failure shows the store's message.
    void persistSnapshotImmediately();
    /// Sleeps until the next due moment; no clock runs while nothing is due.
    void scheduleClock();
    /// The sleep before the next tick at `now`; none when nothing is due.
    [[nodiscard]] std::optional<TimeInterval> nextClockInterval(Date now) const;
    /// The persisted form of the live state, without an owner.
    [[nodiscard]] FocusRuntimeSnapshot makeSnapshot() const;
    /// Ends the allowed session once its end has passed.
    void expireActiveSessionIfNeeded();
    /// Drops the requests whose ready moment lies a day or more in the past.
    void expireStalePendingRequests();

    // Control and session actions.

    /// Stores a new control, or the edit of `editing`, as the active control. Throws the draft's
    /// `ControlValidationError`, missingStoredControl for an edit of a control that no longer exists,
    /// `FocusRuntimePersistenceError` or the store's error; nothing changes then.
    Control saveControl(const ControlDraft &draft, const std::optional<Control> &editing);
    /// Gives a completed timed control a fresh end from `now`.
    Control restartTimedGoal(const QUuid &controlID, Date now);
    /// Ends the running session at once, once the store has saved its end.
    void stopAllowedSession();

    /// The one path of every change of the control list: saved first, then published. Throws recoveryRequired or
    /// the store's error, leaving the live list as it was.
    void applyControlMutation(QList<Control> controls, std::optional<QUuid> activeControlID,
        std::optional<QUuid> replacedControlID, std::optional<QuorvaneFrictionPreference> frictionPreference,
        Date committedAt);

    /// Turns a ready pending request into the running session; false when this request's session already runs.
    /// Throws recoveryRequired, `FocusAllowedSessionGrantError` or the store's error, leaving the state as it was.
    bool grantAllowedSession(const FocusAllowedSessionRequest &request, const QList<QString> &allowedDomains, Date now);
    /// `candidate` is the granted request or waits on the same timed wait.
    [[nodiscard]] static bool isGrantedRequestOrTimedWaitTwin(
        const FocusAllowedSessionRequest &candidate, const FocusAllowedSessionRequest &granted);

    /// True when a control was removed and the change saved.
    bool deleteControl(const QUuid &id);
    /// Puts a deleted control back. Throws recoveryRequired, `MacControlDeletionUndoError` or the store's error.
    void undoControlDeletion(const MacControlDeletionUndo &undo, Date date);

    // Account data.

    /// Makes the account's stored data the live state; false when persistence needs recovery or the data cannot be
    /// loaded (the message is shown and the live state stays).
    bool activateAccountData(const QString &userID);
    /// Empties the live state for a signed-out user and stops the monitoring.
    void clearAccountScopedState();
    /// Removes a deleted account's data from the store and takes over the snapshot left behind when the account
    /// was live or the snapshot belongs to nobody. Leaves recovery mode; the caller has stopped the monitoring.
    void reloadAccountData(const QString &userID);

    // Usage summary and telemetry.

    /// Rebuilds today's usage summary and republishes the telemetry reports.
    void refreshUsageSnapshot();
    void publishTelemetryControlReport(Date now);
    void publishTelemetryPlatformMetrics(Date now);
    [[nodiscard]] HomeDashboardSnapshot homeDashboardSnapshot(Date date, const Calendar &calendar) const;
    /// Brings the streak history up to `date`.
    void refreshStreakHistory(Date date, const Calendar &calendar);
    /// Appends one journey event for the request unless one of that stage exists for its journey.
    void recordJourneyEvent(QuorvaneJourneyStage stage, const FocusAllowedSessionRequest &request, Date date);
    void removePendingUnlockRequest(const QUuid &id);
    /// "No unlock running", or minutes and seconds left.
    [[nodiscard]] QString allowedSessionCountdownLabel(Date date) const;

    // Browser side.

    [[nodiscard]] const std::shared_ptr<BrowserAutomation> &browserAutomation() const { return m_browserAutomation; }
    /// Probes every browser and lists the tabs of the included, authorised ones, then publishes the surfaces
    /// unless a newer refresh has started meanwhile. Returns at once.
    void refreshBrowserSurfaces();
    /// From the start of a refresh until that same refresh has finished; announced by
    /// `isRefreshingBrowserSurfacesChanged`.
    [[nodiscard]] bool isRefreshingBrowserSurfaces() const { return m_isRefreshingBrowserSurfaces; }
    /// Rewrites each surface's inclusion from the included browsers.
    void syncSurfaceInclusion();
    /// The frontmost browser's surface becomes frontmost and running, every other one not frontmost.
    void markFrontmostBrowserSurface(const std::optional<QString> &bundleIdentifier);
    /// The surface of the frontmost, included browser still shows a state that a refresh could improve.
    [[nodiscard]] bool shouldRefreshSurfaceForFrontmostBrowser(const BrowserInstrumentSurface &surface) const;
    /// Starts the one-second loop; nothing while persistence needs recovery or the loop runs.
    void startMonitoring();
    /// Stops the loop and switches monitoring off, unless hardened quitting refuses.
    void stopMonitoring(Date date);
    /// Stops the monitoring and drops the session and the requests for a signed-out user.
    void suspendMonitoringSignedOut();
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
    [[nodiscard]] const QList<SupportedBrowser> &centerVisibleBrowserWindowBrowsers() const
    {
        return m_centerVisibleBrowserWindowBrowsers;
    }
    /// Redirects or restores the tabs of every included, authorised browser. Never fails; a browser's failure
    /// shows in `lastErrorMessage`.
    [[nodiscard]] QCoro::Task<> enforceIncludedBrowsers();
    /// Every tab of one browser; throws the first instance failure of the scan, else the first tab's failure.
    [[nodiscard]] QCoro::Task<> enforceBrowserTabs(SupportedBrowser browser);
    [[nodiscard]] QCoro::Task<> enforceTab(BrowserTabRow tab, SupportedBrowser browser);
    /// Sends a blocked tab to the blocked page of its pending request; throws the redirect's error.
    [[nodiscard]] QCoro::Task<> redirectToInterruption(
        SupportedBrowser browser, BrowserBlockMatch match, RuntimePlan plan, QUrl url, BrowserTabRow tab);
    /// Asks the browser for automation access, launching it first when it does not run. Returns at once.
    /// `source` names the page that asked; only a request with one is reported to telemetry.
    void requestBrowserPermission(SupportedBrowser browser, std::optional<QString> source);
    /// Announced by `permissionRequestChanged`.
    [[nodiscard]] bool isPermissionRequestActive(SupportedBrowser browser) const;
    /// Includes the browser in blocking, or excludes it unless hardened quitting refuses; either refusal, and one
    /// while stored data needs recovery, shows in `lastErrorMessage`.
    void setBrowserIncluded(SupportedBrowser browser, bool included, Date date);
    /// False, with the refusal shown, while hardened quitting has a step pending that guards browser blocking.
    bool hardenedQuittingAllowsBrowserChange(Date date);
    /// Whether hardened quitting has such a step pending at a date.
    void setHardenedQuittingGuard(std::function<bool(Date)> isChecklistPending);
    /// Counts one second on `url` for the controls in force.
    void recordObservedSecond(const QUrl &url, Date date);
    /// Hands the usage counted since the last hand-over to the debounced save.
    void flushPendingUsagePersistence(Date date);
    /// Counts the frontmost browser's current page once, as the popup opens.
    [[nodiscard]] QCoro::Task<> refreshUsageFromFrontmostBrowser(Date date);
    /// Whether a pending request still fits the plan of the blocked visit: same strictest control, same source
    /// controls, same flow, and the unlock the plan would offer now.
    [[nodiscard]] bool canReusePendingUnlockRequest(
        const FocusAllowedSessionRequest &request, const RuntimePlan &plan) const;
    /// Accounts the browser usage up to `date`; does nothing unless persistence is ready.
    void accountUsage(const std::optional<QUrl> &observedURL, Date date);

    // Blocked tabs and their pending unlock requests.

    /// The catch of the URL by one site of the plan's strictest control; none when it is not caught.
    [[nodiscard]] std::optional<BrowserBlockMatch> blockMatch(const QUrl &url, const RuntimePlan &plan) const;
    /// The last block match of the monitoring.
    [[nodiscard]] const std::optional<BrowserBlockMatch> &lastBlockedMatch() const { return m_lastBlockedMatch; }
    /// The request of a blocked tab: the same tab's pending request while it still fits the plan, else a new one,
    /// recorded and announced. None, with the message shown, when no request can be made.
    std::optional<PendingUnlockResolution> resolvePendingUnlockRequest(const BrowserBlockMatch &match,
        const RuntimePlan &plan, const QString &browserBundleIdentifier,
        const std::optional<BrowserTabAddress> &tabAddress);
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
    /// Starts the wait of an over-limit long-wait request, or joins the running one of its site; beginning twice
    /// keeps the first end. Refused with "request_replaced" when the request is gone or no longer fits.
    QuorvaneInterruptionActionResponse beginTimedWait(const FocusAllowedSessionRequest &request, Date now);
    /// The blocked page of a pending request as it stands now.
    [[nodiscard]] std::optional<QUrl> interruptionPageURL(const FocusAllowedSessionRequest &request);
    /// Removes the request, and every request sharing its timed wait.
    void cancelPendingUnlock(const FocusAllowedSessionRequest &request);
    /// Removes the request when a running session already lets its site through; whether it did.
    bool discardPendingUnlockIfSessionActive(const FocusAllowedSessionRequest &request, Date now);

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
    /// The hand-off of the tabs that show the request's blocked page to `destination`: a supported browser and an
    /// http or https destination are required, and the hand-off is logged.
    void scheduleBrowserHandoff(const FocusAllowedSessionRequest &request, const QUrl &destination);
    /// Up to four attempts at pointing the request's tabs at `destination`; throws the last attempt's error.
    [[nodiscard]] QCoro::Task<> performBrowserHandoff(
        SupportedBrowser browser, FocusAllowedSessionRequest request, QUrl destination);
    /// The tabs as the hand-off log line describes them.
    [[nodiscard]] QString handoffCandidatesDescription(
        const QList<BrowserTabRow> &tabs, const FocusAllowedSessionRequest &request) const;
    [[nodiscard]] QString handoffCandidateDescription(
        const BrowserTabRow &tab, const FocusAllowedSessionRequest &request) const;

    // Unlock-flow telemetry; the hub drops what it does not accept.

    void recordUnlockRequestedTelemetry(const FocusAllowedSessionRequest &request);
    void recordUnlockActionReceivedTelemetry(
        QuorvaneInterruptionActionKind actionKind, const FocusAllowedSessionRequest &request);
    void recordAllowedSessionStartedTelemetry(const FocusAllowedSessionRequest &request);
    /// `outcome` is a token naming the failure.
    void recordUnlockFailedTelemetry(const FocusAllowedSessionRequest &request, const QString &outcome);
    /// A hand-off that gave up after `attempt` attempts; a closed tab is not reported.
    void recordHandoffFailureTelemetry(const std::exception &error, SupportedBrowser browser, int attempt);

    // Menu-bar status.

    [[nodiscard]] QString menuBarStatusTitle() const;
    [[nodiscard]] QString menuBarStatusSymbolName(Date now) const;

Q_SIGNALS:
    void controlsChanged();
    void activeControlIDChanged();
    void activeSessionChanged();
    void pendingUnlockRequestsChanged();
    void isMonitoringEnabledChanged();
    void includedBrowserIdsChanged();
    void launchesAtLoginChanged();
    void browserSurfacesChanged();
    void dailyScoreRecordsChanged();
    void journeyEventsChanged();
    void allowedSessionEvidenceChanged();
    void dailyScoreObservationStartedDayKeyChanged();
    void dailyScoreIneligibleDayKeysChanged();
    void lastErrorMessageChanged();
    void isRefreshingBrowserSurfacesChanged();
    /// A browser permission check started or ended.
    void permissionRequestChanged();
    void clockTickChanged();
    void persistenceStateChanged();
    void controlReconciliationRequiredChanged();
    /// A pending unlock request was made for a blocked tab, before the tab is redirected.
    void pendingUnlockRequested();
    /// A pending unlock request became the running allowed session.
    void allowedSessionStarted();

private:
    /// Raises `isApplyingAccountActivity` for its lifetime and puts the earlier value back.
    class AccountActivityScope;

    [[nodiscard]] Date now() const;
    void setLaunchesAtLoginValue(bool launches);
    void setClockTick(quint64 tick);
    void setPersistenceState(FocusRuntimePersistenceState state);
    void setControlReconciliationRequired(bool isRequired);
    void setActiveActivityUserID(std::optional<QString> userID);
    void cancelScheduledSnapshotPersistence();
    /// Saves through the store and shows a failure to store the account's own copy.
    void saveSnapshot(const FocusRuntimeSnapshot &snapshot);
    /// The device's snapshot is saved; a failure to store the account's own copy is still the user's to know.
    void reportSaveShortfall(const FocusRuntimeSaveReport &report);
    void handleClockTick();
    void ensureReadyForChange() const;
    [[nodiscard]] QuorvaneTelemetryControlSnapshot telemetryControlSnapshot() const;
    /// The plan of `url` from the live controls, day records and session.
    [[nodiscard]] std::optional<RuntimePlan> runtimePlan(const QUrl &url, Date date) const;
    /// Hands the blocked page's actions to this runtime and follows the endpoint's startup failures.
    void connectBlockedPageServer();
    /// Puts the loopback endpoint's startup failure into the error text, and takes it back once it listens.
    void showBlockedPageServerStartupError();
    [[nodiscard]] QCoro::Task<> runInterruptionActionFromAppURL(
        QuorvaneInterruptionActionRequest request, CancellationToken token);
    [[nodiscard]] QuorvaneInterruptionActionResponse beginTimedWaitAction(
        const FocusAllowedSessionRequest &request, bool fromAppURL);
    [[nodiscard]] QuorvaneInterruptionActionResponse cancelUnlockAction(
        const FocusAllowedSessionRequest &request, bool fromAppURL);
    [[nodiscard]] QuorvaneInterruptionActionResponse startSessionAction(const FocusAllowedSessionRequest &request);

    // Browser work.
    /// Which check of a browser failed; each clears only its own text when it next succeeds.
    enum class BrowserFailureSource { FrontTabRead, Enforcement };
    struct SurfaceRefreshResults {
        QList<BrowserPermissionProbeResult> probes;
        std::map<SupportedBrowser, QList<BrowserTabRow>> tabRows;
    };
    [[nodiscard]] QString sortedIncludedBrowserIdsText() const;
    void runMonitorCycle(CancellationToken token);
    [[nodiscard]] QCoro::Task<> runMonitorTickThenWait(CancellationToken token);
    void setLastObservedBrowserURL(const std::optional<QUrl> &url);
    void showBrowserFailure(SupportedBrowser browser, BrowserFailureSource source, const QString &message);
    void clearBrowserFailure(SupportedBrowser browser, BrowserFailureSource source);
    [[nodiscard]] QCoro::Task<> runSurfaceRefresh(QSet<QString> includedBrowserIds, QUuid id, CancellationToken token);
    [[nodiscard]] QCoro::Task<SurfaceRefreshResults> collectSurfaceRefreshResults(
        QSet<QString> includedBrowserIds, CancellationToken token);
    [[nodiscard]] QList<BrowserInstrumentSurface> surfacesFromRefreshResults(
        const SurfaceRefreshResults &results) const;
    [[nodiscard]] BrowserInstrumentSurface makeProbedBrowserSurface(SupportedBrowser browser,
        const BrowserPermissionProbeResult &result,
        const std::map<SupportedBrowser, QList<BrowserTabRow>> &tabRows) const;
    void finishSurfaceRefresh(const QUuid &id);
    [[nodiscard]] static QString surfaceRefreshResultsLogText(const SurfaceRefreshResults &results);
    [[nodiscard]] QCoro::Task<> runBrowserPermissionRequest(
        SupportedBrowser browser, QUuid id, std::optional<QString> source, CancellationToken token);
    [[nodiscard]] QCoro::Task<BrowserPermissionProbeResult> performBrowserPermissionRequest(
        SupportedBrowser browser, CancellationToken token);
    [[nodiscard]] QCoro::Task<> launchBrowserForPermission(SupportedBrowser browser, CancellationToken token);
    [[nodiscard]] QCoro::Task<std::optional<RunningApplication>> waitForLaunchedBrowser(
        SupportedBrowser browser, std::optional<qint32> launched, CancellationToken token);
    void bringOnboardingWindowForward();
    void completeBrowserPermissionRequest(const QUuid &id, SupportedBrowser browser,
        const BrowserPermissionProbeResult &result, const std::optional<QString> &source);
    void handleBrowserPermissionTimeout(
        const QUuid &id, SupportedBrowser browser, const std::optional<QString> &source);
    void clearBrowserPermissionRequest();
    void applyBrowserPermissionResult(SupportedBrowser browser, const BrowserPermissionProbeResult &result);
    void recordBrowserPermissionResolved(const QString &source, const QString &outcome);
    void throttleUsagePersistence(Date date);
    /// Whether some control names the host's site, the necessary condition of any plan for it.
    [[nodiscard]] bool isUnderAnySiteDomain(const QString &host);
    /// Whether the tab's URL is a blocked page or on a site some control names; false means enforcement leaves the
    /// tab alone.
    [[nodiscard]] bool mayNeedEnforcement(const QUrl &url);
    void refreshSiteDomainIndex();
    [[nodiscard]] QCoro::Task<> runBrowserHandoff(
        SupportedBrowser browser, FocusAllowedSessionRequest request, QUrl destination);

    // Published.
    QList<Control> m_controls;
    std::optional<QUuid> m_activeControlID;
    std::optional<FocusAllowedSession> m_activeSession;
    QList<FocusAllowedSessionRequest> m_pendingUnlockRequests;
    bool m_isMonitoringEnabled = true;
    QSet<QString> m_includedBrowserIds;
    bool m_launchesAtLogin = false;
    QList<BrowserInstrumentSurface> m_browserSurfaces;
    QList<QuorvaneDailyScoreRecord> m_dailyScoreRecords;
    QList<QuorvaneJourneyEvent> m_journeyEvents;
    QList<QuorvaneAllowedSessionEvidence> m_allowedSessionEvidence;
    std::optional<QString> m_dailyScoreObservationStartedDayKey;
    QList<QString> m_dailyScoreIneligibleDayKeys;
    std::optional<QString> m_lastErrorMessage;
    quint64 m_clockTick = 0;
    FocusRuntimePersistenceState m_persistenceState;
    bool m_controlReconciliationRequired = false;

    // Unpublished.
    QList<DayRecord> m_dayRecords;
    DayRecordIndex m_dayRecordIndex;
    FocusStreakHistory m_streakHistory = FocusStreakHistory::empty();
    UsageSnapshot m_usageSnapshot;
    std::optional<QUrl> m_lastObservedBrowserURL;
    std::optional<RuntimePlan> m_lastRuntimePlan;
    QString m_monitorStatusLine;
    std::optional<QString> m_activeActivityUserID;
    std::optional<QuorvaneTelemetryControlSnapshot> m_publishedControlSnapshot;
    std::optional<QString> m_publishedControlSnapshotUserID;
    std::optional<QuorvaneTelemetryPlatformMetrics> m_publishedPlatformMetrics;
    std::optional<QString> m_publishedPlatformMetricsUserID;
    bool m_isDeferringUsagePersistence = false;
    bool m_isApplyingAccountActivity = false;
    bool m_pendingUsagePersistence = false;
    Date m_lastUsagePersistenceDate = Date::distantPast();
    Date m_lastUsageSnapshotRefreshDate = Date::distantPast();
    std::optional<Date> m_lastActiveSessionUsageDate;
    std::optional<QUrl> m_lastActiveSessionUsageURL;
    std::optional<QString> m_accountabilityPartnerDisplayName;
    QList<QString> m_commitmentWitnessNames;
    QList<QuorvaneSocialProfile> m_commitmentWitnesses;
    bool m_hasResumedLaunchActivities = false;
    bool m_isMonitoringRunning = false;
    bool m_isMenuBarPopupPresented = false;
    std::optional<QuorvaneFrictionPreference> m_frictionPreference;
    std::optional<BrowserBlockMatch> m_lastBlockedMatch;
    /// The endpoint's failure while it is the one shown.
    std::optional<QString> m_shownBlockedPageServerError;

    // Services.
    std::shared_ptr<FocusRuntimeStore> m_store;
    QuorvaneAccountService m_accountService;
    const Clock &m_clock;
    Scheduler &m_scheduler;
    Calendar m_calendar;
    QLocale m_locale;
    QuorvaneTelemetry &m_telemetry;
    std::function<bool()> m_isAnalyticsSharingEnabled;
    std::shared_ptr<LoginItemService> m_loginItem;
    std::function<bool(const QString &)> m_isApplicationInstalled;
    QuorvaneControlMutationCoordinator<FocusRuntimeSnapshot> m_controlMutations;
    QPointer<BlockedPageLocalServer> m_blockedPageServer;
    BlockedPageURLSources m_blockedPageURLSources;

    // Tasks: a pending call is cancelled when its handle is replaced or destroyed.
    std::optional<ScheduledCall> m_snapshotPersistenceTask;
    std::optional<ScheduledCall> m_clockTask;
    /// Advanced by every scheduling of the clock, so that a tick can tell whether it was rescheduled meanwhile.
    quint64 m_clockGeneration = 0;
    // Browser work.
    std::shared_ptr<BrowserAutomation> m_browserAutomation;
    QList<SupportedBrowser> m_visibleBrowserWindowBrowsers;
    QList<SupportedBrowser> m_centerVisibleBrowserWindowBrowsers;
    std::optional<QUuid> m_surfaceRefreshID;
    bool m_isRefreshingBrowserSurfaces = false;
    std::optional<QUuid> m_activePermissionRequestID;
    std::optional<QString> m_activePermissionRequestBrowserID;
    /// The monotonic moment of the session-usage mark, which tells time asleep from time on the site.
    std::optional<TimeInterval> m_lastActiveSessionUsageMonotonic;
    std::map<std::pair<SupportedBrowser, BrowserFailureSource>, QString> m_browserFailureMessages;
    std::function<bool(Date)> m_hardenedQuittingGuard;
    /// Every site domain of `m_siteDomainIndexControls`, which is the control list it was built from.
    QSet<QString> m_siteDomainIndex;
    QList<Control> m_siteDomainIndexControls;
    /// `mayNeedEnforcement` for the controls of the site domain index, by the URL asked about.
    QHash<QUrl, bool> m_enforcementRelevance;
    /// Before the interruption jobs, after all state: destroyed early, so its jobs stop first.
    FocusRuntimeBrowserJobs m_browserJobs;
    /// Last, so that it is destroyed first: its jobs stop before any state they read goes.
    FocusRuntimeInterruptionJobs m_interruptionJobs;
};

} // namespace quorvane
