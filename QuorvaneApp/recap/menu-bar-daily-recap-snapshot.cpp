/*
 * Builds the value the daily recap is drawn from and decides whether that recap may open by
 * itself. `makeLatest` derives the streak days from the runtime and hands them to `make`, which
 * joins the latest day with its score record, the XP total and the dashboard's streak figures. The
 * resulting record identity links both halves: `shouldPresent` compares it with the stored one,
 * and `recordPresentation` stores it. A recap that was shown must therefore be recorded, or the
 * next check answers true again.
 */
#include "menu-bar-daily-recap-snapshot.h"

#include "focus-runtime/recap/daily-recap-latest-presented-id-key.h"
#include "focus-runtime/recap/recap-logging.h"

#include "focus-runtime/runtime/focus-runtime.h"
#include "focus-runtime/streak/focus-streak-days.h"

#include "ledger/calendar/quorvane-day-key.h"
#include "ledger/scoring/quorvane-daily-score-formula-version.h"
#include "ledger/xp/quorvane-xp-projection-builder.h"

#include "defaults/user-defaults-error.h"
#include "defaults/user-defaults.h"
#include "foundation/logging.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

/// The macOS records in day order; records of one day keep their order in the runtime's list.
QList<QuorvaneDailyScoreRecord> macOSRecordsByDay(const QList<QuorvaneDailyScoreRecord> &records)
{
    QList<QuorvaneDailyScoreRecord> kept;
    for (const QuorvaneDailyScoreRecord &record : records) {
        if (isMacOS(record.input.formulaVersion))
            kept.append(record);
    }
    // Stability matters to `make`, which searches from the back: of two records for one day, the
    // one later in the runtime's list wins.
    std::stable_sort(kept.begin(), kept.end(), [](const auto &a, const auto &b) { return a.dayKey < b.dayKey; });
    return kept;
}

// Used when there is no finished day to judge, so the dashboard's phase alone gives the outcome.
MenuBarDailyRecapStreakOutcome outcomeOfPhase(QuorvaneRuntimeStreakPhase phase)
{
    switch (phase) {
    case QuorvaneRuntimeStreakPhase::None:
        return MenuBarDailyRecapStreakOutcome::NotStarted;
    case QuorvaneRuntimeStreakPhase::Active:
        return MenuBarDailyRecapStreakOutcome::Continued;
    case QuorvaneRuntimeStreakPhase::Neutral:
        return MenuBarDailyRecapStreakOutcome::Neutral;
    case QuorvaneRuntimeStreakPhase::Grace:
        return MenuBarDailyRecapStreakOutcome::Grace;
    case QuorvaneRuntimeStreakPhase::Broken:
        return MenuBarDailyRecapStreakOutcome::Reset;
    }
    return MenuBarDailyRecapStreakOutcome::NotStarted;
}

MenuBarDailyRecapStreakOutcome outcomeOfDay(const QuorvaneRuntimeDayRecord &day, QuorvaneRuntimeStreakPhase phase)
{
    // A miss is tested before the neutral reason, so a neutral day with one over-limit unlock
    // counts as missed.
    const bool isMissed = day.missedReason.has_value() || day.overLimitUnlockCount > 0;
    // The day only says that it was missed; the phase says whether the streak survived it. Any
    // phase but Broken gives Grace.
    if (isMissed)
        return phase == QuorvaneRuntimeStreakPhase::Broken ? MenuBarDailyRecapStreakOutcome::Reset
                                                           : MenuBarDailyRecapStreakOutcome::Grace;
    if (day.neutralReason)
        return MenuBarDailyRecapStreakOutcome::Neutral;
    return MenuBarDailyRecapStreakOutcome::Continued;
}

QString headline(MenuBarDailyRecapStreakOutcome outcome, qint64 currentStreak)
{
    switch (outcome) {
    case MenuBarDailyRecapStreakOutcome::Continued:
        // The count matters only here: 1 means that this very day began the streak.
        return currentStreak == 1 ? u"Your streak starts here"_s : u"Still going strong"_s;
    case MenuBarDailyRecapStreakOutcome::Neutral:
        return u"Your streak is resting"_s;
    case MenuBarDailyRecapStreakOutcome::Grace:
        return u"Your streak is still alive"_s;
    case MenuBarDailyRecapStreakOutcome::Reset:
        return u"Your next streak starts today"_s;
    case MenuBarDailyRecapStreakOutcome::NotStarted:
        return u"Your first Controlled day is waiting"_s;
    }
    return {};
}

