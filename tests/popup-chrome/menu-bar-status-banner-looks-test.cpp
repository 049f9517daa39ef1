/*
 * Tests a status banner's countdown, its motion and the blur band behind it. The countdown is
 * checked first as a plain function of a date, then as a live object on a manual scheduler whose
 * redraws are counted. The blur is built in stages, each tested on the output of the one before:
 * makeMask() gives a column one pixel wide, bandMask() stretches it to the band and cuts the top
 * corners, and blurredBand() applies it to a picture.
 */
#include "popup-chrome/banner/menu-bar-status-banner-countdown.h"
#include "popup-chrome/banner/menu-bar-status-banner-styles.h"
#include "popup-chrome/banner/menu-bar-toast-blur-band.h"
#include "popup-chrome/banner/quorvane-variable-blur.h"

#include "foundation/manual-scheduler.h"

#include "motion-curve-points.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

// A banner straight from make() has no countdown and reports a progress of 0, so the start has to
// be set by hand.
MenuBarStatusBanner bannerStartingAt(double start, bool showsUndo)
{
    MenuBarStatusBanner banner = MenuBarStatusBanner::make(u"Control deleted."_s, showsUndo);
    banner.countdownStartsAt = Date {start};
    return banner;
}

TEST(StatusBannerCountdown, drainsFromItsStartOverItsLength)
{
    // The bar lasts 3 s without undo and 5 s with it. Starting at 100, 1.5 s of the short one
    // leaves a half, and 3 s of the long one leaves 2 / 5 = 0.4. Before the start the value is
    // held at 1, after the end at 0.
    constexpr struct {
        bool showsUndo;
        double at;
        double progress;
    } cases[] = {{false, 99.0, 1.0}, {false, 100.0, 1.0}, {false, 101.5, 0.5}, {false, 103.0, 0.0}, {false, 150.0, 0.0},
        {true, 103.0, 0.4}, {true, 105.0, 0.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_NEAR(bannerStartingAt(100.0, c.showsUndo).countdownProgress(Date {c.at}), c.progress, 1e-9);
    }
    EXPECT_EQ(MenuBarStatusBanner::make(u"Control saved."_s, false).countdownProgress(Date {100.0}), 0.0)
        << "no countdown, no bar";
}

// The scheduler begins at 0 and the countdown at 2.0, so the bar stays full for two seconds and is
// empty at 5.0. One scheduler serves as both clock and timer, so the two cannot drift apart.
struct CountdownFixture {
    CountdownFixture()
    {
        countdown.setClock(&viewClock);
        countdown.setBanner(bannerStartingAt(2.0, false));
    }

    ManualScheduler scheduler {Date {0.0}};
    ViewClock viewClock {scheduler, scheduler};
    MenuBarStatusBannerCountdown countdown;
    QSignalSpy redraws {&countdown, &MenuBarStatusBannerCountdown::progressChanged};
};

TEST(StatusBannerCountdown, redrawsAtMostThirtyTimesASecondOnlyWhileShownAndRunning)
{
    CountdownFixture f;
    EXPECT_EQ(f.countdown.progress(), 1.0);
    EXPECT_EQ(f.scheduler.pendingCount(), 0u) << "a hidden bar schedules nothing";

    f.countdown.setActive(true);
    f.scheduler.advance(1.9);
    // The spy is connected before the fixture's constructor body runs, so this single signal
    // covers the setup as well as the wait.
    EXPECT_EQ(f.redraws.count(), 1) << "a full bar waits for its start without redrawing";
    // Time is now 3.0, one second into the drain. The value shown may be one redraw old, and 1/30
    // s is 1/30/3 of a 3 s bar, which gives the tolerance. About thirty redraws join the one
    // already counted.
    f.scheduler.advance(1.1);
    EXPECT_NEAR(f.countdown.progress(), 1.0 - 1.0 / 3.0, 1.0 / 30.0 / 3.0 + 1e-9);
    EXPECT_LE(f.redraws.count(), 1 + 31);
    EXPECT_GE(f.redraws.count(), 1 + 29);

    f.countdown.setActive(false);
    // Read after the bar was hidden, so a signal sent by hiding it would not count as a later
    // redraw.
    const int beforeHiding = f.redraws.count();
    f.scheduler.advance(1.0);
    EXPECT_EQ(f.redraws.count(), beforeHiding) << "hidden: no redraws";
    EXPECT_EQ(f.scheduler.pendingCount(), 0u);

    // Time went on to 4.0 while no timer ran. The progress must come from the clock, not from
    // counted ticks, so 2 of 3 seconds are gone at once, and the tolerance is far tighter than
    // above.
    f.countdown.setActive(true);
    EXPECT_NEAR(f.countdown.progress(), 1.0 - 2.0 / 3.0, 1e-9) << "catches up at once when shown again";
    f.scheduler.advance(5.0);
    EXPECT_EQ(f.countdown.progress(), 0.0);
    EXPECT_EQ(f.scheduler.pendingCount(), 0u) << "an empty bar stops redrawing";
}

TEST(ToastVariableBlur, maskFollowsTheSmootherstepToNothingAtEightyFivePercent)
{
    const QImage mask = QuorvaneVariableBlur::makeMask();
    ASSERT_EQ(mask.size(), QSize(1, 256));
    constexpr struct {
        int row;
        double alpha;
    } rows[] = {{0, 1.0}, {50, 0.92}, {108, 0.50}, {150, 0.17}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        // The image stores alpha in 8 bits, so it is allowed a wider error than the computed value
        // below.
        EXPECT_NEAR(qAlpha(mask.pixel(0, r.row)) / 255.0, r.alpha, 0.01);
        EXPECT_NEAR(QuorvaneVariableBlur::maskAlpha(r.row), r.alpha, 0.005);
    }
    for (int row = 0; row < 256; ++row) {
        SCOPED_TRACE(row);
        const QRgb pixel = mask.pixel(0, row);
        EXPECT_EQ(qRed(pixel) | qGreen(pixel) | qBlue(pixel), 0) << "black";
        // Row 217 lies at about 85 percent of the 256 rows. From here on the alpha must be exactly
        // zero, not merely small.
        if (row >= 217) {
            EXPECT_EQ(qAlpha(pixel), 0);
        }
        if (row > 0) {
            EXPECT_LE(qAlpha(pixel), qAlpha(mask.pixel(0, row - 1))) << "never grows downwards";
        }
    }
}

TEST(ToastVariableBlur, bandMaskStretchesTheRowsAndKeepsOutOfTheTopCorners)
{
    const QImage band = MenuBarToastBlurBand::bandMask(QuorvaneVariableBlur::makeMask(), QSize(400, 110), 28);
    ASSERT_EQ(band.size(), QSize(400, 110));
    EXPECT_EQ(qAlpha(band.pixel(1, 1)), 0) << "outside the rounded top-left corner";
    EXPECT_EQ(qAlpha(band.pixel(398, 1)), 0) << "outside the rounded top-right corner";
    EXPECT_GT(qAlpha(band.pixel(200, 1)), 245) << "full strength along the top edge";
    // Row 47 of 110 falls near row 109 of the mask's 256 (47 * 256 / 110), close to its
    // half-strength row 108. The wider tolerance covers the stretching.
    EXPECT_NEAR(qAlpha(band.pixel(200, 47)) / 255.0, QuorvaneVariableBlur::maskAlpha(108), 0.04);
    EXPECT_EQ(qAlpha(band.pixel(200, 100)), 0) << "none towards the bottom";
    // The bottom corner is clear because the mask has already faded out by this row, so no
    // rounding is needed there.
    EXPECT_EQ(qAlpha(band.pixel(1, 100)), 0);
}

TEST(ToastVariableBlur, bandBlursTheContentStronglyAtTheTopAndNotAtTheBottom)
{
    // Stripes one pixel wide: a blur turns them grey, sharp content keeps them black and white.
    QImage content(QSize(120, 110), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < content.height(); ++y)
        for (int x = 0; x < content.width(); ++x)
            content.setPixel(x, y, x % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    // Made at the size of the content, so that mask and picture match pixel for pixel.
    const QImage mask = MenuBarToastBlurBand::bandMask(QuorvaneVariableBlur::makeMask(), content.size(), 28);
    const QImage band = MenuBarToastBlurBand::blurredBand(content, mask, QuorvaneVariableBlur::radius);
    ASSERT_EQ(band.size(), content.size());
    const QRgb top = band.pixel(60, 2);
    EXPECT_GT(qAlpha(top), 245) << "the blurred picture covers the content at the top";
    // Equal shares of black (0) and white (255) average to about 128.
    EXPECT_NEAR(qRed(top), 128, 12) << "stripes blurred to grey";
    EXPECT_EQ(qAlpha(band.pixel(60, 100)), 0) << "the content shows as it is towards the bottom";
    EXPECT_EQ(qAlpha(band.pixel(0, 0)), 0) << "outside the rounded top corner";
}

TEST(StatusBannerStyles, motionAndBlurBand)
{
    MenuBarStatusBannerStyles styles;
    const MenuBarStatusBannerMotion full = styles.motion(false);
    const MenuBarStatusBannerMotion reduced = styles.motion(true);
    EXPECT_EQ((std::tuple {full.appearDuration, full.disappearDuration, full.delay, full.toastOffset}),
        (std::tuple {220, 180, 100, 8.0}));
    EXPECT_EQ((std::tuple {reduced.appearDuration, reduced.disappearDuration, reduced.delay, reduced.toastOffset}),
        (std::tuple {220, 180, 0, 0.0}))
        << "reduced motion keeps the curves and lengths, drops the stagger and the movement";
    EXPECT_EQ(motionCurvePoints(full.curve), (QList<qreal> {0.23, 1.0, 0.32, 1.0, 1.0, 1.0}));
    // Only the delay and the offset differ under reduced motion; the curve must be the same one.
    EXPECT_EQ(motionCurvePoints(reduced.curve), motionCurvePoints(full.curve));

    // The band appears only when the first flag is on and the second is off.
    EXPECT_TRUE(styles.showsBlurBand(true, false));
    EXPECT_FALSE(styles.showsBlurBand(true, true)) << "reduced transparency: no band";
    EXPECT_FALSE(styles.showsBlurBand(false, false));
    EXPECT_EQ(styles.verticalPadding(true), 2);
    EXPECT_EQ(styles.verticalPadding(false), 10);
}

} // namespace
} // namespace quorvane
