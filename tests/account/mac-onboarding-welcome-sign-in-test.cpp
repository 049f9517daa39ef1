/*
 * Follows the welcome screen through a sign-in that the browser never finishes: start, wait,
 * cancel and start again. The welcome model passes the request to a real session model and auth
 * service, and its buttons, waiting flag and error state must follow that attempt. Only cancelling
 * can end the wait here, since neither a callback nor the clock ever does.
 */
#include "onboarding/mac-onboarding-welcome-model.h"
#include "user-session-model-test-support.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

/// A browser that takes the sign-in page and never comes back, as when it failed to start or the user closed it.
class SilentBrowser final : public WebBrowserLauncher {
public:
    [[nodiscard]] QCoro::Task<bool> open(QUrl url) override
    {
        openedURLs.append(url);
        // Reporting success is what lets the attempt go on to wait; false would end it as a
        // failure.
        co_return true;
    }

    QList<QUrl> openedURLs;
};

class WelcomeSignInWait : public UserSessionModelFixture {
protected:
    std::unique_ptr<UserSessionModel> makeWaitingModel()
    {
        // The scheduler is out of the test's reach and never advances, so no timeout can end the
        // wait in place of the cancellation.
        auto *auth = new DesktopAccountAuthService(m_browser, std::make_shared<ManualScheduler>());
        UserSessionModelDependencies dependencies;
        dependencies.clock = m_clock;
        // These point into the fixture, so the model must not outlive it.
        dependencies.telemetry = &m_telemetry;
        dependencies.deletionEvents = &m_deletionEvents;
        dependencies.installation = InstallationIdentity {u"7"_s, u"/usr/bin/quorvane#ab"_s};
        return std::make_unique<UserSessionModel>(
            UserSessionStatus::signedOut(), service(), m_defaults.defaults(), auth, false, std::move(dependencies));
    }

    std::shared_ptr<SilentBrowser> m_browser = std::make_shared<SilentBrowser>();
};

TEST_F(WelcomeSignInWait, aSignInTheBrowserNeverFinishesCanBeCancelledAndStartedAgain)
{
    // The welcome model is given this one by reference, so it is declared first and destroyed
    // last.
    const std::unique_ptr<UserSessionModel> account = makeWaitingModel();
    MacOnboardingWelcomeModel welcome(*account, [] {});
    QSignalSpy changes(&welcome, &MacOnboardingWelcomeModel::stateChanged);
    EXPECT_FALSE(welcome.isWaitingForBrowser());

    welcome.signIn(u"google"_s);
    // signIn only starts the attempt; the waiting state appears while the event loop runs.
    ASSERT_TRUE(runEventLoopUntil([&] { return welcome.isWaitingForBrowser(); }));
    EXPECT_EQ(m_browser->openedURLs.size(), 1);
    EXPECT_TRUE(welcome.providerButtons().first().isDisabled);
    EXPECT_GT(changes.count(), 0);

    welcome.cancelSignIn();
    ASSERT_TRUE(runEventLoopUntil([&] { return account->status().kind() == UserSessionStatus::Kind::SignedOut; }));
    EXPECT_FALSE(welcome.isWaitingForBrowser());
    EXPECT_FALSE(welcome.providerButtons().first().isDisabled) << "the buttons work again";
    EXPECT_FALSE(welcome.hasError()) << "giving up is not a failure";

    welcome.signIn(u"google"_s);
    ASSERT_TRUE(runEventLoopUntil([&] { return welcome.isWaitingForBrowser(); }));
    // The second attempt must open a page of its own instead of resuming the cancelled one.
    EXPECT_EQ(m_browser->openedURLs.size(), 2);
    // Leaves no attempt waiting when the models are destroyed.
    welcome.cancelSignIn();
    ASSERT_TRUE(runEventLoopUntil([&] { return !welcome.isWaitingForBrowser(); }));
}

} // namespace
} // namespace quorvane::testing
