/*
 * Checks how the permission probe turns a simulated browser's answers, or its silence, into a
 * status, a few flags and a sentence for the user. The fixture's tests launch processes in a
 * simulated world, start a probe and unwrap the returned task with resultOf. World and tests share
 * one manual scheduler, so a timeout runs out when a test advances the clock. The last test
 * launches no browser and hands errors straight to permissionRequestResult, which answers without
 * a task.
 */
#include "browser-automation-test-support.h"
#include "qt-printers.h"
#include "simulated-browser-world.h"

#include "foundation/manual-scheduler.h"

using namespace Qt::StringLiterals;

namespace quorvane::testing {

namespace {

// One window with one tab, so that the tests vary nothing but the consent answer and the fault.
// Leaving the fault out gives "none", a browser that answers normally.
Json model(const char *consent, const char *fault = "none")
{
    return {{"family", "chromium"}, {"consent", consent}, {"fault", {{"kind", fault}}},
        {"windows",
            Json::array({{{"id", "1"}, {"tabs", Json::array({{{"id", "2"}, {"url", "https://a.example/"}}})}}})}};
}

// The members depend on their order: the world is built from the scheduler, and the probe is a
// reference taken out of the world's automation, so neither can be declared before what it uses.
class BrowserPermissionProbing : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    SimulatedBrowserWorld world {scheduler, scheduler};
    const BrowserPermissionProbe &probe = world.automation->permissionProbe();
};

TEST_F(BrowserPermissionProbing, consentBecomesTheStatusWithoutEverPrompting)
{
    const struct {
        const char *consent;
        BrowserAutomationStatus status;
        const char16_t *message;
    } cases[] = {
        {"granted", BrowserAutomationStatus::Authorized, u"This app can automate Chrome."},
        {"undetermined", BrowserAutomationStatus::NeedsConsent,
            u"Automation needs your consent for Chrome. Quit Chrome, then request access: Quorvane reopens it with "
            u"browser monitoring turned on."},
        {"denied", BrowserAutomationStatus::Denied,
            u"Automation was denied for Chrome. Re-enable it in System Settings > Privacy & Security > Automation."},
        // A browser that serves no events yet is still starting, not gone: it is looked at again.
        {"starting", BrowserAutomationStatus::Unknown, u"Checking Chrome\u2019s access\u2026"},
    };
    // One process serves all four cases and has its model replaced by load, so its received events
    // add up across the loop and can be compared as one sequence at the end.
    SimulatedBrowserProcess *chrome = world.launch(SupportedBrowser::GoogleChrome, model("granted"));
    ASSERT_TRUE(chrome);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.consent);
        chrome->load(model(c.consent));
        const BrowserPermissionProbeResult result
            = resultOf(probe.probeBrowserPermission(SupportedBrowser::GoogleChrome, CancellationToken {}));
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.message, QString::fromUtf16(c.message));
        // Presence is reported apart from consent: a browser that refused or is still starting
        // counts as installed and running too.
        EXPECT_TRUE(result.isInstalled && result.isRunning);
        EXPECT_FALSE(result.isFrontmost);
    }
    // Only lookups reached the browser: nothing that could raise a consent prompt.
    EXPECT_EQ(chrome->receivedEvents(), (QStringList {u"****"_s, u"****"_s, u"****"_s, u"****"_s}));
}

TEST_F(BrowserPermissionProbing, debiansChromiumIsNamedAsItsUserKnowsIt)
{
    // It is still addressed as GoogleChrome. The executable name alone decides that the display
    // name and both messages say Chromium.
    SimulatedBrowserProcess *chromium = world.launch({.executableName = u"chromium"_s, .model = model("granted")});
    ASSERT_TRUE(chromium);
    EXPECT_EQ(world.automation->displayName(SupportedBrowser::GoogleChrome), u"Chromium"_s);
    EXPECT_EQ(resultOf(probe.probeBrowserPermission(SupportedBrowser::GoogleChrome, CancellationToken {})).message,
        u"This app can automate Chromium."_s);
    // No error stands for a request that succeeded, and it has to give the same sentence as the
    // probe above.
    EXPECT_EQ(probe.permissionRequestResult(SupportedBrowser::GoogleChrome, std::nullopt).message,
        u"This app can automate Chromium."_s);
}

