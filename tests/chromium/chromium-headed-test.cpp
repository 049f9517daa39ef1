#include "chromium-end-to-end-fixture.h"

using namespace Qt::StringLiterals;

namespace quorvane::testing {

namespace {

// The browser a person starts on their desktop: its windows tell the app that it is an application of the session,
// whatever its processes' environments say after Chromium wrote its process titles over them.
TEST_F(ChromiumEndToEnd, seesABrowserStartedOnTheDesktopReadsItsFrontTabAndRedirectsABlockedTab)
{
    startHeadedChromium(QUrl(u"about:blank"_s));
    if (!m_chromium)
        return;
    const qint32 browser = m_chromium->processIdentifier();
    logStep(u"chromium started on %1 (pid %2)"_s.arg(m_desktop->displayName()).arg(browser));

    ASSERT_TRUE(runEventLoopUntil([&] {
        return m_windowServer->clientWindowOwners().contains(browser)
            && m_windowServer->frontmostProcessIdentifier() == browser;
    })) << "the window manager never listed the browser's window as the active one";
    const std::optional<RunningApplication> application = m_applications->application(browser);
    ASSERT_TRUE(application);
    EXPECT_EQ(application->activationPolicy, ActivationPolicy::Regular);
    EXPECT_EQ(m_applications->frontmostApplication(), application);
    EXPECT_EQ(resultOf(m_automation->frontTabURL(SupportedBrowser::GoogleChrome, {})), QUrl(u"about:blank"_s));
    logStep(u"the window manager's active window is the browser's; its front tab read through DevTools"_s);

    ASSERT_NO_FATAL_FAILURE(blockSiteAndMonitorChromium());
    const BrowserInstrumentSurface surface = runtime().browserSurfaces().first();
    ASSERT_EQ(surface.browser, SupportedBrowser::GoogleChrome);
    EXPECT_TRUE(surface.isRunning);
    ASSERT_EQ(surface.status, BrowserAutomationStatus::Authorized) << surface.message.toStdString();
    ASSERT_TRUE(runtime().browserEnforcement().isMonitoringRunning());

    // The tab a person opens comes to the front; virtual time stands still, so no tick has judged it yet.
    m_chromium->openTab(m_website.siteURL());
    ASSERT_TRUE(runEventLoopUntil([this] { return showsSite(); })) << tabURLs().join(u' ').toStdString();
    logStep(u"tab opened on the blocked site"_s);

    const int redirectingTick = tickUntilBlocked();
    ASSERT_NE(redirectingTick, 0) << "no tick of the first two blocked the site";
    EXPECT_TRUE(runtime().browserSurfaces().first().isFrontmost);
    std::optional<QuorvaneInterruptionPayload> blocked;
    ASSERT_TRUE(runEventLoopUntil([&] { return (blocked = blockedPageIn(tabURLs())).has_value(); }))
        << tabURLs().join(u' ').toStdString();
    EXPECT_EQ(blocked->returnURL, m_website.siteURL());
    EXPECT_FALSE(showsSite());
    EXPECT_FALSE(runtime().lastErrorMessage()) << runtime().lastErrorMessage()->toStdString();
    logStep(u"tab redirected to the blocked page (tick %1)"_s.arg(redirectingTick));
}

} // namespace

} // namespace quorvane::testing
