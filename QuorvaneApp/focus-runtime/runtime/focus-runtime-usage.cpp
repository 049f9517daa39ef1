/*
 * Turns observed browsing into day records and passes the result on in slower steps. Counting
 * changes the records in place and announces them, then throttleUsagePersistence decides whether
 * the summary is due for a rebuild and the records for a save. Rebuilding the summary also
 * refreshes the streak history and offers telemetry reports, which go out when they differ from
 * the last accepted ones. The object works directly on the runtime's members, which hold nearly
 * all of the state it uses, and its entry points expect the main thread.
 */
#include "focus-runtime/runtime/focus-runtime-usage.h"

#include "focus-runtime/runtime/focus-runtime.h"

#include "telemetry/control-telemetry.h"

#include "ledger/calendar/quorvane-day-key.h"
#include "ledger/calendar/quorvane-score-calendar.h"
#include "ledger/xp/quorvane-xp-projection-builder.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include "foundation/main-thread.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Usage is counted every second but rebuilt into the summary and handed to persistence far less often.
constexpr TimeInterval usageSnapshotRefreshInterval = 15.0;
// Twice the refresh interval. With steady use after both have just run, the summary is rebuilt
// after about 15 seconds and again after 30, when a save is scheduled too.
constexpr TimeInterval usagePersistenceInterval = 30.0;

} // namespace

FocusRuntimeUsage::FocusRuntimeUsage(FocusRuntime &runtime)
    : m_runtime(runtime)
{
}

void FocusRuntimeUsage::recordObservedSecond(const QUrl &url, Date date)
{
    assertMainThread();
    if (!m_runtime.m_persistenceState.isReady())
        return;
    // In place: a copy and a comparison of the whole history every second would cost what the history costs.
    QList<qsizetype> changed;
    if (DayRecord::addTrackedUsage(1, m_runtime.m_controls, m_runtime.m_activity.dayRecords, m_runtime.m_dayRecordIndex,
            url, date, m_runtime.m_calendar, &changed)) {
        // `changed` holds positions in dayRecords, so it has to be used before anything reorders
        // or replaces that list.
        m_runtime.takeInDayRecords(changed);
        throttleUsagePersistence(date);
    }
}

// Books time on a site the active session allows, as the stretch between two calls. The marks
// remember where the last stretch ended; the first call after they were cleared sets them and
// counts nothing.
void FocusRuntimeUsage::accountUsage(const std::optional<QUrl> &observedURL, Date date)
{
    assertMainThread();
    if (!m_runtime.m_persistenceState.isReady())
        return;
    // The three marks describe one moment and are cleared together. A wall time left without its
    // monotonic partner would give no usable stretch.
    const auto clearMarks = [this] {
        m_runtime.m_activity.lastActiveSessionUsageDate.reset();
        m_runtime.m_lastActiveSessionUsageURL.reset();
        m_runtime.m_lastActiveSessionUsageMonotonic.reset();
    };
    // Leaving the allowed sites ends the stretch, so the time until the user returns is not
    // counted: the next allowed URL starts with fresh marks.
    if (!m_runtime.m_activeSession || !observedURL || !m_runtime.m_activeSession->allowsURL(*observedURL)) {
        clearMarks();
        return;
    }
    const FocusAllowedSession session = *m_runtime.m_activeSession;
    const TimeInterval monotonic = m_runtime.m_clock.monotonicNow();
    if (!m_runtime.m_activity.lastActiveSessionUsageDate || !m_runtime.m_lastActiveSessionUsageMonotonic) {
        if (date < session.endsAt) {
            m_runtime.m_activity.lastActiveSessionUsageDate = date;
            m_runtime.m_lastActiveSessionUsageURL = observedURL;
            m_runtime.m_lastActiveSessionUsageMonotonic = monotonic;
        } else {
            clearMarks();
        }
        return;
    }

    // Time after the session's end does not count: for an end at 10:15:00 and a call at 10:15:08,
    // the stretch stops at 10:15:00.
    const Date end = std::min(session.endsAt, date);
    // The wall clock runs on while the machine sleeps, the monotonic clock does not: time asleep, or a wall clock
    // set forward, is no time spent on the site.
    const TimeInterval awake = monotonic - *m_runtime.m_lastActiveSessionUsageMonotonic;
    // The shorter of the two stretches wins. Ten seconds by the wall clock with four of them awake
    // count as four.
    const TimeInterval step = std::min(end.secondsSince(*m_runtime.m_activity.lastActiveSessionUsageDate), awake);
    const qint64 elapsed = step >= 1.0 ? static_cast<qint64>(std::floor(step)) : 0;
    // Below one second the marks stay where they are, so short steps add up: calls 0.4 and then
    // 1.1 seconds after the mark count nothing and then one second. Once the session is over there
    // is nothing left to add up, and the marks go.
    if (elapsed < 1) {
        if (date >= session.endsAt)
            clearMarks();
        return;
    }

    QList<Control> sessionControls;
    for (const Control &control : std::as_const(m_runtime.m_controls)) {
        if (session.controlIDs.contains(control.id))
            sessionControls.append(control);
    }
    QList<qsizetype> changed;
    // Booked at `end` rather than `date`, so a late call does not put the session's last stretch
    // into a later hour or day.
    const bool isCounted = DayRecord::addTrackedUsage(elapsed, sessionControls, m_runtime.m_activity.dayRecords,
        m_runtime.m_dayRecordIndex, *observedURL, end, m_runtime.m_calendar, &changed);
    m_runtime.takeInDayRecords(changed);
    if (date < session.endsAt) {
        m_runtime.m_activity.lastActiveSessionUsageDate = end;
        m_runtime.m_lastActiveSessionUsageURL = observedURL;
        m_runtime.m_lastActiveSessionUsageMonotonic = monotonic;
    } else {
        // The session is over and its last stretch has been counted; without marks a further call
        // cannot count it again.
        clearMarks();
    }
    if (isCounted)
        throttleUsagePersistence(date);
}

