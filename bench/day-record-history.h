#pragma once

#include "focus-runtime/model/day-record.h"

#include "control-model/record/control.h"
#include "ledger/calendar/quorvane-day-key.h"

#include "foundation/calendar.h"

#include <QFile>
#include <QList>

#include <malloc.h>

#include <cstdint>

namespace quorvane::bench {

/// `count` controls in force every day, each over a site of its own and another one, blocked without unlocks.
inline QList<Control> controlsOverTwoSites(int count, Date createdAt)
{
    using namespace Qt::StringLiterals;
    QList<Control> controls;
    for (int c = 0; c < count; ++c) {
        Control control {.id = QUuid::createUuid(),
            .createdAt = createdAt,
            .name = u"Control %1"_s.arg(c),
            .duration = QuorvaneControlLifetime::FromNowOn,
            .schedule = QuorvaneControlSchedule::everyDay(),
            .openingRule = QuorvaneControlOpeningRule::allowNoTime(),
            .unlockMethod = QuorvaneOverrideMethod::PartnerCode};
        control.sites.append(WebsiteTarget::fromDomain(u"blocked%1.example"_s.arg(c)));
        control.sites.append(WebsiteTarget::fromDomain(u"other%1.example"_s.arg(c)));
        controls.append(control);
    }
    return controls;
}

/// `days` days of usage, the last one being the day of `now`, for every control: two sites and six hours each, as
/// a year of steady use leaves them.
inline QList<DayRecord> dayRecordHistory(const QList<Control> &controls, int days, Date now, const Calendar &calendar)
{
    QList<DayRecord> records;
    records.reserve(static_cast<qsizetype>(days) * controls.size());
    for (int day = days - 1; day >= 0; --day) {
        const QString dayKey = QuorvaneDayKey::string(now.addingSeconds(-86400.0 * day), calendar);
        for (const Control &control : controls) {
            DayRecord record {.controlID = control.id, .dayKey = dayKey, .trackedSeconds = 1800 + day};
            for (const WebsiteTarget &site : control.sites)
                record.siteTrackedSeconds.insert(site.domain, 900 + day);
            for (qint64 hour = 9; hour < 15; ++hour)
                record.hourlyTrackedSeconds.insert(hour, 300);
            record.grantedSessionCount = day % 3;
            // Now and then the first control was unlocked over its limit.
            if (&control == &controls.first() && day % 7 == 0)
                record.overLimitUnlockCount = 1;
            records.append(record);
        }
    }
    return records;
}

/// A field of /proc/self/io or /proc/self/status, as the number before its unit; 0 when it cannot be read.
inline std::int64_t procField(const char *file, QByteArrayView name)
{
    QFile input(QString::fromLatin1(file));
    if (!input.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : input.readAll().split('\n')) {
        if (line.startsWith(name) && line.size() > name.size() && line.at(name.size()) == ':')
            return line.sliced(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

/// Bytes this process has handed to write calls so far.
inline std::int64_t writtenBytes()
{
    return procField("/proc/self/io", "wchar");
}

/// The resident memory of this process in KiB.
inline std::int64_t residentKiB()
{
    return procField("/proc/self/status", "VmRSS");
}

/// The memory this process holds allocated through malloc, in KiB: what the resident size shows, less what the
/// allocator keeps of freed blocks.
inline std::int64_t heapInUseKiB()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<std::int64_t>((heap.uordblks + heap.hblkhd) / 1024);
}

} // namespace quorvane::bench
