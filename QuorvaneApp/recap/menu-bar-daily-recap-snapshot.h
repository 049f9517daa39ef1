#pragma once

#include "recap/menu-bar-daily-recap-domain.h"

#include "ledger/recap/menu-bar-daily-home-score-bucket.h"
#include "ledger/records/quorvane-daily-score-record.h"
#include "ledger/runtime/quorvane-runtime-day-record.h"
#include "ledger/scoring/quorvane-daily-score-result.h"

#include "foundation/calendar.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvane {

class FocusRuntime;
class UserDefaults;

/// The latest finished day as the daily recap presents it: what it did to the streak and how its finalized Daily
/// Score added to the XP total. Immutable; built anew every time the recap is drawn.
struct MenuBarDailyRecapSnapshot {
    /// The finished day's identity, which the presentation record stores; none without a finished day.
    std::optional<QString> finalizedRecordID {};
    /// That day's finalized score; none without a macOS score record of the day.
    std::optional<qint64> score {};
    bool scoreIsFromFinalizedDay = false;
    /// Usage, commitment, pacing and coverage, in this order.
    QList<MenuBarDailyHomeScoreBucket> scoreBuckets {};
    qint64 previousXP = 0;
    qint64 currentXP = 0;
    /// The day's date line, as "Sunday, 19 Jul".
    QString xpReasonTitle {};
    qint64 startingStreak = 0;
    qint64 currentStreak = 0;
    MenuBarDailyRecapStreakOutcome streakOutcome = MenuBarDailyRecapStreakOutcome::NotStarted;
    QString streakHeadline {};
    QString streakQuote {};
    /// Seven cells, oldest first, ending with the recap's day.
    QList<MenuBarDailyRecapWeekDay> weekDays {};

    /// The snapshot of the runtime's records: the `preview` snapshot of a preview launch when there is one, else
    /// `make` over the runtime's score records and its streak days at `now`.
    [[nodiscard]] static MenuBarDailyRecapSnapshot makeLatest(const FocusRuntime &runtime,
        const MenuBarDailyRecapDashboard &dashboard, Date now, const Calendar &calendar,
        const std::optional<MenuBarDailyRecapSnapshot> &preview);
    /// The builder itself. `streakDays` are the days that count for the streak in day order, the latest last.
    [[nodiscard]] static MenuBarDailyRecapSnapshot make(const QList<QuorvaneDailyScoreRecord> &records,
        const QList<QuorvaneRuntimeDayRecord> &streakDays, const MenuBarDailyRecapDashboard &dashboard, Date now,
        const Calendar &calendar);
    /// The built-in snapshot of a signed-in preview launch whose streak ends with `outcome`.
    [[nodiscard]] static MenuBarDailyRecapSnapshot preview(MenuBarDailyRecapStreakOutcome outcome);

    /// The XP total: the scores of all the macOS records, so a day scored under two formula versions counts twice,
    /// as the synced projection counts it.
    [[nodiscard]] static qint64 totalXP(const QList<QuorvaneDailyScoreRecord> &records);

    [[nodiscard]] static QList<MenuBarDailyHomeScoreBucket> makeScoreBuckets(
        const std::optional<QuorvaneDailyScoreResult> &result);
    /// The weekday's full name, ", ", the day of the month and the month's short name in `locale` ("Sunday, 19 Jul"),
    /// the day read in the calendar's time zone.
    [[nodiscard]] static QString makeDateTitle(Date date, const Calendar &calendar, const QLocale &locale = QLocale());
    [[nodiscard]] static QList<MenuBarDailyRecapWeekDay> makeWeekDays(
        Date lastDate, const MenuBarDailyRecapDashboard &dashboard, const Calendar &calendar);
    /// "macos-v1-streak-" + day key + "-" + the outcome's raw value.
    [[nodiscard]] static QString makeStreakRecordID(
        const QuorvaneRuntimeDayRecord &day, MenuBarDailyRecapStreakOutcome outcome);

    /// Whether the popup may open this recap by itself for the account: a finished day exists, the account has a
    /// key, and the key holds no identity or another one. A suite that cannot be read answers false.
    [[nodiscard]] static bool shouldPresent(
        const MenuBarDailyRecapSnapshot &snapshot, const QString &accountID, UserDefaults &defaults);
    /// Stores the identity under the account's key when both exist; a write that fails is logged and the recap
    /// may then open once more.
    static void recordPresentation(
        const MenuBarDailyRecapSnapshot &snapshot, const QString &accountID, UserDefaults &defaults);

    friend bool operator==(const MenuBarDailyRecapSnapshot &, const MenuBarDailyRecapSnapshot &) = default;
};

} // namespace quorvane