void FocusRuntimeUsage::throttleUsagePersistence(Date date)
{
    // The records changed in place, past the setter that announces them.
    Q_EMIT m_runtime.dayRecordsChanged();
    // Set before the interval checks, so usage that comes too early for a save stays pending for a
    // later flush.
    m_runtime.m_activity.pendingUsagePersistence = true;
    if (date.secondsSince(m_lastUsageSnapshotRefreshDate) >= usageSnapshotRefreshInterval)
        refreshUsageSnapshot();
    if (date.secondsSince(m_runtime.m_activity.lastUsagePersistenceDate) >= usagePersistenceInterval)
        flushPendingUsagePersistence(date);
}

// Schedules a save if usage is waiting, whatever the interval says. While the data is not ready
// the pending flag stays set, so the usage is not forgotten.
void FocusRuntimeUsage::flushPendingUsagePersistence(Date date)
{
    assertMainThread();
    if (!m_runtime.m_persistenceState.isReady() || !m_runtime.m_activity.pendingUsagePersistence)
        return;
    // Cleared before the save is scheduled: usage counted from now on sets it again and gets a
    // save of its own.
    m_runtime.m_activity.pendingUsagePersistence = false;
    m_runtime.m_activity.lastUsagePersistenceDate = date;
    m_runtime.scheduleSnapshotPersistence();
}

void FocusRuntimeUsage::refreshUsageSnapshot()
{
    assertMainThread();
    const Date moment = m_runtime.now();
    // With neither an account nor controls, the streak history is left as it stands.
    if (m_runtime.m_activeActivityUserID || !m_runtime.m_controls.isEmpty())
        m_runtime.refreshStreakHistory(moment, m_runtime.m_calendar);
    const QString todayKey = QuorvaneDayKey::string(moment, m_runtime.m_calendar);
    UsageSnapshot snapshot {.dayKey = todayKey, .updatedAt = moment};
    for (const Control &control : std::as_const(m_runtime.m_controls)) {
        const std::optional<qsizetype> position
            = m_runtime.m_dayRecordIndex.find(m_runtime.m_activity.dayRecords, control.id, todayKey);
        // A control without a record for today gets no item, so the summary can list fewer
        // controls than the runtime has.
        if (!position)
            continue;
        const DayRecord *record = &m_runtime.m_activity.dayRecords.at(*position);
        snapshot.items.append(UsageSnapshotItem {.controlID = control.id,
            .title = control.sitesSummaryText(),
            .trackedSeconds = record->trackedSeconds,
            .siteTrackedSeconds = record->siteTrackedSeconds});
        // The total stops at the limit of the type instead of wrapping: ten seconds added to a
        // total five below the maximum give the maximum.
        if (__builtin_add_overflow(snapshot.totalTrackedSeconds, record->trackedSeconds, &snapshot.totalTrackedSeconds))
            snapshot.totalTrackedSeconds
                = record->trackedSeconds > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    }
    // Most used first. The sort is stable, so controls with equal time keep their order in the
    // control list.
    std::stable_sort(snapshot.items.begin(), snapshot.items.end(),
        [](const UsageSnapshotItem &a, const UsageSnapshotItem &b) { return a.trackedSeconds > b.trackedSeconds; });
    if (snapshot != m_runtime.m_activity.usageSnapshot) {
        m_runtime.m_activity.usageSnapshot = std::move(snapshot);
        Q_EMIT m_runtime.usageSnapshotChanged();
    }
    // The throttle measures from here, so a refresh asked for directly also puts off the next
    // throttled one.
    m_lastUsageSnapshotRefreshDate = moment;
    publishTelemetryReports(moment);
}

