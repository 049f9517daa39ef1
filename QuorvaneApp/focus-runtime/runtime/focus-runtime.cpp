/*
 * Ties together the parts that own the controls, unlock state, day activity and browsers, and
 * presents them as one object. Construction loads the store, puts the settings and streak history
 * live, and only then connects the owners, so loading triggers no save. Afterwards an owner's
 * change is relayed as the runtime's own signal, and a change to stored data schedules a snapshot
 * save. Account data stays out until an account is activated, which is also what
 * resumeLaunchActivities waits for. The setters that announce a change stay silent when the value
 * is the same.
 */
#include "focus-runtime.h"

#include "focus-runtime/runtime/host/focus-runtime-logging.h"

#include "ledger/calendar/quorvane-day-key.h"

#include "foundation/json-coding.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"
#include "login-item/login-item-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr QStringView signedOutMonitorStatusLine = u"Monitoring is idle. Sign in to resume blocking.";

} // namespace

// The parts receive references to this object and to each other, and C++ builds members in the
// order the class declares them, not the order written here. A part's constructor may therefore
// keep a reference to a later part but must not use it yet.
FocusRuntime::FocusRuntime(std::shared_ptr<FocusRuntimeStore> store, QuorvaneAccountService accountService,
    std::shared_ptr<BrowserAutomation> browserAutomation, FocusRuntimeEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_accountService(std::move(accountService))
    , m_clock(environment.clock.get())
    , m_scheduler(environment.scheduler.get())
    , m_calendar(std::move(environment.calendar))
    , m_locale(std::move(environment.locale))
    , m_telemetry(environment.telemetry.get())
    , m_isAnalyticsSharingEnabled(std::move(environment.isAnalyticsSharingEnabled))
    , m_loginItem(std::move(environment.loginItem))
    , m_isApplicationInstalled(std::move(environment.isApplicationInstalled))
    , m_onboardingWindow(std::move(environment.onboardingWindow))
    , m_blockedPageServer(environment.blockedPageServer)
    , m_blockedPageURLSources(std::move(environment.blockedPageURLSources))
    , m_usage(*this, m_controlList, m_unlockState, m_dayActivity)
    , m_accountActivation(
          *this, *this, m_controlList, m_unlockState, m_dayActivity, m_browsers, m_usage, m_browserEnforcement)
    , m_controlEditing(*this, m_controlList)
    , m_browserEnforcement(*this, m_controlList, m_unlockState, m_dayActivity, m_browsers, m_usage, m_unlockRequests,
          std::move(browserAutomation), environment.scheduler.get(), std::move(environment.browserCheckAnswers))
    , m_unlockRequests(*this, m_controlList, m_unlockState, m_dayActivity, m_usage, m_browserEnforcement)
{
    assertMainThread();
    const FocusRuntimeStoreLoadOutcome outcome = m_store->load();
    // A load that yields no snapshot goes on with the empty one, so the steps below need no
    // separate case.
    const FocusRuntimeSnapshot &snapshot = outcome.snapshot() ? *outcome.snapshot() : FocusRuntimeSnapshot::empty();
    const bool isCorrupt = outcome.outcomeCase() == FocusRuntimeStoreLoadOutcome::Case::Corrupt;
    // From here ensureReadyForChange throws until markPersistenceReady is called, which keeps
    // changes from being made on top of data that could not be read.
    if (isCorrupt)
        m_persistenceState = FocusRuntimePersistenceState::recoveryRequired(*outcome.source());

    // The controls, the session and the requests of the stored snapshot belong to an account: they become live
    // only when that account's data is activated. Nothing is connected yet, so the loaded state is not saved back.
    m_browsers.setMonitoringEnabled(snapshot.settings.isMonitoringEnabled);
    const QSet<QString> includedBrowserIds
        = FocusRuntimeBrowsers::supportedIncludedBrowserIds(snapshot.settings.includedBrowserIDs);
    m_browsers.setIncludedBrowserIds(includedBrowserIds);
    m_launchesAtLogin = m_loginItem && m_loginItem->status() == LoginItemStatus::Enabled;
    m_dayActivity.setStreakHistory(snapshot.dayActivity.streakHistory);
    const Date start = now();
    m_dayActivity.setUsageSnapshot(
        UsageSnapshot {.dayKey = QuorvaneDayKey::string(start, m_calendar), .updatedAt = start});
    // The environment may supply its own line; otherwise it says that the user is signed out,
    // which holds until an account is activated.
    m_dayActivity.setMonitorStatusLine(
        std::move(environment.monitorStatusLine).value_or(signedOutMonitorStatusLine.toString()));
    if (isCorrupt)
        m_lastErrorMessage
            = FocusRuntimePersistenceError(FocusRuntimePersistenceError::Case::RecoveryRequired).message();
    // Every supported browser gets a surface at once, as not checked yet, so the list is complete
    // before the first probe.
    QList<BrowserInstrumentSurface> surfaces;
    for (const auto &entry : RawValueTable<SupportedBrowser>::entries)
        surfaces.append(makeBrowserSurface(entry.first, includedBrowserIds));
    m_browsers.setSurfaces(std::move(surfaces));
    connectOwners();
    m_unlockRequests.connectBlockedPageServer();

    // Runs after the connections, so a changed summary already reaches the runtime's observers.
    m_usage.refreshUsageSnapshot();
    scheduleClock();
}

FocusRuntime::~FocusRuntime()
{
    // A save handed to the writer reports back to this object; it must be over before the object is.
    m_store->waitForSaves();
    // Backups still waiting for their time are written now, while the process is whole: the process's own store
    // outlives the runtime and ends among the static objects, after the ones a backup's coding needs.
    m_store->waitForBackups();
}

// The control list, unlock state, day activity and browsers send two sorts of signal: one for a
// changed value, relayed under the runtime's name, and persistedStateChanged, which leads to a
// save. A new stored value needs both. Qt calls the slots of a signal in the order they were
// connected, so the order of the controlsChanged lines matters.
void FocusRuntime::connectOwners()
{
    const auto save = [this] { scheduleSnapshotPersistence(); };
    // The streak refresh reads the controls: it must see a changed list before anyone is told of it.
    connect(&m_controlList, &FocusRuntimeControlList::controlsChanged, &m_dayActivity,
        &FocusRuntimeDayActivity::invalidateStreakHistoryRefresh);
    connect(&m_controlList, &FocusRuntimeControlList::controlsChanged, this, &FocusRuntime::controlsChanged);
    connect(
        &m_controlList, &FocusRuntimeControlList::activeControlIDChanged, this, &FocusRuntime::activeControlIDChanged);
    connect(&m_controlList, &FocusRuntimeControlList::persistedStateChanged, this, save);

    connect(&m_unlockState, &FocusRuntimeUnlockState::activeSessionChanged, this, &FocusRuntime::activeSessionChanged);
    connect(&m_unlockState, &FocusRuntimeUnlockState::pendingUnlockRequestsChanged, this,
        &FocusRuntime::pendingUnlockRequestsChanged);
    // A changed session or request affects timing as well as stored data, so the clock is
    // rescheduled along with the save.
    connect(&m_unlockState, &FocusRuntimeUnlockState::persistedStateChanged, this, [this] {
        scheduleSnapshotPersistence();
        scheduleClock();
    });

    connect(&m_dayActivity, &FocusRuntimeDayActivity::dayRecordsChanged, this, &FocusRuntime::dayRecordsChanged);
    connect(&m_dayActivity, &FocusRuntimeDayActivity::usageSnapshotChanged, this, &FocusRuntime::usageSnapshotChanged);
    connect(&m_dayActivity, &FocusRuntimeDayActivity::streakHistoryChanged, this, &FocusRuntime::streakHistoryChanged);
    connect(&m_dayActivity, &FocusRuntimeDayActivity::dailyScoreRecordsChanged, this,
        &FocusRuntime::dailyScoreRecordsChanged);
    connect(&m_dayActivity, &FocusRuntimeDayActivity::journeyEventsChanged, this, &FocusRuntime::journeyEventsChanged);
    connect(&m_dayActivity, &FocusRuntimeDayActivity::allowedSessionEvidenceChanged, this,
        &FocusRuntime::allowedSessionEvidenceChanged);
    connect(&m_dayActivity, &FocusRuntimeDayActivity::dailyScoreObservationStartedDayKeyChanged, this,
        &FocusRuntime::dailyScoreObservationStartedDayKeyChanged);
    connect(&m_dayActivity, &FocusRuntimeDayActivity::dailyScoreIneligibleDayKeysChanged, this,
        &FocusRuntime::dailyScoreIneligibleDayKeysChanged);
    connect(&m_dayActivity, &FocusRuntimeDayActivity::persistedStateChanged, this, save);

    connect(&m_browsers, &FocusRuntimeBrowsers::isMonitoringEnabledChanged, this,
        &FocusRuntime::isMonitoringEnabledChanged);
    connect(
        &m_browsers, &FocusRuntimeBrowsers::includedBrowserIdsChanged, this, &FocusRuntime::includedBrowserIdsChanged);
    connect(&m_browsers, &FocusRuntimeBrowsers::browserSurfacesChanged, this, &FocusRuntime::browserSurfacesChanged);
    connect(&m_browsers, &FocusRuntimeBrowsers::persistedStateChanged, this, save);

    connect(&m_unlockRequests, &FocusRuntimeUnlockRequests::pendingUnlockRequested, this,
        &FocusRuntime::pendingUnlockRequested);
    connect(&m_unlockRequests, &FocusRuntimeUnlockRequests::allowedSessionStarted, this,
        &FocusRuntime::allowedSessionStarted);
}

Date FocusRuntime::now() const
{
    return m_clock.now();
}

// Without a sharing check the answer is no, so sharing has to be allowed explicitly.
bool FocusRuntime::isAnalyticsSharingEnabled() const
{
    return m_isAnalyticsSharingEnabled && m_isAnalyticsSharingEnabled();
}

// Does nothing unless the window is shown and the environment supplied a way to raise it.
void FocusRuntime::bringOnboardingWindowForward() const
{
    if (isOnboardingWindowShown() && m_onboardingWindow.bringForward)
        m_onboardingWindow.bringForward();
}

bool FocusRuntime::isOnboardingWindowShown() const
{
    return m_onboardingWindow.isShown && m_onboardingWindow.isShown();
}

// Without an installation check no application counts as installed, and makeBrowserSurface then
// marks all browsers as missing.
bool FocusRuntime::isApplicationInstalled(const QString &bundleIdentifier) const
{
    return m_isApplicationInstalled && m_isApplicationInstalled(bundleIdentifier);
}

// Empty text stands for no active control.
QString FocusRuntime::activeControlIDText() const
{
    const std::optional<QUuid> id = m_controlList.activeControlID();
    return id ? uuidString(*id) : QString();
}

QStringList FocusRuntime::includedBrowserIdList() const
{
    QStringList ids(m_browsers.includedBrowserIds().cbegin(), m_browsers.includedBrowserIds().cend());
    // A QSet has no fixed order; sorting gives the same list for the same set.
    ids.sort();
    return ids;
}

// A stored session is not enough: one that ends at 10:15:00 stops being live at that very moment,
// even if it has not been removed yet.
bool FocusRuntime::isSessionLive() const
{
    const std::optional<FocusAllowedSession> &session = m_unlockState.activeSession();
    return session && now() < session->endsAt;
}

void FocusRuntime::setMonitoringEnabled(bool isEnabled)
{
    m_browsers.setMonitoringEnabled(isEnabled);
}

void FocusRuntime::setLastErrorMessage(std::optional<QString> message)
{
    assertMainThread();
    // Setting the same message again announces nothing, so observers are not told of an error that
    // repeats.
    if (message == m_lastErrorMessage)
        return;
    m_lastErrorMessage = std::move(message);
    Q_EMIT lastErrorMessageChanged();
}

// Only records the value: unlike most setters here it sends no signal, so a reader has to ask for
// it.
void FocusRuntime::setMenuBarPopupPresented(bool isPresented)
{
    assertMainThread();
    m_isMenuBarPopupPresented = isPresented;
}

void FocusRuntime::setAccountabilityPartnerDisplayName(std::optional<QString> name)
{
    assertMainThread();
    m_accountabilityPartnerDisplayName = std::move(name);
}

void FocusRuntime::setSocialCircle(std::optional<QString> partnerDisplayName, QList<QuorvaneSocialProfile> witnesses)
{
    assertMainThread();
    // The names are read out before `witnesses` is moved away below, and they keep its order, so
    // equal positions mean the same person.
    QList<QString> names;
    names.reserve(witnesses.size());
    for (const QuorvaneSocialProfile &witness : std::as_const(witnesses))
        names.append(witness.name);
    setAccountabilityPartnerDisplayName(std::move(partnerDisplayName));
    setCommitmentWitnesses(std::move(names), std::move(witnesses));
}

void FocusRuntime::setCommitmentWitnesses(QList<QString> names, QList<QuorvaneSocialProfile> witnesses)
{
    assertMainThread();
    // Both lists have to match for the call to be skipped; a changed profile with an unchanged
    // name is still announced.
    if (names == m_commitmentWitnessNames && witnesses == m_commitmentWitnesses)
        return;
    m_commitmentWitnessNames = std::move(names);
    m_commitmentWitnesses = std::move(witnesses);
    Q_EMIT commitmentWitnessesChanged();
}

void FocusRuntime::setLaunchesAtLoginValue(bool launches)
{
    if (launches == m_launchesAtLogin)
        return;
    m_launchesAtLogin = launches;
    Q_EMIT launchesAtLoginChanged();
}

void FocusRuntime::setClockTick(quint64 tick)
{
    if (tick == m_clockTick)
        return;
    m_clockTick = tick;
    Q_EMIT clockTickChanged();
}

// Decides whether changes are accepted at all, since ensureReadyForChange asks this state.
void FocusRuntime::setPersistenceState(FocusRuntimePersistenceState state)
{
    if (state == m_persistenceState)
        return;
    m_persistenceState = state;
    Q_EMIT persistenceStateChanged();
}

void FocusRuntime::setControlReconciliationRequired(bool isRequired)
{
    if (isRequired == m_controlReconciliationRequired)
        return;
    m_controlReconciliationRequired = isRequired;
    Q_EMIT controlReconciliationRequiredChanged();
}

void FocusRuntime::setActiveActivityUserID(std::optional<QString> userID)
{
    m_activeActivityUserID = std::move(userID);
}

void FocusRuntime::clearControlReconciliation()
{
    // Emptied before the flag drops, so whoever reacts to the signal finds no mutation pending.
    m_controlMutations.clearPending();
    setControlReconciliationRequired(false);
}

void FocusRuntime::markPersistenceReady()
{
    setPersistenceState(FocusRuntimePersistenceState::ready());
}

// While this is set the usage part sends no telemetry reports, because the live data may be half
// old and half new.
void FocusRuntime::setApplyingAccountActivity(bool isApplying)
{
    m_isApplyingAccountActivity = isApplying;
}

// Lets the next resumeLaunchActivities run again, which otherwise happens once.
void FocusRuntime::forgetResumedLaunchActivities()
{
    m_hasResumedLaunchActivities = false;
}

// Starts the browser work once an account is active. Calls made too early have no effect and do
// not use up the one run, so it can be called again after activation.
void FocusRuntime::resumeLaunchActivities()
{
    assertMainThread();
    if (!m_activeActivityUserID || m_hasResumedLaunchActivities)
        return;
    // Set before the work starts, so a call that comes back here from within it does nothing.
    m_hasResumedLaunchActivities = true;
    // The surfaces are refreshed even when monitoring is off; only the monitoring itself depends
    // on the setting.
    m_browserEnforcement.refreshBrowserSurfaces();
    if (m_browsers.isMonitoringEnabled())
        m_browserEnforcement.startMonitoring();
}

// Takes the value from the login item rather than from what was last asked for. Any status other
// than Enabled counts as off, and so does having no login item.
void FocusRuntime::refreshLaunchesAtLogin()
{
    assertMainThread();
    setLaunchesAtLoginValue(m_loginItem && m_loginItem->status() == LoginItemStatus::Enabled);
}

void FocusRuntime::setLaunchesAtLogin(bool isEnabled)
{
    assertMainThread();
    if (!m_loginItem)
        return;
    try {
        if (isEnabled)
            m_loginItem->registerItem();
        else
            m_loginItem->unregisterItem();
    } catch (const LoginItemError &error) {
        logWarning(lcFocusRuntime(), "login_item_not_changed", {{"enabled", isEnabled}, {"code", error.code()}});
        // After a failure the real status is read back and the error is shown. If the item was off
        // and could not be registered, the value stays false and launchesAtLoginChanged is not
        // sent.
        refreshLaunchesAtLogin();
        setLastErrorMessage(error.message());
        return;
    }
    refreshLaunchesAtLogin();
}

// Describes a browser before any probe: whether it is installed and included is known already,
// while its status, running state and tabs are placeholders.
BrowserInstrumentSurface FocusRuntime::makeBrowserSurface(
    SupportedBrowser browser, const QSet<QString> &includedBrowserIds) const
{
    const QString identifier = bundleIdentifier(browser);
    return BrowserInstrumentSurface {.browser = browser,
        .status = BrowserAutomationStatus::Unknown,
        .message = u"Not checked yet."_s,
        .isInstalled = isApplicationInstalled(identifier),
        .isRunning = false,
        .isFrontmost = false,
        .isIncludedInBlocking = includedBrowserIds.contains(identifier),
        .tabs = {}};
}

// Meant as the first step of a change, as in quickAddWebsiteControl: it throws before anything has
// been touched, so a refused change leaves no trace.
void FocusRuntime::ensureReadyForChange() const
{
    if (!m_persistenceState.isReady())
        throw FocusRuntimePersistenceError(FocusRuntimePersistenceError::Case::RecoveryRequired);
}

} // namespace quorvane
