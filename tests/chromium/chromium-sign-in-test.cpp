/*
 * Signs in to an account with a real Chromium standing in for the user's browser, from the app's
 * request to the stored session. The auth service opens the sign-in page through
 * ChromiumTabLauncher, and the test fills in the form. The page's app link then travels through
 * the link opener and AppUrlHandoff to handleCallbackURL, which lets the pending authentication
 * finish. The hand-off is set up before Chromium starts, since the opener script that Chromium
 * runs is written with its server name.
 */
#include "chromium-end-to-end-fixture.h"
#include "desktop-link-opener.h"

#include "account/desktop-account-auth-service.h"

#include "app-url/app-url-handoff.h"
#include "foundation/timer-scheduler.h"

#include <QTemporaryDir>

namespace quorvane::testing {

namespace {

/// The desktop's browser for the sign-in: a new tab of the test's Chromium.
class ChromiumTabLauncher final : public WebBrowserLauncher {
public:
    explicit ChromiumTabLauncher(HeadlessChromium &chromium)
        : m_chromium(chromium)
    {
    }

    [[nodiscard]] QCoro::Task<bool> open(QUrl url) override
    {
        // The tab's identifier is kept because the test needs it to attach a ChromiumPage to the
        // tab the app opened.
        openedTargets.append(m_chromium.openTab(url));
        co_return true;
    }

    QStringList openedTargets;

private:
    // Not owned: the browser has to outlive the launcher, which the auth service shares.
    HeadlessChromium &m_chromium;
};

TEST_F(ChromiumEndToEnd, signsInThroughTheServicesPageAndTheAppURLHandOff)
{
    QTemporaryDir folder;
    TimerScheduler handoffScheduler;
    AppUrlHandoff handoff(folder.filePath(u"app-url"_s), handoffScheduler);
    ASSERT_NO_THROW(handoff.listen());
    // The user allowed the service's pages to open Quorvane, as Chromium asks the first time.
    nlohmann::json preferences;
    // Without this entry Chromium would ask before opening the link, and nobody is there to
    // answer.
    preferences["protocol_handler"]["allowed_origin_protocol_pairs"][m_web.origin().toStdString()]["quorvane"] = true;
    startChromium({.startURL = QUrl(u"about:blank"_s),
        .programDirectories = {writeDesktopLinkOpener(folder, handoff.serverName())},
        .preferences = preferences});

    const auto launcher = std::make_shared<ChromiumTabLauncher>(*m_chromium);
    // Nothing here moves this scheduler forward, so no wait set on it runs out while the real
    // browser works.
    DesktopAccountAuthService auth(launcher, std::make_shared<ManualScheduler>(Date {startSeconds}));
    QObject::connect(&handoff, &AppUrlHandoff::urlReceived, &auth,
        [&auth](const QString &url) { static_cast<void>(auth.handleCallbackURL(url)); });
    const auto store = std::make_shared<QuorvaneInMemoryAccountSessionStore>();
    const QuorvaneAccountService service = accountService(store);

    auto outcome = std::make_shared<detail::CapturedOutcome<QuorvaneAccountMeData>>();
    const QCoro::Task<> signingIn
        = detail::capture(auth.authenticate(QuorvaneAccountProvider::Google, QuorvaneDesktopAuthOperation::SignIn,
                              service, std::nullopt, {}),
            outcome);
    // The authentication is still pending at this point; running the event loop lets it get as far
    // as opening the tab.
    ASSERT_TRUE(runEventLoopUntil([&] { return !launcher->openedTargets.isEmpty(); }));
    m_page = std::make_unique<ChromiumPage>(m_chromium->port(), launcher->openedTargets.front());
    m_page->setViewport(800, 600);
    logStep(u"the app opened the service's sign-in page"_s);

    // Google was chosen in the app: the page asks for the name and address at once.
    ASSERT_TRUE(m_page->waitFor(u"document.getElementById('email')"_s));
    m_page->fillIn(u"#name"_s, u"Kiri Tamsen"_s);
    m_page->fillIn(u"#email"_s, u"kiri@example.com"_s);
    screenshot(u"sign-in-form"_s);
    m_page->click(u"#continue"_s);
    logStep(u"the form was filled in and sent"_s);

    ASSERT_TRUE(runEventLoopUntil([&] { return outcome->isDone; }));
    // Rethrowing reports the real cause of a failed sign-in and keeps the lines below from reading
    // a value that was never set.
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    EXPECT_EQ(outcome->value->user.name, u"Kiri Tamsen"_s);
    EXPECT_EQ(outcome->value->user.email, u"kiri@example.com"_s);
    // The same account must appear in three places: the outcome, the session store and the
    // service's answer to a new request.
    const QuorvaneAccountSessionSnapshot stored = resultOf(store->load());
    EXPECT_EQ(stored.accountID, outcome->value->user.id);
    EXPECT_EQ(resultOf(service.fetchCurrentAccount({})).user.id, outcome->value->user.id);
    EXPECT_FALSE(auth.isWaitingForCallback());
    logStep(u"the callback came through the app-URL hand-off; signed in"_s);
    ASSERT_TRUE(m_page->waitFor(u"document.getElementById('signed-in')"_s));
    screenshot(u"sign-in-done"_s);
}

} // namespace

} // namespace quorvane::testing
