/*
 * Turns controls, day records and the streak history into the finished texts and figures of the
 * home page. `make` first derives the streak days and folds them into one streak state, then
 * gathers the week's usage and today's counts, and fills the snapshot from these. The headline and
 * the calendar get the same streak days, and the summary gets the last of them, so the parts
 * describe the same history. The other functions keep no state of their own and depend only on
 * their arguments.
 */
#include "home-dashboard-snapshot.h"

#include "focus-runtime/model/menu-bar-daily-home-duration-text.h"
#include "focus-runtime/model/menu-bar-daily-home-usage-rows.h"

#include "focus-runtime/streak/focus-streak-days.h"

#include "ledger/calendar/quorvane-day-key.h"
#include "ledger/runtime/quorvane-runtime-streak-phase.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

constexpr qint64 usageDays = 7;
constexpr qint64 habitStreakDays = 8;

qint64 saturatingAdd(qint64 total, qint64 value)
{
    qint64 sum = 0;
    // Two numbers overflow only when they have the same sign, so the sign of `value` tells which
    // end was passed: the maximum plus 5 stays at the maximum, and the minimum plus -5 stays at
    // the minimum.
    if (__builtin_add_overflow(total, value, &sum))
        return value > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

} // namespace

HomeDashboardSnapshot HomeDashboardSnapshot::make(const QList<Control> &controls, const QList<DayRecord> &dayRecords,
    const FocusStreakHistory &streakHistory, Date date, const Calendar &calendar, const QLocale &locale)
{
    // The baseline supplies the last finalized day here and the starting state of the fold below.
    // Both must come from the same tracking, or days could be counted twice or left out.
    const QList<QuorvaneRuntimeDayRecord> streakDays = computeStreakDays(streakHistory.records, controls, dayRecords,
        streakHistory.tracking.baseline.lastFinalizedDayKey, date, calendar);
    const QuorvaneRuntimeStreakState streak = summarizeStreak(streakDays, streakHistory.tracking.baseline);

    const QList<UsageSnapshot> usage = UsageSnapshot::lastDays(controls, dayRecords, date, usageDays, calendar);
    // Relies on `lastDays` putting today last. No usage at all stays distinct from zero seconds in
    // the summary; only the label further down treats the two alike.
    const std::optional<qint64> todayTrackedSeconds
        = usage.isEmpty() ? std::nullopt : std::optional<qint64>(usage.last().totalTrackedSeconds);

    const QString todayKey = QuorvaneDayKey::string(date, calendar);
    qint64 grantedSessions = 0;
    qint64 overLimitUnlocks = 0;
    for (const DayRecord &record : dayRecords) {
        // Every record with today's key is added, so two records with 2 and 1 granted sessions
        // give 3. Records of other days do not count.
        if (record.dayKey != todayKey)
            continue;
        grantedSessions = saturatingAdd(grantedSessions, record.grantedSessionCount);
        overLimitUnlocks = saturatingAdd(overLimitUnlocks, record.overLimitUnlockCount);
    }
    const auto activeControls = std::count_if(
        controls.begin(), controls.end(), [&](const Control &control) { return control.isActive(date, calendar); });
    const std::optional<QuorvaneRuntimeDayRecord> lastStreakDay
        = streakDays.isEmpty() ? std::nullopt : std::optional<QuorvaneRuntimeDayRecord>(streakDays.last());

    HomeDashboardSnapshot snapshot;
    snapshot.runtimeSummary = QuorvaneRuntimeSummary::summarising(streak, lastStreakDay,
        static_cast<qint64>(activeControls), todayTrackedSeconds, grantedSessions, overLimitUnlocks);
    snapshot.trackedTotalLabel = durationLabel(todayTrackedSeconds.value_or(0));
    for (const UsageSnapshot &day : usage) {
        snapshot.usagePages.append(HomeUsagePageData {.id = day.dayKey,
            .title = dayTitle(day.updatedAt, date, calendar, locale),
            .totalLabel = durationLabel(day.totalTrackedSeconds),
            .items = usageRows(day, controls)});
    }
    // Today's rows are copied from the last page rather than tallied again, so the two lists
    // cannot differ. Without pages the list stays empty.
    if (!snapshot.usagePages.isEmpty())
        snapshot.usageItems = snapshot.usagePages.last().items;
    snapshot.streak = streakSnapshot(controls, streakDays, streak);
    snapshot.calendar
        = HomeCalendarSnapshot::make(controls, streakDays, streakHistory.tracking.baseline, date, calendar, locale);
    snapshot.currentStreak = streak.currentStreak;
    return snapshot;
}

QString HomeDashboardSnapshot::durationLabel(qint64 seconds)
{
    return menuBarDailyHomeDurationText(static_cast<double>(seconds), MenuBarDailyHomeDurationStyle::Compact);
}

