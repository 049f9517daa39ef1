/*
 * Checks the colours, opacities and symbols that the popup's look objects give out for the light
 * and dark schemes. Each test builds a look with make, passing whether the scheme is dark, and
 * compares its answers with literal values, mostly from tables. Exact comparison is used where
 * both colours are built the same way, and a small tolerance where an opacity is read back as a
 * fraction. The tests share no state.
 */
#include "popup-chrome/menu-bar-daily-home-palette.h"
#include "popup-chrome/view-screen-looks.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

TEST(MenuBarDailyHomeLook, bucketColoursByIdInEachScheme)
{
    // Ids are matched exactly. The empty id and "Usage" with a capital both get the coverage
    // colours, which therefore serve as the fallback for unknown ids.
    const struct {
        const char16_t *id;
        QColor light;
        QColor dark;
    } cases[] = {
        {u"usage", QColor(88, 169, 195), QColor(173, 216, 230)},
        {u"commitment", QColor(198, 146, 24), QColor(245, 199, 94)},
        {u"pacing", QColor(203, 116, 105), QColor(241, 184, 175)},
        {u"coverage", QColor(91, 158, 106), QColor(167, 216, 180)},
        {u"", QColor(91, 158, 106), QColor(167, 216, 180)},
        {u"Usage", QColor(91, 158, 106), QColor(167, 216, 180)},
    };
    for (const auto &c : cases) {
        const QString id = QString::fromUtf16(c.id);
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(MenuBarDailyHomeLook::make(false).bucketColor(id), c.light);
        EXPECT_EQ(MenuBarDailyHomeLook::make(true).bucketColor(id), c.dark);
    }
    // Compares addresses, not colours: repeated calls must return the same object.
    EXPECT_EQ(&MenuBarDailyHomePalette::sky(), &MenuBarDailyHomePalette::sky());
    EXPECT_EQ(MenuBarDailyHomePalette::mist(), QColor(205, 221, 235));
}

TEST(MenuBarDailyHomeLook, seriesTakeTheBucketColoursInOrderThenThePrimaryInk)
{
    for (const bool isDark : {false, true}) {
        SCOPED_TRACE(isDark);
        const MenuBarDailyHomeLook look = MenuBarDailyHomeLook::make(isDark);
        EXPECT_EQ(look.seriesColor(0), look.bucketColor(u"usage"_s));
        EXPECT_EQ(look.seriesColor(1), look.bucketColor(u"commitment"_s));
        EXPECT_EQ(look.seriesColor(2), look.bucketColor(u"pacing"_s));
        EXPECT_EQ(look.seriesColor(3), look.bucketColor(u"coverage"_s));
        // Built with the same fromRgbF call style and float opacity as a look would need for an
        // exact match, since QColor compares its stored components without a tolerance.
        const QColor ink = isDark ? QColor::fromRgbF(1, 1, 1, 0.82f) : QColor::fromRgbF(0, 0, 0, 0.82f);
        EXPECT_EQ(look.seriesColor(4), ink);
        // An index below the range gets the same ink as one past the four buckets, so callers may
        // pass either without a bounds check.
        EXPECT_EQ(look.seriesColor(-1), ink);
    }
}

TEST(MenuBarDailyHomeLook, streakStatesKeepTheirColoursAndOnlyUndecidedDaysFollowTheScheme)
{
    using State = HomeCalendarDayState;
    // Symbol, glow and ring are asserted on the dark look. For rows that do not follow the scheme,
    // the equality check at the end of the loop carries those values over to the light look.
    const struct {
        State state;
        const char16_t *symbol;
        bool hasGlow, showsRing, followsScheme;
    } cases[] = {
        {State::Completed, u"flame.fill", true, false, false},
        {State::Neutral, u"snowflake", true, false, false},
        {State::Grace, u"exclamationmark", false, false, false},
        {State::Broken, u"xmark", false, false, false},
        {State::Pending, u"", false, true, true},
        {State::Inactive, u"", false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.state));
        const MenuBarDailyHomeStreakLook light = MenuBarDailyHomeLook::make(false).streak(c.state);
        const MenuBarDailyHomeStreakLook dark = MenuBarDailyHomeLook::make(true).streak(c.state);
        EXPECT_EQ(dark.symbol, QString::fromUtf16(c.symbol));
        EXPECT_EQ(dark.hasGlow, c.hasGlow);
        EXPECT_EQ(dark.showsRing, c.showsRing);
        // Works in both directions: settled states must look identical in the two schemes, and
        // Pending and Inactive must differ.
        EXPECT_EQ(light == dark, !c.followsScheme);
    }
    const MenuBarDailyHomeStreakLook pending = MenuBarDailyHomeLook::make(true).streak(State::Pending);
    EXPECT_EQ(pending.symbolColor, QColor::fromRgbF(1, 1, 1, 0.34f));
    EXPECT_EQ(pending.pill, QColor::fromRgbF(1, 1, 1, 0.07f));
    EXPECT_EQ(MenuBarDailyHomeLook::make(false).streak(State::Inactive).pill, QColor::fromRgbF(0, 0, 0, 0.035f));
}

