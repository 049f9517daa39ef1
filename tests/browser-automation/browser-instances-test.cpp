/*
 * Checks how running processes are sorted into interactive browsers, tab hosts and visible browser
 * windows, judged by program name, launch arguments and whether they have a display. The fixture
 * launches simulated browsers as real child processes and reads them through the real proc file
 * system, while the window list and the frontmost process are set by hand. Process data flows from
 * CountingApplications into the eligibility cache, and both BrowserInstances and
 * BrowserWindowSnapshot draw on that same cache. Two table tests cover the plain classification
 * functions without launching anything.
 */
#include "browser-monitoring/automation/browser-instances.h"
#include "browser-monitoring/automation/browser-process-eligibility-cache.h"
#include "browser-monitoring/automation/browser-window-snapshot.h"
#include "browser-monitoring/browsers/browser-executable-names.h"
#include "foundation/manual-scheduler.h"
#include "own-running-applications.h"
#include "qt-printers.h"
#include "running-applications/proc-running-applications.h"
#include "running-applications/static-window-server.h"
#include "simulated-browser-process.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;
using namespace quorvane;
using namespace quorvane::testing;

namespace {

/// The real proc file system, counting the argument reads that reach the kernel. Listings hold only this test's own
/// children, so browsers that happen to run on the machine (or in a test running beside this one) stay out.
class CountingApplications final : public RunningApplications {
public:
    CountingApplications(const WindowServer &windows, const Clock &clock)
        : m_proc(windows, clock)
    {
    }

    // Asks for the real listing first and then removes each process that does not descend from
    // this one.
    QList<RunningApplication> applications(const QStringList &names) const override
    {
        QList<RunningApplication> own = m_proc.applications(names);
        own.removeIf([](const RunningApplication &application) {
            return !OwnRunningApplications::descendsFromThisProcess(application.processIdentifier);
        });
        return own;
    }
    // Single lookups are not filtered by descent: the process ids come from the tests themselves,
    // either directly or through the window server they fill.
    std::optional<RunningApplication> application(qint32 pid) const override { return m_proc.application(pid); }
    std::optional<RunningApplication> frontmostApplication() const override { return m_proc.frontmostApplication(); }
    bool isTerminated(const RunningApplication &application) const override { return m_proc.isTerminated(application); }
    std::optional<QStringList> readLaunchArguments(qint32 pid) const override
    {
        // Counted before the read, so a read that fails counts as well; the test of the cache
        // relies on that.
        ++reads;
        return m_proc.readLaunchArguments(pid);
    }

    // Mutable because the counting method is const, and atomic so that reads from several threads
    // would not lose a count.
    mutable std::atomic<int> reads = 0;

private:
    ProcRunningApplications m_proc;
};

// Keeps the order of the list, so comparing the result checks the order too.
QList<qint32> pids(const QList<RunningApplication> &applications)
{
    QList<qint32> result;
    for (const auto &application : applications)
        result.append(application.processIdentifier);
    return result;
}

// The members build on one another from top to bottom, so their order must stay: the applications
// take the windows and the clock, the cache takes the applications, and the last two take the
// cache.
class BrowserInstancesTest : public ::testing::Test {
protected:
    // Throws on failure because the ASSERT macros work only in functions returning void. Tests can
    // therefore use the returned pointer unchecked. They own the process, and their local
    // variables are destroyed before the sandbox.
    std::unique_ptr<SimulatedBrowserProcess> launch(
        QStringList arguments, bool hasDisplay = true, QString name = u"google-chrome"_s)
    {
        auto browser = sandbox.launch(
            {.executableName = std::move(name), .arguments = std::move(arguments), .hasDisplay = hasDisplay});
        if (!browser)
            throw std::runtime_error("no simulated browser");
        return browser;
    }

