/*
 * Pins the exact colours, sizes, offsets and delays of the popup's look and small behaviours. Most
 * tests call a make function or a pure helper and compare the result with numbers, often as a
 * small table of cases for both schemes or all directions. Tests of tooltips and the launch reveal
 * step a ManualScheduler through a ViewClock instead of waiting. Those of the backdrop, the blur
 * and the icons draw into images and read pixels back, because the property they check is visible
 * only in the result.
 */
#include "popup-chrome/desktop-appearance-watcher.h"
#include "popup-chrome/mac-switch-style.h"
#include "popup-chrome/menu-bar-launch-reveal.h"
#include "popup-chrome/menu-bar-logo-item.h"
#include "popup-chrome/menu-bar-popup-chrome-styles.h"
#include "popup-chrome/popup-button-styles.h"
#include "popup-chrome/popup-chrome-button-state.h"
#include "popup-chrome/popup-header-styles.h"
#include "popup-chrome/popup-palette.h"
#include "popup-chrome/view-icons.h"
#include "popup-chrome/view-image-blur.h"
#include "popup-chrome/view-theme.h"

#include "foundation/manual-scheduler.h"

#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

// Compares components on a scale of 0 to 1, allowing one step of QColor's storage, so a value such
// as 0.045 that can't be stored exactly still matches.
void expectRgba(const QColor &color, double red, double green, double blue, double alpha)
{
    // QColor keeps 16 bits a component.
    constexpr double step = 1.0 / 65535.0;
    // Converted first, so a colour held in another model is compared by the same components.
    const QColor rgb = color.toRgb();
    EXPECT_NEAR(rgb.redF(), red, step);
    EXPECT_NEAR(rgb.greenF(), green, step);
    EXPECT_NEAR(rgb.blueF(), blue, step);
    EXPECT_NEAR(rgb.alphaF(), alpha, step);
}

TEST(ViewTheme, backdropIsThePaneOverTheMaterialInOneColour)
{
    // A fade drawn in the backdrop's colour must vanish into the backdrop the popup draws in two layers.
    for (const ViewAppearance appearance : {ViewAppearance {.isDark = false}, ViewAppearance {.isDark = true},
             ViewAppearance {.isDark = true, .reducesTransparency = true}}) {
        SCOPED_TRACE(appearance.isDark);
        const ViewTheme theme(appearance);
        // One pixel is enough, since both ways of drawing are flat fills. It starts transparent so
        // that leftover alpha shows up in the comparison.
        QImage layered(1, 1, QImage::Format_ARGB32_Premultiplied);
        layered.fill(Qt::transparent);
        {
            QPainter painter(&layered);
            painter.fillRect(layered.rect(), theme.material());
            // Painted second, as the pane lies over the material; with translucent colours the
            // other order gives a different result.
            painter.fillRect(layered.rect(), PopupSurfaceLook::background(appearance.isDark).fill);
        }
        QImage single(1, 1, QImage::Format_ARGB32_Premultiplied);
        single.fill(Qt::transparent);
        {
            QPainter painter(&single);
            painter.fillRect(single.rect(), theme.backdrop());
        }
        const QRgb a = layered.pixel(0, 0);
        const QRgb b = single.pixel(0, 0);
        // Two blends round twice and a single fill rounds once, so the results may differ by one
        // level of 255.
        EXPECT_NEAR(qRed(a), qRed(b), 1);
        EXPECT_NEAR(qGreen(a), qGreen(b), 1);
        EXPECT_NEAR(qBlue(a), qBlue(b), 1);
        EXPECT_NEAR(qAlpha(a), qAlpha(b), 1);
        // Compares the colour without alpha. A fade must end in the backdrop's own colour at zero
        // alpha, since ending in transparent black could darken it on the way.
        EXPECT_EQ(theme.backdropClear().rgb(), theme.backdrop().rgb());
        EXPECT_EQ(theme.backdropClear().alpha(), 0);
    }
}

