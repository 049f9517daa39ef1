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
    setStreakHistory(
        refreshedStreakHistory(m_activity.streakHistory, m_controls, m_activity.dayRecords, date, calendar));
    m_streakHistoryRefreshKey = refreshKey;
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

void FocusRuntime::recordJourneyEvent(QuorvaneJourneyStage stage, const FocusAllowedSessionRequest &request, Date date)
{
    assertMainThread();
    if (!m_persistenceState.isReady())
        return;
    setJourneyEvents(recordingJourneyEvent(m_journeyEvents, stage, request, date, QUuid::createUuid()));
}

} // namespace quorvane
