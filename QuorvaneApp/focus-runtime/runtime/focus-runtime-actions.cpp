#include "focus-runtime.h"

#include "focus-runtime-account-activity-scope.h"
#include "focus-runtime-logging.h"

#include "control-model/draft/control-from-draft.h"
#include "controls/focus-runtime-control-protection.h"
#include "controls/mac-control-protection-error.h"

#include "control-model/configuration/quorvane-control-configuration-draft.h"
#include "control-model/configuration/quorvane-control-policy.h"
#include "control-model/quorvane-control-lifetime-policy.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr TimeInterval readinessThreshold = 1.0;
constexpr QStringView stopFailedText = u"The Allowed session could not be stopped. Please try again.";
constexpr QStringView accountDataNotSavedText = u"Your account’s copy of your controls couldn’t be saved. Try again.";

/// Newest first; controls created at the same instant keep their order.
void sortNewestFirst(QList<Control> &controls)
{
    std::stable_sort(
        controls.begin(), controls.end(), [](const Control &a, const Control &b) { return a.createdAt > b.createdAt; });
}

/// The evidence of `session` stopped at `moment`; every other record as it was.
QList<QuorvaneAllowedSessionEvidence> markingEndedEarly(
    QList<QuorvaneAllowedSessionEvidence> evidence, const FocusAllowedSession &session, Date moment)
{
    for (QuorvaneAllowedSessionEvidence &record : evidence) {
        if (record.id == session.id)
            record = record.endingEarly(moment);
    }
    return evidence;
}

} // namespace

void FocusRuntime::saveSnapshot(const FocusRuntimeSnapshot &snapshot)
{
    reportSaveShortfall(m_store->save(snapshot));
}

void FocusRuntime::reportSaveShortfall(const FocusRuntimeSaveReport &report)
{
    if (report.accountDataFailure)
        setLastErrorMessage(accountDataNotSavedText.toString());
}

void FocusRuntime::cancelScheduledSnapshotPersistence()
{
    if (m_snapshotPersistenceTask)
        m_snapshotPersistenceTask->cancel();
}

void FocusRuntime::scheduleSnapshotPersistence()
{
    assertMainThread();
    if (!m_persistenceState.isReady() || m_isApplyingAccountActivity)
        return;
    cancelScheduledSnapshotPersistence();
    // What is saved is the state at this change, not whatever the state is when the delay is over. The writing
    // grows with the history, so the main thread only hands the snapshot over; an outcome worth telling comes back
    // to it. The destructor waits for the writer, so no outcome is posted to a runtime that is gone.
    // The day records travel as pages: a list shared whole would make the next second of usage copy the history.
    FocusRuntimeSnapshot snapshot = makeSnapshot();
    snapshot.dayRecords = {};
    m_snapshotPersistenceTask = m_scheduler.runAfter(
        snapshotSaveDelay, [this, snapshot = std::move(snapshot), dayRecords = m_dayRecordPages] {
            m_store->saveInBackground(snapshot, dayRecords, [this](const FocusRuntimeBackgroundSaveOutcome &outcome) {
                if (!outcome.failure && !outcome.report.accountDataFailure)
                    return;
                QMetaObject::invokeMethod(
                    this,
                    [this, outcome] {
                        if (outcome.failure)
                            setLastErrorMessage(*outcome.failure);
                        else
                            reportSaveShortfall(outcome.report);
                    },
                    Qt::QueuedConnection);
            });
        });
}

void FocusRuntime::persistSnapshotImmediately()
{
    assertMainThread();
    if (!m_persistenceState.isReady())
        return;
    cancelScheduledSnapshotPersistence();
    m_activity.pendingUsagePersistence = false;
    m_activity.lastUsagePersistenceDate = now();
    try {
        saveSnapshot(makeSnapshot());
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "snapshot_not_saved", {{"code", errorCode(error)}, {"immediate", true}});
        setLastErrorMessage(errorMessage(error));
    }
}

void FocusRuntime::scheduleClock()
{
    assertMainThread();
    m_clockTask.reset();
    ++m_clockGeneration;
    const std::optional<TimeInterval> interval = nextClockInterval(now());
    if (!interval)
        return;
    m_clockTask = m_scheduler.runAfter(std::max(clockMargin, *interval), [this] { handleClockTick(); });
}

