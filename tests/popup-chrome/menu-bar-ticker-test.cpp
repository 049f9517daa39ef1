/*
 * Checks on a hand-advanced clock when MenuBarTicker ticks, what it publishes, and that starting
 * it again, stopping it or destroying it never leaves a second or stray loop scheduled.
 */
#include "popup-chrome/menu-bar-ticker.h"

#include "foundation/manual-scheduler.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// Has no fraction, so whatever a test adds to it is the phase within the second.
constexpr double wholeSecond = 757'382'400.0;

TEST(MenuBarTicker, firstTickComesJustAfterTheNextWholeSecond)
{
    // The wait is what remains of the second, but at least 0.05 s: from 0.97 just 0.03 s remain,
    // so 0.05 is used. Exactly on a second, the wait is a full one.
    constexpr struct {
        double fraction;
        double firstTickIn;
    } cases[] = {{0.30, 0.70}, {0.97, 0.05}, {0.0, 1.0}, {0.96, 0.05}, {0.5, 0.5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fraction);
        ManualScheduler scheduler(Date {wholeSecond + c.fraction});
        MenuBarTicker ticker(scheduler, scheduler);
        ticker.setRunning(true);
        ASSERT_TRUE(scheduler.nextDueIn().has_value());
        // At this size neighbouring doubles lie about 1.2e-7 apart, so a tighter tolerance would
        // fail on rounding.
        EXPECT_NEAR(*scheduler.nextDueIn(), c.firstTickIn, 1e-6);
    }
}

TEST(MenuBarTicker, publishesJustAfterEachWholeSecondWhileRunning)
{
    ManualScheduler scheduler(Date {wholeSecond + 0.3});
    MenuBarTicker ticker(scheduler, scheduler);
    QSignalSpy published(&ticker, &MenuBarTicker::nowChanged);
    ticker.setRunning(true);
    EXPECT_TRUE(ticker.isRunning());

    std::vector<double> ticks;
    // Connected after the start, so it collects the loop's own ticks alone. From 0.3, 3.5 s cross
    // three whole seconds.
    QObject::connect(&ticker, &MenuBarTicker::nowChanged, [&] { ticks.push_back(ticker.nowSeconds()); });
    scheduler.advance(3.5);
    ASSERT_EQ(ticks.size(), 3u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(ticks[i], wholeSecond + 1.0 + double(i), 1e-6) << "on the second, not at a random phase";
    }
    EXPECT_EQ(scheduler.pendingCount(), 1u) << "one loop, never two";
}

TEST(MenuBarTicker, restartingReplacesTheLoopAndStoppingPublishesOnce)
{
    ManualScheduler scheduler(Date {wholeSecond + 0.2});
    MenuBarTicker ticker(scheduler, scheduler);
    ticker.setRunning(true);
    scheduler.advance(0.1);
    QSignalSpy published(&ticker, &MenuBarTicker::nowChanged);
    // A second start publishes at once and takes the place of the pending tick.
    ticker.setRunning(true);
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(scheduler.pendingCount(), 1u);

    scheduler.advance(0.1);
    ticker.setRunning(false);
    EXPECT_EQ(published.count(), 2) << "a stop refreshes once";
    EXPECT_FALSE(ticker.isRunning());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    scheduler.advance(5.0);
    EXPECT_EQ(published.count(), 2);
}

TEST(MenuBarTicker, aReleasedTickerLeavesNothingScheduled)
{
    ManualScheduler scheduler(Date {wholeSecond});
    {
        MenuBarTicker ticker(scheduler, scheduler);
        ticker.setRunning(true);
        EXPECT_EQ(scheduler.pendingCount(), 1u);
    }
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    scheduler.advance(2.0);
}

} // namespace
} // namespace quorvane