MenuBarDailyRecapSnapshot makePreview(MenuBarDailyRecapStreakOutcome outcome)
{
    const Calendar gregorian(QTimeZone::systemTimeZone());
    // 13 July 2026 is a Monday, so offsets 5 and 6 below are Saturday 18 and Sunday 19 July, the
    // day named in the title. The fallback only keeps the preview buildable if the calendar cannot
    // give the date.
    const Date monday = gregorian.date(2026, 7, 13).value_or(Date::fromDateTime(QDateTime::currentDateTimeUtc()));
    QList<MenuBarDailyRecapWeekDay> week;
    for (int offset = 0; offset < 7; ++offset) {
        const Date date = gregorian.adding(CalendarUnit::Day, offset, monday).value_or(monday);
        week.append({.date = date, .state = HomeCalendarDayState::Completed, .isScoreDay = offset == 6});
    }
    using State = HomeCalendarDayState;
    // Writes into `week` by reference, so it has to run before the list is copied into the preview
    // at the end.
    const auto weekEnd = [&week](State saturday, State sunday) {
        week[5].state = saturday;
        week[6].state = sunday;
    };
    // Starts as a day without a score: equal XP values and equal streaks mean no gain. The cases
    // below change only what differs, and the score stays empty except in the default case.
    MenuBarDailyRecapSnapshot preview {.previousXP = 1541,
        .currentXP = 1541,
        .xpReasonTitle = u"Sunday, 19 Jul"_s,
        .startingStreak = 17,
        .currentStreak = 17,
        .streakOutcome = outcome,
        .streakHeadline = headline(outcome, 17)};
    switch (outcome) {
    case MenuBarDailyRecapStreakOutcome::Neutral:
        preview.finalizedRecordID = u"macos-v1-preview-neutral"_s;
        preview.streakQuote = u"No controls today. Your streak stays intact with a future control scheduled."_s;
        weekEnd(State::Completed, State::Neutral);
        break;
    case MenuBarDailyRecapStreakOutcome::Grace:
        preview.finalizedRecordID = u"macos-v1-preview-grace"_s;
        preview.streakQuote = u"Grace period covers one missed day. Another ends your streak."_s;
        weekEnd(State::Completed, State::Grace);
        break;
    case MenuBarDailyRecapStreakOutcome::Reset:
        preview.finalizedRecordID = u"macos-v1-preview-reset"_s;
        preview.startingStreak = 0;
        preview.currentStreak = 0;
        // The headline was first built for a streak of 17, so it is made again for the count of 0.
        preview.streakHeadline = headline(outcome, 0);
        preview.streakQuote = u"Your streak ended, but today is a fresh start. Keep going."_s;
        weekEnd(State::Grace, State::Broken);
        break;
    // Continued and NotStarted both land here, the only preview with a score.
    default:
        preview.finalizedRecordID = u"macos-v1-preview-2026-07-19"_s;
        preview.score = 95;
        preview.scoreIsFromFinalizedDay = true;
        preview.scoreBuckets = MenuBarDailyRecapSnapshot::makeScoreBuckets(QuorvaneDailyScoreResult {
            .score = 95, .deductions = {.usage = 2, .commitment = 0, .backToBack = 1, .coverage = 1}});
        // 1541 - 1446 = 95, the gain that matches the score above; the streak likewise goes from
        // 16 to 17.
        preview.previousXP = 1446;
        preview.startingStreak = 16;
        preview.streakQuote = u"You're building the habit of protecting your attention."_s;
        weekEnd(State::Completed, State::Pending);
        break;
    }
    preview.weekDays = week;
    return preview;
}

} // namespace

MenuBarDailyRecapSnapshot MenuBarDailyRecapSnapshot::makeLatest(const FocusRuntime &runtime,
    const MenuBarDailyRecapDashboard &dashboard, Date now, const Calendar &calendar,
    const std::optional<MenuBarDailyRecapSnapshot> &preview)
{
    // A preview wins outright, and neither the runtime nor the dashboard is read.
    if (preview)
        return *preview;
    const FocusStreakHistory &history = runtime.activity().streakHistory;
    const QList<QuorvaneRuntimeDayRecord> streakDays = computeStreakDays(history.records, runtime.controls(),
        runtime.activity().dayRecords, history.tracking.baseline.lastFinalizedDayKey, now, calendar);
    return make(runtime.dailyScoreRecords(), streakDays, dashboard, now, calendar);
}

