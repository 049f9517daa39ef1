#include "day-record-history.h"

#include "home/menu-bar-daily-home-day-snapshot.h"
#include "home/menu-bar-daily-home-month-snapshot.h"

#include "focus-runtime/streak/focus-streak-days.h"

#include <benchmark/benchmark.h>

namespace quorvane::bench {
namespace {

const Calendar berlin {QTimeZone(QByteArrayLiteral("Europe/Berlin"))};
const Date now = berlin.date(2025, 3, 12, 14, 30).value_or(Date {});

/// `days` days of history for `controls` controls, with a finalized score record per past day and the streak
/// history brought up to date, as the runtime keeps it, or left empty, as data that never had one leaves it.
MenuBarDailyHomeRuntimeState history(int controls, int days, bool hasStreakHistory = true)
{
    const QList<Control> made = controlsOverTwoSites(controls, now.addingSeconds(-86400.0 * (days + 1)));
    QList<QuorvaneDailyScoreRecord> scores;
    for (int day = days - 1; day >= 1; --day) {
        QuorvaneDailyScoreRecord record;
        record.dayKey = QuorvaneDayKey::string(now.addingSeconds(-86400.0 * day), berlin);
        record.result = QuorvaneDailyScoreResult::withScore(80, 5, 5, 3, 1);
        scores.append(record);
    }
    const QList<DayRecord> records = dayRecordHistory(made, days, now, berlin);
    return MenuBarDailyHomeRuntimeState(made, records,
        hasStreakHistory ? refreshedStreakHistory(FocusStreakHistory::empty(), made, records, now, berlin)
                         : FocusStreakHistory::empty(),
        scores, {}, {});
}

void daySnapshot(benchmark::State &state)
{
    const MenuBarDailyHomeRuntimeState runtime = history(50, static_cast<int>(state.range(0)));
    const Date shown = now.addingSeconds(-86400.0 * 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(MenuBarDailyHomeDaySnapshot::make(shown, runtime, now, berlin));
    state.SetComplexityN(state.range(0) * 50);
}

void monthSnapshot(benchmark::State &state)
{
    const MenuBarDailyHomeRuntimeState runtime = history(50, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(MenuBarDailyHomeMonthSnapshot::make(now, runtime, now, berlin));
    state.SetComplexityN(state.range(0) * 50);
}

/// The month over a history without stored streak days: every day since the first control is worked out anew.
void monthSnapshotWithoutStreakHistory(benchmark::State &state)
{
    const MenuBarDailyHomeRuntimeState runtime = history(50, static_cast<int>(state.range(0)), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(MenuBarDailyHomeMonthSnapshot::make(now, runtime, now, berlin));
    state.SetComplexityN(state.range(0) * 50);
}

/// Indexing a refresh's runtime state once, before any snapshot is built from it.
void runtimeStateIndex(benchmark::State &state)
{
    const MenuBarDailyHomeRuntimeState runtime = history(50, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(MenuBarDailyHomeRuntimeState(
            runtime.controls(), runtime.dayRecords(), runtime.streakHistory(), runtime.dailyScoreRecords(), {}, {}));
    }
    state.SetComplexityN(state.range(0) * 50);
}

} // namespace

BENCHMARK(daySnapshot)->Arg(91)->Arg(182)->Arg(365)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(monthSnapshot)->Arg(91)->Arg(182)->Arg(365)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(monthSnapshotWithoutStreakHistory)->Arg(91)->Arg(182)->Arg(365)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(runtimeStateIndex)->Arg(91)->Arg(182)->Arg(365)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace quorvane::bench