TEST(MenuBarControlComposerLook, aChoicePillThatDoesNotAdaptStaysTheLightCardWhenSelectedInDark)
{
    const MenuBarControlComposerLook dark = MenuBarControlComposerLook::make(true);
    const MenuBarChoicePillLook fixed = dark.choicePill(true, false);
    // The tolerance of 0.003 leaves room for an opacity stored in 8 bits, where rounding moves it
    // by up to about 0.002.
    EXPECT_NEAR(fixed.cardFill.alphaF(), 0.97, 0.003);
    // rgb() reports a colour as opaque, so this compares the ink's hue and leaves its opacity out.
    EXPECT_EQ(fixed.foreground.rgb(), QColor(Qt::black).rgb());
    EXPECT_EQ(fixed.radioSymbol, u"checkmark.circle.fill"_s);
    EXPECT_EQ(fixed.accessibleValue, u"Selected"_s);

    // The second argument alone changes the result here: with it set, the same selected pill in
    // dark turns from a 0.97 card with black ink to a 0.16 card with white ink.
    const MenuBarChoicePillLook adapting = dark.choicePill(true, true);
    EXPECT_NEAR(adapting.cardFill.alphaF(), 0.16, 0.003);
    EXPECT_EQ(adapting.foreground.rgb(), QColor(Qt::white).rgb());

    const MenuBarChoicePillLook unselected = MenuBarControlComposerLook::make(false).choicePill(false, true);
    EXPECT_NEAR(unselected.cardFill.alphaF(), 0.16, 0.003);
    EXPECT_EQ(unselected.radioSymbol, u"circle"_s);
    EXPECT_EQ(unselected.accessibleValue, u"Not selected"_s);
}

TEST(MenuBarControlComposerLook, dayChipFillAndEdgeFollowTheSchemeAndTheSelection)
{
    // The fill's grey and opacity depend on the scheme and the selection, while the border depends
    // on the scheme alone: 0.16 in dark and 0.12 in light.
    constexpr struct {
        bool isSelected, isDark;
        int fillGrey;
        double fill, border;
    } cases[] = {
        {true, true, 255, 0.14, 0.16},
        {false, true, 255, 0.035, 0.16},
        {true, false, 0, 0.075, 0.12},
        {false, false, 0, 0.018, 0.12},
    };
    for (const auto &c : cases) {
        // The four fill opacities all differ, so this value is enough to tell which row failed.
        SCOPED_TRACE(c.fill);
        const ControlDayChipLook look = MenuBarControlComposerLook::make(c.isDark).dayChip(c.isSelected);
        EXPECT_EQ(look.fill.red(), c.fillGrey);
        EXPECT_NEAR(look.fill.alphaF(), c.fill, 0.003);
        EXPECT_NEAR(look.border.alphaF(), c.border, 0.003);
    }
}

TEST(MenuBarControlComposerLook, difficultyFillIsClearAtNoCountAndDeepensWithTheCount)
{
    for (const bool isDark : {false, true}) {
        SCOPED_TRACE(isDark);
        const ControlFrictionDifficultyLook look = MenuBarControlComposerLook::make(isDark).difficulty;
        const QRgb ink = isDark ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        // At a count of zero both ends of the gradient must be fully transparent, so an exact zero
        // is expected rather than a near one.
        EXPECT_EQ(look.fillStart(0, 0.0).alpha(), 0);
        EXPECT_EQ(look.fillEnd(0, 0.0).alpha(), 0);
        // The arguments go together on a scale of five: a count of 2 comes with 2/5 = 0.4, and a
        // count of 5 with 1.0.
        EXPECT_NEAR(look.fillStart(2, 0.4).alphaF(), 0.228, 0.001);
        EXPECT_NEAR(look.fillEnd(5, 1.0).alphaF(), 0.9, 0.001);
        EXPECT_EQ(look.fillEnd(5, 1.0).rgb(), ink);
        // A mark takes its opacity straight from the argument, so 0.18 comes back as 0.18.
        EXPECT_NEAR(look.mark(0.18).alphaF(), 0.18, 0.001);
        EXPECT_EQ(look.thumbFill.rgb(), ink);
    }
}

TEST(MenuBarPopupPagesLook, liveStateIconOpacityFollowsTheScheme)
{
    EXPECT_DOUBLE_EQ(MenuBarPopupPagesLook::make(true).liveStateIconOpacity, 0.84);
    EXPECT_DOUBLE_EQ(MenuBarPopupPagesLook::make(false).liveStateIconOpacity, 0.68);
}

} // namespace
} // namespace quorvane