TEST_F(BrowserPermissionProbing, aLookupWithoutAnswerFailsAfterTwoSeconds)
{
    SimulatedBrowserProcess *chrome = world.launch(SupportedBrowser::GoogleChrome, model("granted", "hang"));
    ASSERT_TRUE(chrome);
    auto task = probe.probeBrowserPermission(SupportedBrowser::GoogleChrome, CancellationToken {});
    // The clock must not move before the lookup has reached the browser, or the time could pass
    // before anything is waiting on it.
    ASSERT_TRUE(runEventLoopUntil([&] { return chrome->receivedEvents().size() == 1; }));
    // 1.9 seconds leave the task pending; the further 0.2 bring the total to 2.1, just past the
    // limit.
    scheduler.advance(1.9);
    EXPECT_FALSE(task.isReady());
    scheduler.advance(0.2);
    const BrowserPermissionProbeResult result = resultOf(std::move(task));
    EXPECT_EQ(result.status, BrowserAutomationStatus::Failed);
    EXPECT_EQ(result.message, u"Automation could not be checked for Chrome. Refresh to try again."_s);
}

TEST_F(BrowserPermissionProbing, everyBrowserGetsAResultInBrowserOrder)
{
    world.notInstalled.insert(u"com.apple.Safari"_s);
    SimulatedBrowserProcess *edge = world.launch(SupportedBrowser::MicrosoftEdge, model("denied"));
    SimulatedBrowserProcess *brave = world.launch(SupportedBrowser::Brave, model("granted"));
    ASSERT_TRUE(edge && brave);
    // The set names the browsers that may be asked. Edge is in it and answers "denied"; Brave is
    // running and would answer "granted", but is left out and so reported as not yet requested.
    const QList<BrowserPermissionProbeResult> results = resultOf(
        probe.probeBrowserPermissions({u"com.microsoft.edgemac"_s, u"com.apple.Safari"_s}, CancellationToken {}));
    ASSERT_EQ(results.size(), 5);
    // The order is that of allCases, not of the set or of the launches: Chrome, Safari, Edge,
    // Brave, Opera. Edge was named first and still comes third.
    const QList<std::pair<BrowserAutomationStatus, QString>> expected {
        {BrowserAutomationStatus::BrowserNotRunning, u"Launch Chrome to check automation."_s},
        {BrowserAutomationStatus::BrowserNotInstalled, u"Safari is not installed."_s},
        {BrowserAutomationStatus::Denied,
            u"Automation was denied for Edge. Re-enable it in System Settings > Privacy & Security > Automation."_s},
        {BrowserAutomationStatus::NeedsConsent, u"Automation access has not been requested for Brave."_s},
        {BrowserAutomationStatus::BrowserNotRunning, u"Launch Opera to check automation."_s},
    };
    for (qsizetype i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(results.at(i).targetBrowser, allCases<SupportedBrowser>().at(i));
        EXPECT_EQ(results.at(i).status, expected.at(i).first);
        EXPECT_EQ(results.at(i).message, expected.at(i).second);
    }
    // A browser outside the set is never asked.
    EXPECT_TRUE(brave->receivedEvents().isEmpty());
}

TEST(BrowserPermissionRequestResult, errorsOfAnExplicitRequest)
{
    ManualScheduler scheduler;
    SimulatedBrowserWorld world {scheduler, scheduler};
    const BrowserPermissionProbe &probe = world.automation->permissionProbe();
    const struct {
        const char *name;
        std::optional<BrowserAutomationError> error;
        BrowserAutomationStatus status;
        QString message;
    } cases[] = {
        {"granted", std::nullopt, BrowserAutomationStatus::Authorized, u"This app can automate Opera."_s},
        {"consent", BrowserAutomationError::scriptFailed(u"x"_s, -1744), BrowserAutomationStatus::NeedsConsent,
            u"Automation still needs your consent for Opera. Opera is running without browser monitoring: quit it "
            u"and request access again, or start it with --remote-debugging-port=0."_s},
        {"other number", BrowserAutomationError::scriptFailed(u"x"_s, -1712), BrowserAutomationStatus::Failed,
            u"Browser access for Opera couldn\u2019t be confirmed. Try checking access again."_s},
        {"no number", BrowserAutomationError::scriptFailed(u"x"_s, std::nullopt), BrowserAutomationStatus::Failed,
            u"Browser access for Opera couldn\u2019t be confirmed. Try checking access again."_s},
        {"another case", BrowserAutomationError::invalidExternalRow(u"x"_s), BrowserAutomationStatus::Failed,
            u"Browser tabs couldn\u2019t load. Refresh browser access and try again."_s},
    };
    // Among script failures, -1744 alone asks for consent here; -1712 and a missing number share
    // the vaguer "couldn't be confirmed" text. An error of another kind brings its own sentence
    // and still counts as Failed.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const BrowserPermissionProbeResult result = probe.permissionRequestResult(SupportedBrowser::Opera, c.error);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.message, c.message);
        // Opera was never launched in this world, so even the "granted" row, with status
        // Authorized, must not claim that it is running.
        EXPECT_FALSE(result.isRunning);
    }
}

} // namespace

} // namespace quorvane::testing
