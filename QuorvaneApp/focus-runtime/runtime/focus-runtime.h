#pragma once

#include "focus-runtime/runtime/browsers/focus-runtime-browsers.h"
#include "focus-runtime/runtime/control-list/focus-runtime-control-list.h"
#include "focus-runtime/runtime/control-list/mac-control-deletion-undo.h"
#include "focus-runtime/runtime/day-activity/focus-runtime-activity.h"
#include "focus-runtime/runtime/day-activity/focus-runtime-day-activity.h"
#include "focus-runtime/runtime/host/focus-runtime-host.h"
#include "focus-runtime/runtime/store/focus-runtime-persistence-state.h"
#include "focus-runtime/runtime/store/focus-runtime-store.h"

#include "focus-runtime/model/usage-snapshot.h"
#include "focus-runtime/plan/runtime-plan.h"
#include "focus-runtime/snapshot/focus-runtime-snapshot.h"

#include "browser-monitoring/automation/browser-automation.h"
#include "browser-monitoring/blocked-page/blocked-page-local-server.h"
#include "browser-monitoring/blocked-page/blocked-page-url-sources.h"
#include "browser-monitoring/browsers/browser-instrument-surface.h"
#include "browser-monitoring/interruption/quorvane-interruption-action-request.h"
#include "browser-monitoring/interruption/quorvane-interruption-action-response.h"
#include "browser-monitoring/interruption/quorvane-social-profile.h"
#include "focus-runtime/block-rules/browser-block-match.h"
#include "focus-runtime/runtime/browsers/focus-runtime-browser-enforcement.h"
#include "focus-runtime/runtime/control-list/focus-runtime-control-editing.h"
#include "focus-runtime/runtime/day-activity/focus-runtime-usage.h"
#include "focus-runtime/runtime/focus-runtime-account-activation.h"
#include "focus-runtime/runtime/unlock-state/focus-runtime-unlock-requests.h"
#include "focus-runtime/runtime/unlock-state/focus-runtime-unlock-state.h"
#include "focus-runtime/streak/home-dashboard-snapshot.h"
#include "focus-runtime/unlock/pending-unlock-resolution.h"

#include "account/service/quorvane-account-service.h"
#include "control-model/draft/control-draft.h"
#include "control-model/mutation/quorvane-control-mutation-coordinator.h"
#include "ledger/evidence/quorvane-journey-stage.h"
#include "ledger/xp/quorvane-xp-projection.h"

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
#include <QStringList>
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
/// A window of the app's shell as the runtime may use it: whether the user sees it, and bringing it forward with
/// the keyboard, as the desktop allows an application to ask unprompted.
struct FocusRuntimeOnboardingWindow {
    std::function<bool()> isShown {};
    std::function<void()> bringForward {};
};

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
    /// Answers the browser check in place of the browsers, one surface per supported browser in browser order; with
    /// none the browsers themselves are asked. Sample data answers it where no real browser may be reached.
    std::function<QList<BrowserInstrumentSurface>()> browserCheckAnswers {};
    /// The monitoring status line until the monitoring first rewrites it; without one, the signed-out line.
    std::optional<QString> monitorStatusLine {};
    /// The onboarding window, which a browser started or restarted for access may cover. Without it no window is
    /// brought forward.
    FocusRuntimeOnboardingWindow onboardingWindow {};
};

