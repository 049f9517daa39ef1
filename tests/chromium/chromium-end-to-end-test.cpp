/*
 * Takes one browser tab through a whole block cycle: the site loads, a tick redirects it to the
 * blocked page, that page's own script unlocks it, the hand-off returns it to the site, and the
 * end of the session blocks it again. Two kinds of time run side by side. The browser and the web
 * server work in real time, so their effects are awaited with runEventLoopUntil, while the
 * runtime's waits and sessions pass on m_scheduler, which the test moves forward itself. Later
 * steps build on the state left by earlier ones, so the order of the steps cannot change.
 */
#include "chromium-end-to-end-fixture.h"

using namespace Qt::StringLiterals;

namespace quorvane::testing {

namespace {

TEST_F(ChromiumEndToEnd, blocksTheSiteUnlocksFromThePageHandsOffAndBlocksAgain)
{
    startChromium();
    logStep(u"chromium started (pid %1, DevTools on 127.0.0.1:%2)"_s.arg(m_chromium->processIdentifier())
                .arg(m_chromium->port()));

    // A fatal assertion inside a helper only returns from that helper. The wrapper ends the test
    // here too, before first() is called on a list that may be empty.
    ASSERT_NO_FATAL_FAILURE(blockSiteAndMonitorChromium());
    ASSERT_EQ(runtime().browserSurfaces().first().browser, SupportedBrowser::GoogleChrome);
    ASSERT_EQ(runtime().browserSurfaces().first().status, BrowserAutomationStatus::Authorized)
        << runtime().browserSurfaces().first().message.toStdString();
    ASSERT_TRUE(runtime().browserEnforcement().isMonitoringRunning());
    logStep(u"runtime signed in, monitoring Chromium through DevTools"_s);

    const QString site = m_website.siteURL().toString();
    m_chromium->openTab(m_website.siteURL());
    ASSERT_TRUE(runEventLoopUntil([this] { return showsSite(); })) << tabURLs().join(u' ').toStdString();
    logStep(u"tab opened on the site "_s + site);

    const int redirectingTick = tickUntilBlocked();
    ASSERT_NE(redirectingTick, 0) << "no tick of the first two blocked the site";
    std::optional<QuorvaneInterruptionPayload> blocked;
    // The predicate also keeps the payload it finds, so the checks below read the same one that
    // ended the wait.
    ASSERT_TRUE(runEventLoopUntil([&] { return (blocked = blockedPageIn(tabURLs())).has_value(); }))
        << tabURLs().join(u' ').toStdString();
    EXPECT_EQ(blocked->returnURL, m_website.siteURL());
    EXPECT_FALSE(showsSite());
    logStep(u"tab redirected to the blocked page (tick %1)"_s.arg(redirectingTick));

    // The page asks for the session at once and keeps asking; the endpoint says no until the wait is over.
    ASSERT_TRUE(runEventLoopUntil([this] { return m_website.blockedPageLoads() > 0 && preflightAnswers > 0; }));
    logStep(u"blocked page loaded; its first unlock went through the CORS preflight"_s);
    const FocusAllowedSessionRequest request = runtime().pendingUnlockRequests().first();
    EXPECT_EQ(request.id, blocked->requestID);
    // The wait is measured before virtual time moves. A wait of 15 s would give a limit of 16 s,
    // the extra second leaving room for the page's next attempt.
    const TimeInterval wait = request.readyAt.secondsSince(m_scheduler.now());
    EXPECT_FALSE(runtime().activeSession());
    ASSERT_TRUE(advanceUntil([this] { return runtime().activeSession().has_value(); }, wait + 1.0));
    EXPECT_GE(preflightAnswers.load(), 1);
    logStep(
        u"the page's unlock was accepted after the %1 s wait (%2 preflights answered); session started"_s.arg(wait).arg(
            preflightAnswers.load()));

    // The hand-off takes the tab back to the site, which the session now allows.
    ASSERT_TRUE(advanceUntil([this] { return showsSite(); }, 3.0)) << tabURLs().join(u' ').toStdString();
    EXPECT_FALSE(blockedPageIn(tabURLs()));
    logStep(u"hand-off brought the tab back to "_s + site);

    // The session runs out in virtual time; the next pass blocks the site again.
    const FocusAllowedSession session = *runtime().activeSession();
    // The session was copied because the runtime drops its own when it ends, and the last log step
    // still needs both times.
    advance(session.endsAt.secondsSince(m_scheduler.now()));
    ASSERT_TRUE(
        advanceUntil([this] { return !runtime().activeSession() && blockedPageIn(tabURLs()).has_value(); }, 3.0))
        << tabURLs().join(u' ').toStdString();
    EXPECT_FALSE(showsSite());
    // Reading tabs while the browser loads them showed no failure at any step.
    EXPECT_FALSE(runtime().lastErrorMessage()) << runtime().lastErrorMessage()->toStdString();
    EXPECT_TRUE(blockedPageIn(tabURLs())) << tabURLs().join(u' ').toStdString();
    logStep(u"session ended after %1 virtual seconds; the tab is blocked again"_s.arg(
        session.endsAt.secondsSince(session.startedAt)));

    EXPECT_LT(m_clock.elapsed(), 120000);
}

} // namespace

} // namespace quorvane::testing
