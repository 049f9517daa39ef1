/*
 * Checks how a window that has ended up out of reach is brought back onto a screen. The table and
 * the spread test pass plain rectangles to static functions, so their results rest on arithmetic
 * alone. The last two tests run ensureVisible on real windows and therefore need a running
 * QGuiApplication. Reach is measured on each screen's area inset by 48 on every side, while a
 * moved frame is centred on the whole screen rectangle.
 */
#include "app-shell/launch/window-visibility-guard.h"

#include <QGuiApplication>
#include <QRasterWindow>
#include <QScreen>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

const QRectF leftScreen(0, 0, 1440, 875);
const QRectF rightScreen(1440, 0, 1920, 1055);

TEST(WindowVisibilityGuard, correctedFrameMovesOnlyWindowsTooLittleOfWhichIsReachable)
{
    // A frame that must move takes the preferred size, widened to at least 760 and cut to the
    // screen less 80 each way. In the fourth case the window reaches 112 x 107 = 11,984 into the
    // right inset area, which is too little, so x becomes 1440 + (1920 - 1180) / 2 = 1810.
    struct Case {
        const char *name;
        QList<QRectF> screens;
        QRectF window;
        QSizeF preferred;
        std::optional<QRectF> expected;
    };
    // The inset area of the left screen starts at (48, 48) and ends at (1392, 827).
    const Case cases[] = {
        {"150 x 100 reachable stays", {leftScreen}, QRectF(1392 - 150, 827 - 100, 800, 600), {800, 600}, std::nullopt},
        {"100 x 100 reachable moves", {leftScreen}, QRectF(1392 - 100, 827 - 100, 800, 600), {800, 600},
            QRectF(320, 137.5, 800, 600)},
        {"off every screen goes to the first", {leftScreen, rightScreen}, QRectF(-5000, -5000, 800, 600), {800, 600},
            QRectF(320, 137.5, 800, 600)},
        {"centre on the second screen goes there", {leftScreen, rightScreen}, QRectF(1400, 900, 200, 200), {1180, 760},
            QRectF(1440 + 370, 147.5, 1180, 760)},
        {"small window on a small screen", {QRectF(0, 0, 1000, 700)}, QRectF(-900, -900, 300, 200), {1180, 760},
            QRectF(40, 40, 920, 620)},
        {"672 x 560 grows to the least size", {leftScreen}, QRectF(-2000, 0, 672, 560), {672, 560},
            QRectF(340, 157.5, 760, 560)},
        {"no screens", {}, QRectF(-5000, -5000, 800, 600), {800, 600}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowVisibilityGuard::correctedFrame(c.screens, c.window, c.preferred.width(), c.preferred.height()),
            c.expected);
    }
}

TEST(WindowVisibilityGuard, areaSpreadOverScreensCountsOnAll)
{
    // 80 x 100 reachable on each screen: 16,000 in all, so the window stays although neither part would suffice.
    const QRectF window(1392 - 80, 300, 80 + 48 + 48 + 80, 100);
    EXPECT_EQ(WindowVisibilityGuard::targetScreenFrame({leftScreen, rightScreen}, window), std::nullopt);
    // With the left screen alone only 80 x 100 = 8,000 counts, so the same window has to move.
    EXPECT_EQ(WindowVisibilityGuard::targetScreenFrame({leftScreen}, window), leftScreen);
}

TEST(WindowVisibilityGuard, ensureVisibleBringsALostWindowBack)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    QRasterWindow window;
    window.setGeometry(-4000, -4000, 300, 200);
    window.show();
    WindowVisibilityGuard::ensureVisible(&window);
    const QRect available = screen->availableGeometry();
    EXPECT_TRUE(available.contains(window.frameGeometry().center()));
    EXPECT_LE(window.frameGeometry().width(), available.width() - 80);

    // A second call must find nothing left to correct, or the window would shift whenever the
    // guard runs.
    const QRect settled = window.geometry();
    WindowVisibilityGuard::ensureVisible(&window);
    EXPECT_EQ(window.geometry(), settled);
}

TEST(WindowVisibilityGuard, menusAndOtherTransientWindowsAreLeftAlone)
{
    // A tray menu becomes the focus window while it is still small and unplaced: the guard must not turn it into
    // a window-sized white sheet in the middle of the screen.
    for (const Qt::WindowType type : {Qt::Popup, Qt::ToolTip, Qt::Tool, Qt::SplashScreen, Qt::Drawer}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(WindowVisibilityGuard::guardsWindowsOfType(type));
        QRasterWindow menu;
        menu.setFlags(type | Qt::FramelessWindowHint);
        // As far off screen as the lost window above, so only the window type can keep it in
        // place.
        menu.setGeometry(-4000, -4000, 160, 80);
        WindowVisibilityGuard::ensureVisible(&menu);
        EXPECT_EQ(menu.geometry(), QRect(-4000, -4000, 160, 80));
    }
    EXPECT_TRUE(WindowVisibilityGuard::guardsWindowsOfType(Qt::Window));
    EXPECT_TRUE(WindowVisibilityGuard::guardsWindowsOfType(Qt::Dialog));
}

} // namespace
} // namespace quorvane
