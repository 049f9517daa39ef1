/*
 * Checks the table that turns a day's score deductions into four rows, and the share of its points
 * that a row keeps. The rows come in a fixed order with maximums of 12, 30, 5 and 4, whichever way
 * the deductions are supplied. The kept share is one minus deduction over maximum, held between 0
 * and 1.
 */
#include "ledger/recap/menu-bar-daily-home-score-bucket.h"

#include "qt-printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace quorvane;

TEST(MenuBarDailyHomeScoreBucket, takesEachFactorsDeductionInTheShownOrder)
{
    const QuorvaneDailyScoreDeductions deductions {.usage = 6, .commitment = 0, .backToBack = 3, .coverage = 2};
    EXPECT_EQ(MenuBarDailyHomeScoreBucket::make(deductions),
        (QList<MenuBarDailyHomeScoreBucket> {{u"usage"_s, u"Usage"_s, 6, 12}, {u"commitment"_s, u"Commitment"_s, 0, 30},
            {u"pacing"_s, u"Pacing"_s, 3, 5}, {u"coverage"_s, u"Coverage"_s, 2, 4}}));
    // This overload asks a callable for each factor's deduction; row 2 must be the one that
    // received the pacing value.
    EXPECT_EQ(MenuBarDailyHomeScoreBucket::make([](QuorvaneDailyScoreFactor factor) {
        return factor == QuorvaneDailyScoreFactor::Pacing ? 2.5 : 0.0;
    }).at(2),
        (MenuBarDailyHomeScoreBucket {u"pacing"_s, u"Pacing"_s, 2.5, 5}));
}

TEST(MenuBarDailyHomeScoreBucket, keptFractionRunsFromTheWholeBucketDownToNothing)
{
    const QList<MenuBarDailyHomeScoreBucket> table = MenuBarDailyHomeScoreBucket::make(QuorvaneDailyScoreDeductions {});
    ASSERT_EQ(table.size(), 4);
    for (const MenuBarDailyHomeScoreBucket &bucket : table) {
        SCOPED_TRACE(bucket.id.toStdString());
        const double maximum = bucket.maximumDeduction;
        const struct {
            const char *name;
            double deduction;
            double kept;
        } cases[] = {{"nothing taken", 0, 1}, {"a quarter taken", maximum / 4, 0.75}, {"exactly the most", maximum, 0},
            {"over the most", maximum + 1, 0}, {"a negative deduction", -3, 1}};
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            MenuBarDailyHomeScoreBucket taken = bucket;
            taken.deduction = c.deduction;
            EXPECT_DOUBLE_EQ(taken.keptFraction(), c.kept);
        }
    }
    // Without a positive maximum there is no share to work out, so the row counts as whole even
    // with a deduction of 5.
    for (const double maximum : {0.0, -4.0}) {
        SCOPED_TRACE(maximum);
        EXPECT_EQ((MenuBarDailyHomeScoreBucket {u"usage"_s, u"Usage"_s, 5, maximum}).keptFraction(), 1.0);
    }
}
