/*
 * Works out a day's score summary, or the reason there is none. scoreSummary() picks the source by
 * date, make() averages the results into a score and bucket deductions, and unscored() asks
 * activeControls() whether a control covered the moment. A single day passes one result to make(),
 * so its mean is that result itself.
 */
#include "menu-bar-daily-home-score-summary.h"

#include "focus-runtime/model/menu-bar-daily-home-duration-text.h"

#include "focus-runtime/scores/daily-score-day-resolution.h"

#include "control-model/quorvane-control-lifetime-policy.h"
#include "ledger/calendar/quorvane-day-key.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane {

MenuBarDailyHomeScoreSummary MenuBarDailyHomeScoreSummary::make(
    const QList<QuorvaneDailyScoreResult> &results, MenuBarDailyHomeScoreAvailability availability)
{
    // Returning here keeps the mean from dividing by zero, and the given availability still says
    // why there is no score.
    if (results.isEmpty())
        return MenuBarDailyHomeScoreSummary {.score = std::nullopt, .availability = availability, .buckets = {}};
    const auto n = static_cast<double>(results.size());
    // Each field is converted to double before summing, so fractions survive until the final
    // rounding. Scores of 80 and 81 give 80.5, which rounds to 81.
    const auto mean = [&](auto field) {
        double sum = 0.0;
        for (const QuorvaneDailyScoreResult &result : results)
            sum += static_cast<double>(field(result));
        return sum / n;
    };
    const double score = mean([](const QuorvaneDailyScoreResult &r) { return r.score; });
    // Only the score is rounded; the buckets get exact mean deductions, so a view that needs whole
    // points has to round them itself.
    return MenuBarDailyHomeScoreSummary {.score = roundedHalfAwayFromZero(score),
        .availability = availability,
        .buckets = MenuBarDailyHomeScoreBucket::make([&mean](QuorvaneDailyScoreFactor factor) {
            return mean([factor](const QuorvaneDailyScoreResult &r) { return deduction(factor, r.deductions); });
        })};
}

namespace MenuBarDailyHomeSnapshotBuilder {

QList<Control> activeControls(Date moment, const MenuBarDailyHomeRuntimeState &runtime, const Calendar &calendar)
{
    QList<Control> active;
    for (const Control &control : runtime.controls()) {
        // Lifetime alone decides; the control's other settings are not consulted, and the controls
        // keep their stored order.
        if (QuorvaneControlLifetimePolicy::isActive(
                moment, control.duration, control.durationEndDate, control.createdAt, control.fixedDuration, calendar))
            active.append(control);
    }
    return active;
}

MenuBarDailyHomeScoreSummary unscored(
    Date moment, const MenuBarDailyHomeRuntimeState &runtime, const Calendar &calendar)
{
    return MenuBarDailyHomeScoreSummary::make({},
        activeControls(moment, runtime, calendar).isEmpty() ? MenuBarDailyHomeScoreAvailability::Ineligible
                                                            : MenuBarDailyHomeScoreAvailability::Pending);
}

MenuBarDailyHomeScoreSummary scoreSummary(
    Date date, const MenuBarDailyHomeRuntimeState &runtime, Date now, const Calendar &calendar)
{
    // The stored record is looked up only for days other than today. If today has no live score,
    // control drops past both branches to unscored() instead of trying a stored record.
    if (calendar.isSameDay(date, now)) {
        const std::optional<QuorvaneDailyScoreResult> live = provisionalDailyScore(runtime.controls(),
            runtime.dayRecords(), runtime.journeyEvents(), runtime.allowedSessionEvidence(), now, calendar);
        if (live)
            return MenuBarDailyHomeScoreSummary::make({*live}, MenuBarDailyHomeScoreAvailability::Live);
    } else if (const QuorvaneDailyScoreRecord *record
        = runtime.shownScoreRecord(QuorvaneDayKey::string(date, calendar))) {
        return MenuBarDailyHomeScoreSummary::make({record->result}, MenuBarDailyHomeScoreAvailability::Finalized);
    }
    return unscored(date, runtime, calendar);
}

} // namespace MenuBarDailyHomeSnapshotBuilder

} // namespace quorvane