TEST(ViewTheme, sharedColoursFollowTheAppearanceInOneChange)
{
    ViewTheme theme(ViewAppearance {.isDark = false});
    // Counts signals, so a theme that announced its colours one by one would be caught.
    QSignalSpy changes(&theme, &ViewTheme::appearanceChanged);
    expectRgba(theme.card().fill, 1, 1, 1, 0.34);
    expectRgba(theme.card().border, 0, 0, 0, 0.045);
    expectRgba(theme.ink(), 0, 0, 0, 1);
    EXPECT_EQ(theme.destructive(), QColor(215, 0, 21));

    theme.setAppearance(ViewAppearance {.isDark = true});
    EXPECT_EQ(changes.count(), 1);
    expectRgba(theme.card().fill, 1, 1, 1, 0.05);
    expectRgba(theme.card().border, 1, 1, 1, 0.08);
    expectRgba(theme.ink(), 1, 1, 1, 1);
    EXPECT_EQ(theme.destructive(), QColor(255, 105, 97));
    EXPECT_EQ(theme.actionButton(), PopupActionButtonLook::make(true));
    EXPECT_EQ(theme.hold(), MenuBarHoldLook::make(true));

    // Setting an equal appearance must stay silent, or whatever listens would redraw for nothing.
    theme.setAppearance(ViewAppearance {.isDark = true});
    EXPECT_EQ(changes.count(), 1) << "the same appearance changes nothing";

    // A surface that is dark whatever the scheme draws its cards and buttons dark too.
    ViewTheme light(ViewAppearance {.isDark = false});
    // Asked of a light theme on purpose, so the dark values can't come from its own scheme.
    EXPECT_EQ(light.darkTheme()->card(), PopupSurfaceLook::card(true));
    EXPECT_EQ(light.darkTheme()->titlePill(), PopupTitlePillLook::make(true));
}

TEST(ViewImageBlur, spreadsInkKeepsItsAmountAndBleedsNoColourFromClearPixels)
{
    // Large enough to leave 18 clear pixels on each side of the 5 by 5 block, so the spread ink
    // isn't cut off at an edge.
    QImage image(41, 41, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 18; y <= 22; ++y)
        for (int x = 18; x <= 22; ++x)
            image.setPixel(x, y, qRgba(200, 0, 0, 255));
    const QImage blurred = ViewImageBlur::blurred(image, 6);
    ASSERT_EQ(blurred.size(), image.size());
    double total = 0;
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x) {
            const QRgb pixel = blurred.pixel(x, y);
            total += qAlpha(pixel);
            // Clear pixels must add no colour of their own to the mix, and the ink has no green,
            // so green stays zero everywhere.
            EXPECT_EQ(qGreen(pixel), 0);
            // In premultiplied storage a component can't exceed its alpha; a larger value would
            // mean colour and alpha were blurred differently.
            EXPECT_LE(qRed(pixel), qAlpha(pixel));
        }
    // The block holds 25 opaque pixels, 6375 in all, and rounding over the whole image may shift
    // the sum by 5 percent, about 319.
    EXPECT_NEAR(total, 25 * 255, 25 * 255 * 0.05) << "a blur moves ink, it does not make or lose it";
    EXPECT_LT(qAlpha(blurred.pixel(20, 20)), 250);
    // Four pixels outside the block, whose last column is 22, so ink here can come only from
    // spreading.
    EXPECT_GT(qAlpha(blurred.pixel(26, 20)), 0);
    // Columns 26 and 14 both lie six pixels from the centre at 20.
    EXPECT_EQ(qAlpha(blurred.pixel(26, 20)), qAlpha(blurred.pixel(14, 20))) << "symmetric";
    // A zero radius must leave the image as it was.
    EXPECT_EQ(ViewImageBlur::blurred(image, 0).pixel(20, 20), image.pixel(20, 20));
    EXPECT_EQ(ViewImageBlur::reach(10), 15);
}

TEST(PopupPalette, brandColoursAreTheirEightBitValuesOverTwoFiftyFive)
{
    constexpr struct {
        const char *name;
        // Returns a reference, which lets the test below check identity as well as value.
        const QColor &(*color)();
        int red, green, blue;
    } cases[] = {{"accentAmber", &PopupPalette::accentAmber, 212, 155, 14},
        {"inkBlack", &PopupPalette::inkBlack, 33, 33, 34}, {"mintGreen", &PopupPalette::mintGreen, 167, 216, 180},
        {"forestGreen", &PopupPalette::forestGreen, 16, 32, 30}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectRgba(c.color(), c.red / 255.0, c.green / 255.0, c.blue / 255.0, 1.0);
        // Compares addresses, because equal colours alone would not tell a shared object from a
        // fresh copy.
        EXPECT_EQ(&c.color(), &c.color()) << "built once and shared";
    }
}

