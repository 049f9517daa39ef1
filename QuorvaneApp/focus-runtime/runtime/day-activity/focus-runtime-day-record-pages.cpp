/*
 * Keeps a copy of the day records cut into pages, so that one changed record touches one page.
 * Every page but the last is full, which lets a position be split into page and offset by
 * division.
 */
#include "focus-runtime-day-record-pages.h"

#include <algorithm>
#include <stdexcept>

namespace quorvane {

FocusRuntimeDayRecordPages::FocusRuntimeDayRecordPages(const QList<DayRecord> &records)
    : m_size(records.size())
{
    // Rounds up: with a page size of 100, 250 records need 3 pages.
    m_pages.reserve((m_size + pageSize - 1) / pageSize);
    for (qsizetype start = 0; start < m_size; start += pageSize)
        m_pages.append(
            QList<DayRecord>(records.cbegin() + start, records.cbegin() + std::min(start + pageSize, m_size)));
}

void FocusRuntimeDayRecordPages::update(const QList<DayRecord> &records, qsizetype position)
{
    // A position equal to the paged size is allowed, as it means one record was added.
    if (position < 0 || position > m_size || position >= records.size())
        throw std::out_of_range("a day record outside the pages");
    const DayRecord &record = records.at(position);
    if (position == m_size) {
        // True when the last page is full or there is none yet.
        if (m_size % pageSize == 0) {
            QList<DayRecord> page;
            page.reserve(pageSize);
            m_pages.append(std::move(page));
        }
        m_pages.last().append(record);
        ++m_size;
        return;
    }
    m_pages[position / pageSize][position % pageSize] = record;
}

QList<DayRecord> FocusRuntimeDayRecordPages::records() const
{
    QList<DayRecord> records;
    records.reserve(m_size);
    for (const QList<DayRecord> &page : m_pages)
        records.append(page);
    return records;
}

} // namespace quorvane
