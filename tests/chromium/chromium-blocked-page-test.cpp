/*
 * Drives the web service's blocked page in headless Chromium through three endings: a timed wait,
 * a partner's code and a cancel. Each test signs in and calls useWebService before blockSite,
 * because the fixture builds its runtime on the first runtime() call and takes the session and the
 * page's origin at that moment. blockSite leaves the tab on the blocked page with m_page driving
 * it. The tests then press the page's controls and read the outcome from the runtime's session and
 * requests and from the tab URLs.
 */
#include "chromium-end-to-end-fixture.h"

#include "social/api/quorvane-partner-code-data.h"
#include "social/api/quorvane-social-accept-result.h"
#include "social/api/quorvane-social-dashboard-data.h"
#include "social/api/quorvane-social-dashboard-request.h"
#include "social/api/quorvane-social-partner-data.h"

namespace quorvane::testing {

namespace {

/// Phone and desktop widths of a browser tab.
constexpr int narrowWidth = 390;
constexpr int wideWidth = 1280;

/// The runtime blocking a site in Chromium and sending the tab to the web service's blocked page, whose own buttons
/// the tests press.
class ChromiumBlockedPage : public ChromiumEndToEnd {
protected:
    /// A control that blocks the site all day and is unlocked by `method`.
    [[nodiscard]] Control blockingControl(QuorvaneOverrideMethod method) const
    {
        Control blocking = control(siteControlID, {EndToEndWebsite::siteDomain()},
            QuorvaneControlOpeningRule::allowNoTime(), m_scheduler.now());
        blocking.unlockMethod = method;
        // The long wait must be lived through in virtual time, and every minute of it costs
        // advanceUntil 480 steps of 0.125 s within one real-time limit, so its length comes from
        // the minimum and not from the method's defaults.
        blocking.unlockSettings = method == QuorvaneOverrideMethod::LongWait
            ? QuorvaneOverrideSettings::timedSession(QuorvaneTimedSessionUnlockSettings::minimumWaitMinutes)
            : QuorvaneOverrideSettings::defaultSettings(method);
        return blocking;
    }

    /// Starts Chromium and the runtime with the control, opens the site and lets the runtime block it; the payload of
    /// the page the tab lands on.
    QuorvaneInterruptionPayload blockSite(const Control &blocking)
    {
        // Chromium has to start before the first runtime() call: it creates m_automation, which
        // the runtime receives when it is built.
        startChromium();
        runtime().applyControlMutation({blocking}, blocking.id, std::nullopt, std::nullopt, m_scheduler.now());
        runtime().browserEnforcement().setBrowserIncluded(SupportedBrowser::GoogleChrome, true, m_scheduler.now());
        runtime().browserEnforcement().refreshBrowserSurfaces();
        settle();
        // ASSERT macros need a void function, so the checks here are EXPECTs. Answered browser
        // events do not yet mean the refresh is over, hence the second wait before the surface's
        // status is read.
        EXPECT_TRUE(
            runEventLoopUntil([this] { return !runtime().browserEnforcement().isRefreshingBrowserSurfaces(); }));
        EXPECT_EQ(runtime().browserSurfaces().first().status, BrowserAutomationStatus::Authorized);

        ChromiumPage &page = openSite();
        // Seeing the site's own URL first shows that the blocked page found later came from a
        // redirect and not from a failed load.
        EXPECT_TRUE(runEventLoopUntil([this] { return showsSite(); })) << tabURLs().join(u' ').toStdString();
        std::optional<QuorvaneInterruptionPayload> blocked;
        // The condition also stores the decoded payload. It moves virtual time by at most 3 s, or
        // 24 steps, then goes on waiting in real time for the browser.
        EXPECT_TRUE(advanceUntil([&] { return (blocked = blockedPageIn(tabURLs())).has_value(); }, 3.0))
            << tabURLs().join(u' ').toStdString();
        // Throwing ends the test here, before an empty optional is dereferenced.
        if (!blocked)
            throw std::runtime_error("the site was not blocked");
        EXPECT_TRUE(tabURLs().join(u' ').contains(m_web.origin() + u"/shield/v1?payload="_s));
        // The tab's URL can change before the page is usable, so callers get control only once the
        // unlock area exists and is visible.
        EXPECT_TRUE(page.waitFor(u"document.getElementById('unlock') && !document.getElementById('unlock').hidden"_s));
        logStep(u"tab landed on the web service's blocked page"_s);
        return *blocked;
    }