TEST(PopupButtonStyles, actionColoursByRankAndScheme)
{
    const auto dark = PopupActionButtonLook::make(true);
    const auto light = PopupActionButtonLook::make(false);
    expectRgba(dark.primaryFill, 1, 1, 1, 0.96);
    expectRgba(dark.primaryText, 33 / 255.0, 33 / 255.0, 34 / 255.0, 0.86);
    expectRgba(dark.primaryOutline, 1, 1, 1, 0.18);
    expectRgba(dark.secondaryFill, 1, 1, 1, 0.04);
    expectRgba(dark.secondaryOutline, 1, 1, 1, 0.1);
    EXPECT_EQ(light.primaryFill, PopupPalette::inkBlack());
    expectRgba(light.primaryText, 1, 1, 1, 1);
    expectRgba(light.primaryOutline, 33 / 255.0, 33 / 255.0, 34 / 255.0, 0.18);
    expectRgba(light.secondaryFill, 1, 1, 1, 0.22);
    expectRgba(light.secondaryOutline, 0, 0, 0, 0.06);

    PopupButtonStyles styles;
    // A press multiplies the alpha by 1.2: 0.22 becomes 0.264. An alpha of 1 has no room to grow.
    expectRgba(styles.pressedFill(light.secondaryFill), 1, 1, 1, 0.264);
    EXPECT_EQ(styles.pressedFill(light.primaryFill), light.primaryFill) << "an opaque fill stays as it is";
}

TEST(PopupButtonStyles, segmentLabelsBySelection)
{
    expectRgba(PopupSegmentedTabLook::make(true).selectedText, 1, 1, 1, 0.9);
    expectRgba(PopupSegmentedTabLook::make(false).selectedText, 0, 0, 0, 0.82);
    // Two opacities multiply here, giving 0.44.
    expectRgba(PopupSegmentedTabLook::make(false).unselectedText, 0, 0, 0, 0.5 * 0.88);
}

TEST(PopupChromeButtonState, tooltipShowsAfterAQuarterSecondOfRestOnAnUnpressedButton)
{
    ManualScheduler scheduler;
    ViewClock clock(scheduler, scheduler);
    PopupChromeButtonState state;
    state.setClock(&clock);
    state.setHasTooltip(true);

    // Leaving must cancel the running delay. The second that follows would otherwise bring up the
    // tooltip with no pointer on the button.
    state.pointerEntered();
    scheduler.advance(0.2);
    state.pointerLeft();
    scheduler.advance(1.0);
    EXPECT_FALSE(state.showsTooltip()) << "left after 0.2 s";

    // Needs the full 0.25 s again; the earlier 0.2 s of rest is not carried over.
    state.pointerEntered();
    scheduler.advance(0.25);
    EXPECT_TRUE(state.showsTooltip());
    state.pressBegan();
    EXPECT_FALSE(state.showsTooltip()) << "a press hides it at once";
    // Held down for longer than the delay, to show that resting doesn't count during a press.
    scheduler.advance(1.0);
    EXPECT_FALSE(state.showsTooltip());
    state.pressEnded();
    // The delay starts afresh at release, although the pointer never left: 0.249 s is too short
    // and one more millisecond completes it.
    scheduler.advance(0.249);
    EXPECT_FALSE(state.showsTooltip());
    scheduler.advance(0.001);
    EXPECT_TRUE(state.showsTooltip()) << "back 0.25 s after the press";

    state.setHasTooltip(false);
    EXPECT_FALSE(state.showsTooltip());
    // Leaves and enters again so that a new rest begins, which would start the delay if there were
    // a text to show.
    state.pointerLeft();
    state.pointerEntered();
    scheduler.advance(1.0);
    EXPECT_FALSE(state.showsTooltip()) << "no tooltip text, no tooltip";
}

