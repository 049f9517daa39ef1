#pragma once

#include "control-model/record/control.h"
#include "focus-runtime/model/day-record.h"

#include "foundation/calendar.h"
#include "foundation/date.h"

#include <QList>
#include <QString>

namespace quorvane {

/// How a control has been kept: its scheduled days before today, the ones without an over-limit unlock of the
/// control, and the sessions granted for it.
struct MenuBarControlHistorySummary {
    qint64 daysMet = 0;
    /// `daysMet` over `scheduledDays`, not rounded; 0 without a scheduled day.
    double completionRate = 0;
    qint64 totalRepetitions = 0;
    qint64 scheduledDays = 0;

    [[nodiscard]] static MenuBarControlHistorySummary make(
        const Control &control, const QList<DayRecord> &dayRecords, Date now, const Calendar &calendar);
    /// As `make`, over the control's `scheduledDayKeys` found before.
    [[nodiscard]] static MenuBarControlHistorySummary make(
        const Control &control, const QList<DayRecord> &dayRecords, const QList<QString> &scheduledDayKeys);
    /// The days before today on whose start the control was within its lifetime and whose weekday it is
    /// scheduled on, oldest first. The schedule's hours play no part.
    [[nodiscard]] static QList<QString> scheduledDayKeys(const Control &control, Date now, const Calendar &calendar);

    friend bool operator==(const MenuBarControlHistorySummary &, const MenuBarControlHistorySummary &) = default;
};

} // namespace quorvane