QuorvaneTelemetryControlSnapshot FocusRuntimeUsage::telemetryControlSnapshot() const
{
    QList<QuorvaneTelemetryControl> controls;
    controls.reserve(m_runtime.m_controls.size());
    for (const Control &control : m_runtime.m_controls)
        controls.append(telemetryControl(control));
    return QuorvaneTelemetryControlSnapshot::fromControls(controls);
}

void FocusRuntimeUsage::publishTelemetryReports(Date now)
{
    publishTelemetryControlReport(now);
    publishTelemetryPlatformMetrics(now);
}

void FocusRuntimeUsage::republishTelemetryReports(Date now)
{
    assertMainThread();
    // Without this, reports equal to the last accepted ones would be skipped.
    forgetPublishedReports();
    publishTelemetryReports(now);
}

void FocusRuntimeUsage::forgetPublishedReports()
{
    m_publishedControlSnapshot.reset();
    m_publishedControlSnapshotUserID.reset();
    m_publishedPlatformMetrics.reset();
    m_publishedPlatformMetricsUserID.reset();
}

// Sends the state of the controls for the signed-in user. It is held back while account data is
// being applied, without an account, and when sharing is off or no sharing check was supplied.
void FocusRuntimeUsage::publishTelemetryControlReport(Date now)
{
    assertMainThread();
    if (m_runtime.m_isApplyingAccountActivity || !m_runtime.m_activeActivityUserID
        || !m_runtime.m_isAnalyticsSharingEnabled || !m_runtime.m_isAnalyticsSharingEnabled())
        return;
    const QString user = *m_runtime.m_activeActivityUserID;
    const QuorvaneTelemetryControlSnapshot snapshot = telemetryControlSnapshot();
    // The user is part of the comparison, so a second account with identical controls still gets
    // its report. The observation time is not, so the passing of time alone sends nothing.
    if (m_publishedControlSnapshotUserID == user && m_publishedControlSnapshot == snapshot)
        return;
    QuorvaneTelemetryPersonProperties properties;
    properties.macosControlReport = QuorvaneTelemetryControlReport {.snapshot = snapshot, .observedAt = now};
    if (!m_runtime.m_telemetry.setPersonPropertiesForUser(properties, user))
        return;
    // Remembered only once telemetry has accepted the report; after a refusal the next refresh
    // tries again.
    m_publishedControlSnapshot = snapshot;
    m_publishedControlSnapshotUserID = user;
}

void FocusRuntimeUsage::publishTelemetryPlatformMetrics(Date now)
{
    assertMainThread();
    if (m_runtime.m_isApplyingAccountActivity || !m_runtime.m_activeActivityUserID
        || !m_runtime.m_isAnalyticsSharingEnabled || !m_runtime.m_isAnalyticsSharingEnabled())
        return;
    const QString user = *m_runtime.m_activeActivityUserID;
    const HomeDashboardSnapshot dashboard = homeDashboardSnapshot(now, m_runtime.m_calendar);
    const QuorvaneXPProjection projection = QuorvaneXPProjectionBuilder::build(m_runtime.m_dailyScoreRecords,
        QuorvanePlatform::Macos, QuorvaneScoreCalendar::weekKey(now, m_runtime.m_calendar), now, m_runtime.m_calendar);
    const QuorvaneTelemetryPlatformMetrics metrics {.currentStreak = dashboard.runtimeSummary.currentStreak,
        .bestStreak = dashboard.runtimeSummary.bestStreak,
        .currentWeekXP = projection.currentWeekXP,
        .allTimeXP = projection.allTimeXP};
    // The metrics have their own memory, apart from the control report's: a changed streak sends
    // these without sending the controls again.
    if (m_publishedPlatformMetricsUserID == user && m_publishedPlatformMetrics == metrics)
        return;
    QuorvaneTelemetryPersonProperties properties;
    properties.macosMetrics = metrics;
    if (!m_runtime.m_telemetry.setPersonPropertiesForUser(properties, user))
        return;
    m_publishedPlatformMetrics = metrics;
    m_publishedPlatformMetricsUserID = user;
}

// Calculates from the live records without changing them; the caller chooses the date and the
// calendar.
HomeDashboardSnapshot FocusRuntimeUsage::homeDashboardSnapshot(Date date, const Calendar &calendar) const
{
    assertMainThread();
    return HomeDashboardSnapshot::make(
        m_runtime.m_controls, m_runtime.m_activity.dayRecords, m_runtime.m_activity.streakHistory, date, calendar);
}

} // namespace quorvane
