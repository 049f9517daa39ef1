#include "focus-runtime.h"

#include "focus-runtime-logging.h"

#include "focus-runtime/account-data/journey-event-recording.h"
#include "focus-runtime/streak/focus-streak-days.h"
#include "telemetry/control-telemetry.h"

#include "ledger/calendar/quorvane-day-key.h"
#include "ledger/calendar/quorvane-score-calendar.h"
#include "ledger/xp/quorvane-xp-projection-builder.h"
#include "telemetry/hub/quorvane-telemetry.h"

#include "foundation/logging.h"
#include "foundation/main-thread.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace quorvane {

void FocusRuntime::refreshStreakHistory(Date date, const Calendar &calendar)
{
    assertMainThread();
    // A refresh walks the whole history and gives what it gave before unless the day, the controls, the day records
    // or the history itself changed since; usage counted in place changes none of what it reads.
    const QString refreshKey
        = QuorvaneDayKey::string(date, calendar) + u' ' + QString::fromUtf8(calendar.timeZone().id());
    if (m_streakHistoryRefreshKey == refreshKey)
        return;
    setStreakHistory(refreshedStreakHistory(m_activity.streakHistory, m_controls, m_activity.dayRecords, date, calendar));
    m_streakHistoryRefreshKey = refreshKey;
}

void FocusRuntime::refreshUsageSnapshot()
{
    assertMainThread();
    const Date moment = now();
    if (m_activeActivityUserID || !m_controls.isEmpty())
        refreshStreakHistory(moment, m_calendar);
    const QString todayKey = QuorvaneDayKey::string(moment, m_calendar);
    UsageSnapshot snapshot {.dayKey = todayKey, .updatedAt = moment};
    for (const Control &control : std::as_const(m_controls)) {
        const std::optional<qsizetype> position = m_dayRecordIndex.find(m_activity.dayRecords, control.id, todayKey);
        if (!position)
            continue;
        const DayRecord *record = &m_activity.dayRecords.at(*position);
        snapshot.items.append(UsageSnapshotItem {.controlID = control.id,
            .title = control.sitesSummaryText(),
            .trackedSeconds = record->trackedSeconds,
            .siteTrackedSeconds = record->siteTrackedSeconds});
        if (__builtin_add_overflow(snapshot.totalTrackedSeconds, record->trackedSeconds, &snapshot.totalTrackedSeconds))
            snapshot.totalTrackedSeconds
                = record->trackedSeconds > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    }
    std::stable_sort(snapshot.items.begin(), snapshot.items.end(),
        [](const UsageSnapshotItem &a, const UsageSnapshotItem &b) { return a.trackedSeconds > b.trackedSeconds; });
    if (snapshot != m_activity.usageSnapshot) {
        m_activity.usageSnapshot = std::move(snapshot);
        Q_EMIT usageSnapshotChanged();
    }
    m_lastUsageSnapshotRefreshDate = moment;
    publishTelemetryControlReport(moment);
    publishTelemetryPlatformMetrics(moment);
}

QuorvaneTelemetryControlSnapshot FocusRuntime::telemetryControlSnapshot() const
{
    QList<QuorvaneTelemetryControl> controls;
    controls.reserve(m_controls.size());
    for (const Control &control : m_controls)
        controls.append(telemetryControl(control));
    return QuorvaneTelemetryControlSnapshot::fromControls(controls);
}

void FocusRuntime::republishTelemetryReports(Date now)
{
    assertMainThread();
    m_publishedControlSnapshot.reset();
    m_publishedControlSnapshotUserID.reset();
    m_publishedPlatformMetrics.reset();
    m_publishedPlatformMetricsUserID.reset();
    publishTelemetryControlReport(now);
    publishTelemetryPlatformMetrics(now);
}

void FocusRuntime::publishTelemetryControlReport(Date now)
{
    assertMainThread();
    if (m_isApplyingAccountActivity || !m_activeActivityUserID || !m_isAnalyticsSharingEnabled
        || !m_isAnalyticsSharingEnabled())
        return;
    const QString user = *m_activeActivityUserID;
    const QuorvaneTelemetryControlSnapshot snapshot = telemetryControlSnapshot();
    if (m_publishedControlSnapshotUserID == user && m_publishedControlSnapshot == snapshot)
        return;
    QuorvaneTelemetryPersonProperties properties;
    properties.macosControlReport = QuorvaneTelemetryControlReport {.snapshot = snapshot, .observedAt = now};
    if (!m_telemetry.setPersonPropertiesForUser(properties, user))
        return;
    m_publishedControlSnapshot = snapshot;
    m_publishedControlSnapshotUserID = user;
}

void FocusRuntime::publishTelemetryPlatformMetrics(Date now)
{
    assertMainThread();
    if (m_isApplyingAccountActivity || !m_activeActivityUserID || !m_isAnalyticsSharingEnabled
        || !m_isAnalyticsSharingEnabled())
        return;
    const QString user = *m_activeActivityUserID;
    const HomeDashboardSnapshot dashboard = homeDashboardSnapshot(now, m_calendar);
    const QuorvaneXPProjection projection = QuorvaneXPProjectionBuilder::build(
        m_dailyScoreRecords, QuorvanePlatform::Macos, QuorvaneScoreCalendar::weekKey(now, m_calendar), now, m_calendar);
    const QuorvaneTelemetryPlatformMetrics metrics {.currentStreak = dashboard.runtimeSummary.currentStreak,
        .bestStreak = dashboard.runtimeSummary.bestStreak,
        .currentWeekXP = projection.currentWeekXP,
        .allTimeXP = projection.allTimeXP};
    if (m_publishedPlatformMetricsUserID == user && m_publishedPlatformMetrics == metrics)
        return;
    QuorvaneTelemetryPersonProperties properties;
    properties.macosMetrics = metrics;
    if (!m_telemetry.setPersonPropertiesForUser(properties, user))
        return;
    m_publishedPlatformMetrics = metrics;
    m_publishedPlatformMetricsUserID = user;
}

HomeDashboardSnapshot FocusRuntime::homeDashboardSnapshot(Date date, const Calendar &calendar) const
{
    assertMainThread();
    return HomeDashboardSnapshot::make(m_controls, m_activity.dayRecords, m_activity.streakHistory, date, calendar);
}

void FocusRuntime::recordJourneyEvent(QuorvaneJourneyStage stage, const FocusAllowedSessionRequest &request, Date date)
{
    assertMainThread();
    if (!m_persistenceState.isReady())
        return;
    setJourneyEvents(recordingJourneyEvent(m_journeyEvents, stage, request, date, QUuid::createUuid()));
}

} // namespace quorvane
