/*
 * Keeps the least content a backup must hold and measures snapshots against it. Without a floor
 * every snapshot passes; raising sets one, accepting controls can only shrink it, and lifting
 * removes it. Each method holds the lock throughout, so a check never sees a half-changed floor.
 */
#include "focus-runtime-backup-floor.h"

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

QSet<QUuid> controlIDsOf(const QList<Control> &controls)
{
    QSet<QUuid> ids;
    for (const Control &control : controls)
        ids.insert(control.id);
    return ids;
}

} // namespace

void FocusRuntimeBackupFloor::raiseTo(const FocusRuntimeSnapshot &adopted)
{
    const std::lock_guard lock(m_lock);
    m_floor = Extent {.controlIDs = controlIDsOf(adopted.controls),
        .dayRecords = adopted.dayActivity.dayRecords.size(),
        .dailyScoreRecords = adopted.dayActivity.dailyScoreRecords.size()};
}

void FocusRuntimeBackupFloor::acceptControls(const QList<Control> &controls)
{
    const std::lock_guard lock(m_lock);
    // Intersecting never adds: a floor of A, B, C with controls A, C, D becomes A, C.
    if (m_floor)
        m_floor->controlIDs.intersect(controlIDsOf(controls));
}

void FocusRuntimeBackupFloor::lift()
{
    const std::lock_guard lock(m_lock);
    m_floor.reset();
}

std::optional<QString> FocusRuntimeBackupFloor::shortfall(const FocusRuntimeSnapshot &snapshot) const
{
    const std::lock_guard lock(m_lock);
    if (!m_floor)
        return std::nullopt;
    // A superset test by ID: edited or extra controls pass, one missing ID fails.
    if (!controlIDsOf(snapshot.controls).contains(m_floor->controlIDs))
        return u"controls"_s;
    if (snapshot.dayActivity.dayRecords.size() < m_floor->dayRecords)
        return u"day_records"_s;
    if (snapshot.dayActivity.dailyScoreRecords.size() < m_floor->dailyScoreRecords)
        return u"daily_scores"_s;
    return std::nullopt;
}

} // namespace quorvane
