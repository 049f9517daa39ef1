/*
 * Signs in through a real keyring, a real handoff and real processes; only the website and the
 * browser are replaced. The callback URL travels from a second process through the handoff to the
 * waiting auth service, which redeems it and stores the session. A child run of this test program
 * then restores the session from the keyring alone. Parent and child must use the same keychain
 * service name and API origin, which are passed on in environment variables.
 */
#include "account-test-support.h"
#include "account/desktop-account-auth-service.h"
#include "account/keychain/quorvane-keychain-account-session-store.h"
#include "account/lifecycle/user-session-lifecycle.h"
#include "account/session/quorvane-cached-account-session-store.h"
#include "app-url/app-url-handoff.h"
#include "foundation/manual-scheduler.h"
#include "foundation/timer-scheduler.h"
#include "qt-printers.h"

#include <QUrlQuery>
#include <QUuid>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

// Written by the parent test and read by the child.
const QString serviceVariable = u"QUORVANE_ROUND_TRIP_KEYCHAIN_SERVICE"_s;
const QString originVariable = u"QUORVANE_ROUND_TRIP_API_ORIGIN"_s;

class RoundTripBrowser final : public WebBrowserLauncher {
public:
    [[nodiscard]] QCoro::Task<bool> open(QUrl url) override
    {
        openedURLs.append(url);
        co_return true;
    }

    QList<QUrl> openedURLs;
};

/// The app's account machinery as one launch builds it: the keychain store of the API origin behind the cache.
struct Launch {
    explicit Launch(const QString &keychainService, const QString &apiOrigin)
        : origin(apiOrigin)
        , keychainStore(std::make_shared<QuorvaneKeychainAccountSessionStore>(keychainService, std::nullopt, origin,
              std::make_shared<QuorvaneKeychainAccountSessionCoordinator>(std::make_shared<SecretServiceKeychain>())))
        , store(std::make_shared<QuorvaneCachedAccountSessionStore>(keychainStore))
        , service(QuorvaneAccountAPIClient(origin.url(),
                      std::make_shared<QuorvaneURLSessionAccountAPITransport>(network), store, [] { return false; }),
              store, std::make_shared<QuorvaneUnconfiguredAccountProviderTokenService>())
    {
    }

    // The order of declaration matters: the stores and the service are built from members above
    // them, and on destruction the service goes before the network manager.
    QuorvaneOrigin origin;
    QNetworkAccessManager network;
    std::shared_ptr<QuorvaneKeychainAccountSessionStore> keychainStore;
    std::shared_ptr<QuorvaneCachedAccountSessionStore> store;
    QuorvaneAccountService service;
};

TEST(DesktopSignInRoundTrip, aCallbackFromASecondLaunchSignsInAndANewProcessRestores)
{
    QUORVANE_REQUIRE_SECRET_SERVICE();
    FakeWebApiServer server;
    // The keyring outlives the process, so a random name keeps this run apart from other runs and
    // their leftovers.
    const QString keychainService = u"app.quorvane.tests."_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    Launch launch(keychainService, QString::fromStdString(server.origin()));
    // Removes the keyring entry even when an ASSERT returns early. It is declared after launch and
    // therefore runs while the store still exists.
    const auto forgetSession = qScopeGuard([&] { awaitTask(launch.keychainStore->clear()); });

    QTemporaryDir socketDirectory;
    TimerScheduler handoffScheduler;
    AppUrlHandoff handoff(socketDirectory.filePath(u"app-url"_s), handoffScheduler);
    ASSERT_NO_THROW(handoff.listen());
    const auto browser = std::make_shared<RoundTripBrowser>();
    // Nobody advances this scheduler, so the attempt can't time out however slowly the second
    // process starts.
    DesktopAccountAuthService auth(browser, std::make_shared<ManualScheduler>());
    // The verdict is dropped here; a refused callback would show as a sign-in that never finishes.
    QObject::connect(&handoff, &AppUrlHandoff::urlReceived, &auth,
        [&auth](const QString &url) { static_cast<void>(auth.handleCallbackURL(url)); });

    AwaitedTask<QuorvaneAccountMeData> signIn(auth.authenticate(
        QuorvaneAccountProvider::Google, QuorvaneDesktopAuthOperation::SignIn, launch.service, std::nullopt, {}));
    runEventLoopUntil([&] { return !browser->openedURLs.isEmpty(); });
    // Guards the front() call below.
    ASSERT_EQ(browser->openedURLs.size(), 1);
    const QString state = QUrlQuery(browser->openedURLs.front()).queryItemValue(u"state"_s);

    // The website sends the browser to the app URL; the desktop starts a second launch with it.
    QProcess secondLaunch;
    // Lets the second process's messages appear in this test's output.
    secondLaunch.setProcessChannelMode(QProcess::ForwardedChannels);
    secondLaunch.start(QStringLiteral(QUORVANE_TEST_APP_URL_SENDER),
        {handoff.serverName(), u"quorvane://auth/account?result=success&state="_s + state});
    // The sender talks to the handoff in this process, so the wait keeps the event loop running
    // instead of blocking.
    runEventLoopUntil([&] { return secondLaunch.state() == QProcess::NotRunning; });
    EXPECT_EQ(secondLaunch.exitCode(), 0);

    const QuorvaneAccountMeData account = signIn.result();
    EXPECT_EQ(account.user.id, u"account-1"_s);

    // What the keyring holds, read past the cache.
    const QuorvaneAccountSessionSnapshot kept = awaitTask(launch.keychainStore->load());
    ASSERT_TRUE(kept.cookieHeader);
    EXPECT_TRUE(server.isSessionLive(kept.cookieHeader->toStdString()));
    EXPECT_EQ(kept.accountID, u"account-1"_s);
    EXPECT_EQ(kept.cachedAccount, account);

    // The child needs the inherited environment as well, since the Secret Service is reached over
    // the session's D-Bus.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(serviceVariable, keychainService);
    environment.insert(originVariable, QString::fromStdString(server.origin()));
    // The server and the keyring entry are still there while the child runs; the guard clears the
    // entry only when this test returns.
    EXPECT_EQ(runChildTest(u"DesktopSignInRoundTripChild.DISABLED_restoresTheSessionFromTheKeyring"_s, environment), 0);
}

// The DISABLED_ prefix keeps this out of normal runs, where the two variables aren't set. The
// parent test starts it by name.
TEST(DesktopSignInRoundTripChild, DISABLED_restoresTheSessionFromTheKeyring)
{
    // The same name and origin lead to the parent's keyring entry, while the cache of this new
    // process starts out empty.
    Launch launch(qEnvironmentVariable(serviceVariable.toLatin1()), qEnvironmentVariable(originVariable.toLatin1()));
    QuorvaneUserSessionLifecycle lifecycle;
    const QuorvaneUserSessionRestoration restoration = awaitTask(lifecycle.restore(launch.service, std::nullopt, {}));
    // Nothing signs in here, so a restored session can only come from what the parent stored.
    EXPECT_EQ(restoration.kind(), QuorvaneUserSessionRestoration::Kind::Restored);
    ASSERT_TRUE(restoration.account());
    EXPECT_EQ(restoration.account()->user.id, u"account-1"_s);
}

} // namespace
} // namespace quorvane::testing
