/*
 * Holds a copy of the runtime data the daily home reads and indexes it by day key. The constructor
 * fills two hashes with positions into the stored lists, and the lookups go from key to position
 * to record. The positions stay right only while the lists are unchanged, and no method here
 * changes them after construction.
 */
#include "menu-bar-daily-home-runtime-state.h"

#include "focus-runtime/runtime/focus-runtime.h"

#include <algorithm>

namespace quorvane {

// The switch has no default, so a compiler that checks enum switches can point out a newly added
// version that has not been sorted into shown or not shown.
bool isShownFormulaVersion(QuorvaneDailyScoreFormulaVersion version)
{
    switch (version) {
    case QuorvaneDailyScoreFormulaVersion::MacOSV1:
    case QuorvaneDailyScoreFormulaVersion::MacOSV2:
    case QuorvaneDailyScoreFormulaVersion::MacOSV3:
        return true;
    case QuorvaneDailyScoreFormulaVersion::IosV1:
    case QuorvaneDailyScoreFormulaVersion::IosV2:
    case QuorvaneDailyScoreFormulaVersion::IosV3:
        return false;
    }
    // Reached only by a value outside the listed enumerators, which counts as not shown.
    return false;
}

MenuBarDailyHomeRuntimeState::MenuBarDailyHomeRuntimeState(QList<Control> controls, QList<DayRecord> dayRecords,
    FocusStreakHistory streakHistory, QList<QuorvaneDailyScoreRecord> dailyScoreRecords,
    QList<QuorvaneJourneyEvent> journeyEvents, QList<QuorvaneAllowedSessionEvidence> allowedSessionEvidence)
    : m_controls(std::move(controls))
    , m_dayRecords(std::move(dayRecords))
    , m_streakHistory(std::move(streakHistory))
    , m_dailyScoreRecords(std::move(dailyScoreRecords))
    , m_journeyEvents(std::move(journeyEvents))
    , m_allowedSessionEvidence(std::move(allowedSessionEvidence))
{
    // The loops read the members because the parameters have been moved from. Positions are
    // appended in rising order, so each day's list is already in stored order.
    for (qsizetype position = 0; position < m_dayRecords.size(); ++position)
        m_dayRecordPositions[m_dayRecords.at(position).dayKey].append(position);
    for (qsizetype position = 0; position < m_dailyScoreRecords.size(); ++position) {
        const QuorvaneDailyScoreRecord &record = m_dailyScoreRecords.at(position);
        // The first shown record of a day wins: with an iOS record at 3 and macOS records at 5 and
        // 8 for one key, the index holds 5.
        if (isShownFormulaVersion(record.input.formulaVersion) && !m_shownScoreRecordPositions.contains(record.dayKey))
            m_shownScoreRecordPositions.insert(record.dayKey, position);
    }
}

MenuBarDailyHomeRuntimeState MenuBarDailyHomeRuntimeState::of(const FocusRuntime &runtime)
{
    return MenuBarDailyHomeRuntimeState(runtime.controls(), runtime.activity().dayRecords,
        runtime.activity().streakHistory, runtime.dailyScoreRecords(), runtime.journeyEvents(),
        runtime.allowedSessionEvidence());
}

QList<DayRecord> MenuBarDailyHomeRuntimeState::dayRecordsOn(const QString &dayKey) const
{
    QList<DayRecord> records;
    // An unknown key yields an empty position list and so no records.
    for (const qsizetype position : m_dayRecordPositions.value(dayKey))
        records.append(m_dayRecords.at(position));
    return records;
}

QList<DayRecord> MenuBarDailyHomeRuntimeState::dayRecordsBetween(const QString &startKey, const QString &endKey) const
{
    QList<qsizetype> positions;
    for (auto day = m_dayRecordPositions.constBegin(); day != m_dayRecordPositions.constEnd(); ++day) {
        // Keys are compared as strings, so their text order must match their date order.
        if (day.key() >= startKey && day.key() < endKey)
            positions.append(day.value());
    }
    // The hash is walked in no particular order, so sorting restores stored order: days giving {4,
    // 5} and {1} become 1, 4, 5.
    std::sort(positions.begin(), positions.end());
    QList<DayRecord> records;
    records.reserve(positions.size());
    for (const qsizetype position : std::as_const(positions))
        records.append(m_dayRecords.at(position));
    return records;
}

const QuorvaneDailyScoreRecord *MenuBarDailyHomeRuntimeState::shownScoreRecord(const QString &dayKey) const
{
    const auto found = m_shownScoreRecordPositions.constFind(dayKey);
    // The pointer leads into this object's own list and must not outlive it; null means the day
    // has no shown record.
    return found == m_shownScoreRecordPositions.constEnd() ? nullptr : &m_dailyScoreRecords.at(*found);
}

} // namespace quorvane
