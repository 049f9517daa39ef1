/*
 * Holds the day activity and keeps what is derived from the day records in step with them: the
 * index, the pages and the key of the last streak refresh. Whole values come in through setters
 * that ignore an equal value, and otherwise store it and then emit. Counted usage takes a separate
 * path that changes the records in place and updates only the pages concerned. Any new way of
 * changing the records has to keep the index, pages and refresh key right as well.
 */
#include "focus-runtime-day-activity.h"

#include "focus-runtime/streak/focus-streak-days.h"

#include "ledger/calendar/quorvane-day-key.h"

#include "foundation/main-thread.h"

namespace quorvane {

FocusRuntimeDayActivity::FocusRuntimeDayActivity(QObject *parent)
    : QObject(parent)
{
}

QList<DayRecord> FocusRuntimeDayActivity::dayRecordsOfDay(const QString &dayKey)
{
    return m_dayRecordIndex.recordsOfDay(m_activity.dayRecords, dayKey);
}

const DayRecord *FocusRuntimeDayActivity::dayRecord(const QUuid &controlID, const QString &dayKey)
{
    const std::optional<qsizetype> position = m_dayRecordIndex.find(m_activity.dayRecords, controlID, dayKey);
    // The pointer leads into the live list, so use it before the records change again:
    // setDayRecords replaces the list, and an added record may reallocate it.
    return position ? &m_activity.dayRecords.at(*position) : nullptr;
}

void FocusRuntimeDayActivity::setData(FocusRuntimeDayActivityData data)
{
    // The records and the history go through setters that clear the streak refresh key when they
    // differ, so the next refresh works from the loaded data.
    setDayRecords(std::move(data.dayRecords));
    setStreakHistory(std::move(data.streakHistory));
    setDailyScoreRecords(std::move(data.dailyScoreRecords));
    setJourneyEvents(std::move(data.journeyEvents));
    setAllowedSessionEvidence(std::move(data.allowedSessionEvidence));
    setDailyScoreObservationStartedDayKey(std::move(data.dailyScoreObservationStartedDayKey));
    setDailyScoreIneligibleDayKeys(std::move(data.dailyScoreIneligibleDayKeys));
}

void FocusRuntimeDayActivity::setDayRecords(QList<DayRecord> dayRecords)
{
    assertMainThread();
    if (dayRecords == m_activity.dayRecords)
        return;
    m_activity.dayRecords = std::move(dayRecords);
    // Positions found in the old list mean nothing in the new one, so the index is dropped and the
    // pages are cut afresh before any slot can ask for them.
    m_dayRecordIndex.invalidate();
    m_dayRecordPages = FocusRuntimeDayRecordPages(m_activity.dayRecords);
    m_streakHistoryRefreshKey.reset();
    Q_EMIT dayRecordsChanged();
    Q_EMIT persistedStateChanged();
}

bool FocusRuntimeDayActivity::addTrackedUsage(
    qint64 seconds, const QList<Control> &controls, const QUrl &url, Date date, const Calendar &calendar)
{
    assertMainThread();
    QList<qsizetype> changed;
    const bool isCounted = DayRecord::addTrackedUsage(
        seconds, controls, m_activity.dayRecords, m_dayRecordIndex, url, date, calendar, &changed);
    // Added records must be reported in ascending position. With 10 records paged, positions 10
    // and 11 append in turn, while 11 first would make the page update throw.
    for (const qsizetype position : std::as_const(changed))
        m_dayRecordPages.update(m_activity.dayRecords, position);
    if (isCounted)
        Q_EMIT dayRecordsChanged();
    return isCounted;
}

void FocusRuntimeDayActivity::setStreakHistory(FocusStreakHistory history)
{
    assertMainThread();
    if (history == m_activity.streakHistory)
        return;
    m_activity.streakHistory = std::move(history);
    m_streakHistoryRefreshKey.reset();
    Q_EMIT streakHistoryChanged();
    Q_EMIT persistedStateChanged();
}

void FocusRuntimeDayActivity::refreshStreakHistory(const QList<Control> &controls, Date date, const Calendar &calendar)
{
    assertMainThread();
    // Usage counted in place changes none of what a refresh reads.
    const QString refreshKey
        = QuorvaneDayKey::string(date, calendar) + u' ' + QString::fromUtf8(calendar.timeZone().id());
    if (m_streakHistoryRefreshKey == refreshKey)
        return;
    setStreakHistory(refreshedStreakHistory(m_activity.streakHistory, controls, m_activity.dayRecords, date, calendar));
    // Stored last, because setStreakHistory clears the key when the history differs; set earlier,
    // it would be lost and the next call would walk the history again.
    m_streakHistoryRefreshKey = refreshKey;
}

void FocusRuntimeDayActivity::invalidateStreakHistoryRefresh()
{
    m_streakHistoryRefreshKey.reset();
}

void FocusRuntimeDayActivity::setDailyScoreRecords(QList<QuorvaneDailyScoreRecord> records)
{
    assertMainThread();
    // Lets resolvePendingDailyScores write back all five of its values each time without
    // announcing the unchanged ones.
    if (records == m_activity.dailyScoreRecords)
        return;
    m_activity.dailyScoreRecords = std::move(records);
    Q_EMIT dailyScoreRecordsChanged();
    Q_EMIT persistedStateChanged();
}

void FocusRuntimeDayActivity::setJourneyEvents(QList<QuorvaneJourneyEvent> events)
{
    assertMainThread();
    if (events == m_activity.journeyEvents)
        return;
    m_activity.journeyEvents = std::move(events);
    Q_EMIT journeyEventsChanged();
    Q_EMIT persistedStateChanged();
}

void FocusRuntimeDayActivity::setAllowedSessionEvidence(QList<QuorvaneAllowedSessionEvidence> evidence)
{
    assertMainThread();
    if (evidence == m_activity.allowedSessionEvidence)
        return;
    m_activity.allowedSessionEvidence = std::move(evidence);
    Q_EMIT allowedSessionEvidenceChanged();
    Q_EMIT persistedStateChanged();
}

void FocusRuntimeDayActivity::setDailyScoreObservationStartedDayKey(std::optional<QString> dayKey)
{
    assertMainThread();
    // An empty optional clears the key, and counts as a change only if one was set.
    if (dayKey == m_activity.dailyScoreObservationStartedDayKey)
        return;
    m_activity.dailyScoreObservationStartedDayKey = std::move(dayKey);
    Q_EMIT dailyScoreObservationStartedDayKeyChanged();
    Q_EMIT persistedStateChanged();
}

void FocusRuntimeDayActivity::setDailyScoreIneligibleDayKeys(QList<QString> dayKeys)
{
    assertMainThread();
    // The comparison includes order, so the same keys in another order count as a change.
    if (dayKeys == m_activity.dailyScoreIneligibleDayKeys)
        return;
    m_activity.dailyScoreIneligibleDayKeys = std::move(dayKeys);
    Q_EMIT dailyScoreIneligibleDayKeysChanged();
    Q_EMIT persistedStateChanged();
}

void FocusRuntimeDayActivity::setUsageSnapshot(UsageSnapshot snapshot)
{
    assertMainThread();
    if (snapshot == m_activity.usageSnapshot)
        return;
    m_activity.usageSnapshot = std::move(snapshot);
    // No persistedStateChanged follows, since the summary is not part of the data that the
    // snapshot stores.
    Q_EMIT usageSnapshotChanged();
}

void FocusRuntimeDayActivity::setMonitorStatusLine(QString line)
{
    assertMainThread();
    // Stored without a signal, so whoever shows the line has to read it again.
    m_activity.monitorStatusLine = std::move(line);
}

void FocusRuntimeDayActivity::markUsagePending()
{
    m_activity.pendingUsagePersistence = true;
}

void FocusRuntimeDayActivity::markUsageHandedToSave(Date date)
{
    // The flag and the date change together, so the date stays that of the last handover while new
    // usage is pending.
    m_activity.pendingUsagePersistence = false;
    m_activity.lastUsagePersistenceDate = date;
}

} // namespace quorvane
