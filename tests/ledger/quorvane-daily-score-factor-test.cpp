/*
 * Checks that each score factor gives its praise text when it cost no points and its advice text
 * otherwise, and that it reads its own field of the deductions. One table drives both checks, and
 * the order of the factors is compared separately.
 */
#include "ledger/recap/quorvane-daily-score-factor.h"

#include "foundation/json-coding.h"
#include "qt-printers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using namespace quorvane;

TEST(QuorvaneDailyScoreFactor, praisesOnlyAFactorThatCostNothing)
{
    using Factor = QuorvaneDailyScoreFactor;
    const struct {
        Factor factor;
        QString praise;
        QString advice;
        std::int64_t deduction;
    } cases[] = {
        {Factor::Coverage, u"You\u2019ve got strong coverage today."_s, u"Add another Control to protect your day."_s,
            4},
        {Factor::Usage, u"You kept controlled app and site use low."_s,
            u"Spend less time in controlled apps and sites."_s, 1},
        {Factor::Commitment, u"You avoided using an Override."_s, u"Avoid Overrides to keep your score strong."_s, 2},
        {Factor::Pacing, u"You avoided long stretches of app use."_s, u"Break up long stretches of app use."_s, 3},
    };
    // Four different values make a factor that reads the wrong field visible; Pacing, for
    // instance, must return the 3 stored in backToBack.
    const QuorvaneDailyScoreDeductions deductions {.usage = 1, .commitment = 2, .backToBack = 3, .coverage = 4};
    EXPECT_EQ(allCases<Factor>(), (QList {Factor::Coverage, Factor::Usage, Factor::Commitment, Factor::Pacing}));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.praise.toStdString());
        EXPECT_EQ(tipText(c.factor, 0.0), c.praise);
        // Negative zero compares equal to zero, so it still earns praise.
        EXPECT_EQ(tipText(c.factor, -0.0), c.praise);
        // Just an exact zero counts as free: 0.4 is not rounded down first, -1.0 is not treated as
        // "nothing lost", and NaN, being unequal to zero, also leads to advice.
        for (const double points : {0.4, 30.0, -1.0, std::numeric_limits<double>::quiet_NaN()})
            EXPECT_EQ(tipText(c.factor, points), c.advice);
        EXPECT_EQ(deduction(c.factor, deductions), c.deduction);
    }
}