/// The focus state put together: its owners (the controls and the active control, the running allowed session and the
/// pending unlock requests, the day activity, the browsers), the login item, the error text and the persistence
/// state, published to the views as one object. Confined to the main thread.
///
/// Every persisted property schedules one save of the whole snapshot 0.25 s after the last change (none while
/// `isApplyingAccountActivity` is raised or persistence needs recovery). Changes of the control list, allowed
/// session grants and stopping a session are saved first and published only once the save succeeded. A clock wakes
/// the runtime exactly when a session ends, a waiting request becomes ready or a request goes stale.
///
/// The operations are spread over several files by concern: this class and its state, the actions with the save
/// scheduling and the clock, the control mutations, the data actions and the status texts. The parts work on the
/// owners and reach what only the runtime does through `FocusRuntimeHost`.
class FocusRuntime final : public QObject, private FocusRuntimeHost {
    Q_OBJECT
    Q_PROPERTY(QList<quorvane::Control> controls READ controls NOTIFY controlsChanged FINAL)
    /// The active control's identifier in upper case; empty while none is active.
    Q_PROPERTY(QString activeControlID READ activeControlIDText NOTIFY activeControlIDChanged FINAL)
    Q_PROPERTY(bool hasActiveSession READ hasActiveSession NOTIFY activeSessionChanged FINAL)
    Q_PROPERTY(QList<quorvane::FocusAllowedSessionRequest> pendingUnlockRequests READ pendingUnlockRequests NOTIFY
            pendingUnlockRequestsChanged FINAL)
    Q_PROPERTY(bool hasPendingUnlockRequest READ hasPendingUnlockRequest NOTIFY pendingUnlockRequestsChanged FINAL)
    Q_PROPERTY(bool isMonitoringEnabled READ isMonitoringEnabled NOTIFY isMonitoringEnabledChanged FINAL)
    /// Sorted.
    Q_PROPERTY(QStringList includedBrowserIds READ includedBrowserIdList NOTIFY includedBrowserIdsChanged FINAL)
    Q_PROPERTY(bool launchesAtLogin READ launchesAtLogin NOTIFY launchesAtLoginChanged FINAL)
    Q_PROPERTY(QList<quorvane::BrowserInstrumentSurface> browserSurfaces READ browserSurfaces NOTIFY
            browserSurfacesChanged FINAL)
    Q_PROPERTY(QList<quorvane::QuorvaneDailyScoreRecord> dailyScoreRecords READ dailyScoreRecords NOTIFY
            dailyScoreRecordsChanged FINAL)
    Q_PROPERTY(QList<quorvane::QuorvaneJourneyEvent> journeyEvents READ journeyEvents NOTIFY journeyEventsChanged FINAL)
    Q_PROPERTY(QList<quorvane::QuorvaneAllowedSessionEvidence> allowedSessionEvidence READ allowedSessionEvidence NOTIFY
            allowedSessionEvidenceChanged FINAL)
    /// Empty while no observation has started.
    Q_PROPERTY(QString dailyScoreObservationStartedDayKey READ dailyScoreObservationStartedDayKeyText NOTIFY
            dailyScoreObservationStartedDayKeyChanged FINAL)
    Q_PROPERTY(QList<QString> dailyScoreIneligibleDayKeys READ dailyScoreIneligibleDayKeys NOTIFY
            dailyScoreIneligibleDayKeysChanged FINAL)
    /// Empty while there is nothing to show.
    Q_PROPERTY(QString lastErrorMessage READ lastErrorMessageText NOTIFY lastErrorMessageChanged FINAL)
    Q_PROPERTY(quint64 clockTick READ clockTick NOTIFY clockTickChanged FINAL)
    Q_PROPERTY(quorvane::FocusRuntimePersistenceState persistenceState READ persistenceState NOTIFY
            persistenceStateChanged FINAL)
    Q_PROPERTY(bool controlReconciliationRequired READ controlReconciliationRequired NOTIFY
            controlReconciliationRequiredChanged FINAL)

public:
    /// The debounce of the snapshot save.
    static constexpr TimeInterval snapshotSaveDelay = 0.25;

    /// Loads the stored snapshot; a damaged one leaves the runtime needing recovery, with its message shown. The
    /// controls, session and requests of an account arrive only when the account's data is activated.
    /// `browserAutomation` is the one way to the browsers; it must not be null.
    FocusRuntime(std::shared_ptr<FocusRuntimeStore> store, QuorvaneAccountService accountService,
        std::shared_ptr<BrowserAutomation> browserAutomation, FocusRuntimeEnvironment environment,
        QObject *parent = nullptr);
    ~FocusRuntime() override;