std::optional<TimeInterval> FocusRuntime::nextClockInterval(Date now) const
{
    std::optional<Date> earliest;
    const auto consider = [&earliest](Date moment) {
        if (!earliest || moment < *earliest)
            earliest = moment;
    };
    if (m_activeSession)
        consider(m_activeSession->endsAt);
    for (const FocusAllowedSessionRequest &request : m_pendingUnlockRequests) {
        // Only a wait still ahead wakes the clock; a request that is already ready waits only for going stale.
        if (static_cast<double>(request.waitDurationSeconds) >= readinessThreshold
            && std::ceil(request.readyAt.secondsSince(now)) >= readinessThreshold)
            consider(request.readyAt);
        consider(request.readyAt.addingSeconds(staleRequestAge));
    }
    if (!earliest)
        return std::nullopt;
    return std::max(clockMargin, earliest->secondsSince(now) + clockMargin);
}

void FocusRuntime::handleClockTick()
{
    const quint64 generation = m_clockGeneration;
    setClockTick(m_clockTick + 1);
    expireActiveSessionIfNeeded();
    expireStalePendingRequests();
    // An expiry that changed the session or the requests has rescheduled the clock already.
    if (generation == m_clockGeneration)
        scheduleClock();
}

FocusRuntimeSnapshot FocusRuntime::makeSnapshot() const
{
    QList<QString> includedBrowserIDs(m_includedBrowserIds.cbegin(), m_includedBrowserIds.cend());
    std::sort(includedBrowserIDs.begin(), includedBrowserIDs.end());
    return FocusRuntimeSnapshot {.controls = m_controls,
        .activeControlID = m_activeControlID,
        .settings = RuntimeSettings {.isMonitoringEnabled = m_isMonitoringEnabled,
            .includedBrowserIDs = std::move(includedBrowserIDs)},
        .dayRecords = m_activity.dayRecords,
        .streakHistory = m_activity.streakHistory,
        .dailyScoreRecords = m_dailyScoreRecords,
        .journeyEvents = m_journeyEvents,
        .allowedSessionEvidence = m_allowedSessionEvidence,
        .dailyScoreObservationStartedDayKey = m_dailyScoreObservationStartedDayKey,
        .dailyScoreIneligibleDayKeys = m_dailyScoreIneligibleDayKeys,
        .ownerUserID = std::nullopt,
        .activeSession = m_activeSession,
        .pendingUnlockRequests = m_pendingUnlockRequests,
        .frictionPreference = m_frictionPreference};
}

void FocusRuntime::expireActiveSessionIfNeeded()
{
    assertMainThread();
    const Date moment = now();
    if (!m_activeSession || moment < m_activeSession->endsAt)
        return;
    accountUsage(m_lastActiveSessionUsageURL, moment);
    setActiveSession(std::nullopt);
    m_telemetry.capture(QuorvaneTelemetryEventName::AllowedSessionEnded, QuorvaneTelemetrySurface::AllowedSession,
        {{QuorvaneTelemetryPropertyKey::EndReason, QuorvaneTelemetryPropertyValue::token(u"expired"_s)}});
    logInfo(lcFocusRuntime(), "allowed_session_ended", {{"reason", "expired"}});
}

void FocusRuntime::expireStalePendingRequests()
{
    assertMainThread();
    const Date moment = now();
    const QList<FocusAllowedSessionRequest> requests = m_pendingUnlockRequests;
    for (const FocusAllowedSessionRequest &request : requests) {
        if (request.readyAt.secondsSince(moment) > -staleRequestAge)
            continue;
        recordJourneyEvent(QuorvaneJourneyStage::Expired, request, moment);
        m_unlockRequests.removePendingUnlockRequest(request.id);
    }
}

