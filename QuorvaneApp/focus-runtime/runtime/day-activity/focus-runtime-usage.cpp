/*
 * Turns observed time on sites into seconds in the day activity, and builds today's usage summary
 * and the telemetry reports from them. Seconds come in one at a time through
 * `recordObservedSecond`, or as the gap since the session's last mark through `accountUsage`. When
 * the day activity answers that something was counted, both go on to `throttleUsagePersistence`,
 * which spaces out the summary rebuild and the hand-over to the save. A rebuild publishes the
 * reports unless told not to, and what telemetry accepted is remembered with its user, so an equal
 * report is skipped.
 */
#include "focus-runtime/runtime/day-activity/focus-runtime-usage.h"

#include "focus-runtime/runtime/control-list/focus-runtime-control-list.h"
#include "focus-runtime/runtime/day-activity/focus-runtime-day-activity.h"
#include "telemetry/control-telemetry.h"

#include "focus-runtime/streak/focus-streak-days.h"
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
constexpr TimeInterval usagePersistenceInterval = 30.0;

} // namespace

FocusRuntimeUsage::FocusRuntimeUsage(FocusRuntimeHost &host, const FocusRuntimeControlList &controlList,
    FocusRuntimeSessionUsageMarks &sessionUsageMarks, FocusRuntimeDayActivity &dayActivity)
    : m_host(host)
    , m_controlList(controlList)
    , m_sessionUsageMarks(sessionUsageMarks)
    , m_dayActivity(dayActivity)
{
}

void FocusRuntimeUsage::recordObservedSecond(const QUrl &url, Date date)
{
    assertMainThread();
    if (!m_host.isPersistenceReady())
        return;
    // The literal 1 makes the caller responsible for the pace: one call stands for one second. A
    // second that counts for no control leaves both throttle timers alone.
    if (m_dayActivity.addTrackedUsage(1, m_controlList.controls(), url, date, m_host.calendar()))
        throttleUsagePersistence(date);
}

// Counts the whole seconds between the session's last mark and now, then moves the mark. An
// observation without a URL, or with one the session does not allow, drops the mark, so the time
// until the next allowed observation is not counted.
void FocusRuntimeUsage::accountUsage(const std::optional<QUrl> &observedURL, Date date)
{
    assertMainThread();
    if (!m_host.isPersistenceReady())
        return;
    const auto clearMarks = [this] { m_sessionUsageMarks.clearActiveSessionUsageMark(); };
    if (!m_sessionUsageMarks.activeSession() || !observedURL
        || !m_sessionUsageMarks.activeSession()->allowsURL(*observedURL)) {
        clearMarks();
        return;
    }
    const FocusAllowedSession session = *m_sessionUsageMarks.activeSession();
    const TimeInterval monotonic = m_host.clock().monotonicNow();
    // The first allowed observation has no start to measure from, so it sets the mark and counts
    // nothing.
    if (!m_sessionUsageMarks.lastActiveSessionUsageDate() || !m_sessionUsageMarks.lastActiveSessionUsageMonotonic()) {
        if (date < session.endsAt) {
            m_sessionUsageMarks.markActiveSessionUsage(date, observedURL, monotonic);
        } else {
            clearMarks();
        }
        return;
    }

    // Time past the session's end is cut off. With a mark at 11:59:50, an end at 12:00:00 and a
    // call at 12:00:05, the step is 10 seconds, not 15.
    const Date end = std::min(session.endsAt, date);
    // The wall clock runs on while the machine sleeps, the monotonic clock does not: time asleep, or a wall clock
    // set forward, is no time spent on the site.
    const TimeInterval awake = monotonic - *m_sessionUsageMarks.lastActiveSessionUsageMonotonic();
    // The smaller of both clocks wins: 20 minutes on the wall clock with 5 seconds awake count as
    // 5. A wall clock set back makes the step negative, which becomes 0 below.
    const TimeInterval step = std::min(end.secondsSince(*m_sessionUsageMarks.lastActiveSessionUsageDate()), awake);
    const qint64 elapsed = step >= 1.0 ? static_cast<qint64>(std::floor(step)) : 0;
    // The mark stays put for less than a second, so short gaps add up: calls 0.4, 0.8 and 1.2
    // seconds after it count 0, 0 and then 1.
    if (elapsed < 1) {
        if (date >= session.endsAt)
            clearMarks();
        return;
    }

    QList<Control> sessionControls;
    for (const Control &control : std::as_const(m_controlList.controls())) {
        if (session.controlIDs.contains(control.id))
            sessionControls.append(control);
    }
    const bool isCounted
        = m_dayActivity.addTrackedUsage(elapsed, sessionControls, *observedURL, end, m_host.calendar());
    // The mark moves even when nothing was counted, so the same stretch is not offered to the day
    // activity twice. In this branch `end` equals `date`.
    if (date < session.endsAt) {
        m_sessionUsageMarks.markActiveSessionUsage(end, observedURL, monotonic);
    } else {
        clearMarks();
    }
    if (isCounted)
        throttleUsagePersistence(date);
}