    // Published state.
    [[nodiscard]] QList<Control> controls() const { return m_controlList.controls(); }
    [[nodiscard]] std::optional<QUuid> activeControlID() const { return m_controlList.activeControlID(); }
    [[nodiscard]] std::optional<FocusAllowedSession> activeSession() const { return m_unlockState.activeSession(); }
    [[nodiscard]] QList<FocusAllowedSessionRequest> pendingUnlockRequests() const
    {
        return m_unlockState.pendingUnlockRequests();
    }
    [[nodiscard]] bool isMonitoringEnabled() const { return m_browsers.isMonitoringEnabled(); }
    [[nodiscard]] QSet<QString> includedBrowserIds() const { return m_browsers.includedBrowserIds(); }
    [[nodiscard]] bool launchesAtLogin() const { return m_launchesAtLogin; }
    [[nodiscard]] QList<BrowserInstrumentSurface> browserSurfaces() const { return m_browsers.surfaces(); }
    [[nodiscard]] QList<QuorvaneDailyScoreRecord> dailyScoreRecords() const
    {
        return m_dayActivity.dailyScoreRecords();
    }
    [[nodiscard]] QList<QuorvaneJourneyEvent> journeyEvents() const { return m_dayActivity.journeyEvents(); }
    [[nodiscard]] QList<QuorvaneAllowedSessionEvidence> allowedSessionEvidence() const
    {
        return m_dayActivity.allowedSessionEvidence();
    }
    [[nodiscard]] std::optional<QString> dailyScoreObservationStartedDayKey() const
    {
        return m_dayActivity.dailyScoreObservationStartedDayKey();
    }
    [[nodiscard]] QList<QString> dailyScoreIneligibleDayKeys() const
    {
        return m_dayActivity.dailyScoreIneligibleDayKeys();
    }
    [[nodiscard]] std::optional<QString> lastErrorMessage() const override { return m_lastErrorMessage; }
    [[nodiscard]] quint64 clockTick() const { return m_clockTick; }
    [[nodiscard]] FocusRuntimePersistenceState persistenceState() const { return m_persistenceState; }
    [[nodiscard]] bool controlReconciliationRequired() const { return m_controlReconciliationRequired; }

    // Unpublished state.
    /// The day records, the streak, today's usage summary and how far usage has been handed to the save; changes
    /// are announced by `dayRecordsChanged`, `streakHistoryChanged` and `usageSnapshotChanged`.
    [[nodiscard]] const FocusRuntimeActivity &activity() const { return m_dayActivity.activity(); }
    /// The account whose data is live.
    [[nodiscard]] const std::optional<QString> &activeActivityUserID() const override { return m_activeActivityUserID; }
    [[nodiscard]] bool isMenuBarPopupPresented() const override { return m_isMenuBarPopupPresented; }
    void bringOnboardingWindowForward() const override;
    [[nodiscard]] bool isOnboardingWindowShown() const override;
    [[nodiscard]] const FocusRuntimeStore &store() const { return *m_store; }
    [[nodiscard]] const Calendar &calendar() const override { return m_calendar; }
    /// Where the blocked page and its previews are served.
    [[nodiscard]] const BlockedPageURLSources &blockedPageURLSources() const override
    {
        return m_blockedPageURLSources;
    }
    /// The user's last friction choice, which a new control starts from.
    [[nodiscard]] const std::optional<QuorvaneFrictionPreference> &frictionPreference() const
    {
        return m_controlList.frictionPreference();
    }
    /// The accountability partner's name and the commitment's witnesses as the popup last copied them from the
    /// social dashboard; changes of the witnesses are announced by `commitmentWitnessesChanged`.
    [[nodiscard]] FocusRuntimeSocialCircle socialCircle() const override
    {
        return {.partnerDisplayName = m_accountabilityPartnerDisplayName, .witnesses = m_commitmentWitnesses};
    }
    /// The names of the commitment's witnesses, in the order of `socialCircle().witnesses`.
    [[nodiscard]] const QList<QString> &commitmentWitnessNames() const override { return m_commitmentWitnessNames; }

    /// A session is present and the current time is before its end.
    [[nodiscard]] bool isSessionLive() const;

    // The runtime's owners, to read and to follow: each holds its state and keeps its own rules. Only the runtime's
    // own parts change them, each handed the owners it changes when it is made; everyone else changes the state
    // through the runtime's operations, which keep the save and the clock in step.

    [[nodiscard]] const FocusRuntimeControlList &controlList() const { return m_controlList; }
    [[nodiscard]] const FocusRuntimeUnlockState &unlockState() const { return m_unlockState; }
    [[nodiscard]] const FocusRuntimeDayActivity &dayActivity() const { return m_dayActivity; }
    [[nodiscard]] const FocusRuntimeBrowsers &browsers() const { return m_browsers; }

