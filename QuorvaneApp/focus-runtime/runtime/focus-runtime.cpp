#include "focus-runtime.h"

#include "focus-runtime-logging.h"

#include "ledger/calendar/quorvane-day-key.h"

#include "foundation/json-coding.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"
#include "login-item/login-item-error.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr QStringView signedOutMonitorStatusLine = u"Monitoring is idle. Sign in to resume blocking.";

std::optional<QUuid> idOf(const std::optional<FocusAllowedSession> &session)
{
    return session ? std::optional<QUuid>(session->id) : std::nullopt;
}

} // namespace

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
    , m_blockedPageServer(environment.blockedPageServer)
    , m_blockedPageURLSources(std::move(environment.blockedPageURLSources))
    , m_usage(*this)
    , m_accountActivation(*this)
    , m_controlEditing(*this)
    , m_browserEnforcement(
          *this, std::move(browserAutomation), environment.scheduler.get(), std::move(environment.browserCheckAnswers))
    , m_unlockRequests(*this)
{
    assertMainThread();
    const FocusRuntimeStoreLoadOutcome outcome = m_store->load();
    const FocusRuntimeSnapshot &snapshot = outcome.snapshot() ? *outcome.snapshot() : FocusRuntimeSnapshot::empty();
    const bool isCorrupt = outcome.outcomeCase() == FocusRuntimeStoreLoadOutcome::Case::Corrupt;
    if (isCorrupt)
        m_persistenceState = FocusRuntimePersistenceState::recoveryRequired(*outcome.source());

    // The controls, the session and the requests of the stored snapshot belong to an account: they become live
    // only when that account's data is activated.
    m_isMonitoringEnabled = snapshot.settings.isMonitoringEnabled;
    m_includedBrowserIds = supportedIncludedBrowserIds(snapshot.settings.includedBrowserIDs);
    m_launchesAtLogin = m_loginItem && m_loginItem->status() == LoginItemStatus::Enabled;
    m_activity.streakHistory = snapshot.streakHistory;
    const Date start = now();
    m_activity.usageSnapshot = UsageSnapshot {.dayKey = QuorvaneDayKey::string(start, m_calendar), .updatedAt = start};
    m_activity.monitorStatusLine = signedOutMonitorStatusLine.toString();
    if (isCorrupt)
        m_lastErrorMessage
            = FocusRuntimePersistenceError(FocusRuntimePersistenceError::Case::RecoveryRequired).message();
    for (const auto &entry : RawValueTable<SupportedBrowser>::entries)
        m_browserSurfaces.append(makeBrowserSurface(entry.first, m_includedBrowserIds));
    m_unlockRequests.connectBlockedPageServer();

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

Date FocusRuntime::now() const
{
    return m_clock.now();
}

QString FocusRuntime::activeControlIDText() const
{
    return m_activeControlID ? uuidString(*m_activeControlID) : QString();
}

QStringList FocusRuntime::includedBrowserIdList() const
{
    QStringList ids(m_includedBrowserIds.cbegin(), m_includedBrowserIds.cend());
    ids.sort();
    return ids;
}

bool FocusRuntime::isSessionLive() const
{
    return m_activeSession && now() < m_activeSession->endsAt;
}

void FocusRuntime::setControls(QList<Control> controls)
{
    assertMainThread();
    const bool isChanged = controls != m_controls;
    if (isChanged) {
        m_controls = std::move(controls);
        m_streakHistoryRefreshKey.reset();
        Q_EMIT controlsChanged();
    }
    // Only absence is repaired: an active id that names a control no longer listed stays.
    if (!m_activeControlID)
        setActiveControlID(m_controls.isEmpty() ? std::nullopt : std::optional<QUuid>(m_controls.first().id));
    if (isChanged)
        scheduleSnapshotPersistence();
}

void FocusRuntime::setActiveControlID(std::optional<QUuid> id)
{
    assertMainThread();
    if (id == m_activeControlID)
        return;
    m_activeControlID = id;
    Q_EMIT activeControlIDChanged();
    scheduleSnapshotPersistence();
}

void FocusRuntime::setActiveSession(std::optional<FocusAllowedSession> session)
{
    assertMainThread();
    if (idOf(session) != idOf(m_activeSession)) {
        m_activity.lastActiveSessionUsageDate.reset();
        m_lastActiveSessionUsageURL.reset();
    }
    if (session == m_activeSession)
        return;
    m_activeSession = std::move(session);
    Q_EMIT activeSessionChanged();
    scheduleSnapshotPersistence();
    scheduleClock();
}

void FocusRuntime::setPendingUnlockRequests(QList<FocusAllowedSessionRequest> requests)
{
    assertMainThread();
    if (requests == m_pendingUnlockRequests)
        return;
    m_pendingUnlockRequests = std::move(requests);
    Q_EMIT pendingUnlockRequestsChanged();
    scheduleSnapshotPersistence();
    scheduleClock();
}

void FocusRuntime::setMonitoringEnabled(bool isEnabled)
{
    assertMainThread();
    if (isEnabled == m_isMonitoringEnabled)
        return;
    m_isMonitoringEnabled = isEnabled;
    Q_EMIT isMonitoringEnabledChanged();
    scheduleSnapshotPersistence();
}

void FocusRuntime::setIncludedBrowserIds(QSet<QString> browserIds)
{
    assertMainThread();
    if (browserIds == m_includedBrowserIds)
        return;
    m_includedBrowserIds = std::move(browserIds);
    Q_EMIT includedBrowserIdsChanged();
    scheduleSnapshotPersistence();
    m_browserEnforcement.syncSurfaceInclusion();
}

void FocusRuntime::setBrowserSurfaces(QList<BrowserInstrumentSurface> surfaces)
{
    assertMainThread();
    if (surfaces == m_browserSurfaces)
        return;
    m_browserSurfaces = std::move(surfaces);
    Q_EMIT browserSurfacesChanged();
}

void FocusRuntime::setDayRecords(QList<DayRecord> dayRecords)
{
    assertMainThread();
    if (dayRecords == m_activity.dayRecords)
        return;
    m_activity.dayRecords = std::move(dayRecords);
    m_dayRecordIndex.invalidate();
    m_dayRecordPages = FocusRuntimeDayRecordPages(m_activity.dayRecords);
    m_streakHistoryRefreshKey.reset();
    Q_EMIT dayRecordsChanged();
    if (!m_isDeferringUsagePersistence)
        scheduleSnapshotPersistence();
}

void FocusRuntime::setStreakHistory(FocusStreakHistory history)
{
    assertMainThread();
    if (history == m_activity.streakHistory)
        return;
    m_activity.streakHistory = std::move(history);
    m_streakHistoryRefreshKey.reset();
    Q_EMIT streakHistoryChanged();
    scheduleSnapshotPersistence();
}

void FocusRuntime::setDailyScoreRecords(QList<QuorvaneDailyScoreRecord> records)
{
    assertMainThread();
    if (records == m_dailyScoreRecords)
        return;
    m_dailyScoreRecords = std::move(records);
    Q_EMIT dailyScoreRecordsChanged();
    scheduleSnapshotPersistence();
}

void FocusRuntime::setJourneyEvents(QList<QuorvaneJourneyEvent> events)
{
    assertMainThread();
    if (events == m_journeyEvents)
        return;
    m_journeyEvents = std::move(events);
    Q_EMIT journeyEventsChanged();
    scheduleSnapshotPersistence();
}

void FocusRuntime::setAllowedSessionEvidence(QList<QuorvaneAllowedSessionEvidence> evidence)
{
    assertMainThread();
    if (evidence == m_allowedSessionEvidence)
        return;
    m_allowedSessionEvidence = std::move(evidence);
    Q_EMIT allowedSessionEvidenceChanged();
    scheduleSnapshotPersistence();
}

void FocusRuntime::setDailyScoreObservationStartedDayKey(std::optional<QString> dayKey)
{
    assertMainThread();
    if (dayKey == m_dailyScoreObservationStartedDayKey)
        return;
    m_dailyScoreObservationStartedDayKey = std::move(dayKey);
    Q_EMIT dailyScoreObservationStartedDayKeyChanged();
    scheduleSnapshotPersistence();
}

void FocusRuntime::setDailyScoreIneligibleDayKeys(QList<QString> dayKeys)
{
    assertMainThread();
    if (dayKeys == m_dailyScoreIneligibleDayKeys)
        return;
    m_dailyScoreIneligibleDayKeys = std::move(dayKeys);
    Q_EMIT dailyScoreIneligibleDayKeysChanged();
    scheduleSnapshotPersistence();
}

void FocusRuntime::setFrictionPreference(std::optional<QuorvaneFrictionPreference> preference)
{
    assertMainThread();
    m_frictionPreference = std::move(preference);
}

void FocusRuntime::setLastErrorMessage(std::optional<QString> message)
{
    assertMainThread();
    if (message == m_lastErrorMessage)
        return;
    m_lastErrorMessage = std::move(message);
    Q_EMIT lastErrorMessageChanged();
}

void FocusRuntime::setDeferringUsagePersistence(bool isDeferring)
{
    assertMainThread();
    m_isDeferringUsagePersistence = isDeferring;
}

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

void FocusRuntime::resumeLaunchActivities()
{
    assertMainThread();
    if (!m_activeActivityUserID || m_hasResumedLaunchActivities)
        return;
    m_hasResumedLaunchActivities = true;
    m_browserEnforcement.refreshBrowserSurfaces();
    if (m_isMonitoringEnabled)
        m_browserEnforcement.startMonitoring();
}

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
        refreshLaunchesAtLogin();
        setLastErrorMessage(error.message());
        return;
    }
    refreshLaunchesAtLogin();
}

QSet<QString> FocusRuntime::supportedIncludedBrowserIds(const QList<QString> &stored)
{
    QSet<QString> supported;
    for (const QString &identifier : stored) {
        if (supportedBrowserFromBundleIdentifier(identifier))
            supported.insert(identifier);
    }
    return supported;
}

BrowserInstrumentSurface FocusRuntime::makeBrowserSurface(
    SupportedBrowser browser, const QSet<QString> &includedBrowserIds) const
{
    const QString identifier = bundleIdentifier(browser);
    return BrowserInstrumentSurface {.browser = browser,
        .status = BrowserAutomationStatus::Unknown,
        .message = u"Not checked yet."_s,
        .isInstalled = m_isApplicationInstalled && m_isApplicationInstalled(identifier),
        .isRunning = false,
        .isFrontmost = false,
        .isIncludedInBlocking = includedBrowserIds.contains(identifier),
        .tabs = {}};
}

void FocusRuntime::ensureReadyForChange() const
{
    if (!m_persistenceState.isReady())
        throw FocusRuntimePersistenceError(FocusRuntimePersistenceError::Case::RecoveryRequired);
}

} // namespace quorvane
