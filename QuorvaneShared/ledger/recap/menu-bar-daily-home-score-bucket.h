#pragma once

#include "ledger/recap/quorvane-daily-score-factor.h"
#include "ledger/scoring/quorvane-daily-score-deductions.h"

#include <QList>
#include <QString>

#include <functional>

namespace quorvane {

/// One part of the daily score: the points it took off, out of the most it can take off. The home's score hero and
/// the recap's score gauge both draw these.
struct MenuBarDailyHomeScoreBucket {
    QString id {};
    QString title {};
    double deduction = 0.0;
    double maximumDeduction = 0.0;

    /// The four buckets in the order they are shown (usage, commitment, pacing, coverage), each taking off what
    /// `deductionOf` gives for its factor.
    [[nodiscard]] static QList<MenuBarDailyHomeScoreBucket> make(
        const std::function<double(QuorvaneDailyScoreFactor)> &deductionOf);
    /// The four buckets of one score's deductions.
    [[nodiscard]] static QList<MenuBarDailyHomeScoreBucket> make(const QuorvaneDailyScoreDeductions &deductions);

    /// The share of the most the bucket can take off that was not taken, from 0 to 1; 1 when it can take nothing.
    [[nodiscard]] double keptFraction() const;

    friend bool operator==(const MenuBarDailyHomeScoreBucket &, const MenuBarDailyHomeScoreBucket &) = default;
};

} // namespace quorvane
