#pragma once

#include "day-record.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace quorvane {

/// Where one day's records sit in a list of day records: the position of each control's first record that day, so
/// that the records of today are found without walking a long history. Built on first use for a day; kept current
/// by `appended`; to be invalidated whenever the list is replaced or changed otherwise. A list whose size differs from
/// the one indexed is indexed afresh.
class DayRecordIndex {
public:
    /// The position of the first record of the control on `dayKey`.
    [[nodiscard]] std::optional<qsizetype> find(
        const QList<DayRecord> &dayRecords, const QUuid &controlID, const QString &dayKey);
    /// The first record of each control on `dayKey`, in list order: a short list in which a look-up of that day finds
    /// what it finds in `dayRecords`.
    [[nodiscard]] QList<DayRecord> recordsOfDay(const QList<DayRecord> &dayRecords, const QString &dayKey);
    /// Takes in the record just appended at the end of `dayRecords`.
    void appended(const QList<DayRecord> &dayRecords);
    void invalidate();

private:
    void rebuild(const QList<DayRecord> &dayRecords, const QString &dayKey);

    QString m_dayKey;
    /// -1 while nothing is indexed.
    qsizetype m_size = -1;
    QHash<QUuid, qsizetype> m_first;
};

} // namespace quorvane
