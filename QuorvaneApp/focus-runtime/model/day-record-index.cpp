/*
 * Keeps a map from control id to list position for one day at a time, so that repeated look-ups
 * need no walk through the list. Both look-ups compare the remembered size and day with what they
 * are given and rebuild on a difference, so asking for another day replaces the map. An append
 * extends it in place. A change that keeps the list's size goes unnoticed by that comparison,
 * which is why such a change calls for invalidate.
 */
#include "day-record-index.h"

#include <algorithm>

namespace quorvane {

std::optional<qsizetype> DayRecordIndex::find(
    const QList<DayRecord> &dayRecords, const QUuid &controlID, const QString &dayKey)
{
    if (m_size != dayRecords.size() || m_dayKey != dayKey)
        rebuild(dayRecords, dayKey);
    const auto found = m_first.constFind(controlID);
    if (found == m_first.cend())
        return std::nullopt;
    return found.value();
}

QList<DayRecord> DayRecordIndex::recordsOfDay(const QList<DayRecord> &dayRecords, const QString &dayKey)
{
    if (m_size != dayRecords.size() || m_dayKey != dayKey)
        rebuild(dayRecords, dayKey);
    QList<qsizetype> positions = m_first.values();
    // A hash gives its values in no fixed order; sorting the positions brings back list order.
    std::sort(positions.begin(), positions.end());
    QList<DayRecord> records;
    records.reserve(positions.size());
    for (const qsizetype position : std::as_const(positions))
        records.append(dayRecords.at(position));
    return records;
}

void DayRecordIndex::appended(const QList<DayRecord> &dayRecords)
{
    // Growth by exactly one since the last indexing is all that can be taken in. The test for a
    // negative size matters with an empty list: -1 + 1 would equal its size of 0, and last() needs
    // an element.
    if (m_size < 0 || m_size + 1 != dayRecords.size()) {
        invalidate();
        return;
    }
    m_size = dayRecords.size();
    const DayRecord &record = dayRecords.last();
    // An earlier record of the same control keeps its place, as in rebuild, because the first one
    // counts.
    if (record.dayKey == m_dayKey && !m_first.contains(record.controlID))
        m_first.insert(record.controlID, m_size - 1);
}

void DayRecordIndex::invalidate()
{
    m_size = -1;
    m_dayKey.clear();
    m_first.clear();
}

void DayRecordIndex::rebuild(const QList<DayRecord> &dayRecords, const QString &dayKey)
{
    m_first.clear();
    for (qsizetype position = 0; position < dayRecords.size(); ++position) {
        const DayRecord &record = dayRecords.at(position);
        if (record.dayKey == dayKey && !m_first.contains(record.controlID))
            m_first.insert(record.controlID, position);
    }
    m_dayKey = dayKey;
    m_size = dayRecords.size();
}

} // namespace quorvane
