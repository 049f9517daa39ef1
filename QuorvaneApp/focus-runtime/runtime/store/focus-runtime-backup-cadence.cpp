#include "focus-runtime-backup-cadence.h"

#include <algorithm>

namespace quorvane {

namespace {

/// The latest day key of the records; empty without records. Keys are "yyyy-MM-dd" and compare as text.
QString latestDayKey(const QList<DayRecord> &records)
{
    QString latest;
    for (const DayRecord &record : records) {
        if (record.dayKey > latest)
            latest = record.dayKey;
    }
    return latest;
}

/// Whether the two records of the latest day differ in their counted seconds alone.
bool differsInUsageOnly(const DayRecord &previous, const DayRecord &next)
{
    return previous.controlID == next.controlID && previous.dayKey == next.dayKey
        && previous.grantedSessionCount == next.grantedSessionCount
        && previous.overLimitUnlockCount == next.overLimitUnlockCount
        && previous.randomFrictionAttemptCount == next.randomFrictionAttemptCount;
}

/// A record of the latest day that holds nothing but counted seconds, as the first second of a control on a day
/// adds.
bool holdsUsageOnly(const DayRecord &record)
{
    return record.grantedSessionCount == 0 && record.overLimitUnlockCount == 0
        && record.randomFrictionAttemptCount == 0;
}

bool isSameBesidesDayRecords(const FocusRuntimeSnapshot &previous, const FocusRuntimeSnapshot &next)
{
    const FocusRuntimeDayActivityData &before = previous.dayActivity;
    const FocusRuntimeDayActivityData &after = next.dayActivity;
    // The running session and the pending requests never reach a backup.
    return previous.controls == next.controls && previous.activeControlID == next.activeControlID
        && previous.settings == next.settings && before.streakHistory == after.streakHistory
        && before.dailyScoreRecords == after.dailyScoreRecords && before.journeyEvents == after.journeyEvents
        && before.allowedSessionEvidence == after.allowedSessionEvidence
        && before.dailyScoreObservationStartedDayKey == after.dailyScoreObservationStartedDayKey
        && before.dailyScoreIneligibleDayKeys == after.dailyScoreIneligibleDayKeys
        && previous.ownerUserID == next.ownerUserID && previous.frictionPreference == next.frictionPreference;
}

} // namespace

FocusRuntimeBackupChange backupChangeBetween(const FocusRuntimeSnapshot &previous, const FocusRuntimeSnapshot &next)
{
    if (!isSameBesidesDayRecords(previous, next))
        return FocusRuntimeBackupChange::Lasting;
    const QList<DayRecord> &previousRecords = previous.dayActivity.dayRecords;
    const QList<DayRecord> &nextRecords = next.dayActivity.dayRecords;
    const QString latest = latestDayKey(nextRecords);
    // A day that began since the last copy finished the one before: its record is final and worth a copy at once.
    if (latestDayKey(previousRecords) != latest)
        return FocusRuntimeBackupChange::Lasting;

    // New records go to the end, so both lists hold the same records in the same order up to the records added.
    const qsizetype common = std::min(previousRecords.size(), nextRecords.size());
    bool hasUsage = false;
    for (qsizetype position = 0; position < common; ++position) {
        const DayRecord &before = previousRecords.at(position);
        const DayRecord &after = nextRecords.at(position);
        if (before == after)
            continue;
        if (before.dayKey != latest || !differsInUsageOnly(before, after))
            return FocusRuntimeBackupChange::Lasting;
        hasUsage = true;
    }
    if (nextRecords.size() < previousRecords.size())
        return FocusRuntimeBackupChange::Lasting;
    for (qsizetype position = common; position < nextRecords.size(); ++position) {
        const DayRecord &added = nextRecords.at(position);
        if (added.dayKey != latest || !holdsUsageOnly(added))
            return FocusRuntimeBackupChange::Lasting;
        hasUsage = true;
    }
    return hasUsage ? FocusRuntimeBackupChange::Usage : FocusRuntimeBackupChange::None;
}

TimeInterval FocusRuntimeBackupCadence::usageSpacing(std::int64_t bytes)
{
    const TimeInterval budgeted
        = 3600.0 * static_cast<double>(std::max<std::int64_t>(bytes, 0)) / static_cast<double>(usageBytesPerHour);
    return std::max(shortestUsageSpacing, budgeted);
}

bool FocusRuntimeBackupCadence::shouldWriteOnSave(FocusRuntimeBackupChange change, Date now)
{
    if (change == FocusRuntimeBackupChange::Lasting || (!m_lastWrite && change != FocusRuntimeBackupChange::None)) {
        m_isWaiting = false;
        return true;
    }
    if (change == FocusRuntimeBackupChange::Usage)
        m_isWaiting = true;
    if (!m_isWaiting || (m_lastWrite && now.secondsSince(*m_lastWrite) < usageSpacing(m_bytes)))
        return false;
    m_isWaiting = false;
    return true;
}

bool FocusRuntimeBackupCadence::takeWaiting()
{
    const bool wasWaiting = m_isWaiting;
    m_isWaiting = false;
    return wasWaiting;
}

std::optional<Date> FocusRuntimeBackupCadence::waitingDue() const
{
    if (!m_isWaiting || !m_lastWrite)
        return std::nullopt;
    return m_lastWrite->addingSeconds(usageSpacing(m_bytes));
}

void FocusRuntimeBackupCadence::noteWritten(Date at, std::int64_t bytes)
{
    m_lastWrite = at;
    m_bytes = bytes;
}

} // namespace quorvane