QString HomeDashboardSnapshot::dayTitle(Date dayDate, Date now, const Calendar &calendar, const QLocale &locale)
{
    // Compares calendar days, not elapsed time: at 00:10, a moment twenty minutes earlier already
    // gets a weekday and date instead of "Today".
    if (calendar.isSameDay(dayDate, now))
        return u"Today"_s;
    return locale.toString(calendar.localDate(dayDate), u"ddd, MMM d"_s);
}

QList<HomeUsageRowData> HomeDashboardSnapshot::usageRows(
    const UsageSnapshot &usageSnapshot, const QList<Control> &controls)
{
    MenuBarDailyHomeUsageRowTally tally;
    for (const UsageSnapshotItem &item : usageSnapshot.items) {
        // Sites are taken from the control as it is now, while the seconds come from the day's
        // snapshot. If two controls had the same id, the first would be used.
        const auto control = std::find_if(
            controls.begin(), controls.end(), [&](const Control &candidate) { return candidate.id == item.controlID; });
        // A control that is gone, or has no sites, counts whole under its own key: two controls that share a title
        // stay two rows.
        if (control == controls.end() || control->sites.isEmpty()) {
            // The title comes from the usage item, since there may be no control left to ask for
            // it.
            tally.addControl(item.controlID, item.title, item.trackedSeconds);
            continue;
        }
        // Only the per-site seconds go into the tally on this path; the item's own total is not
        // added as well, which would count the same time twice.
        tally.addSites(*control, item.siteTrackedSeconds);
    }
    QList<HomeUsageRowData> rows;
    for (const MenuBarDailyHomeUsageRowTally::Row &row : tally.topRows()) {
        rows.append(HomeUsageRowData {.id = row.key,
            .title = row.title,
            .durationLabel = durationLabel(row.seconds),
            .progress = row.progress,
            .site = row.site,
            .monogram = menuBarDailyHomeMonogram(row.title)});
    }
    return rows;
}

QuorvaneRuntimeStreakPhase HomeDashboardSnapshot::streakPhase(
    const QuorvaneRuntimeStreakState &streakState, const std::optional<QuorvaneRuntimeDayRecord> &lastStreakDay)
{
    return runtimeStreakPhase(streakState, lastStreakDay);
}

// The first matching case wins, so the order matters: the empty start, then an open grace miss,
// then a resting day, then the length of the streak, and last the cases without a running streak.
HomeStreakSnapshot HomeDashboardSnapshot::streakSnapshot(const QList<Control> &controls,
    const QList<QuorvaneRuntimeDayRecord> &streakDays, const QuorvaneRuntimeStreakState &streakState)
{
    static const QString noStreak = u"No streak yet"_s;
    static const QString becoming = u"You're starting to become someone who uses your computer on purpose."_s;
    const qint64 n = streakState.currentStreak;
    // A best streak or an open grace miss counts as history even when the current streak is 0,
    // which keeps a returning user from getting the first-use text.
    const bool hasHistory
        = streakState.currentStreak > 0 || streakState.bestStreak > 0 || streakState.outstandingGraceMissDayKey;
    const std::optional<QuorvaneRuntimeDayRecord> lastDay
        = streakDays.isEmpty() ? std::nullopt : std::optional<QuorvaneRuntimeDayRecord>(streakDays.last());
    const QString days = QString::number(n) + u"-day streak"_s;

    if (controls.isEmpty() && streakDays.isEmpty() && !hasHistory)
        return {noStreak, u"One simple control is all it takes to break a bad habit."_s};
    if (streakState.outstandingGraceMissDayKey && n >= 1)
        return {days, u"Grace period covers one missed day. Another ends your streak."_s};
    // Checked before the length, so a streak of 10 whose last day was neutral reads "10-day
    // streak, resting" and not the habit text.
    if (!streakState.outstandingGraceMissDayKey && lastDay && lastDay->neutralReason)
        return {days + u", resting"_s,
            u"No controls today. Your streak stays intact with a future control scheduled."_s};
    // Covers 1 to 7 days; from 8 on the next case applies.
    if (!streakState.outstandingGraceMissDayKey && n >= 1 && n < habitStreakDays)
        return {days, becoming};
    if (!streakState.outstandingGraceMissDayKey && n >= habitStreakDays)
        return {days, u"You're building the habit of protecting your attention."_s};
    // Every streak of 1 or more has returned by now, with or without a grace miss. What remains is
    // split by phase: a broken streak gets the fresh-start text, and the rest, such as a first
    // control with no recorded day yet, falls through to the last line.
    if (n <= 0 && streakPhase(streakState, lastDay) == QuorvaneRuntimeStreakPhase::Broken)
        return {noStreak, u"Your streak ended, but today is a fresh start. Keep going."_s};
    return {noStreak, becoming};
}

} // namespace quorvane
