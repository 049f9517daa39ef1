#include "quorvane-streak-sync-status-store.h"

#include "ledger/backup/ledger-logging.h"

#include "foundation/logging.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr auto scopedKeyPrefix = "quorvane.streak.last-server-sync-at.v2."_L1;
constexpr auto unscopedKey = "quorvane.streak.last-server-sync-at"_L1;
constexpr auto justNow = "just now"_L1;

} // namespace

QString QuorvaneStreakSyncStatusStore::key(const std::optional<QString> &userID)
{
    return userID ? QString(scopedKeyPrefix) + *userID : QString(unscopedKey);
}

std::optional<Date> QuorvaneStreakSyncStatusStore::lastSyncDate(
    const std::optional<QString> &userID, const UserDefaults &defaults)
{
    try {
        return defaults.date(key(userID));
    } catch (const UserDefaultsError &error) {
        // The entry is left as it is; the next recorded sync replaces it.
        logWarning(lcLedger(), "streak_sync_date_unreadable", {{"code", error.code()}});
        return std::nullopt;
    }
}

void QuorvaneStreakSyncStatusStore::recordSync(Date date, const std::optional<QString> &userID, UserDefaults &defaults)
{
    defaults.set(key(userID), DefaultsValue::date(date));
}

void QuorvaneStreakSyncStatusStore::clearSync(const std::optional<QString> &userID, UserDefaults &defaults)
{
    if (userID)
        defaults.remove(key(userID));
}

QString QuorvaneStreakSyncStatusStore::statusText(
    Date now, const std::optional<QString> &userID, const UserDefaults &defaults)
{
    const auto date = lastSyncDate(userID, defaults);
    if (!date)
        return u"Streak not synced with server yet"_s;
    const QString age = relativeAge(*date, now);
    if (age == justNow)
        return u"Streak synced with server "_s + age;
    return u"Streak synced with server "_s + age + u" ago"_s;
}

QString QuorvaneStreakSyncStatusStore::relativeAge(Date date, Date now)
{
    const double elapsed = std::trunc(now.secondsSince(date));
    // Written as "not at least" so that NaN reads as just now.
    if (!(elapsed >= 60.0))
        return justNow;
    if (elapsed < 3600.0)
        return QString::number(static_cast<std::int64_t>(elapsed) / 60) + u'm';
    if (elapsed < 86400.0)
        return QString::number(static_cast<std::int64_t>(elapsed) / 3600) + u'h';
    // Ages beyond the 64-bit range of seconds are far outside any real date; they show as whole days of a double.
    return QString::number(std::floor(elapsed / 86400.0), 'f', 0) + u'd';
}

} // namespace quorvane