    /// Raises `isApplyingAccountActivity` for its lifetime, so that publishing a state that is already saved
    /// schedules no save, and puts the earlier value back.
    class AccountActivityScope;

    // The runtime's parts.

    [[nodiscard]] FocusRuntimeBrowserEnforcement &browserEnforcement() { return m_browserEnforcement; }
    [[nodiscard]] const FocusRuntimeBrowserEnforcement &browserEnforcement() const { return m_browserEnforcement; }
    [[nodiscard]] FocusRuntimeUnlockRequests &unlockRequests() { return m_unlockRequests; }
    [[nodiscard]] FocusRuntimeAccountActivation &accountActivation() { return m_accountActivation; }
    [[nodiscard]] FocusRuntimeControlEditing &controlEditing() { return m_controlEditing; }
    [[nodiscard]] FocusRuntimeUsage &usage() { return m_usage; }

    // What the user and the app shell set directly; a changed persisted value schedules the save.

    void setMonitoringEnabled(bool isEnabled);
    void setMenuBarPopupPresented(bool isPresented);
    /// The user's social circle as the blocked page names it: the accountability partner's short name, and the
    /// witnesses of the user's commitment (the partner first); none and empty for a user without a dashboard.
    void setSocialCircle(std::optional<QString> partnerDisplayName, QList<QuorvaneSocialProfile> witnesses);

    // Lifecycle and login item.

    /// Starts the browser work of the launch once both launching has finished and an account is live.
    void resumeLaunchActivities();
    void refreshLaunchesAtLogin();
    /// Registers or unregisters the app as its own login item; a failure shows the service's message.
    void setLaunchesAtLogin(bool isEnabled);

    /// Shows the message in the error text; none clears it.
    void setLastErrorMessage(std::optional<QString> message) override;

    // Saving.

    /// The persisted form of the live state, without an owner.
    [[nodiscard]] FocusRuntimeSnapshot makeSnapshot() const override;
    /// Saves at once, cancelling a scheduled save; a failure shows the store's message.
    void persistSnapshotImmediately();

    // Control changes.

    /// The one path of every change of the control list: saved first, then published. Throws recoveryRequired or
    /// the store's error, leaving the live list as it was.
    void applyControlMutation(QList<Control> controls, std::optional<QUuid> activeControlID,
        std::optional<QUuid> replacedControlID, std::optional<QuorvaneFrictionPreference> frictionPreference,
        Date committedAt) override;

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
    void clockTickChanged();
    void persistenceStateChanged();
    void controlReconciliationRequiredChanged();
    /// Coarse changes of what the views show beside the properties: the day records (usage seconds, attempts and
    /// unlocks), today's usage summary, the streak history and the commitment witnesses.
    void dayRecordsChanged();
    void usageSnapshotChanged();
    void streakHistoryChanged();
    void commitmentWitnessesChanged();
    /// A pending unlock request was made for a blocked tab, before the tab is redirected.
    void pendingUnlockRequested();
    /// A pending unlock request became the running allowed session.
    void allowedSessionStarted();

private:
    // FocusRuntimeHost.
    [[nodiscard]] Date now() const override;
    [[nodiscard]] const Clock &clock() const override { return m_clock; }
    [[nodiscard]] QuorvaneTelemetry &telemetry() const override { return m_telemetry; }
    [[nodiscard]] bool isAnalyticsSharingEnabled() const override;
    [[nodiscard]] bool isApplicationInstalled(const QString &bundleIdentifier) const override;
    [[nodiscard]] BlockedPageLocalServer *blockedPageServer() const override { return m_blockedPageServer; }
    [[nodiscard]] const QuorvaneAccountService &accountService() const override { return m_accountService; }
    [[nodiscard]] FocusRuntimeStore &writableStore() const override { return *m_store; }
    [[nodiscard]] bool isPersistenceReady() const override { return m_persistenceState.isReady(); }
    void ensureReadyForChange() const override;
    void scheduleSnapshotPersistence() override;
    void cancelScheduledSnapshotPersistence() override;
    void reportSaveShortfall(const FocusRuntimeSaveReport &report) override;
    void recordJourneyEvent(QuorvaneJourneyStage stage, const FocusAllowedSessionRequest &request, Date date) override;
    void setActiveActivityUserID(std::optional<QString> userID) override;
    void clearControlReconciliation() override;
    void markPersistenceReady() override;
    [[nodiscard]] bool isApplyingAccountActivity() const override { return m_isApplyingAccountActivity; }
    void setApplyingAccountActivity(bool isApplying) override;
    void forgetResumedLaunchActivities() override;