// The pending flag has to be set first, because the flush returns at once without it. The two
// intervals run independently; the first call after construction rebuilds the summary at once, as
// the last refresh starts in the distant past.
void FocusRuntimeUsage::throttleUsagePersistence(Date date)
{
    m_dayActivity.markUsagePending();
    if (date.secondsSince(m_lastUsageSnapshotRefreshDate) >= usageSnapshotRefreshInterval)
        refreshUsageSnapshot();
    if (date.secondsSince(m_dayActivity.activity().lastUsagePersistenceDate) >= usagePersistenceInterval)
        flushPendingUsagePersistence(date);
}

void FocusRuntimeUsage::flushPendingUsagePersistence(Date date)
{
    assertMainThread();
    if (!m_host.isPersistenceReady() || !m_dayActivity.activity().pendingUsagePersistence)
        return;
    // The scheduled save copies the state at this moment, so seconds counted later need a
    // hand-over of their own.
    m_dayActivity.markUsageHandedToSave(date);
    m_host.scheduleSnapshotPersistence();
}

void FocusRuntimeUsage::refreshUsageSnapshot(UsageReports reports)
{
    assertMainThread();
    const Date moment = m_host.now();
    // Skipped when nobody is signed in and there are no controls, the state
    // `clearAccountScopedState` leaves behind. Otherwise it runs before publishing, since the
    // platform metrics read the streak history.
    if (m_host.activeActivityUserID() || !m_controlList.controls().isEmpty())
        m_dayActivity.refreshStreakHistory(m_controlList.controls(), moment, m_host.calendar());
    const QString todayKey = QuorvaneDayKey::string(moment, m_host.calendar());
    UsageSnapshot snapshot {.dayKey = todayKey, .updatedAt = moment};
    for (const Control &control : std::as_const(m_controlList.controls())) {
        const DayRecord *record = m_dayActivity.dayRecord(control.id, todayKey);
        if (!record)
            continue;
        snapshot.items.append(UsageSnapshotItem {.controlID = control.id,
            .title = control.sitesSummaryText(),
            .trackedSeconds = record->trackedSeconds,
            .siteTrackedSeconds = record->siteTrackedSeconds});
        // The total saturates instead of wrapping. An addition can overflow only when both numbers
        // have the same sign, so the record's sign tells which limit was passed.
        if (__builtin_add_overflow(snapshot.totalTrackedSeconds, record->trackedSeconds, &snapshot.totalTrackedSeconds))
            snapshot.totalTrackedSeconds
                = record->trackedSeconds > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    }
    // Longest use first; equal times keep the order of the control list.
    std::stable_sort(snapshot.items.begin(), snapshot.items.end(),
        [](const UsageSnapshotItem &a, const UsageSnapshotItem &b) { return a.trackedSeconds > b.trackedSeconds; });
    m_dayActivity.setUsageSnapshot(std::move(snapshot));
    // A refresh from any caller restarts the 15 seconds that the throttle waits.
    m_lastUsageSnapshotRefreshDate = moment;
    if (reports == UsageReports::Publish)
        publishTelemetryReports(moment);
}