    SimulatedBrowserSandbox sandbox;
    StaticWindowServer windows;
    ManualScheduler clock;
    CountingApplications applications {windows, clock};
    BrowserProcessEligibilityCache cache {applications};
    BrowserInstances instances {applications, cache};
    BrowserWindowSnapshot snapshot {windows, applications, cache};
};

TEST(BrowserExecutableNames, mapLinuxProgramsToBrowsers)
{
    // Matching is by exact case, so "chrome" is known and "Chrome" is not. "microsoft-edge-" has
    // 15 characters, the length to which Linux cuts a process name, so a longer name beginning
    // that way shows up in this form.
    const struct {
        const char *name;
        std::optional<SupportedBrowser> browser;
    } cases[] = {
        {"google-chrome", SupportedBrowser::GoogleChrome},
        {"chrome", SupportedBrowser::GoogleChrome},
        {"chromium", SupportedBrowser::GoogleChrome},
        {"msedge", SupportedBrowser::MicrosoftEdge},
        {"microsoft-edge-", SupportedBrowser::MicrosoftEdge},
        {"brave", SupportedBrowser::Brave},
        {"opera", SupportedBrowser::Opera},
        {"safari", std::nullopt},
        {"Chrome", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(browserForExecutableName(QString::fromUtf8(c.name)), c.browser);
    }
    // The reverse direction: Safari has no program name here, so no process can ever be listed for
    // it.
    EXPECT_TRUE(browserExecutableNames(SupportedBrowser::Safari).isEmpty());
}

TEST(BrowserProcessClassification, automationAndTabHosting)
{
    // The two answers are independent. An automated window hosts tabs and is automation, while a
    // --type= process never hosts tabs, even next to --headless. Without a regular display
    // presence, --headless and --headless=new still host tabs, but --headless=old and a plain
    // start do not. Options must match whole: --enable-automation=1 does not count.
    const struct {
        const char *name;
        QStringList arguments;
        bool isRegular;
        bool isAutomation;
        bool isTabHost;
    } cases[] = {
        {"interactive", {u"chrome"_s}, true, false, true},
        {"subprocess", {u"chrome"_s, u"--type=renderer"_s}, true, false, false},
        {"headless subprocess", {u"chrome"_s, u"--headless"_s, u"--type=gpu-process"_s}, false, true, false},
        {"automated window", {u"chrome"_s, u"--enable-automation"_s}, true, true, true},
        {"background headless", {u"chrome"_s, u"--headless"_s}, false, true, true},
        {"background headless new", {u"chrome"_s, u"--headless=new"_s}, false, true, true},
        {"background headless old", {u"chrome"_s, u"--headless=old"_s}, false, true, false},
        {"background plain", {u"chrome"_s}, false, false, false},
        {"look-alike option", {u"chrome"_s, u"--headless-mode"_s, u"--enable-automation=1"_s}, true, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isAutomationInstance(c.arguments), c.isAutomation);
        EXPECT_EQ(isTabHostProcess(c.arguments, c.isRegular), c.isTabHost);
    }
}

TEST_F(BrowserInstancesTest, choosesInteractiveAndTabHostingInstances)
{
    // Usually gets the lowest process id by being launched first, so a choice by id that
    // overlooked the automation option would pick it.
    const auto automated = launch({u"--enable-automation"_s});
    const auto first = launch({});
    const auto second = launch({u"--new-window"_s});
    const auto renderer = launch({u"--type=renderer"_s});
    const auto headless = launch({u"--headless=new"_s}, false);
    const auto background = launch({}, false);
    const auto otherBrowser = launch({}, true, u"opera"_s);

    // Sorted out here because the system does not promise that a later launch gets a higher id.
    const qint32 lower = std::min(first->processIdentifier(), second->processIdentifier());
    const qint32 higher = std::max(first->processIdentifier(), second->processIdentifier());
    // Nothing is in front yet, so the lowest id among the interactive instances decides.
    EXPECT_EQ(instances.interactiveBrowserInstance(SupportedBrowser::GoogleChrome)->processIdentifier, lower);
    windows.setFrontmostProcessIdentifier(higher);
    EXPECT_EQ(instances.interactiveBrowserInstance(SupportedBrowser::GoogleChrome)->processIdentifier, higher);
    // An automated instance in front does not win; the choice falls back to the lowest interactive
    // id.
    windows.setFrontmostProcessIdentifier(automated->processIdentifier());
    EXPECT_EQ(instances.interactiveBrowserInstance(SupportedBrowser::GoogleChrome)->processIdentifier, lower);

    // Left out are the renderer, the plain start without a display and the Opera process. The
    // automated and the headless instance stay in, as they host tabs though nobody interacts with
    // them.
    QList<qint32> expected {automated->processIdentifier(), first->processIdentifier(), second->processIdentifier(),
        headless->processIdentifier()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(pids(instances.tabHostBrowserInstances(SupportedBrowser::GoogleChrome)), expected);
    EXPECT_TRUE(instances.tabHostBrowserInstances(SupportedBrowser::Brave).isEmpty());
    EXPECT_FALSE(instances.interactiveBrowserInstance(SupportedBrowser::Safari));
    EXPECT_EQ(instances.interactiveBrowserInstance(SupportedBrowser::Opera)->processIdentifier,
        otherBrowser->processIdentifier());

    first->kill();
    second->kill();
    // The automated, headless and background processes still run, but none of them may stand in as
    // the interactive instance.
    EXPECT_FALSE(instances.interactiveBrowserInstance(SupportedBrowser::GoogleChrome));
}

TEST_F(BrowserInstancesTest, readsEachProcessOnceAndAgainWhenItsIdIsReused)
{
    const auto browser = launch({u"--new-window"_s});
    const RunningApplication application = *applications.application(browser->processIdentifier());

    const auto arguments = cache.launchArguments(application);
    ASSERT_TRUE(arguments);
    // The first argument is the program itself, which the launch did not pass, so it is skipped.
    EXPECT_EQ(arguments->mid(1), QStringList {u"--new-window"_s});
    EXPECT_EQ(cache.launchArguments(application), arguments);
    EXPECT_EQ(applications.reads, 1);

    // Imitates a reused process id: same id, later launch time. The real process is still alive,
    // so the read succeeds, and the count shows that the launch time is part of what the cache
    // compares.
    RunningApplication reused = application;
    reused.launchTime = *application.launchTime + 1;
    (void)cache.launchArguments(reused);
    EXPECT_EQ(applications.reads, 2);

    // A process that cannot be read is asked again next time: nothing was cached for it.
    browser->kill();
    RunningApplication gone = application;
    // Neither the original launch time nor the one raised by 1 matches, so no cached entry can
    // answer for the dead process.
    gone.launchTime = *application.launchTime + 2;
    EXPECT_FALSE(cache.launchArguments(gone));
    EXPECT_FALSE(cache.launchArguments(gone));
    // Two successful reads plus two failed ones: 2 + 1 + 1 = 4. Had the failure been cached, the
    // count would have stopped at 3.
    EXPECT_EQ(applications.reads, 4);
}

TEST_F(BrowserInstancesTest, windowSnapshotKeepsVisibleInteractiveBrowserWindows)
{
    const auto chrome = launch({});
    const auto brave = launch({}, true, u"brave"_s);
    const auto automated = launch({u"--enable-automation"_s}, true, u"opera"_s);
    const auto edge = launch({}, true, u"msedge"_s);
    // The test's own process serves as a live application that is not a browser.
    const qint32 editor = static_cast<qint32>(QCoreApplication::applicationPid());
    const auto window = [](qint32 pid, QRectF bounds, qint64 layer = 0, std::optional<double> alpha = {}) {
        return WindowListEntry {layer, alpha, bounds, pid};
    };

    // Listed from front to back. Each Edge window drops out for its own reason: a width of 79, an
    // alpha of 0 or a layer of 3. Opera drops out as automated. The half-transparent Chrome window
    // still qualifies.
    windows.setOnScreenWindows(QList<WindowListEntry> {
        window(edge->processIdentifier(), {0, 0, 79, 500}),
        window(edge->processIdentifier(), {0, 0, 500, 500}, 0, 0.0),
        window(edge->processIdentifier(), {0, 0, 500, 500}, 3),
        window(automated->processIdentifier(), {1000, 0, 300, 300}),
        window(editor, {0, 0, 400, 400}),
        window(brave->processIdentifier(), {0, 0, 300, 300}),
        window(chrome->processIdentifier(), {400, 0, 300, 300}),
        window(chrome->processIdentifier(), {2000, 0, 300, 300}, 0, 0.5),
        window(brave->processIdentifier(), {3000, 0, 300, 300}),
    });
    const VisibleBrowserWindows visible = snapshot.visibleBrowserWindows();
    // Each browser appears once, at the place of its frontmost window that counts. Being covered
    // does not matter for this list, so Brave comes first.
    EXPECT_EQ(visible.browsers, (QList<SupportedBrowser> {SupportedBrowser::Brave, SupportedBrowser::GoogleChrome}));
    // The editor covers the first Brave window's middle; a later Brave window is uncovered.
    EXPECT_EQ(
        visible.centerBrowsers, (QList<SupportedBrowser> {SupportedBrowser::GoogleChrome, SupportedBrowser::Brave}));

    // With no window list to be had, the result is empty and nothing from the earlier snapshot
    // lingers.
    windows.setOnScreenWindows(std::nullopt);
    EXPECT_EQ(snapshot.visibleBrowserWindows(), VisibleBrowserWindows {});
}

} // namespace
