#pragma once

#include "focus-runtime/runtime/day-activity/focus-runtime-activity.h"
#include "focus-runtime/runtime/day-activity/focus-runtime-day-record-pages.h"

#include "focus-runtime/model/day-record-index.h"

#include "control-model/record/control.h"
#include "ledger/evidence/quorvane-allowed-session-evidence.h"
#include "ledger/evidence/quorvane-journey-event.h"
#include "ledger/records/quorvane-daily-score-record.h"

#include "foundation/calendar.h"
#include "foundation/date.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace quorvane {

/// What the user did, day by day: the day records with their index and pages, the streak history, the daily-score
/// inputs and journey, today's usage summary and how far usage has been handed to the save. Confined to the main
/// thread.
class FocusRuntimeDayActivity final : public QObject {
    Q_OBJECT

public:
    explicit FocusRuntimeDayActivity(QObject *parent = nullptr);

    [[nodiscard]] const FocusRuntimeActivity &activity() const { return m_activity; }
    /// The day activity as the snapshot stores it.
    [[nodiscard]] const FocusRuntimeDayActivityData &data() const { return m_activity; }
    [[nodiscard]] const QList<DayRecord> &dayRecords() const { return m_activity.dayRecords; }
    /// The day records in the form handed to the store's writer.
    [[nodiscard]] const FocusRuntimeDayRecordPages &dayRecordPages() const { return m_dayRecordPages; }
    /// The first record of each control on the day, for what reads only that day: looking through the whole history
    /// for each of them would cost what the history costs.
    [[nodiscard]] QList<DayRecord> dayRecordsOfDay(const QString &dayKey);
    /// The first record of the control on the day; null when there is none.
    [[nodiscard]] const DayRecord *dayRecord(const QUuid &controlID, const QString &dayKey);
    [[nodiscard]] const FocusStreakHistory &streakHistory() const { return m_activity.streakHistory; }
    [[nodiscard]] const QList<QuorvaneDailyScoreRecord> &dailyScoreRecords() const
    {
        return m_activity.dailyScoreRecords;
    }
    [[nodiscard]] const QList<QuorvaneJourneyEvent> &journeyEvents() const { return m_activity.journeyEvents; }
    [[nodiscard]] const QList<QuorvaneAllowedSessionEvidence> &allowedSessionEvidence() const
    {
        return m_activity.allowedSessionEvidence;
    }
    [[nodiscard]] const std::optional<QString> &dailyScoreObservationStartedDayKey() const
    {
        return m_activity.dailyScoreObservationStartedDayKey;
    }
    [[nodiscard]] const QList<QString> &dailyScoreIneligibleDayKeys() const
    {
        return m_activity.dailyScoreIneligibleDayKeys;
    }

    /// Each member that differs from the live one is replaced as its own setter replaces it, in member order.
    void setData(FocusRuntimeDayActivityData data);
    void setDayRecords(QList<DayRecord> dayRecords);
    /// Counts `seconds` on `url` into today's records of the controls in force, in place; true when a record
    /// changed or was added. A copy and a comparison of the whole history every second would cost what the history
    /// costs. Announced as a change of the records, and saved only once usage is handed to the save.
    bool addTrackedUsage(
        qint64 seconds, const QList<Control> &controls, const QUrl &url, Date date, const Calendar &calendar);
    void setStreakHistory(FocusStreakHistory history);
    /// Brings the streak history up to `date`. A refresh walks the whole history and gives what it gave before
    /// unless the day, the controls, the day records or the history itself changed since.
    void refreshStreakHistory(const QList<Control> &controls, Date date, const Calendar &calendar);
    /// The controls changed: the next streak refresh walks the history again.
    void invalidateStreakHistoryRefresh();
    void setDailyScoreRecords(QList<QuorvaneDailyScoreRecord> records);
    void setJourneyEvents(QList<QuorvaneJourneyEvent> events);
    void setAllowedSessionEvidence(QList<QuorvaneAllowedSessionEvidence> evidence);
    void setDailyScoreObservationStartedDayKey(std::optional<QString> dayKey);
    void setDailyScoreIneligibleDayKeys(QList<QString> dayKeys);
    void setUsageSnapshot(UsageSnapshot snapshot);
    void setMonitorStatusLine(QString line);
    /// Usage was counted that the save has not been handed yet.
    void markUsagePending();
    /// The counted usage went to the save at `date`.
    void markUsageHandedToSave(Date date);

Q_SIGNALS:
    void dayRecordsChanged();
    void usageSnapshotChanged();
    void streakHistoryChanged();
    void dailyScoreRecordsChanged();
    void journeyEventsChanged();
    void allowedSessionEvidenceChanged();
    void dailyScoreObservationStartedDayKeyChanged();
    void dailyScoreIneligibleDayKeysChanged();
    /// Follows every change that the saved snapshot holds, except usage counted in place.
    void persistedStateChanged();

private:
    FocusRuntimeActivity m_activity;
    DayRecordIndex m_dayRecordIndex;
    FocusRuntimeDayRecordPages m_dayRecordPages;
    /// The day and time zone the streak history was last refreshed for; none once the controls, the day records or
    /// the history changed after it.
    std::optional<QString> m_streakHistoryRefreshKey;
};

} // namespace quorvane