    /// The page in a narrow and a wide tab, then back to the wide one.
    void screenshots(const QString &name)
    {
        m_page->setViewport(narrowWidth, 844);
        screenshot(u"blocked-page-"_s + name + u"-narrow"_s);
        m_page->setViewport(wideWidth, 900);
        screenshot(u"blocked-page-"_s + name + u"-wide"_s);
    }

    // Reads the text as it stands, without waiting. Streamed into an assertion, it is evaluated
    // only when that assertion fails.
    [[nodiscard]] QString pageMessage()
    {
        return QString::fromStdString(
            m_page->evaluate(u"document.getElementById('message').textContent"_s).get<std::string>());
    }
};

TEST_F(ChromiumBlockedPage, beginsTheWaitOnThePageAndStartsTheSessionOnceVirtualTimeHasPassed)
{
    useWebService(signIn("Kiri", "kiri@example.com"));
    const QuorvaneInterruptionPayload payload = blockSite(blockingControl(QuorvaneOverrideMethod::LongWait));
    EXPECT_EQ(payload.kind, QuorvaneInterruptionFlowKind::OverLimit);
    ASSERT_TRUE(payload.timedWait);
    EXPECT_EQ(payload.timedWait->status, QuorvaneInterruptionTimedWait::Status::NotStarted);
    screenshots(u"timed-wait"_s);

    m_page->click(u"#begin-wait"_s);
    ASSERT_TRUE(m_page->waitFor(u"document.getElementById('start-session')"_s));
    // This is a copy, so its readyAt can still be checked after the runtime's own list changes.
    const FocusAllowedSessionRequest request = runtime().pendingUnlockRequests().first();
    ASSERT_TRUE(request.timedWaitID);
    const TimeInterval wait = request.readyAt.secondsSince(m_scheduler.now());
    EXPECT_GT(wait, 0.0);
    screenshots(u"timed-wait-begun"_s);
    logStep(u"the page began the %1 s wait"_s.arg(wait));

    // The spare second keeps the eighth-second steps from ending short of readyAt: a 60 s wait may
    // use up to 61 s, or 488 steps.
    ASSERT_TRUE(advanceUntil([&] { return request.isReady(m_scheduler.now()); }, wait + 1.0));
    // Reaching readyAt must not start a session by itself; that takes the press on the page.
    EXPECT_FALSE(runtime().activeSession());
    m_page->click(u"#start-session"_s);
    ASSERT_TRUE(runEventLoopUntil([this] { return runtime().activeSession().has_value(); }));
    logStep(u"the page's start button started the session"_s);

    ASSERT_TRUE(advanceUntil([this] { return showsSite(); }, 3.0)) << tabURLs().join(u' ').toStdString();
    EXPECT_FALSE(blockedPageIn(tabURLs()));
    // SetUp resets this count, so at least one preflight was answered by the loopback endpoint
    // during this test.
    EXPECT_GE(preflightAnswers.load(), 1);
    EXPECT_FALSE(runtime().lastErrorMessage());
    logStep(u"the tab is back on the site"_s);
}

TEST_F(ChromiumBlockedPage, unlocksWithThePartnersCodeTypedIntoThePage)
{
    const QuorvaneAccountSessionSnapshot kiri = signIn("Kiri", "kiri@example.com");
    const QuorvaneAccountSessionSnapshot pat = signIn("Pat", "pat@example.com");
    const QuorvaneAccountService kiriService
        = accountService(std::make_shared<QuorvaneInMemoryAccountSessionStore>(kiri));
    const QuorvaneAccountService patService
        = accountService(std::make_shared<QuorvaneInMemoryAccountSessionStore>(pat));
    // The steps feed each other: Pat's link slug is the invite Kiri accepts, and the inviter id in
    // that answer names Pat as Kiri's partner.
    const QString invite = resultOf(patService.loadSocialDashboard<QuorvaneSocialDashboardData>(
                                        QuorvaneSocialDashboardRequest {.currentWeekKey = u"2025-01-27"_s}, {}))
                               .socialLink.slug;
    const auto accepted = resultOf(kiriService.acceptSocialLink<QuorvaneSocialAcceptResult>(invite, {}));
    (void)resultOf(kiriService.setAccountabilityPartner<QuorvaneSocialPartnerData>(accepted.inviter.id, {}));

    useWebService(kiri);
    const QuorvaneInterruptionPayload payload = blockSite(blockingControl(QuorvaneOverrideMethod::PartnerCode));
    EXPECT_EQ(payload.unlockMethod, QuorvaneOverrideMethod::PartnerCode);
    screenshots(u"partner-code"_s);

    const QString code = resultOf(patService.loadPartnerCode<QuorvanePartnerCodeData>({})).code;
    m_page->click(u"#partner-code"_s);
    // Picks a code sure to be wrong: 000000, or 111111 if the real code happens to be 000000.
    m_page->type(code == u"000000"_s ? u"111111"_s : u"000000"_s);
    m_page->press(u"Enter"_s);
    const QString refused = u"That code is invalid or expired. Ask your partner for their current code."_s;
    // Dumping the text as JSON gives a quoted and escaped string that can stand in the script as a
    // literal.
    ASSERT_TRUE(m_page->waitFor(u"document.getElementById('message').textContent === %1"_s.arg(
        QString::fromStdString(nlohmann::json(refused.toStdString()).dump()))))
        << pageMessage().toStdString();
    screenshots(u"partner-code-refused"_s);
    EXPECT_FALSE(runtime().activeSession());

    (void)m_page->evaluate(u"document.getElementById('partner-code').select()"_s);
    // The refused code was just selected, so typing replaces it; otherwise the digits would be
    // added to what the field still holds. This attempt is sent with the button, the first with
    // Enter.
    m_page->type(code);
    m_page->click(u"#unlock-with-code"_s);
    ASSERT_TRUE(runEventLoopUntil([this] { return runtime().activeSession().has_value(); }));
    logStep(u"the partner's code typed into the page started the session"_s);
    ASSERT_TRUE(advanceUntil([this] { return showsSite(); }, 3.0)) << tabURLs().join(u' ').toStdString();
}

TEST_F(ChromiumBlockedPage, cancelsFromThePageAndTheSiteStaysBlocked)
{
    useWebService(signIn("Kiri", "kiri@example.com"));
    (void)blockSite(blockingControl(QuorvaneOverrideMethod::NoWayOut));
    EXPECT_TRUE(m_page->waitFor(u"!document.getElementById('start-session')"_s));
    screenshots(u"no-way-out"_s);

    m_page->click(u"#cancel-unlock"_s);
    // The tab's move and the runtime dropping its request may finish in either order, so both are
    // awaited. The list's contains compares whole URLs, so a success URL with a query would not
    // match.
    ASSERT_TRUE(runEventLoopUntil([this] {
        return tabURLs().contains(m_web.origin() + u"/shield/v1/success"_s)
            && runtime().pendingUnlockRequests().isEmpty();
    })) << tabURLs().join(u' ').toStdString();
    EXPECT_FALSE(runtime().activeSession());
    EXPECT_FALSE(showsSite());
    ASSERT_TRUE(m_page->waitFor(u"document.getElementById('title').textContent === 'Still on track'"_s));
    screenshots(u"cancelled"_s);
    logStep(u"the page's cancel kept the site blocked"_s);
}

} // namespace

} // namespace quorvane::testing
