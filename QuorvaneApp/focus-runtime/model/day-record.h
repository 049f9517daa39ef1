#pragma once

#include "control-model/record/control.h"

#include "foundation/calendar.h"
#include "foundation/json-forward.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace quorvane {

class DayRecordIndex;

/// One control's usage on one day. Lists of records hold at most one record per control and day that counts: the
/// first in list order is the one read and updated, and new records are appended at the end.
///
/// The operations below are pure: they take a list and return the updated list for the runtime to assign.
struct DayRecord {
    /// Stored under its older key, "pactID".
    QUuid controlID {};
    /// "yyyy-MM-dd" in the user's calendar.
    QString dayKey {};
    qint64 trackedSeconds = 0;
    /// Seconds per site domain of the control (the site that matched, not the visited host).
    QMap<QString, qint64> siteTrackedSeconds {};
    /// Seconds per hour of the day, 0 ... 23 in the calendar of the day.
    QMap<qint64, qint64> hourlyTrackedSeconds {};
    qint64 grantedSessionCount = 0;
    qint64 overLimitUnlockCount = 0;
    qint64 randomFrictionAttemptCount = 0;

    /// The control's upper-case UUID text, "-" and the day key.
    [[nodiscard]] QString identity() const;

    /// The seconds recorded for `domain`, when it is the domain of one of `control`'s sites and has an entry.
    [[nodiscard]] std::optional<qint64> trackedSecondsForSite(const QString &domain, const Control &control) const;

    /// Adds `seconds` of a visit to `url` to today's record of every control in force whose site matches it: to the
    /// total, to the first matching site and to the hour of `now`. Unchanged for no seconds or no such control.
    [[nodiscard]] static QList<DayRecord> addTrackedUsage(qint64 seconds, const QList<Control> &controls,
        QList<DayRecord> dayRecords, const QUrl &url, Date now, const Calendar &calendar);
    /// As above, changing `dayRecords` in place and finding today's records through `index`, which it keeps current;
    /// true when a record changed or was added. The position of each record changed or added is appended to
    /// `changedPositions` when given, in the order of the changes.
    static bool addTrackedUsage(qint64 seconds, const QList<Control> &controls, QList<DayRecord> &dayRecords,
        DayRecordIndex &index, const QUrl &url, Date now, const Calendar &calendar,
        QList<qsizetype> *changedPositions = nullptr);
    /// One more for each id, in order (an id given twice counts twice), in today's record of that control.
    [[nodiscard]] static QList<DayRecord> incrementGrantedSessions(
        const QList<QUuid> &controlIDs, QList<DayRecord> dayRecords, Date now, const Calendar &calendar);
    [[nodiscard]] static QList<DayRecord> incrementOverLimitUnlocks(
        const QList<QUuid> &controlIDs, QList<DayRecord> dayRecords, Date now, const Calendar &calendar);
    [[nodiscard]] static QList<DayRecord> incrementRandomFrictionAttempts(
        const QList<QUuid> &controlIDs, QList<DayRecord> dayRecords, Date now, const Calendar &calendar);

    /// The first record of the control and day; null when there is none.
    [[nodiscard]] static const DayRecord *find(
        const QList<DayRecord> &dayRecords, const QUuid &controlID, QStringView dayKey);

    friend bool operator==(const DayRecord &, const DayRecord &) = default;
};

/// All eight keys are written, hours as decimal text keys. Reading requires "pactID", "dayKey", "trackedSeconds",
/// "grantedSessionCount" and "overLimitUnlockCount"; the two maps read as empty and "randomFrictionAttemptCount" as
/// 0 when missing or null. An hour key that is not a decimal integer fails the read.
void to_json(Json &json, const DayRecord &record);
void from_json(const Json &json, DayRecord &record);

} // namespace quorvane