MenuBarDailyRecapSnapshot MenuBarDailyRecapSnapshot::make(const QList<QuorvaneDailyScoreRecord> &records,
    const QList<QuorvaneRuntimeDayRecord> &streakDays, const MenuBarDailyRecapDashboard &dashboard, Date now,
    const Calendar &calendar)
{
    const QList<QuorvaneDailyScoreRecord> sorted = macOSRecordsByDay(records);
    // This pointer and `latestRecord` point into lists that outlive them within this call. The
    // snapshot takes over values, not the pointers.
    const QuorvaneRuntimeDayRecord *latestDay = streakDays.isEmpty() ? nullptr : &streakDays.last();
    const QuorvaneDailyScoreRecord *latestRecord = nullptr;
    if (latestDay) {
        // Only a score of the latest streak day is accepted. A record of another day, even a newer
        // one, still counts towards the XP total but is not shown as the score.
        const auto found = std::find_if(sorted.crbegin(), sorted.crend(),
            [latestDay](const QuorvaneDailyScoreRecord &record) { return record.dayKey == latestDay->dayKey; });
        if (found != sorted.crend())
            latestRecord = &*found;
    }

    MenuBarDailyRecapSnapshot snapshot;
    // Taken over the unfiltered list; `totalXP` names the platform itself. The total already
    // includes the latest record's score.
    snapshot.currentXP = totalXP(records);
    // The week and, without a score, the date title hang on this day. It stays at `now` when there
    // is no finished day or its key cannot be read as a date.
    Date anchor = now;
    if (latestDay) {
        if (const auto date = QuorvaneDayKey::date(latestDay->dayKey, calendar))
            anchor = *date;
    }
    snapshot.streakOutcome
        = latestDay ? outcomeOfDay(*latestDay, dashboard.streakPhase) : outcomeOfPhase(dashboard.streakPhase);
    // A score record's own id comes first, then an identity made from the streak day. With
    // neither, the identity stays empty and the recap is not offered by itself.
    if (latestRecord)
        snapshot.finalizedRecordID = latestRecord->id();
    else if (latestDay)
        snapshot.finalizedRecordID = makeStreakRecordID(*latestDay, snapshot.streakOutcome);
    if (latestRecord) {
        snapshot.score = latestRecord->result.score;
        snapshot.scoreIsFromFinalizedDay = true;
        snapshot.scoreBuckets = makeScoreBuckets(latestRecord->result);
        // Takes the day's score back out of the total to get the value before it: 1541 with a
        // score of 95 gives 1446. The floor of 0 covers a score larger than the total.
        snapshot.previousXP = std::max<qint64>(snapshot.currentXP - latestRecord->result.score, 0);
        snapshot.xpReasonTitle = makeDateTitle(latestRecord->dayInterval.start, calendar);
    } else {
        snapshot.scoreBuckets = makeScoreBuckets(std::nullopt);
        // Without a score there is no gain to show, so both XP values are the same for any total
        // that is not negative.
        snapshot.previousXP = std::max<qint64>(snapshot.currentXP, 0);
        snapshot.xpReasonTitle = makeDateTitle(anchor, calendar);
    }
    snapshot.currentStreak = dashboard.currentStreak;
    // Only a continued day raised the streak, so only then does the count start one lower: 17
    // starts at 16, and 0 stays 0. For the other outcomes start and end are equal, including
    // Reset, where the dashboard's count is used as it stands.
    snapshot.startingStreak = snapshot.streakOutcome == MenuBarDailyRecapStreakOutcome::Continued
        ? std::max<qint64>(dashboard.currentStreak - 1, 0)
        : dashboard.currentStreak;
    snapshot.streakHeadline = headline(snapshot.streakOutcome, snapshot.currentStreak);
    snapshot.streakQuote = dashboard.streakDetail;
    snapshot.weekDays = makeWeekDays(anchor, dashboard, calendar);
    return snapshot;
}

MenuBarDailyRecapSnapshot MenuBarDailyRecapSnapshot::preview(MenuBarDailyRecapStreakOutcome outcome)
{
    return makePreview(outcome);
}

