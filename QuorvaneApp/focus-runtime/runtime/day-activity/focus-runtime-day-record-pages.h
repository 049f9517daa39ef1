#pragma once

#include "focus-runtime/model/day-record.h"

#include <QList>

namespace quorvane {

/// The day records kept in pages of shared storage: a copy shares every page, and changing a record afterwards copies
/// the one page that holds it. So the runtime hands the whole history to the store's writer for the price of a
/// reference per page, while it goes on counting usage into today's records, which a list shared whole would have to
/// copy in full on the next change.
class FocusRuntimeDayRecordPages {
public:
    static constexpr qsizetype pageSize = 256;

    FocusRuntimeDayRecordPages() = default;
    explicit FocusRuntimeDayRecordPages(const QList<DayRecord> &records);

    [[nodiscard]] qsizetype size() const { return m_size; }
    /// Takes in the record at `position` of `records`, the list these pages follow: changed in place, or appended
    /// when `position` is the end of the pages.
    void update(const QList<DayRecord> &records, qsizetype position);
    /// The records in one list of their own, shared with nothing.
    [[nodiscard]] QList<DayRecord> records() const;

private:
    QList<QList<DayRecord>> m_pages;
    qsizetype m_size = 0;
};

} // namespace quorvane
