/*
 * Tests a watchdog that reads the process's resident memory every 15 seconds and, once it reaches
 * the limit, runs a callback, asks the process to terminate and forces an exit two seconds later.
 * The first tests call its static functions for choosing the limit, deciding whether to run and
 * reading the real size. The others go through a harness that supplies made-up readings and
 * records terminate and exit instead of performing them. Time is virtual, so a test sets the
 * reading first and then advances the clock to the point where it is taken.
 */
#include "app-shell/launch/app-memory-watchdog.h"

#include "foundation/manual-scheduler.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane {
namespace {

constexpr std::uint64_t mebibyte = 1024ull * 1024ull;

TEST(AppMemoryWatchdog, configuredLimitFollowsArgumentThenEnvironmentThenDefault)
{
    struct Case {
        const char *name;
        QStringList arguments;
        ProcessEnvironment environment;
        // In bytes; no value means the watchdog is off, which differs from unusable input, where
        // the next source is tried.
        std::optional<std::uint64_t> expected;
    };
    // Limits are given in MiB and expected in bytes: the default of 768 is 768 * 1,048,576 =
    // 805,306,368. The upper bound follows from 64 bits, as 2^44 * 2^20 = 2^64 no longer fits
    // while one MiB less does.
    const Case cases[] = {
        {"nothing configured", {u"quorvane"_s}, {}, 805'306'368ull},
        {"argument 0 turns it off over the environment", {u"--memory-limit-mb=0"_s},
            {{u"QUORVANE_MEMORY_LIMIT_MB"_s, u"512"_s}}, std::nullopt},
        {"letters fall back to the environment", {u"--memory-limit-mb=lots"_s},
            {{u"QUORVANE_MEMORY_LIMIT_MB"_s, u"1024"_s}}, 1'073'741'824ull},
        {"empty argument is skipped for the next one", {u"--memory-limit-mb="_s, u"--memory-limit-mb=256"_s}, {},
            268'435'456ull},
        {"first parseable argument wins", {u"--memory-limit-mb=100"_s, u"--memory-limit-mb=200"_s}, {}, 100 * mebibyte},
        {"signs and blanks are no numbers", {u"--memory-limit-mb=+5"_s, u"--memory-limit-mb= 5"_s},
            {{u"QUORVANE_MEMORY_LIMIT_MB"_s, u"-1"_s}}, 768 * mebibyte},
        {"empty environment value", {}, {{u"QUORVANE_MEMORY_LIMIT_MB"_s, QString()}}, 768 * mebibyte},
        {"largest value that fits in bytes", {u"--memory-limit-mb=17592186044415"_s}, {},
            17'592'186'044'415ull * mebibyte},
        {"2^44 MiB overflows and is refused", {u"--memory-limit-mb=17592186044416"_s},
            {{u"QUORVANE_MEMORY_LIMIT_MB"_s, u"64"_s}}, 64 * mebibyte},
        {"beyond 64 bits is refused", {u"--memory-limit-mb=99999999999999999999999"_s}, {}, 768 * mebibyte},
        {"environment 0 turns it off", {}, {{u"QUORVANE_MEMORY_LIMIT_MB"_s, u"0"_s}}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppMemoryWatchdog::configuredLimitBytes(c.arguments, c.environment), c.expected);
    }
}

TEST(AppMemoryWatchdog, doesNotRunUnderAUnitTestHost)
{
    // The value decides, not the presence of the variable: "0" counts the same as leaving it out.
    EXPECT_FALSE(AppMemoryWatchdog::shouldRun({{u"QUORVANE_UNIT_TEST_HOST"_s, u"1"_s}}));
    EXPECT_TRUE(AppMemoryWatchdog::shouldRun({{u"QUORVANE_UNIT_TEST_HOST"_s, u"0"_s}}));
    EXPECT_TRUE(AppMemoryWatchdog::shouldRun({}));
}

TEST(AppMemoryWatchdog, readsThisProcessResidentSize)
{
    const auto resident = AppMemoryWatchdog::readResidentSizeFromProc();
    ASSERT_TRUE(resident.has_value());
    // A loose bound that still catches a wrong unit: a process of 20 MiB reported in KiB would
    // read 20,480 and fail.
    EXPECT_GT(*resident, 1 * mebibyte);
}

/// Drives a watchdog on virtual time and records what it does to the process.
struct WatchdogHarness {
    ManualScheduler scheduler;
    // No value stands for a reading that failed.
    std::optional<std::uint64_t> resident = 0;
    int reads = 0;
    QStringList events;
    // Declared last and so destroyed first, while the scheduler and the fields its callbacks write
    // to still exist.
    std::unique_ptr<AppMemoryWatchdog> watchdog;

    // The callbacks capture `this`, so a harness has to stay where it was built.
    explicit WatchdogHarness(QStringList arguments, ProcessEnvironment environment = {})
    {
        AppMemoryWatchdog::Process process {
            [this] {
                ++reads;
                return resident;
            },
            [this] { events.append(u"terminate"_s); },
            [this](int status) { events.append(u"exit %1"_s.arg(status)); },
        };
        watchdog = std::make_unique<AppMemoryWatchdog>(scheduler, process, arguments, environment);
    }

    void advance(TimeInterval seconds)
    {
        scheduler.advance(seconds);
        // Lets work queued on Qt's event loop run before the test looks at the events.
        QCoreApplication::processEvents();
    }
};

TEST(AppMemoryWatchdog, residentSizeAtTheLimitShutsDownAndExitsAfterTheGracePeriod)
{
    WatchdogHarness harness({u"--memory-limit-mb=10"_s});
    harness.watchdog->start([&] { harness.events.append(u"save"_s); });
    EXPECT_TRUE(harness.watchdog->isRunning());

    // One byte under the limit, 10,485,759 of 10,485,760, must not trigger anything.
    harness.resident = 10 * mebibyte - 1;
    // The first reading comes a full interval after the start: none at 14.9 seconds, one at 15.
    harness.advance(14.9);
    EXPECT_EQ(harness.reads, 0);
    harness.advance(0.1);
    EXPECT_EQ(harness.reads, 1);
    // A failed reading is counted but neither triggers the shutdown nor stops the next reading.
    harness.resident = std::nullopt;
    harness.advance(15);
    EXPECT_EQ(harness.reads, 2);
    EXPECT_TRUE(harness.events.isEmpty());

    // Reaching the limit exactly is enough. The callback has to run before terminate, so that it
    // still has a live process to work in.
    harness.resident = 10 * mebibyte;
    harness.advance(15);
    EXPECT_EQ(harness.events, (QStringList {u"save"_s, u"terminate"_s}));
    // The grace period is two seconds: still two events after 1.9, and the exit follows 0.1 later.
    harness.advance(1.9);
    EXPECT_EQ(harness.events.size(), 2);
    harness.advance(0.1);
    EXPECT_EQ(harness.events, (QStringList {u"save"_s, u"terminate"_s, u"exit 173"_s}));
    // Another minute would have room for four readings, but the count stays at three because the
    // watchdog stops reading once it has acted.
    harness.advance(60);
    EXPECT_EQ(harness.reads, 3);
}

TEST(AppMemoryWatchdog, startingAgainReplacesTheRunningTask)
{
    WatchdogHarness harness({u"--memory-limit-mb=1"_s});
    int firstCallbacks = 0;
    int secondCallbacks = 0;
    harness.watchdog->start([&] { ++firstCallbacks; });
    harness.advance(10);
    // Restarting at 10 seconds moves the first reading from 15 to 25. A surviving first task would
    // read at 15, which the zero count after the next 5 seconds rules out.
    harness.watchdog->start([&] { ++secondCallbacks; });
    harness.resident = 2 * mebibyte;
    harness.advance(5);
    EXPECT_EQ(harness.reads, 0);
    harness.advance(10);
    EXPECT_EQ(firstCallbacks, 0);
    EXPECT_EQ(secondCallbacks, 1);
}

TEST(AppMemoryWatchdog, startsNoTaskWhenOffOrUnderATestHost)
{
    const std::pair<QStringList, ProcessEnvironment> launches[] = {
        {{u"--memory-limit-mb=0"_s}, {{u"QUORVANE_MEMORY_LIMIT_MB"_s, u"512"_s}}},
        {{u"quorvane"_s}, {{u"QUORVANE_UNIT_TEST_HOST"_s, u"1"_s}}},
    };
    for (const auto &[arguments, environment] : launches) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        WatchdogHarness harness(arguments, environment);
        // 2^40 bytes is 1 TiB, far above the 512 MiB and default limits in play, so a reading
        // taken by mistake would show up as a shutdown.
        harness.resident = 1ull << 40;
        harness.watchdog->start([] {});
        EXPECT_FALSE(harness.watchdog->isRunning());
        harness.advance(60);
        EXPECT_EQ(harness.reads, 0);
        EXPECT_EQ(harness.scheduler.pendingCount(), 0u);
    }
}

TEST(AppMemoryWatchdog, destroyedDuringTheGracePeriodExitsWithNothing)
{
    WatchdogHarness harness({u"--memory-limit-mb=1"_s});
    harness.watchdog->start([] {});
    harness.resident = 2 * mebibyte;
    harness.advance(15);
    EXPECT_EQ(harness.events, (QStringList {u"terminate"_s}));
    // Destroyed with the exit still two seconds away. The 5 seconds that follow pass that point,
    // so an exit left scheduled would be recorded in the harness, which outlives the watchdog.
    harness.watchdog.reset();
    harness.advance(5);
    QCoreApplication::processEvents();
    EXPECT_EQ(harness.events, (QStringList {u"terminate"_s}));
}

} // namespace
} // namespace quorvane
