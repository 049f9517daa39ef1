/*
 * Builds one usage summary for each requested calendar day, looking up every control's record
 * under that day's key, sorting the items by use and adding up their seconds. The controls and
 * records are only read, and the list is built afresh on each call.
 */
#include "usage-snapshot.h"

#include "ledger/calendar/quorvane-day-key.h"

#include <algorithm>
#include <limits>

namespace quorvane {

QList<UsageSnapshot> UsageSnapshot::lastDays(
    const QList<Control> &controls, const QList<DayRecord> &dayRecords, Date now, qint64 days, const Calendar &calendar)
{
    const qint64 count = std::max<qint64>(1, days);
    const Date start = calendar.startOfDay(now);
    QList<UsageSnapshot> snapshots;
    for (qint64 index = 0; index < count; ++index) {
        // The offsets run from -(count - 1) up to 0, so three days give -2, -1 and 0.
        const std::optional<Date> day = calendar.adding(CalendarUnit::Day, index - (count - 1), start);
        if (!day)
            continue;
        UsageSnapshot snapshot {.dayKey = QuorvaneDayKey::string(*day, calendar), .updatedAt = *day};
        for (const Control &control : controls) {
            const DayRecord *record = DayRecord::find(dayRecords, control.id, snapshot.dayKey);
            if (!record)
                continue;
            snapshot.items.append(UsageSnapshotItem {.controlID = control.id,
                .title = control.sitesSummaryText(),
                .trackedSeconds = record->trackedSeconds,
                .siteTrackedSeconds = record->siteTrackedSeconds});
        }
        // Stable, so controls with equal seconds keep the order of the control list.
        std::stable_sort(snapshot.items.begin(), snapshot.items.end(),
            [](const UsageSnapshotItem &a, const UsageSnapshotItem &b) { return a.trackedSeconds > b.trackedSeconds; });
        for (const UsageSnapshotItem &item : std::as_const(snapshot.items)) {
            // On overflow the builtin leaves the wrapped sum in the total, so it is replaced by
            // the limit on the side of the item's sign.
            if (__builtin_add_overflow(
                    snapshot.totalTrackedSeconds, item.trackedSeconds, &snapshot.totalTrackedSeconds))
                snapshot.totalTrackedSeconds
                    = item.trackedSeconds > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
        }
        snapshots.append(std::move(snapshot));
    }
    return snapshots;
}

} // namespace quorvane