qint64 MenuBarDailyRecapSnapshot::totalXP(const QList<QuorvaneDailyScoreRecord> &records)
{
    // The header's figure and the synced projection count this total too.
    return QuorvaneXPProjectionBuilder::allTimeXP(records, QuorvanePlatform::Macos);
}

QList<MenuBarDailyHomeScoreBucket> MenuBarDailyRecapSnapshot::makeScoreBuckets(
    const std::optional<QuorvaneDailyScoreResult> &result)
{
    // Without a result the buckets are built from default deductions, so the caller still gets a
    // list from the same builder.
    return MenuBarDailyHomeScoreBucket::make(result ? result->deductions : QuorvaneDailyScoreDeductions {});
}

QString MenuBarDailyRecapSnapshot::makeDateTitle(Date date, const Calendar &calendar, const QLocale &locale)
{
    // The calendar fixes which day the instant falls on; the locale only supplies the names and
    // digits.
    const QDate day = calendar.localDate(date);
    return locale.dayName(day.dayOfWeek(), QLocale::LongFormat) + u", "_s + locale.toString(day.day()) + u' '
        + locale.monthName(day.month(), QLocale::ShortFormat);
}

QList<MenuBarDailyRecapWeekDay> MenuBarDailyRecapSnapshot::makeWeekDays(
    Date lastDate, const MenuBarDailyRecapDashboard &dashboard, const Calendar &calendar)
{
    const Date start = calendar.startOfDay(lastDate);
    QList<MenuBarDailyRecapWeekDay> days;
    // Counts up from six days back so that the cells come out oldest first: a last day of 19 July
    // gives 13 to 19 July, with offset 0 as the score day.
    for (int offset = -6; offset <= 0; ++offset) {
        const std::optional<Date> date = calendar.adding(CalendarUnit::Day, offset, start);
        // A day the calendar cannot compute is left out, which makes the list shorter than seven.
        if (!date)
            continue;
        // The lookup key must be formed with the same calendar as the dashboard's keys. A day the
        // dashboard does not know shows as Inactive.
        days.append({.date = *date,
            .state = dashboard.dayStates.value(QuorvaneDayKey::string(*date, calendar), HomeCalendarDayState::Inactive),
            .isScoreDay = offset == 0});
    }
    return days;
}

QString MenuBarDailyRecapSnapshot::makeStreakRecordID(
    const QuorvaneRuntimeDayRecord &day, MenuBarDailyRecapStreakOutcome outcome)
{
    // The outcome is part of the identity, so the same day with a changed outcome counts as a new
    // recap and may open again.
    return u"macos-v1-streak-"_s + day.dayKey + u'-' + rawValue(outcome);
}

bool MenuBarDailyRecapSnapshot::shouldPresent(
    const MenuBarDailyRecapSnapshot &snapshot, const QString &accountID, UserDefaults &defaults)
{
    if (!snapshot.finalizedRecordID)
        return false;
    const std::optional<QString> key = dailyRecapLatestPresentedIDKey(accountID, defaults);
    if (!key)
        return false;
    try {
        const std::optional<QString> stored = defaults.string(*key);
        // Nothing stored means no recap was recorded under this key yet. The test is for
        // difference, not for age: a day first recorded by its streak identity opens again once a
        // score record gives it another id.
        return !stored || *stored != *snapshot.finalizedRecordID;
    } catch (const UserDefaultsError &error) {
        // Unreadable state must not make the recap open by itself on every popup opening.
        logWarning(lcRecap(), "daily_recap_presented_id_unreadable", {{"code", error.code()}});
        return false;
    }
}

void MenuBarDailyRecapSnapshot::recordPresentation(
    const MenuBarDailyRecapSnapshot &snapshot, const QString &accountID, UserDefaults &defaults)
{
    // A recap without a finished day leaves the stored identity untouched.
    if (!snapshot.finalizedRecordID)
        return;
    const std::optional<QString> key = dailyRecapLatestPresentedIDKey(accountID, defaults);
    if (!key)
        return;
    try {
        // Overwrites the previous identity, so one key holds just the latest recap presented.
        defaults.set(*key, DefaultsValue::string(*snapshot.finalizedRecordID));
    } catch (const UserDefaultsError &error) {
        // The error stops here, so a failed write does not disturb the caller.
        logWarning(lcRecap(), "daily_recap_presented_id_not_saved", {{"code", error.code()}});
    }
}

} // namespace quorvane
