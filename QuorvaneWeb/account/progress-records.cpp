/*
 * Checks the figures an account publishes and keeps the latest publication of each kind, one row
 * per account. The validate overloads throw a refusal at the first bad field; the publish
 * functions do not call them, so callers validate first. Each publish function asks isCurrent
 * whether the kept row is newer, and if it is not, overwrites it with the encoded body and a few
 * columns copied out of it.
 */
#include "progress-records.h"

#include "web-api/client/quorvane-account-api-client.h"
#include "web-api/web-service-refusal.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace quorvane::ProgressRecords {

namespace {

/// Days a publication may list; a week's worth is what the app sends.
constexpr qsizetype maximumRecentDays = 62;

void requireDayKey(const QString &key, const char *field)
{
    if (!isDayKey(key))
        throw WebServiceRefusal::invalidRequest(u"%1 is not a day key"_s.arg(QLatin1StringView(field)));
}

void requireCount(qint64 count, const char *field)
{
    if (count < 0)
        throw WebServiceRefusal::invalidRequest(u"%1 must not be negative"_s.arg(QLatin1StringView(field)));
}

QString bodyText(const auto &publication)
{
    return QString::fromStdString(dumpJson(QuorvaneAccountAPIClient::encoder().encodeToJson(publication)));
}

/// Whether a publication of `clientUpdatedAt` is at least as recent as the one kept in `table`.
bool isCurrent(WebServiceDatabase &database, std::string_view query, const QString &accountID, Date clientUpdatedAt)
{
    // An account without a row accepts any time, and equal times count as current, so a repeated
    // publication is written again. With 10:00 kept, 10:00 gives 0 and passes, while 09:59 gives
    // 60 seconds and is turned away.
    auto kept = database.query(query, accountID);
    return !kept.step() || kept.date(0).secondsSince(clientUpdatedAt) <= 0;
}

} // namespace

bool isDayKey(const QString &key)
{
    // Formatting the parsed day must give back the same text, so each day has one spelling.
    // "2026-02-30" fails because no such day exists.
    const QDate day = QDate::fromString(key, u"yyyy-MM-dd"_s);
    return day.isValid() && day.toString(u"yyyy-MM-dd"_s) == key;
}

void validate(const QuorvanePublishStreakRequest &streak)
{
    requireCount(streak.currentStreak, "currentStreak");
    requireCount(streak.bestStreak, "bestStreak");
    requireCount(streak.activeControlCount, "activePactCount");
    requireDayKey(streak.lastFinalizedDayKey, "lastFinalizedDayKey");
}

void validate(const QuorvanePublishXPProjectionRequest &projection)
{
    requireDayKey(projection.currentWeekKey, "currentWeekKey");
    requireCount(projection.currentWeekXP, "currentWeekXP");
    requireCount(projection.allTimeXP, "allTimeXP");
    if (projection.lastFinalizedDayKey)
        requireDayKey(*projection.lastFinalizedDayKey, "lastFinalizedDayKey");
    // 62 days pass and 63 are refused before any entry is looked at; an empty list passes.
    if (projection.recentDailyXP.size() > maximumRecentDays)
        throw WebServiceRefusal::invalidRequest(u"recentDailyXP lists too many days"_s);
    for (const QuorvanePublishXPProjectionRequest::DailyXP &day : projection.recentDailyXP) {
        requireDayKey(day.dayKey, "recentDailyXP.dayKey");
        requireCount(day.xp, "recentDailyXP.xp");
    }
}

bool publishStreak(WebServiceDatabase &database, const QString &accountID, const QuorvanePublishStreakRequest &streak)
{
    // This read and the write below belong in one transaction; otherwise a newer publication could
    // land between them and be overwritten.
    if (!isCurrent(
            database, "SELECT client_updated_at FROM streaks WHERE account_id = ?1", accountID, streak.clientUpdatedAt))
        return false;
    // The columns are replaced together with the body, so they keep matching it. bestStreak,
    // activeControlCount and lastFinalizedDayKey are kept in the body alone.
    database
        .query("INSERT INTO streaks (account_id, body, current_streak, streak_phase, client_updated_at) "
               "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (account_id) DO UPDATE SET body = excluded.body, "
               "current_streak = excluded.current_streak, streak_phase = excluded.streak_phase, "
               "client_updated_at = excluded.client_updated_at",
            accountID, bodyText(streak), streak.currentStreak, rawValue(streak.streakPhase), streak.clientUpdatedAt)
        .run();
    return true;
}

bool publishXPProjection(
    WebServiceDatabase &database, const QString &accountID, const QuorvanePublishXPProjectionRequest &projection)
{
    if (!isCurrent(database, "SELECT client_updated_at FROM xp_projections WHERE account_id = ?1", accountID,
            projection.clientUpdatedAt))
        return false;
    // A column added to the insert also needs its line in the update, or it would keep its first
    // value on later publications. recentDailyXP and lastFinalizedDayKey are kept in the body
    // alone.
    database
        .query("INSERT INTO xp_projections (account_id, body, current_week_key, current_week_xp, all_time_xp, "
               "client_updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (account_id) DO UPDATE SET "
               "body = excluded.body, current_week_key = excluded.current_week_key, "
               "current_week_xp = excluded.current_week_xp, all_time_xp = excluded.all_time_xp, "
               "client_updated_at = excluded.client_updated_at",
            accountID, bodyText(projection), projection.currentWeekKey, projection.currentWeekXP, projection.allTimeXP,
            projection.clientUpdatedAt)
        .run();
    return true;
}

} // namespace quorvane::ProgressRecords
