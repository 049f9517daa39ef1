#pragma once

// Controls and day records that the home dashboard's tests build alike, in Berlin's calendar.

#include "berlin-test-values.h"
#include "test-values.h"

#include "control-model/record/control.h"
#include "focus-runtime/model/day-record.h"

#include "ledger/calendar/quorvane-day-key.h"

#include <QLocale>

namespace quorvane::testing_support {

inline const QUuid thirdID = uuid(u"33333333-4444-4555-8666-777777777777");

/// An ongoing control in force every day, all day, over `domains`, created at `createdAt`.
inline Control homeControl(const QUuid &id, const QList<QString> &domains, Date createdAt)
{
    Control made {.id = id,
        .createdAt = createdAt,
        .name = QStringLiteral("Control"),
        .duration = QuorvaneControlLifetime::FromNowOn,
        .schedule = QuorvaneControlSchedule::everyDay()};
    for (const QString &domain : domains)
        made.sites.append(WebsiteTarget::fromDomain(domain));
    return made;
}

/// One control's record of the day holding `day`: the total, the seconds per site and per hour.
inline DayRecord usage(const QUuid &controlID, Date day, qint64 trackedSeconds,
    QMap<QString, qint64> siteSeconds = {}, QMap<qint64, qint64> hourlySeconds = {})
{
    return DayRecord {.controlID = controlID,
        .dayKey = QuorvaneDayKey::string(day, calendar),
        .trackedSeconds = trackedSeconds,
        .siteTrackedSeconds = std::move(siteSeconds),
        .hourlyTrackedSeconds = std::move(hourlySeconds)};
}

/// Month names and dates in English, whatever the machine's locale.
inline const QLocale english {QLocale::English, QLocale::UnitedStates};

} // namespace quorvane::testing_support