Control FocusRuntime::saveControl(const ControlDraft &draft, const std::optional<Control> &editing)
{
    assertMainThread();
    ensureReadyForChange();
    // Saving an edit of a control that was deleted meanwhile would report success while storing nothing.
    const auto stored = editing ? std::find_if(m_controls.cbegin(), m_controls.cend(),
                            [&](const Control &control) { return control.id == editing->id; })
                                : m_controls.cend();
    if (editing && stored == m_controls.cend())
        throw ControlValidationError(ControlValidationError::Case::MissingStoredControl);

    const Date moment = now();
    // A hardened control's edit is refused here too, not only by the popup that asks first: a caller that skips
    // the protection flow must not be able to weaken the control.
    if (editing) {
        const std::optional<QuorvaneControlProtectionRequirement> required
            = FocusRuntimeControlProtection::editRequirement(*stored, moment, m_calendar);
        if (required && required->kind() != QuorvaneControlProtectionRequirement::Kind::Authorized)
            throw MacControlProtectionError(MacControlProtectionError::Case::ProtectionNotReady);
    }
    const QString fallbackName
        = editing ? editing->name : QuorvaneControlConfigurationDraft::defaultName(m_controls.size());
    Control saved = controlFromDraft(draft, editing ? std::optional<QUuid>(editing->id) : std::nullopt,
        editing ? std::optional<Date>(editing->createdAt) : std::nullopt, moment, fallbackName, m_calendar);
    if (editing)
        saved.storedIsSelectedForEnforcement = editing->storedIsSelectedForEnforcement.value_or(true);

    QList<Control> controls;
    if (editing) {
        controls = m_controls;
        for (Control &control : controls) {
            if (control.id == saved.id)
                control = saved;
        }
    } else {
        controls = QList<Control> {saved} + m_controls;
    }
    sortNewestFirst(controls);

    std::optional<QuorvaneFrictionPreference> preference;
    if (const QuorvaneControlTimeLimitedAllowance *allowance = saved.openingRule.allowance())
        preference = QuorvaneFrictionPreference::fromAllowance(*allowance);

    applyControlMutation(
        controls, saved.id, editing ? std::optional<QUuid>(editing->id) : std::nullopt, preference, moment);
    for (const Control &control : std::as_const(m_controls)) {
        if (control.id == saved.id)
            return control;
    }
    return saved;
}

Control FocusRuntime::restartTimedGoal(const QUuid &controlID, Date now)
{
    assertMainThread();
    ensureReadyForChange();
    const auto found = std::find_if(
        m_controls.cbegin(), m_controls.cend(), [&](const Control &control) { return control.id == controlID; });
    if (found == m_controls.cend())
        throw ControlValidationError(ControlValidationError::Case::MissingStoredControl);
    const Control control = *found;
    if (control.duration == QuorvaneControlLifetime::FromNowOn
        || QuorvaneControlLifetimePolicy::isActive(
            now, control.duration, control.durationEndDate, control.createdAt, control.fixedDuration, m_calendar))
        throw ControlValidationError(ControlValidationError::Case::NotCompleted);

    const std::optional<Date> priorEnd = controlDurationEndDate(
        control.duration, control.durationEndDate, control.createdAt, control.fixedDuration, m_calendar);
    const std::optional<Date> restartEnd = QuorvaneControlPolicy::restartEndDate(
        control.duration, control.createdAt, priorEnd, now, control.fixedDuration, m_calendar);
    if (!restartEnd)
        throw ControlValidationError(ControlValidationError::Case::NotCompleted);

    ControlDraft draft = ControlDraft::initFromControl(control, m_calendar);
    draft.durationEndDate = restartEnd;
    Control restarted = controlFromDraft(draft, control.id, now, this->now(), control.name, m_calendar);
    restarted.storedIsSelectedForEnforcement = control.storedIsSelectedForEnforcement.value_or(true);

    QList<Control> controls = m_controls;
    for (Control &candidate : controls) {
        if (candidate.id == controlID)
            candidate = restarted;
    }
    sortNewestFirst(controls);
    applyControlMutation(controls, controlID, controlID, std::nullopt, now);
    for (const Control &stored : std::as_const(m_controls)) {
        if (stored.id == controlID)
            return stored;
    }
    return restarted;
}

void FocusRuntime::stopAllowedSession()
{
    assertMainThread();
    if (!m_persistenceState.isReady() || !m_activeSession)
        return;
    const FocusAllowedSession session = *m_activeSession;
    const Date moment = now();
    FocusRuntimeSnapshot snapshot = makeSnapshot();
    snapshot.activeSession.reset();
    snapshot.allowedSessionEvidence = markingEndedEarly(snapshot.allowedSessionEvidence, session, moment);

    FocusRuntimeSaveReport report;
    try {
        report = m_store->save(snapshot);
    } catch (const std::exception &error) {
        logWarning(lcFocusRuntime(), "allowed_session_not_stopped", {{"code", errorCode(error)}});
        setLastErrorMessage(stopFailedText.toString());
        return;
    }
    cancelScheduledSnapshotPersistence();
    {
        const AccountActivityScope scope(*this);
        setAllowedSessionEvidence(snapshot.allowedSessionEvidence);
        setActiveSession(std::nullopt);
    }
    reportSaveShortfall(report);
    m_telemetry.capture(QuorvaneTelemetryEventName::AllowedSessionEnded, QuorvaneTelemetrySurface::AllowedSession,
        {{QuorvaneTelemetryPropertyKey::EndReason, QuorvaneTelemetryPropertyValue::token(u"user_ended"_s)}});
    logInfo(lcFocusRuntime(), "allowed_session_ended", {{"reason", "user_ended"}});
}

} // namespace quorvane
