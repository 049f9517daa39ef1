#include "focus-runtime.h"

#include "browser-monitoring/browser-monitoring-logging.h"
#include "foundation/logging.h"
#include "foundation/main-thread.h"
#include "ledger/calendar/quorvane-day-key.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

// Usage is counted every second but rebuilt into the summary and handed to persistence far less often.
constexpr TimeInterval usageSnapshotRefreshInterval = 15.0;
constexpr TimeInterval usagePersistenceInterval = 30.0;

} // namespace

void FocusRuntime::recordObservedSecond(const QUrl &url, Date date)
{
    assertMainThread();
    if (!m_persistenceState.isReady())
        return;
    // In place: a copy and a comparison of the whole history every second would cost what the history costs.
    QList<qsizetype> changed;
    if (DayRecord::addTrackedUsage(1, m_controls, m_activity.dayRecords, m_dayRecordIndex, url, date, m_calendar, &changed)) {
        takeInDayRecords(changed);
        throttleUsagePersistence(date);
    }
}

void FocusRuntime::accountUsage(const std::optional<QUrl> &observedURL, Date date)
{
    assertMainThread();
    if (!m_persistenceState.isReady())
        return;
    const auto clearMarks = [this] {
        m_activity.lastActiveSessionUsageDate.reset();
        m_lastActiveSessionUsageURL.reset();
        m_lastActiveSessionUsageMonotonic.reset();
    };
    if (!m_activeSession || !observedURL || !m_activeSession->allowsURL(*observedURL)) {
        clearMarks();
        return;
    }
    const FocusAllowedSession session = *m_activeSession;
    const TimeInterval monotonic = m_clock.monotonicNow();
    if (!m_activity.lastActiveSessionUsageDate || !m_lastActiveSessionUsageMonotonic) {
        if (date < session.endsAt) {
            m_activity.lastActiveSessionUsageDate = date;
            m_lastActiveSessionUsageURL = observedURL;
            m_lastActiveSessionUsageMonotonic = monotonic;
        } else {
            clearMarks();
        }
        return;
    }

    const Date end = std::min(session.endsAt, date);
    // The wall clock runs on while the machine sleeps, the monotonic clock does not: time asleep, or a wall clock
    // set forward, is no time spent on the site.
    const TimeInterval awake = monotonic - *m_lastActiveSessionUsageMonotonic;
    const TimeInterval step = std::min(end.secondsSince(*m_activity.lastActiveSessionUsageDate), awake);
    const qint64 elapsed = step >= 1.0 ? static_cast<qint64>(std::floor(step)) : 0;
    if (elapsed < 1) {
        if (date >= session.endsAt)
            clearMarks();
        return;
    }

    QList<Control> sessionControls;
    for (const Control &control : std::as_const(m_controls)) {
        if (session.controlIDs.contains(control.id))
            sessionControls.append(control);
    }
    QList<qsizetype> changed;
    const bool isCounted = DayRecord::addTrackedUsage(
        elapsed, sessionControls, m_activity.dayRecords, m_dayRecordIndex, *observedURL, end, m_calendar, &changed);
    takeInDayRecords(changed);
    if (date < session.endsAt) {
        m_activity.lastActiveSessionUsageDate = end;
        m_lastActiveSessionUsageURL = observedURL;
        m_lastActiveSessionUsageMonotonic = monotonic;
    } else {
        clearMarks();
    }
    if (isCounted)
        throttleUsagePersistence(date);
}

void FocusRuntime::takeInDayRecords(const QList<qsizetype> &positions)
{
    for (const qsizetype position : positions)
        m_dayRecordPages.update(m_activity.dayRecords, position);
}

QList<DayRecord> FocusRuntime::dayRecordsOfDay(Date date)
{
    return m_dayRecordIndex.recordsOfDay(m_activity.dayRecords, QuorvaneDayKey::string(date, m_calendar));
}

void FocusRuntime::throttleUsagePersistence(Date date)
{
    // The records changed in place, past the setter that announces them.
    Q_EMIT dayRecordsChanged();
    m_activity.pendingUsagePersistence = true;
    if (date.secondsSince(m_lastUsageSnapshotRefreshDate) >= usageSnapshotRefreshInterval)
        refreshUsageSnapshot();
    if (date.secondsSince(m_activity.lastUsagePersistenceDate) >= usagePersistenceInterval)
        flushPendingUsagePersistence(date);
}

void FocusRuntime::flushPendingUsagePersistence(Date date)
{
    assertMainThread();
    if (!m_persistenceState.isReady() || !m_activity.pendingUsagePersistence)
        return;
    m_activity.pendingUsagePersistence = false;
    m_activity.lastUsagePersistenceDate = date;
    scheduleSnapshotPersistence();
}

} // namespace quorvane
