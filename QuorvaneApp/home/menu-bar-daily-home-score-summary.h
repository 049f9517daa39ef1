#pragma once

#include "home/menu-bar-daily-home-runtime-state.h"

#include "ledger/recap/menu-bar-daily-home-score-bucket.h"
#include "ledger/scoring/quorvane-daily-score-result.h"

#include "foundation/calendar.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvane {

enum class MenuBarDailyHomeScoreAvailability {
    /// Today's provisional score.
    Live,
    /// A stored record of a shown formula.
    Finalized,
    /// No score, but a control's lifetime covers the day.
    Pending,
    /// No score and no control's lifetime covers the day.
    Ineligible,
};

/// A day's score as the daily home shows it.
struct MenuBarDailyHomeScoreSummary {
    std::optional<qint64> score {};
    MenuBarDailyHomeScoreAvailability availability = MenuBarDailyHomeScoreAvailability::Ineligible;
    /// Empty without a score; otherwise usage, commitment, pacing and coverage.
    QList<MenuBarDailyHomeScoreBucket> buckets {};

    /// The mean of the results: the score rounded half away from zero, the deductions unrounded.
    [[nodiscard]] static MenuBarDailyHomeScoreSummary make(
        const QList<QuorvaneDailyScoreResult> &results, MenuBarDailyHomeScoreAvailability availability);

    friend bool operator==(const MenuBarDailyHomeScoreSummary &, const MenuBarDailyHomeScoreSummary &) = default;
};

namespace MenuBarDailyHomeSnapshotBuilder {

/// Today's live score, a past or future day's stored record, else pending or ineligible by the controls in force
/// at `date`.
[[nodiscard]] MenuBarDailyHomeScoreSummary scoreSummary(
    Date date, const MenuBarDailyHomeRuntimeState &runtime, Date now, const Calendar &calendar);
/// The controls whose lifetime covers `moment`, selected for enforcement or not, whatever their schedule.
[[nodiscard]] QList<Control> activeControls(
    Date moment, const MenuBarDailyHomeRuntimeState &runtime, const Calendar &calendar);
/// Pending while a control's lifetime covers `moment`, else ineligible; no score.
[[nodiscard]] MenuBarDailyHomeScoreSummary unscored(
    Date moment, const MenuBarDailyHomeRuntimeState &runtime, const Calendar &calendar);

} // namespace MenuBarDailyHomeSnapshotBuilder

} // namespace quorvane
