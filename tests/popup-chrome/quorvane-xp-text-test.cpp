/*
 * Checks how XP amounts are written as short text and placed on a progress bar. One table of
 * compact texts is run twice, first under the default locales and then under German ones, to show
 * that the text does not depend on them. The remaining tests cover the trimming of decimals, the
 * choice of milestone and the mapping of amounts to bar positions. The locale test changes state
 * of the whole process and puts it back at its end.
 */
#include "popup-chrome/quorvane-xp-text.h"

#include <QLocale>

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

struct CompactCase {
    std::int64_t xp;
    const char16_t *text;
};

// Texts keep at most three significant digits, and rounding can carry into the next unit: 99,960
// is 99.96k and becomes "100k", while 999,999 would be 1000k and becomes "1m". Negative amounts
// read "0", down to the smallest 64-bit value, which has no positive counterpart to negate to.
constexpr CompactCase compactCases[] = {
    {-5, u"0"},
    {0, u"0"},
    {999, u"999"},
    {1'000, u"1k"},
    {1'234, u"1.23k"},
    {12'345, u"12.3k"},
    {99'960, u"100k"},
    {999'999, u"1m"},
    {1'500'000, u"1.5m"},
    {123'456'789, u"123m"},
    {999'999'999'999, u"1t"},
    {1'000'000'000'000'000'000, u"1e"},
    {std::numeric_limits<std::int64_t>::max(), u"9.22e"},
    {std::numeric_limits<std::int64_t>::min(), u"0"},
};

void expectCompactTable()
{
    for (const auto &c : compactCases) {
        SCOPED_TRACE(std::to_string(c.xp));
        EXPECT_EQ(QuorvaneXPText::compact(c.xp), QString::fromUtf16(c.text));
    }
}

TEST(QuorvaneXPText, compactTextFollowsTheUnitLadder)
{
    expectCompactTable();
}

TEST(QuorvaneXPText, compactTextKeepsItsPointUnderADecimalCommaLocale)
{
    // Both the process's C locale and Qt's default locale write "1,23" here; the XP text must not.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    // setlocale returns null when the system lacks this locale. The C half of the check is then
    // skipped and the Qt half still runs.
    const bool hasGermanC = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    // A default-constructed QLocale takes the current default, so this copy has to be made before
    // setDefault.
    const QLocale previousQt;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_EQ(QLocale().decimalPoint(), u","_s);
    if (hasGermanC) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.2f", 1.23);
        EXPECT_STREQ(buffer, "1,23");
    }

    expectCompactTable();
    EXPECT_EQ(QuorvaneXPText::decimalText(1.5), u"1.5"_s);

    QLocale::setDefault(previousQt);
    // The earlier name was copied into a string because later setlocale calls may overwrite the
    // buffer it was returned in. Without the restore, tests that run afterwards would inherit
    // German formatting.
    std::setlocale(LC_ALL, previousC.c_str());
}

TEST(QuorvaneXPText, decimalTextDropsTrailingZerosAndABarePoint)
{
    constexpr struct {
        double value;
        const char16_t *text;
    } cases[] = {{1.0, u"1"}, {1.5, u"1.5"}, {1.25, u"1.25"}, {12.0, u"12"}, {12.3, u"12.3"}, {100.0, u"100"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(QuorvaneXPText::decimalText(c.value), QString::fromUtf16(c.text));
    }
}

TEST(QuorvaneXPProgressPresentation, milestoneIsTheFirstThatTheAmountIsBelowEightyFivePercentOf)
{
    // The rows sit on the 85 percent edge: 849 is below 850, so 1,000 still serves, while 850
    // moves on to 5,000, whose own edge is 4,250. Past the last milestone the answer stays at
    // 1,000,000,000.
    constexpr struct {
        std::int64_t xp;
        std::int64_t milestone;
    } cases[] = {{-10, 1'000}, {849, 1'000}, {850, 5'000}, {4'249, 5'000}, {424'999'999, 500'000'000},
        {425'000'000, 1'000'000'000}, {2'000'000'000, 1'000'000'000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.xp);
        EXPECT_EQ(QuorvaneXPProgressPresentation::milestoneXPFor(c.xp), c.milestone);
    }
}

TEST(QuorvaneXPProgressPresentation, positionsRunFromTwentyTwoToSeventyEightPercent)
{
    // A position is 0.22 plus 0.56 times the share of the milestone: 120 of 1,000 gives 0.22 +
    // 0.0672 = 0.2872.
    const auto small = QuorvaneXPProgressPresentation::make(0, 120, 120);
    EXPECT_EQ(small.milestoneXP, 1'000);
    EXPECT_DOUBLE_EQ(small.baseProgress, 0.22);
    EXPECT_DOUBLE_EQ(small.targetProgress, 0.2872);

    // 6,000 is past 4,250, so the milestone is 10,000. The shares 0.2 and 0.6 then give 0.332 and
    // 0.556.
    const auto middle = QuorvaneXPProgressPresentation::make(2'000, 6'000, 6'000);
    EXPECT_EQ(middle.milestoneXP, 10'000);
    EXPECT_DOUBLE_EQ(middle.baseProgress, 0.332);
    EXPECT_DOUBLE_EQ(middle.targetProgress, 0.556);

    // Amounts outside the bar are held at its ends: a negative base stays at 0.22 and a target far
    // past the milestone stops at 0.78.
    const auto past = QuorvaneXPProgressPresentation::make(-5, 50'000, 100);
    EXPECT_DOUBLE_EQ(past.baseProgress, 0.22);
    EXPECT_DOUBLE_EQ(past.targetProgress, 0.78);

    EXPECT_NE(small, QuorvaneXPProgressPresentation::make(0, 121, 120));
    EXPECT_EQ(small, QuorvaneXPProgressPresentation::make(0, 120, 120));
}

} // namespace
} // namespace quorvane
