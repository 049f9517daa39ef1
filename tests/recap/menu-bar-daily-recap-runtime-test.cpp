#include "focus-runtime-fixture.h"

#include "recap/menu-bar-daily-recap-flow-model.h"
#include "recap/menu-bar-daily-recap-streak-page-model.h"

#include "focus-runtime/streak/home-dashboard-snapshot.h"
#include "ledger/calendar/quorvane-day-key.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

using namespace testing_support;
using State = HomeCalendarDayState;

/// The recap of a runtime whose data comes from its store: the snapshot is written as the app wrote it before the
/// runtime starts, and the recap reads the runtime and the home dashboard the popup shows.
class RecapOverStoredRuntime : public FocusRuntimeFixture {
protected:
    [[nodiscard]] Date dayStart(int offset) const
    {
        return calendar.adding(CalendarUnit::Day, offset, calendar.startOfDay(now())).value();
    }
    [[nodiscard]] QString dayKey(int offset) const { return QuorvaneDayKey::string(dayStart(offset), calendar); }

    /// A control in force every day since `createdDaysAgo`, an over-limit unlock yesterday when `missedYesterday`,
    /// and a finalized score for yesterday.
    void seed(int createdDaysAgo, bool missedYesterday)
    {
        FocusRuntimeSnapshot snapshot = FocusRuntimeSnapshot::empty();
        snapshot.controls = {
            control(firstID, {u"news.example"_s}, someTime(30, 10), dayStart(-createdDaysAgo).addingSeconds(3600.0))};
        if (missedYesterday) {
            DayRecord yesterday {.controlID = firstID, .dayKey = dayKey(-1), .trackedSeconds = 2400};
            yesterday.overLimitUnlockCount = 1;
            snapshot.dayActivity.dayRecords = {yesterday};
        }
        QuorvaneDailyScoreRecord score;
        score.dayKey = dayKey(-1);
        score.dayInterval = {dayStart(-1), 86400.0};
        score.input.formulaVersion = QuorvaneDailyScoreFormulaVersion::MacOSV3;
        score.result.score = 82;
        snapshot.dayActivity.dailyScoreRecords = {score};
        snapshot.ownerUserID = userA;
        m_store = makeStore();
        m_store->writeSnapshot(snapshot);
    }

    [[nodiscard]] std::unique_ptr<MenuBarDailyRecapFlowModel> recap(const HomeDashboardSnapshot &home)
    {
        return std::unique_ptr<MenuBarDailyRecapFlowModel>(MenuBarDailyRecapFlowModel::make(runtime(),
            MenuBarDailyRecapDashboard::fromHome(home), now(), MenuBarDailyRecapStep::Streak,
            MenuBarDailyRecapEntrySource::Automatic, m_telemetry, m_scheduler, [] { return true; }));
    }
};

TEST_F(RecapOverStoredRuntime, showsTheHomeStreakSentenceAndCalendarDays)
{
    const struct {
        const char *name;
        int createdDaysAgo;
        bool missedYesterday;
        MenuBarDailyRecapStreakOutcome outcome;
        QList<State> week;
    } cases[] = {
        {"a week kept", 10, false, MenuBarDailyRecapStreakOutcome::Continued,
            {State::Completed, State::Completed, State::Completed, State::Completed, State::Completed, State::Completed,
                State::Completed}},
        {"a missed day after a week", 10, true, MenuBarDailyRecapStreakOutcome::Grace,
            {State::Completed, State::Completed, State::Completed, State::Completed, State::Completed, State::Completed,
                State::Grace}},
        // Days before the first control are none of the streak's: the calendar leaves them inactive.
        {"a control three days old", 3, false, MenuBarDailyRecapStreakOutcome::Continued,
            {State::Inactive, State::Inactive, State::Inactive, State::Inactive, State::Completed, State::Completed,
                State::Completed}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_runtime.reset();
        seed(c.createdDaysAgo, c.missedYesterday);
        signIn(userA);
        // As the popup builds it: in the system's calendar, which the recap's flow reads days in too.
        const HomeDashboardSnapshot home = runtime().usage().homeDashboardSnapshot(now(), Calendar::system());
        ASSERT_FALSE(home.streak.detail.isEmpty());

        const std::unique_ptr<MenuBarDailyRecapFlowModel> flow = recap(home);
        const MenuBarDailyRecapSnapshot &snapshot = flow->snapshot();
        EXPECT_EQ(snapshot.streakOutcome, c.outcome);
        EXPECT_EQ(snapshot.finalizedRecordID, u"macos-v3-"_s + dayKey(-1));
        EXPECT_EQ(snapshot.currentStreak, home.currentStreak);
        EXPECT_EQ(snapshot.streakQuote, home.streak.detail);
        EXPECT_EQ(flow->streakPage()->quoteText(), home.streak.detail);

        QList<State> week;
        for (const MenuBarDailyRecapWeekDay &day : snapshot.weekDays)
            week.append(day.state);
        EXPECT_EQ(week, c.week);
        ASSERT_EQ(snapshot.weekDays.size(), 7);
        EXPECT_EQ(QuorvaneDayKey::string(snapshot.weekDays.last().date, Calendar::system()), dayKey(-1));
        EXPECT_TRUE(snapshot.weekDays.last().isScoreDay);
        // Each cell is the home calendar's own day.
        const QHash<QString, HomeCalendarDayState> calendarStates = home.calendar.statesByDayKey();
        for (const MenuBarDailyRecapWeekDay &day : snapshot.weekDays) {
            const QString key = QuorvaneDayKey::string(day.date, Calendar::system());
            EXPECT_EQ(int(day.state), int(calendarStates.value(key, HomeCalendarDayState::Inactive)))
                << key.toStdString();
        }
    }
}

} // namespace
} // namespace quorvane