QuorvaneTelemetryControlSnapshot FocusRuntimeUsage::telemetryControlSnapshot() const
{
    QList<QuorvaneTelemetryControl> controls;
    controls.reserve(m_controlList.controls().size());
    for (const Control &control : m_controlList.controls())
        controls.append(telemetryControl(control));
    return QuorvaneTelemetryControlSnapshot::fromControls(controls);
}

void FocusRuntimeUsage::publishTelemetryReports(Date now)
{
    publishTelemetryControlReport(now);
    publishTelemetryPlatformMetrics(now);
}

// With nothing remembered, both comparisons fail, so equal reports go out again if an account is
// live and sharing is on.
void FocusRuntimeUsage::republishTelemetryReports(Date now)
{
    assertMainThread();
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

void FocusRuntimeUsage::publishTelemetryControlReport(Date now)
{
    assertMainThread();
    if (m_host.isApplyingAccountActivity() || !m_host.activeActivityUserID() || !m_host.isAnalyticsSharingEnabled())
        return;
    const QString user = *m_host.activeActivityUserID();
    const QuorvaneTelemetryControlSnapshot snapshot = telemetryControlSnapshot();
    // The time of observation is left out of the comparison, otherwise each refresh would send an
    // unchanged report.
    if (m_publishedControlSnapshotUserID == user && m_publishedControlSnapshot == snapshot)
        return;
    QuorvaneTelemetryPersonProperties properties;
    properties.macosControlReport = QuorvaneTelemetryControlReport {.snapshot = snapshot, .observedAt = now};
    // Remembered only once accepted: a refused report is tried again at the next publish.
    if (!m_host.telemetry().setPersonPropertiesForUser(properties, user))
        return;
    m_publishedControlSnapshot = snapshot;
    m_publishedControlSnapshotUserID = user;
}

// Streaks come from the dashboard and XP from the daily scores. Both are built in full before the
// comparison, so a call costs that work even when nothing is sent.
void FocusRuntimeUsage::publishTelemetryPlatformMetrics(Date now)
{
    assertMainThread();
    if (m_host.isApplyingAccountActivity() || !m_host.activeActivityUserID() || !m_host.isAnalyticsSharingEnabled())
        return;
    const QString user = *m_host.activeActivityUserID();
    const HomeDashboardSnapshot dashboard = homeDashboardSnapshot(now, m_host.calendar());
    const QuorvaneXPProjection projection = QuorvaneXPProjectionBuilder::build(m_dayActivity.dailyScoreRecords(),
        QuorvanePlatform::Macos, QuorvaneScoreCalendar::weekKey(now, m_host.calendar()), now, m_host.calendar());
    const QuorvaneTelemetryPlatformMetrics metrics {.currentStreak = dashboard.runtimeSummary.currentStreak,
        .bestStreak = dashboard.runtimeSummary.bestStreak,
        .currentWeekXP = projection.currentWeekXP,
        .allTimeXP = projection.allTimeXP};
    if (m_publishedPlatformMetricsUserID == user && m_publishedPlatformMetrics == metrics)
        return;
    QuorvaneTelemetryPersonProperties properties;
    properties.macosMetrics = metrics;
    if (!m_host.telemetry().setPersonPropertiesForUser(properties, user))
        return;
    m_publishedPlatformMetrics = metrics;
    m_publishedPlatformMetricsUserID = user;
}

HomeDashboardSnapshot FocusRuntimeUsage::homeDashboardSnapshot(Date date, const Calendar &calendar) const
{
    assertMainThread();
    return HomeDashboardSnapshot::make(
        m_controlList.controls(), m_dayActivity.dayRecords(), m_dayActivity.streakHistory(), date, calendar);
}

qint64 FocusRuntimeUsage::currentStreak(Date date, const Calendar &calendar) const
{
    assertMainThread();
    // The qualification is needed: inside the class the plain name finds this two-argument method
    // and hides the free function.
    return quorvane::currentStreak(
        m_dayActivity.streakHistory(), m_controlList.controls(), m_dayActivity.dayRecords(), date, calendar);
}

} // namespace quorvane
