#pragma once

#include "focus-runtime/runtime/host/focus-runtime-host.h"
#include "focus-runtime/runtime/host/focus-runtime-session-usage-marks.h"
#include "focus-runtime/streak/home-dashboard-snapshot.h"

#include "ledger/xp/quorvane-xp-projection.h"
#include "telemetry/control-report/quorvane-telemetry-control-snapshot.h"
#include "telemetry/person/quorvane-telemetry-platform-metrics.h"

#include "foundation/calendar.h"
#include "foundation/date.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace quorvane {

class FocusRuntimeControlList;
class FocusRuntimeDayActivity;

/// What the runtime makes of the time spent on sites: the seconds counted into the day records, today's usage
/// summary, the daily scores of finished days, the home dashboard's figures and the person properties sent to
/// telemetry from them. Counts into the day activity and the session's usage mark, and hands usage to the runtime's
/// debounced save. Created by the runtime, which it must not outlive; confined to the main thread.
/// Whether a usage refresh publishes the telemetry reports made from it at once.
enum class UsageReports { Publish, Withhold };

class FocusRuntimeUsage final {
public:
    FocusRuntimeUsage(FocusRuntimeHost &host, const FocusRuntimeControlList &controlList,
        FocusRuntimeSessionUsageMarks &sessionUsageMarks, FocusRuntimeDayActivity &dayActivity);
    FocusRuntimeUsage(const FocusRuntimeUsage &) = delete;
    FocusRuntimeUsage &operator=(const FocusRuntimeUsage &) = delete;

    /// Counts one second on `url` for the controls in force.
    void recordObservedSecond(const QUrl &url, Date date);
    /// Accounts the browser usage of the running allowed session up to `date`; does nothing unless persistence is
    /// ready.
    void accountUsage(const std::optional<QUrl> &observedURL, Date date);
    /// Hands the usage counted since the last hand-over to the debounced save.
    void flushPendingUsagePersistence(Date date);
    /// Rebuilds the streak history and today's usage summary and, unless told to withhold them, publishes the
    /// telemetry reports that changed. A withheld report waits for `publishTelemetryReports`.
    void refreshUsageSnapshot(UsageReports reports = UsageReports::Publish);
    /// Sends the control report and the platform metrics for the active account unless they equal what was sent
    /// last to that account.
    void publishTelemetryReports(Date now);
    /// Sends the control report and the platform metrics again for the active account, even when they equal what
    /// was sent last: analytics sharing was just switched back on.
    void republishTelemetryReports(Date now);
    /// Forgets what was sent, so that the next account gets its own reports.
    void forgetPublishedReports();
    [[nodiscard]] HomeDashboardSnapshot homeDashboardSnapshot(Date date, const Calendar &calendar) const;
    /// The streak in days at `date`, as the home dashboard counts it, without building the rest of the dashboard.
    [[nodiscard]] qint64 currentStreak(Date date, const Calendar &calendar) const;
    /// Scores every finished day not yet scored, from the first observed day up to yesterday, prunes the evidence
    /// no unscored day needs any more, and answers the XP projection of the scores. Resolves nothing while the data
    /// is not ready or no account is live; the projection is then that of the scores as they are.
    QuorvaneXPProjection resolvePendingDailyScores(Date now, const Calendar &calendar);

private:
    /// Announces the records changed in place, and rebuilds the summary and hands usage to the save when each is
    /// due.
    void throttleUsagePersistence(Date date);
    void publishTelemetryControlReport(Date now);
    void publishTelemetryPlatformMetrics(Date now);
    [[nodiscard]] QuorvaneTelemetryControlSnapshot telemetryControlSnapshot() const;

    FocusRuntimeHost &m_host;
    const FocusRuntimeControlList &m_controlList;
    FocusRuntimeSessionUsageMarks &m_sessionUsageMarks;
    FocusRuntimeDayActivity &m_dayActivity;
    Date m_lastUsageSnapshotRefreshDate = Date::distantPast();
    /// What was last sent, and to whom: an unchanged report is not sent again to the same account.
    std::optional<QuorvaneTelemetryControlSnapshot> m_publishedControlSnapshot;
    std::optional<QString> m_publishedControlSnapshotUserID;
    std::optional<QuorvaneTelemetryPlatformMetrics> m_publishedPlatformMetrics;
    std::optional<QString> m_publishedPlatformMetricsUserID;
};

} // namespace quorvane
