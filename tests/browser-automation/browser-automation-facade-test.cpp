/*
 * Drives one BrowserAutomation against simulated browser processes and checks which running
 * instances it reads, asks for access or redirects. Each test launches instances from a JSON model
 * of tabs and consent, calls the automation, and lets `resultOf` run the event loop until the
 * returned task is done. Instances started with --enable-automation stand beside interactive ones
 * to show where the two are treated differently. Launch order matters, as the expected tab lists
 * put the tabs of the earlier instance first. Between calls a test may load a new model or kill a
 * process, and the next call has to notice.
 */
#include "browser-automation-test-support.h"
#include "qt-printers.h"
#include "simulated-browser-world.h"

#include "foundation/manual-scheduler.h"

using namespace Qt::StringLiterals;

namespace quorvane::testing {

namespace {

// Puts all URLs into one window as tabs numbered from 11, since the counter is raised before use:
// two URLs give the ids "11" and "12". Numbering restarts with each call, so tabs of different
// instances share ids and only the process id tells them apart.
Json chromium(const QStringList &urls, const char *consent = "granted")
{
    Json tabs = Json::array();
    int id = 10;
    for (const QString &url : urls)
        tabs.push_back({{"id", std::to_string(++id)}, {"url", toStdString(url)}, {"title", "T"}});
    return {{"family", "chromium"}, {"consent", consent}, {"windows", Json::array({{{"id", "1"}, {"tabs", tabs}}})}};
}

// Member order matters: the world is built from the scheduler, and `automation` is a reference
// into the world, so both must exist before it.
class BrowserAutomationFacade : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    SimulatedBrowserWorld world {scheduler, scheduler};
    BrowserAutomation &automation = *world.automation;
    const CancellationToken token;
};

// An automated instance in front gives no front tab, and the interactive one behind it must not be
// reported in its place.
TEST_F(BrowserAutomationFacade, frontTabOfAnAutomatedFrontmostInstanceIsNotRead)
{
    SimulatedBrowserProcess *interactive
        = world.launch(SupportedBrowser::GoogleChrome, chromium({u"https://docs.example/"_s}));
    SimulatedBrowserProcess *automated = world.launch(
        SupportedBrowser::GoogleChrome, chromium({u"https://robot.example/"_s}), {u"--enable-automation"_s});
    ASSERT_TRUE(interactive && automated);

    world.windows().setFrontmostProcessIdentifier(automated->processIdentifier());
    EXPECT_EQ(resultOf(automation.frontTabURL(SupportedBrowser::GoogleChrome, token)), std::nullopt);
    // No event at all arrived, so the instance was ruled out before anything was sent to it, not
    // read and then discarded.
    EXPECT_TRUE(automated->receivedEvents().isEmpty());

    // With no process in front the interactive instance does answer, which shows that the empty
    // result above came from the automated one being frontmost.
    world.windows().setFrontmostProcessIdentifier(std::nullopt);
    EXPECT_EQ(
        resultOf(automation.frontTabURL(SupportedBrowser::GoogleChrome, token)), QUrl(u"https://docs.example/"_s));
}

// One instance refusing must not cost the tabs of the others: the scan returns both lists, and
// each failure names the process it came from.
TEST_F(BrowserAutomationFacade, scanKeepsTheTabsOfInstancesThatAnswer)
{
    SimulatedBrowserProcess *denied
        = world.launch(SupportedBrowser::GoogleChrome, chromium({u"https://a.example/"_s}, "denied"));
    SimulatedBrowserProcess *granted
        = world.launch(SupportedBrowser::GoogleChrome, chromium({u"https://b.example/"_s, u"https://c.example/"_s}));
    ASSERT_TRUE(denied && granted);

    const BrowserTabScan scan = resultOf(automation.scanTabs(SupportedBrowser::GoogleChrome, token));
    // The size is asserted, not just expected, because the indexed reads below need those entries
    // to exist.
    ASSERT_EQ(scan.tabs.size(), 2);
    EXPECT_EQ(scan.tabs.at(0).url, QUrl(u"https://b.example/"_s));
    EXPECT_EQ(scan.tabs.at(0).address.processIdentifier, granted->processIdentifier());
    ASSERT_EQ(scan.failures.size(), 1);
    EXPECT_EQ(scan.failures.first().processIdentifier, denied->processIdentifier());
    EXPECT_EQ(scan.failures.first().error.number(), -1743);

    // A browser with no running instance yields two empty lists, not a failure.
    const BrowserTabScan none = resultOf(automation.scanTabs(SupportedBrowser::Brave, token));
    EXPECT_TRUE(none.tabs.isEmpty());
    EXPECT_TRUE(none.failures.isEmpty());
}

// A scan of several instances joins their tabs once and hands out the same list while nothing changes: whatever
// changed in any of them since must show in the next scan.
TEST_F(BrowserAutomationFacade, scansOfSeveralInstancesShowWhatChangedInAnyOfThem)
{
    SimulatedBrowserProcess *first = world.launch(SupportedBrowser::GoogleChrome, chromium({u"https://a.example/"_s}));
    SimulatedBrowserProcess *second
        = world.launch(SupportedBrowser::GoogleChrome, chromium({u"https://b.example/"_s, u"https://c.example/"_s}));
    ASSERT_TRUE(first && second);
    // The expected lists below put the first instance's tabs before the second's. Should the
    // system hand out ids in another order, the test stops here instead of failing on a confusing
    // list.
    ASSERT_LT(first->processIdentifier(), second->processIdentifier());
    SimulatedBrowserProcess *third = nullptr;
    // The steps build on one another: each change applies to the state the earlier ones left, so
    // reordering or dropping a step alters what the later ones must expect.
    const struct {
        const char *name;
        std::function<void()> change;
        QStringList urls;
    } steps[] = {
        {"first scan", [] {}, {u"https://a.example/"_s, u"https://b.example/"_s, u"https://c.example/"_s}},
        {"nothing changed", [] {}, {u"https://a.example/"_s, u"https://b.example/"_s, u"https://c.example/"_s}},
        {"a tab of the second changes its page",
            [&] {
                // Both models number their tabs 11 and 12, so the count and the ids stay the same
                // and only the URL of tab 12 differs. A check for changes that looked at ids alone
                // would miss it.
                second->load(chromium({u"https://b.example/"_s, u"https://d.example/"_s}));
            },
            {u"https://a.example/"_s, u"https://b.example/"_s, u"https://d.example/"_s}},
        {"the first opens a tab",
            [&] {
                // The new tab belongs between a.example and b.example, because the joined list
                // goes instance by instance and does not append what is new at the end.
                first->load(chromium({u"https://a.example/"_s, u"https://e.example/"_s}));
            },
            {u"https://a.example/"_s, u"https://e.example/"_s, u"https://b.example/"_s, u"https://d.example/"_s}},
        {"the first refuses access", [&] { first->load(chromium({u"https://a.example/"_s}, "denied")); },
            {u"https://b.example/"_s, u"https://d.example/"_s}},
        {"it answers again with the tabs it had",
            [&] {
                // This is the same model as before the refusal, so the tabs have to return
                // although their content equals what was once read.
                first->load(chromium({u"https://a.example/"_s, u"https://e.example/"_s}));
            },
            {u"https://a.example/"_s, u"https://e.example/"_s, u"https://b.example/"_s, u"https://d.example/"_s}},
        {"a third starts",
            [&] {
                third = world.launch(SupportedBrowser::GoogleChrome, chromium({u"https://f.example/"_s}));
                // A failed ASSERT inside a lambda returns from the lambda alone. That is enough to
                // keep the next line from dereferencing null, but the loop still goes on to scan.
                ASSERT_TRUE(third);
                ASSERT_LT(second->processIdentifier(), third->processIdentifier());
            },
            {u"https://a.example/"_s, u"https://e.example/"_s, u"https://b.example/"_s, u"https://d.example/"_s,
                u"https://f.example/"_s}},
        {"the second quits", [&] { second->kill(); },
            {u"https://a.example/"_s, u"https://e.example/"_s, u"https://f.example/"_s}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const BrowserTabScan scan = resultOf(automation.scanTabs(SupportedBrowser::GoogleChrome, token));
        QStringList urls;
        for (const BrowserTabRow &tab : scan.tabs)
            urls.append(tab.url.toString());
        // The comparison includes order. It is an EXPECT, so a mismatch in one step still lets the
        // later steps run.
        EXPECT_EQ(urls, step.urls);
    }
}

// An instance whose consent is undetermined is reported while it is the only one, and dropped from
// the failures once another instance has answered.
TEST_F(BrowserAutomationFacade, scanLeavesOutInstancesWithoutAWayInOnceAnotherAnswered)
{
    SimulatedBrowserProcess *closed
        = world.launch(SupportedBrowser::GoogleChrome, chromium({u"https://a.example/"_s}, "undetermined"));
    ASSERT_TRUE(closed);
    // Alone, it stands for the browser: its access is what is missing.
    const BrowserTabScan alone = resultOf(automation.scanTabs(SupportedBrowser::GoogleChrome, token));
    EXPECT_TRUE(alone.tabs.isEmpty());
    ASSERT_EQ(alone.failures.size(), 1);
    EXPECT_EQ(alone.failures.first().processIdentifier, closed->processIdentifier());
    EXPECT_EQ(alone.failures.first().error.number(), -1744);

    // The undetermined instance keeps running, so the next scan meets three instances: one
    // answers, one refuses and one is undecided.
    SimulatedBrowserProcess *open = world.launch(SupportedBrowser::GoogleChrome, chromium({u"https://b.example/"_s}));
    SimulatedBrowserProcess *denied
        = world.launch(SupportedBrowser::GoogleChrome, chromium({u"https://c.example/"_s}, "denied"));
    ASSERT_TRUE(open && denied);
    const BrowserTabScan scan = resultOf(automation.scanTabs(SupportedBrowser::GoogleChrome, token));
    ASSERT_EQ(scan.tabs.size(), 1);
    EXPECT_EQ(scan.tabs.first().url, QUrl(u"https://b.example/"_s));
    EXPECT_EQ(scan.tabs.first().address.processIdentifier, open->processIdentifier());
    // A refusal is still the user's answer to report.
    ASSERT_EQ(scan.failures.size(), 1);
    // The single failure belongs to the refusing process, so the undetermined one appears in
    // neither list now.
    EXPECT_EQ(scan.failures.first().processIdentifier, denied->processIdentifier());
    EXPECT_EQ(scan.failures.first().error.number(), -1743);
}

// Covers a request with nothing running, which comes back as an ordinary result with a status and
// not as an exception, and one where the only instance is automated.
TEST_F(BrowserAutomationFacade, accessRequestAsksTheInstanceThatRuns)
{
    const BrowserPermissionProbeResult nobody
        = resultOf(automation.requestAutomationAccess(SupportedBrowser::GoogleChrome, token));
    EXPECT_EQ(nobody.status, BrowserAutomationStatus::BrowserNotRunning);
    EXPECT_EQ(nobody.message, u"Chrome closed before the permission check finished."_s);

    // Only an automated instance runs: it is asked all the same.
    SimulatedBrowserProcess *automated = world.launch(SupportedBrowser::GoogleChrome,
        chromium({u"https://a.example/"_s}, "undetermined"), {u"--enable-automation"_s});
    ASSERT_TRUE(automated);
    const BrowserPermissionProbeResult asked
        = resultOf(automation.requestAutomationAccess(SupportedBrowser::GoogleChrome, token));
    EXPECT_EQ(asked.status, BrowserAutomationStatus::NeedsConsent);
    EXPECT_EQ(asked.message,
        u"Automation still needs your consent for Chrome. Chrome is running without browser monitoring: quit it and "
        u"request access again, or start it with --remote-debugging-port=0."_s);
    // The whole list is compared, so this one event is everything the request sent: no tabs were
    // read along the way.
    EXPECT_EQ(automated->receivedEvents(), QStringList {u"cnte"_s});
}

TEST_F(BrowserAutomationFacade, redirectReachesOnlyALiveInstanceAndActivatesOnlyAnInteractiveOne)
{
    SimulatedBrowserProcess *interactive
        = world.launch(SupportedBrowser::GoogleChrome, chromium({u"https://a.example/"_s}));
    SimulatedBrowserProcess *automated
        = world.launch(SupportedBrowser::GoogleChrome, chromium({u"https://b.example/"_s}), {u"--enable-automation"_s});
    ASSERT_TRUE(interactive && automated);
    // These rows are taken once and reused for every redirect below, so they go on describing the
    // tabs as they were at this moment.
    const BrowserTabScan scan = resultOf(automation.scanTabs(SupportedBrowser::GoogleChrome, token));
    ASSERT_EQ(scan.tabs.size(), 2);

    const QUrl target(u"https://quorvane.example/shield/v1"_s);
    (void)resultOf(automation.redirect(scan.tabs.at(1), target, SupportedBrowser::GoogleChrome, true, token));
    // Row 1 belongs to the automated instance. Its redirect succeeds, as `resultOf` would rethrow
    // a failure, yet no process is brought to the front.
    EXPECT_TRUE(world.windows().activatedProcesses().isEmpty());
    (void)resultOf(automation.redirect(scan.tabs.at(0), target, SupportedBrowser::GoogleChrome, true, token));
    // Exactly one entry: the interactive instance was activated once, and the automated one still
    // not.
    EXPECT_EQ(world.windows().activatedProcesses(), QList<qint32> {interactive->processIdentifier()});

    // The tab meanwhile shows another page: nothing is written.
    const auto moved
        = automationErrorOf(automation.redirect(scan.tabs.at(0), target, SupportedBrowser::GoogleChrome, false, token));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->errorCase(), BrowserAutomationError::Case::TabNotFound);

    // The row is as outdated as before, but with its process gone the error is a different one.
    // The automated instance still runs and is not used as a substitute.
    interactive->kill();
    const auto gone
        = automationErrorOf(automation.redirect(scan.tabs.at(0), target, SupportedBrowser::GoogleChrome, false, token));
    ASSERT_TRUE(gone);
    EXPECT_EQ(
        *gone, BrowserAutomationError::scriptFailed(u"The interactive browser instance is no longer running."_s, -600));
}

} // namespace

} // namespace quorvane::testing