TEST(PopupHeaderStyles, titleIdentityAndDirectionalTransition)
{
    PopupHeaderStyles styles;
    // The identity joins the symbol, the title and the trailing symbol with dashes. A missing
    // first symbol becomes "title" and a missing last one "none", so titles that differ in just
    // one part still get different identities.
    EXPECT_EQ(styles.titleIdentity(u"house.fill"_s, u"Home"_s, {}), u"house.fill-Home-none"_s);
    EXPECT_EQ(styles.titleIdentity({}, u"Social"_s, u"info.circle"_s), u"title-Social-info.circle"_s);
    using enum PopupNavigationDirections::PopupNavigationDirection;
    // The new title enters from the side opposite to the one the old title leaves by, and Back
    // mirrors Forward. No direction or reduced motion gives zero offsets.
    constexpr struct {
        PopupNavigationDirection direction;
        bool reducesMotion;
        double enter, leave;
    } cases[] = {{Forward, false, 10, -8}, {Back, false, -10, 8}, {None, false, 0, 0}, {Forward, true, 0, 0},
        {Back, true, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        const auto transition = PopupTitleTransition::make(c.direction, c.reducesMotion);
        EXPECT_EQ(transition.enterOffset, c.enter);
        EXPECT_EQ(transition.leaveOffset, c.leave);
    }
    expectRgba(PopupTitlePillLook::make(true).fill, 1, 1, 1, 0.06);
    expectRgba(PopupTitlePillLook::make(false).outline, 0, 0, 0, 0.06);
    // The flag changes just the opacity, from 0.16 to 0.2; the colour passed in is kept.
    expectRgba(styles.metricCapsule(Qt::red, false), 1, 0, 0, 0.16);
    expectRgba(styles.metricCapsule(Qt::red, true), 1, 0, 0, 0.2);
}

TEST(MenuBarPopupChromeStyles, pageSlidesTheWayOfTheMove)
{
    const MenuBarPopupChromeStyles styles;
    using enum PopupNavigationDirections::PopupNavigationDirection;
    // The entering page travels 28 and the leaving one 18 the other way, and Back flips both
    // signs. These distances are larger than the title's 10 and 8.
    constexpr struct {
        PopupNavigationDirection direction;
        bool isEntering;
        double offset;
    } cases[] = {{Forward, true, 28}, {Forward, false, -18}, {Back, true, -28}, {Back, false, 18}, {None, true, 0},
        {None, false, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        SCOPED_TRACE(c.isEntering);
        EXPECT_EQ(styles.pageOffset(c.direction, c.isEntering), c.offset);
    }
}

TEST(PopupHeaderStyles, refreshButtonShowsOneLayerPerState)
{
    const auto idle = MenuBarSocialRefreshLook::make(MenuBarSocialRefreshState::Idle);
    const auto refreshing = MenuBarSocialRefreshLook::make(MenuBarSocialRefreshState::Refreshing);
    const auto completed = MenuBarSocialRefreshLook::make(MenuBarSocialRefreshState::Completed);
    // The values form three pairs, one for each state's layer, and a final flag. The current layer
    // has 1 and 1, the other two 0 and 0.82, so exactly one is visible. The flag is false only
    // while refreshing.
    EXPECT_EQ(idle, (MenuBarSocialRefreshLook {1, 1, 0, 0.82, 0, 0.82, true}));
    EXPECT_EQ(refreshing, (MenuBarSocialRefreshLook {0, 0.82, 1, 1, 0, 0.82, false}));
    EXPECT_EQ(completed, (MenuBarSocialRefreshLook {0, 0.82, 0, 0.82, 1, 1, true}));
}

TEST(MacSwitchStyles, sizesAndColours)
{
    EXPECT_EQ(MacSwitchMetrics::make(MacSwitchSize::Compact), (MacSwitchMetrics {38, 22}));
    // The knob is 4 smaller than the track's height, which leaves 2 on each side: 22 gives 18 and
    // 24 gives 20.
    EXPECT_EQ(MacSwitchMetrics::make(MacSwitchSize::Compact).knobDiameter(), 18);
    EXPECT_EQ(MacSwitchMetrics::make(MacSwitchSize::Regular), (MacSwitchMetrics {46, 24}));
    EXPECT_EQ(MacSwitchMetrics::make(MacSwitchSize::Regular).knobDiameter(), 20);
    const auto onDark = MacSwitchLook::make(true, true);
    expectRgba(onDark.track, 1, 1, 1, 0.9);
    expectRgba(onDark.knob, 0, 0, 0, 0.72);
    const auto onLightSurface = MacSwitchLook::make(true, false);
    expectRgba(onLightSurface.track, 0, 0, 0, 0.88);
    expectRgba(onLightSurface.knob, 1, 1, 1, 1);
    // Off, the track is black at 0.5 times 0.18, which is 0.09.
    expectRgba(MacSwitchLook::make(false, false).track, 0, 0, 0, 0.5 * 0.18);
    expectRgba(MacSwitchLook::make(false, true).knobShadow, 0, 0, 0, 0.1);
}

TEST(MenuBarLogoShapes, fitsItsDesignSquareCentredAndUnstretched)
{
    // Taller than wide, so the square takes the width of 14 and is centred vertically: (19 - 14) /
    // 2 = 2.5 above and below.
    const QRectF frame(0, 0, 14, 19);
    EXPECT_EQ(MenuBarLogoShapes::designSquare(frame), QRectF(0, 2.5, 14, 14));
    const QRectF sun = MenuBarLogoShapes::sun(frame).boundingRect();
    EXPECT_NEAR(sun.left(), 0, 1e-9);
    EXPECT_NEAR(sun.width(), 14, 1e-9);
    EXPECT_NEAR(sun.top(), 2.5, 1e-9);
    // The shape ends at 17.3 of a design 32 high. Scaled to 14 that is about 7.57 below the
    // square's top, so near 10.07.
    EXPECT_NEAR(sun.bottom(), 2.5 + 17.3 * 14 / 32, 0.05);
    const QRectF horizon = MenuBarLogoShapes::horizon(QRectF(0, 0, 32, 32)).boundingRect();
    EXPECT_NEAR(horizon.top(), 12.6, 0.05);
    EXPECT_NEAR(horizon.bottom(), 17.3, 0.05);
    const QRectF square(0, 0, 32, 32);
    // Centred in the 32 wide square: 0.8 + 30.4 leaves 0.8 on the right. The next one, at 3.4 and
    // 25.2 wide, leaves 3.4.
    EXPECT_EQ(MenuBarLogoShapes::reflection(0, square), QRectF(0.8, 18.3, 30.4, 4.4));
    EXPECT_EQ(MenuBarLogoShapes::reflection(1, square), QRectF(3.4, 24.3, 25.2, 3.6));
    // An index past the last reflection or below zero gives the smallest one, whose lower edge
    // rests on the bottom of the square.
    for (const int index : {2, 5, -1}) {
        SCOPED_TRACE(index);
        const QRectF smallest = MenuBarLogoShapes::reflection(index, square);
        EXPECT_EQ(smallest.size(), QSizeF(15.2, 2.2));
        EXPECT_NEAR(smallest.bottom(), 32.0, 1e-9);
    }
}

TEST(MenuBarLaunchReveal, revealsInOrderAndCompletesOnceOnTheClock)
{
    ManualScheduler scheduler;
    ViewClock clock(scheduler, scheduler);
    MenuBarLaunchReveal reveal;
    reveal.setClock(&clock);
    QSignalSpy completions(&reveal, &MenuBarLaunchReveal::animationComplete);
    reveal.start();
    // The mark appears at 0.08 s, the first reflection by 0.20 and the others 0.18 s apart, at
    // 0.38 and 0.56.
    constexpr struct {
        double at;
        bool primary;
        int reflections;
    } timeline[] = {{0.07, false, 0}, {0.08, true, 0}, {0.20, true, 1}, {0.38, true, 2}, {0.56, true, 3}};
    double now = 0.0;
    for (const auto &t : timeline) {
        SCOPED_TRACE(t.at);
        scheduler.advance(t.at - now);
        now = t.at;
        EXPECT_EQ(reveal.revealsPrimaryMark(), t.primary);
        EXPECT_EQ(reveal.revealedReflectionCount(), t.reflections);
    }
    // Completion is due 2 s after the last reflection, at 2.56 s, and is checked 1 ms before and
    // after it.
    scheduler.advance(2.559 - now);
    EXPECT_EQ(completions.count(), 0);
    scheduler.advance(0.002);
    EXPECT_EQ(completions.count(), 1);
    // Stopping after the end must not report completion again.
    reveal.stop();
    EXPECT_EQ(completions.count(), 1);
}

TEST(MenuBarLaunchReveal, reducedMotionShowsAllAtOnceAndLeavingEarlyStillCompletesOnce)
{
    ManualScheduler scheduler;
    ViewClock clock(scheduler, scheduler);
    MenuBarLaunchReveal reduced;
    reduced.setClock(&clock);
    reduced.setReducesMotion(true);
    QSignalSpy reducedCompletions(&reduced, &MenuBarLaunchReveal::animationComplete);
    reduced.start();
    EXPECT_TRUE(reduced.revealsPrimaryMark());
    EXPECT_EQ(reduced.revealedReflectionCount(), 3);
    // Nothing is left to animate, but the reveal still holds for 2 s before it completes.
    scheduler.advance(1.999);
    EXPECT_EQ(reducedCompletions.count(), 0);
    scheduler.advance(0.001);
    EXPECT_EQ(reducedCompletions.count(), 1);

    MenuBarLaunchReveal early;
    early.setClock(&clock);
    QSignalSpy earlyCompletions(&early, &MenuBarLaunchReveal::animationComplete);
    early.start();
    scheduler.advance(0.1);
    // Stopped at 0.1 s, before the first reflection. It completes at once and shows all three, so
    // a caller waiting for the signal isn't left hanging.
    early.stop();
    EXPECT_EQ(earlyCompletions.count(), 1);
    EXPECT_EQ(early.revealedReflectionCount(), 3);
    // Passes the time at which the full animation would have ended, to show that its timers were
    // cancelled.
    scheduler.advance(5.0);
    EXPECT_EQ(earlyCompletions.count(), 1);

    // The limit of 520 is inclusive.
    EXPECT_TRUE(early.usesSplash(520));
    EXPECT_FALSE(early.usesSplash(520.5));
}

TEST(DesktopAppearanceWatcher, readsThePortalsColourScheme)
{
    // The portal's color-scheme setting uses 1 for dark, 2 for light and 0 for no preference,
    // which must stay distinct from light.
    EXPECT_EQ(DesktopAppearanceWatcher::darkFromColorScheme(1), true);
    EXPECT_EQ(DesktopAppearanceWatcher::darkFromColorScheme(2), false);
    EXPECT_EQ(DesktopAppearanceWatcher::darkFromColorScheme(0), std::nullopt);
    ViewTheme theme(ViewAppearance {});
    // The connection name belongs to no open bus, so the values can come only from the overrides
    // and not from the desktop running the test.
    DesktopAppearanceWatcher forced(
        theme, QDBusConnection(u"none"_s), ViewAppearanceOverrides {.isDark = true, .reducesMotion = true});
    EXPECT_TRUE(theme.isDark());
    EXPECT_TRUE(theme.reducesMotion());
    EXPECT_EQ(theme.motion().hover, 0);
    EXPECT_EQ(theme.motion().press, 140) << "press feedback keeps its ease";
}

TEST(ViewIcons, everySymbolOfTheKitDrawsFromTheIconTheme)
{
    // Comes before any drawing, so the symbols can be found on a machine without a suitable icon
    // theme.
    ViewIcons::installFallbackTheme();
    for (const QString &symbol : {u"house.fill"_s, u"info.circle"_s, u"ellipsis"_s, u"checkmark"_s,
             u"checkmark.circle"_s, u"arrow.clockwise"_s, u"pencil"_s, u"plus"_s, u"trash"_s, u"qrcode"_s,
             u"doc.on.doc"_s, u"envelope"_s, u"safari"_s, u"star.fill"_s, u"flame.fill"_s}) {
        SCOPED_TRACE(symbol.toStdString());
        const QImage image = ViewIcons::render(symbol, Qt::red, 32);
        // Asserted, because the pixel count below means nothing on a null image.
        ASSERT_FALSE(image.isNull());
        // Counts pixels more than half opaque, so soft edges don't inflate the figure. At 32 by 32
        // pixels, for example, it has to stay below 512.
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += image.pixelColor(x, y).alpha() > 128 ? 1 : 0;
        EXPECT_GT(inked, 0);
        // A colourful icon (an emblem on a plate, an application's logo) tints to a solid blot, not a glyph.
        EXPECT_LT(inked, image.width() * image.height() / 2) << inked << " of " << image.width() * image.height();
    }
    EXPECT_FALSE(ViewIcons::themeIconName(u"no.such.symbol"_s).has_value());
}

} // namespace
} // namespace quorvane
