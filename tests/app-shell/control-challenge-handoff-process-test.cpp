#include "quorvane-instance.h"

#include "../account/account-test-support.h"
#include "../challenges/challenge-test-support.h"
#include "signed-in-launch-state.h"

#include "defaults/user-defaults.h"
#include "temporary-home.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace {

constexpr char challengeCode[] = "ABCDEFGHJKLM";

/// Requests of the server for one challenge route ("preview", "accept").
std::size_t challengeRequests(const FakeWebApiServer &server, const std::string &method, const std::string &route)
{
    const std::string path = "/api/v1/control-challenges/" + std::string(challengeCode) + "/" + route;
    const std::vector<FakeWebApiRequest> requests = server.requests();
    return std::size_t(std::count_if(requests.begin(), requests.end(),
        [&](const FakeWebApiRequest &request) { return request.method == method && request.path == path; }));
}

// A challenge link opened in a browser while the app runs: the desktop starts a second `quorvane` with the link,
// which hands it to the running app and leaves. The running app shows who sent the challenge and what it sets up,
// and joins the user to nothing until the user accepts.
TEST(ControlChallengeHandOff, aLinkFromASecondLaunchIsOfferedAndNotAcceptedUnasked)
{
    // The app reads its session from the keyring: only the test command's throwaway one may be written here.
    if (!isTestKeyringRequired())
        GTEST_SKIP() << "needs the private keyring of scripts/with-test-keyring.sh, as the test command runs it";
    QUORVANE_REQUIRE_SECRET_SERVICE();

    FakeWebApiServer server;
    server.addChallenge(challengeCode, samplePresetJson());
    const QuorvaneOrigin origin(QString::fromStdString(server.origin()));

    TemporaryHome home;
    const app_process::PrivateRuntimeDirectory runtimeDirectory;
    const SignedInLaunchState signedIn(home, server);

    app_process::QuorvaneInstance app(home, runtimeDirectory.path());
    app.environment().insert(u"QUORVANE_API_ORIGIN"_s, origin.absoluteString());
    app.start();
    ASSERT_TRUE(app.waitForOutput(u"launch_finished kind=normal"_s)) << app.output().toStdString();
    ASSERT_TRUE(app.waitForOutput(u"session_status_changed status=signedIn"_s)) << app.output().toStdString();

    EXPECT_EQ(app.runSecondLaunch({u"quorvane://challenge/"_s + QLatin1String(challengeCode)}), 0)
        << app.secondLaunchOutput().toStdString();
    EXPECT_FALSE(app.secondLaunchOutput().contains(u"launch_finished"_s));
    ASSERT_TRUE(app.waitForOutput(u"challenge_offered"_s)) << app.output().toStdString();
    EXPECT_TRUE(app.output().contains(u"app_url_opened kind=challenge"_s));
    EXPECT_EQ(challengeRequests(server, "GET", "preview"), 1u);

    // Offered, not taken: a little longer in the event loop changes nothing on the server.
    server.clearRequests();
    EXPECT_EQ(app.runSecondLaunch({}), 0) << app.secondLaunchOutput().toStdString();
    ASSERT_TRUE(app.waitForOutput(u"application_reopened"_s)) << app.output().toStdString();
    EXPECT_EQ(challengeRequests(server, "POST", "accept"), 0u);
    const std::vector<FakeWebApiRequest> requests = server.requests();
    EXPECT_FALSE(std::any_of(requests.begin(), requests.end(),
        [](const FakeWebApiRequest &request) { return request.path.find("/claim") != std::string::npos; }));
    EXPECT_EQ(app.output().count(u"challenge_imported"_s), 0);
}

// A challenge link that starts the app: a code that names no challenge is reported as it is to a running app.
TEST(ControlChallengeHandOff, aColdStartFromALinkToNoChallengeSaysSo)
{
    if (!isTestKeyringRequired())
        GTEST_SKIP() << "needs the private keyring of scripts/with-test-keyring.sh, as the test command runs it";
    QUORVANE_REQUIRE_SECRET_SERVICE();

    FakeWebApiServer server;
    const QuorvaneOrigin origin(QString::fromStdString(server.origin()));
    TemporaryHome home;
    const app_process::PrivateRuntimeDirectory runtimeDirectory;
    const SignedInLaunchState signedIn(home, server);

    app_process::QuorvaneInstance app(home, runtimeDirectory.path());
    app.environment().insert(u"QUORVANE_API_ORIGIN"_s, origin.absoluteString());
    app.start({u"quorvane://challenge/ZZZZZZZZZZZZ"_s});
    ASSERT_TRUE(app.waitForOutput(u"challenge_import_failed"_s)) << app.output().toStdString();
    EXPECT_TRUE(app.output().contains(u"app_url_opened kind=challenge"_s));
    EXPECT_EQ(app.output().count(u"challenge_offered"_s), 0);
}

} // namespace
} // namespace quorvane::testing