    /// Forwards the owners' signals as the runtime's own, and follows their changes with the save and the clock.
    void connectOwners();

    // The published properties in forms QML reads.
    [[nodiscard]] QString activeControlIDText() const;
    [[nodiscard]] bool hasActiveSession() const { return m_unlockState.activeSession().has_value(); }
    [[nodiscard]] bool hasPendingUnlockRequest() const { return !m_unlockState.pendingUnlockRequests().isEmpty(); }
    [[nodiscard]] QStringList includedBrowserIdList() const;
    [[nodiscard]] QString dailyScoreObservationStartedDayKeyText() const
    {
        return m_dayActivity.dailyScoreObservationStartedDayKey().value_or(QString());
    }
    [[nodiscard]] QString lastErrorMessageText() const { return m_lastErrorMessage.value_or(QString()); }

    void setLaunchesAtLoginValue(bool launches);
    /// Sleeps until the next due moment; no clock runs while nothing is due.
    void scheduleClock();
    /// The surface shown before any probe.
    [[nodiscard]] BrowserInstrumentSurface makeBrowserSurface(
        SupportedBrowser browser, const QSet<QString> &includedBrowserIds) const;
    void setAccountabilityPartnerDisplayName(std::optional<QString> name);
    void setCommitmentWitnesses(QList<QString> names, QList<QuorvaneSocialProfile> witnesses);
    void setClockTick(quint64 tick);
    void setPersistenceState(FocusRuntimePersistenceState state);
    void setControlReconciliationRequired(bool isRequired);
    /// Saves through the store and shows a failure to store the account's own copy.
    void saveSnapshot(const FocusRuntimeSnapshot &snapshot);
    void handleClockTick();

    // Owners, before the parts that work on them.
    FocusRuntimeControlList m_controlList;
    FocusRuntimeUnlockState m_unlockState;
    FocusRuntimeDayActivity m_dayActivity;
    FocusRuntimeBrowsers m_browsers;

    // Published.
    bool m_launchesAtLogin = false;
    std::optional<QString> m_lastErrorMessage;
    quint64 m_clockTick = 0;
    FocusRuntimePersistenceState m_persistenceState;
    bool m_controlReconciliationRequired = false;

    // Unpublished.
    std::optional<QString> m_activeActivityUserID;
    bool m_isApplyingAccountActivity = false;
    std::optional<QString> m_accountabilityPartnerDisplayName;
    QList<QString> m_commitmentWitnessNames;
    QList<QuorvaneSocialProfile> m_commitmentWitnesses;
    bool m_hasResumedLaunchActivities = false;
    bool m_isMenuBarPopupPresented = false;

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
    FocusRuntimeOnboardingWindow m_onboardingWindow;
    QuorvaneControlMutationCoordinator<FocusRuntimeSnapshot> m_controlMutations;
    QPointer<BlockedPageLocalServer> m_blockedPageServer;
    BlockedPageURLSources m_blockedPageURLSources;

    // Tasks: a pending call is cancelled when its handle is replaced or destroyed.
    std::optional<ScheduledCall> m_snapshotPersistenceTask;
    std::optional<ScheduledCall> m_clockTask;
    /// Advanced by every scheduling of the clock, so that a tick can tell whether it was rescheduled meanwhile.
    quint64 m_clockGeneration = 0;
    FocusRuntimeUsage m_usage;
    /// Before the unlock requests, after all state: destroyed early, so its jobs stop first.
    FocusRuntimeAccountActivation m_accountActivation;
    FocusRuntimeControlEditing m_controlEditing;
    FocusRuntimeBrowserEnforcement m_browserEnforcement;
    /// Last, so that it is destroyed first: its jobs stop before any state they read goes.
    FocusRuntimeUnlockRequests m_unlockRequests;
};

} // namespace quorvane
