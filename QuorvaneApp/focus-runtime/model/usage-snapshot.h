#pragma once

#include "focus-runtime/model/day-record.h"
#include "focus-runtime/model/usage-snapshot-item.h"

#include <QList>
#include <QString>

namespace quorvane {

/// The usage of one day, per control, most used first.
struct UsageSnapshot {
    QString dayKey {};
    Date updatedAt {};
    /// The sum of the items' seconds.
    qint64 totalTrackedSeconds = 0;
    QList<UsageSnapshotItem> items {};

    /// The summaries of the last `days` days (at least one), oldest first and ending today; each is dated at the
    /// start of its day. A control without a record that day has no item; a day the calendar cannot form is left
    /// out.
    [[nodiscard]] static QList<UsageSnapshot> lastDays(const QList<Control> &controls,
        const QList<DayRecord> &dayRecords, Date now, qint64 days, const Calendar &calendar);

    friend bool operator==(const UsageSnapshot &, const UsageSnapshot &) = default;
};

} // namespace quorvane
