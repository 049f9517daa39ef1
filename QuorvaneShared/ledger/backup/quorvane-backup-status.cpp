/*
 * Turns a backup's location and date into the one line of text shown to the user. A local location
 * is worded by its reason alone, and the date counts only for a backup in the container, where it
 * becomes a compact age.
 */
#include "quorvane-backup-status.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {

const QuorvaneBackupStatus &QuorvaneBackupStatus::noICloudSnapshot()
{
    static const QuorvaneBackupStatus status {
        .location = Location::local(LocalReason::NoICloudSnapshot), .updatedAt = std::nullopt};
    return status;
}

const QuorvaneBackupStatus &QuorvaneBackupStatus::iCloudUnavailable()
{
    static const QuorvaneBackupStatus status {
        .location = Location::local(LocalReason::ICloudUnavailable), .updatedAt = std::nullopt};
    return status;
}

QString QuorvaneBackupStatus::statusText(Date now) const
{
    // A reason is present exactly when the location is local, so past this block the backup is in
    // the container.
    if (const auto reason = location.localReason()) {
        switch (*reason) {
        case LocalReason::NoICloudSnapshot:
            return u"Backup stored locally"_s;
        case LocalReason::ICloudUnavailable:
            return u"Backup waiting for the backup folder"_s;
        case LocalReason::UnreadableSnapshot:
            return u"The backup in the backup folder couldn\u2019t be read."_s;
        }
        Q_UNREACHABLE();
    }
    if (!updatedAt)
        return u"Backup saved to the backup folder"_s;
    return u"Backup saved to the backup folder "_s + compactElapsedText(*updatedAt, now) + u" ago"_s;
}

QString QuorvaneBackupStatus::compactElapsedText(Date updatedAt, Date now)
{
    // Rounding down first keeps 59.9 seconds at "59s" instead of reaching the minutes. A date
    // ahead of `now` gives a negative number, which ends as "1s".
    const double elapsed = std::floor(now.secondsSince(updatedAt));
    // Written as "not at least" so that NaN shows as the shortest age.
    if (!(elapsed >= 60.0))
        return QString::number(elapsed >= 1.0 ? static_cast<int>(elapsed) : 1) + u's';
    // Integer division drops the remainder: 3599 seconds give "59m", and 3600 fall through to
    // "1h".
    if (elapsed < 3600.0)
        return QString::number(static_cast<std::int64_t>(elapsed) / 60) + u'm';
    if (elapsed < 86400.0)
        return QString::number(static_cast<std::int64_t>(elapsed) / 3600) + u'h';
    // Far beyond any real age the count stays a double rather than overflow an integer.
    return QString::number(std::floor(elapsed / 86400.0), 'f', 0) + u'd';
}

} // namespace quorvane
